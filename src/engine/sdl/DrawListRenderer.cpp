#include "engine/sdl/DrawListRenderer.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/ImageFile.h"
#include "engine/sdl/Mesh.h"
#include "engine/sdl/RichText.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>

namespace engine::sdl {

namespace {

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return ext;
}

constexpr std::uint64_t kTextKeepFrames = 120;  // a text texture not drawn for this long is dropped
constexpr int kMaxSvgSide = 4096;

} // namespace

struct DrawListRenderer::State {
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<FontLibrary> fonts;
    DrawList last;
    bool hasLast = false;
    int presented = 0;
    std::uint64_t frame = 0;

    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool vector = false;
    };
    std::map<std::filesystem::path, SpriteTexture> sprites;
    std::set<std::filesystem::path> failedSprites;

    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextTexture> texts;

    SDL_Texture* layer = nullptr;  // for translucent strokes, drawn opaque and laid on with their alpha
    int layerWidth = 0;
    int layerHeight = 0;
    Mesh mesh;

    // Per frame: the mapping from UI units to pixels.
    float scale = 1.0f;
    float halfWidth = 360.0f;
    float halfHeight = 640.0f;

    ~State() {
        for (auto& [file, sprite] : sprites) SDL_DestroyTexture(sprite.texture);
        for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
        if (layer) SDL_DestroyTexture(layer);
    }

    SDL_FPoint toPixels(Vec2 p) const { return {p.x * scale + halfWidth, halfHeight - p.y * scale}; }

    SDL_Texture* textureFrom(SDL_Surface* surface) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }

    // The texture of a sprite file, rasterised large enough for the pixel size for SVG; null when the file
    // does not load (logged once per file).
    const SpriteTexture* spriteTexture(const std::filesystem::path& file, int wantWidth, int wantHeight) {
        if (failedSprites.count(file)) return nullptr;
        auto found = sprites.find(file);
        const bool vector = lowerExtension(file) == ".svg";
        if (found != sprites.end()) {
            const auto& s = found->second;
            // An SVG drawn clearly larger than its raster is rasterised again.
            const bool tooSmall = s.vector && (wantWidth > s.width * 5 / 4 || wantHeight > s.height * 5 / 4) &&
                                  s.width < kMaxSvgSide && s.height < kMaxSvgSide;
            if (!tooSmall) return &s;
        }
        SDL_Surface* surface = nullptr;
        if (vector) {
            if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
                surface = IMG_LoadSizedSVG_RW(rw, std::clamp(wantWidth, 8, kMaxSvgSide),
                                              std::clamp(wantHeight, 8, kMaxSvgSide));
                SDL_RWclose(rw);
            }
        } else {
            surface = IMG_Load(file.string().c_str());
        }
        SDL_Texture* texture = surface ? textureFrom(surface) : nullptr;
        if (!texture) {
            Log::error("sprite: cannot load " + file.string() + ": " + IMG_GetError() +
                       "; drawn as a plain rectangle");
            if (surface) SDL_FreeSurface(surface);
            failedSprites.insert(file);
            return nullptr;
        }
        SpriteTexture entry{texture, surface->w, surface->h, vector};
        SDL_FreeSurface(surface);
        if (found != sprites.end()) {
            SDL_DestroyTexture(found->second.texture);
            found->second = entry;
            return &found->second;
        }
        return &sprites.emplace(file, entry).first->second;
    }

    const TextTexture* textTexture(TTF_Font* font, const std::string& text, int pixelSize) {
        std::string key = std::to_string(pixelSize);
        key += '\x1f';
        key += text;
        auto found = texts.find(key);
        if (found != texts.end()) {
            found->second.lastUsed = frame;
            return &found->second;
        }
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        SDL_Texture* texture = textureFrom(surface);
        TextTexture entry{texture, surface->w, surface->h, frame};
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        return &texts.emplace(std::move(key), entry).first->second;
    }

    void dropUnusedTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > kTextKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    void drawPlainRect(const DrawImage& image) {
        const float w = image.size.x * scale;
        const float h = image.size.y * scale;
        if (image.rotation == 0.0f && image.cornerRadius * scale < 0.5f) {
            // Square and upright: a plain fill, much cheaper than triangles on the software renderer.
            const SDL_FPoint centre = toPixels(image.centre);
            const SDL_Color c = toSdl(image.color);
            const SDL_FRect rect{std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), std::round(w),
                                 std::round(h)};
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &rect);
            return;
        }
        mesh.clear();
        mesh.addRoundedRect(toPixels(image.centre), image.size.x * scale * 0.5f, image.size.y * scale * 0.5f,
                            image.cornerRadius * scale, -radians(image.rotation), toSdl(image.color));
        mesh.draw(renderer);
    }

    void drawImage(const DrawImage& image) {
        if (image.color.a <= 0.0f || image.size.x <= 0.0f || image.size.y <= 0.0f) return;
        if (!image.sprite) {
            drawPlainRect(image);
            return;
        }
        const float w = image.size.x * scale;
        const float h = image.size.y * scale;
        const auto* sprite = spriteTexture(image.sprite->file, static_cast<int>(std::ceil(w)),
                                           static_cast<int>(std::ceil(h)));
        if (!sprite) {
            drawPlainRect(image);
            return;
        }
        const SDL_Color c = toSdl(image.color);
        SDL_SetTextureColorMod(sprite->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(sprite->texture, c.a);
        const SDL_FPoint centre = toPixels(image.centre);
        const SDL_FRect target{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        if (image.rotation == 0.0f)
            SDL_RenderCopyF(renderer, sprite->texture, nullptr, &target);
        else
            SDL_RenderCopyExF(renderer, sprite->texture, nullptr, &target, -image.rotation, nullptr, SDL_FLIP_NONE);
    }

    void drawText(const DrawText& text) {
        if (text.text.empty() || text.color.a <= 0.0f || !fonts) return;
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * text.scale * scale));
        if (pixelSize < 1) return;
        TTF_Font* font = fonts->font(pixelSize);
        if (!font) return;
        const auto spans = splitRichText(text.text, text.color, text.rich);
        // Half a pixel of slack so a text measured to fit its box exactly is not wrapped by rounding.
        const float boxWidth = text.box.x * scale;
        const auto lines = breakLines(spans, boxWidth > 0.0f ? boxWidth + 0.5f : 0.0f,
                                      [&](const std::string& piece) {
                                          return static_cast<float>(fonts->width(piece, pixelSize));
                                      });
        const int lineSkip = TTF_FontLineSkip(font);
        const int lineHeight = TTF_FontHeight(font);
        const float total = static_cast<float>(lineSkip * (static_cast<int>(lines.size()) - 1) + lineHeight);
        const SDL_FPoint centre = toPixels(text.centre);
        float y = std::round(centre.y - total * 0.5f);
        const float left = centre.x - boxWidth * 0.5f;
        const float right = centre.x + boxWidth * 0.5f;
        for (const auto& line : lines) {
            std::vector<const TextTexture*> pieces;
            float lineWidth = 0.0f;
            for (const auto& span : line) {
                const auto* piece = textTexture(font, span.text, pixelSize);
                pieces.push_back(piece);
                if (piece) lineWidth += static_cast<float>(piece->width);
            }
            float x = text.align == TextAlign::Left    ? left
                      : text.align == TextAlign::Right ? right - lineWidth
                                                       : centre.x - lineWidth * 0.5f;
            x = std::round(x);
            for (std::size_t i = 0; i < line.size(); ++i) {
                const auto* piece = pieces[i];
                if (!piece) continue;
                const SDL_Color c = toSdl(line[i].color);
                SDL_SetTextureColorMod(piece->texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(piece->texture, c.a);
                const SDL_FRect target{x, y, static_cast<float>(piece->width), static_cast<float>(piece->height)};
                SDL_RenderCopyF(renderer, piece->texture, nullptr, &target);
                x += static_cast<float>(piece->width);
            }
            y += static_cast<float>(lineSkip);
        }
    }

    void drawLine(const DrawLine& line) {
        if (line.points.size() < 2 || line.color.a <= 0.0f) return;
        std::vector<SDL_FPoint> points;
        std::vector<float> widths;
        points.reserve(line.points.size());
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            points.push_back(toPixels(line.points[i]));
            widths.push_back((i < line.widths.size() ? line.widths[i] : 1.0f) * scale);
        }
        SDL_Color opaque = toSdl(line.color);
        const Uint8 alpha = opaque.a;
        opaque.a = 255;
        mesh.clear();
        if (alpha == 255 || !prepareLayer()) {
            // Opaque: overlapping joins do not show. (Without a layer a translucent stroke is drawn directly.)
            mesh.addStroke(points, widths, toSdl(line.color));
            mesh.draw(renderer);
            return;
        }
        // Translucent: the stroke is drawn opaque into the layer, then laid on at its alpha, so the joins
        // where segments overlap are no darker than the rest.
        mesh.addStroke(points, widths, opaque);
        const SDL_FRect b = mesh.bounds();
        SDL_Rect area{static_cast<int>(std::floor(b.x)) - 1, static_cast<int>(std::floor(b.y)) - 1,
                      static_cast<int>(std::ceil(b.w)) + 3, static_cast<int>(std::ceil(b.h)) + 3};
        const SDL_Rect whole{0, 0, layerWidth, layerHeight};
        if (!SDL_IntersectRect(&area, &whole, &area)) return;
        SDL_SetRenderTarget(renderer, layer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, opaque.r, opaque.g, opaque.b, 0);
        SDL_RenderFillRect(renderer, &area);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        mesh.draw(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureAlphaMod(layer, alpha);
        SDL_RenderCopy(renderer, layer, &area, &area);
    }

    bool prepareLayer() {
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
        if (layer && layerWidth == w && layerHeight == h) return true;
        if (layer) SDL_DestroyTexture(layer);
        layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer) {
            Log::warning(std::string("renderer: no layer texture for translucent strokes: ") + SDL_GetError());
            layerWidth = layerHeight = 0;
            return false;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        layerWidth = w;
        layerHeight = h;
        return true;
    }

    void drawParticles(const DrawParticles& particles) {
        mesh.clear();
        for (const auto& p : particles.particles)
            mesh.addDisc(toPixels(p.position), p.size * scale * 0.5f, toSdl(p.color));
        mesh.draw(renderer);
    }

    void draw(const DrawList& list) {
        ++frame;
        scale = list.uiScale;
        halfWidth = list.screenSize.x * 0.5f;
        halfHeight = list.screenSize.y * 0.5f;
        const SDL_Color bg = toSdl(list.background);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const auto& command : list.commands) {
            std::visit(
                [&](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, DrawImage>) drawImage(c);
                    else if constexpr (std::is_same_v<T, DrawText>) drawText(c);
                    else if constexpr (std::is_same_v<T, DrawLine>) drawLine(c);
                    else drawParticles(c);
                },
                command);
        }
        if (frame % kTextKeepFrames == 0) dropUnusedTexts();
    }
};

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : state_(std::make_unique<State>()) {
    state_->renderer = renderer;
    state_->fonts = std::move(fonts);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

DrawListRenderer::~DrawListRenderer() = default;

void DrawListRenderer::render(const DrawList& list) {
    draw(list);
    SDL_RenderPresent(state_->renderer);
    ++state_->presented;
}

void DrawListRenderer::draw(const DrawList& list) {
    state_->last = list;
    state_->hasLast = true;
    state_->draw(list);
}

int DrawListRenderer::framesPresented() const { return state_->presented; }

std::vector<std::uint32_t> DrawListRenderer::readPixels(int& width, int& height) {
    if (state_->hasLast) state_->draw(state_->last);  // the back buffer is undefined after a present
    width = height = 0;
    std::vector<std::uint32_t> pixels;
    // The canvas's part of the window (a wide window's bars are not part of the frame).
    SDL_Rect view{};
    SDL_RenderGetViewport(state_->renderer, &view);
    const int w = view.w;
    const int h = view.h;
    if (w <= 0 || h <= 0) {
        Log::error(std::string("renderer: no output to read: ") + SDL_GetError());
        return pixels;
    }
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
        Log::error(std::string("renderer: cannot read the frame: ") + SDL_GetError());
        pixels.clear();
        return pixels;
    }
    width = w;
    height = h;
    return pixels;
}

bool DrawListRenderer::saveScreenshot(const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    auto pixels = readPixels(w, h);
    if (pixels.empty()) {
        Log::error("screenshot: nothing to save to " + file.string());
        return false;
    }
    if (!writePng(file, pixels, w, h)) return false;
    Log::info("screenshot: " + file.string());
    return true;
}

} // namespace engine::sdl
