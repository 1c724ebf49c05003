#include "engine/sdl/DrawListRenderer.h"

#include "engine/Log.h"
#include "engine/RedrawPlan.h"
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
#include <tuple>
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
constexpr std::size_t kMaxLineGroups = 6;
constexpr std::uint64_t kLineGroupKeepFrames = 30;

} // namespace

struct DrawListRenderer::State {
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<FontLibrary> fonts;
    int presented = 0;
    std::uint64_t frame = 0;

    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;   // the size asked for (an SVG keeps its own aspect inside it, stretched when drawn)
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: drawn without blending when nothing fades it
        std::uint64_t lastUsed = 0;
    };
    // Per file: a PNG has one texture; an SVG one raster per pixel size it is drawn at.
    std::map<std::filesystem::path, std::vector<SpriteTexture>> sprites;
    // Sprite sizes drawn in the last frame and in this one: a size seen in two frames running has settled.
    std::set<std::tuple<std::filesystem::path, int, int>> sizesLastFrame;
    std::set<std::tuple<std::filesystem::path, int, int>> sizesThisFrame;
    bool provisional = false;  // this frame drew a sprite with a raster of another size
    std::set<std::filesystem::path> failedSprites;

    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextTexture> texts;

    // A text broken into lines, kept while the same text is drawn in the same box, size and colour.
    struct TextLayout {
        std::vector<TextLine> lines;
        int lineSkip = 0;
        int lineHeight = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextLayout> layouts;

    RedrawPlan plan;
    SDL_Texture* drawTarget = nullptr;  // where drawing goes: the window (null), the kept picture or a line group
    SDL_Texture* kept = nullptr;    // the frame's first commands, drawn once while they stay the same
    int keptWidth = 0;
    int keptHeight = 0;
    float originX = 0.0f;  // pixel corner of the texture drawn into (a line group's), else 0
    float originY = 0.0f;

    // Consecutive lines of one colour that stay the same from frame to frame (the strokes already written)
    // drawn once into a texture of their bounds, which is laid on in their place.
    struct LineGroup {
        std::vector<DrawLine> lines;
        float scale = 0.0f;
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};
        std::uint64_t lastUsed = 0;
    };
    std::vector<LineGroup> lineGroups;

    SDL_Texture* layer = nullptr;  // for translucent strokes, drawn opaque and laid on with their alpha
    int layerWidth = 0;
    int layerHeight = 0;
    Mesh mesh;

    SDL_Rect viewport{};
    // Per frame: the mapping from UI units to pixels.
    float scale = 1.0f;
    float halfWidth = 360.0f;
    float halfHeight = 640.0f;

    ~State() {
        for (auto& [file, rasters] : sprites)
            for (auto& sprite : rasters) SDL_DestroyTexture(sprite.texture);
        for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
        if (layer) SDL_DestroyTexture(layer);
        if (kept) SDL_DestroyTexture(kept);
        for (auto& group : lineGroups) SDL_DestroyTexture(group.texture);
    }

    SDL_FPoint toPixels(Vec2 p) const {
        return {p.x * scale + halfWidth - originX, halfHeight - p.y * scale - originY};
    }

    void setTarget(SDL_Texture* texture) {
        drawTarget = texture;
        SDL_SetRenderTarget(renderer, texture);
    }

    SDL_Texture* textureFrom(SDL_Surface* surface) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }

    static bool allOpaque(SDL_Surface* surface) {
        if (!surface->format->Amask) return true;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return false;
        bool opaque = true;
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h && opaque; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return opaque;
    }

    // Loads a PNG, or rasterises an SVG at a pixel size; null (and a log line, once per file) on failure.
    const SpriteTexture* loadSprite(const std::filesystem::path& file, bool vector, int width, int height) {
        SDL_Surface* surface = nullptr;
        if (vector) {
            if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
                surface = IMG_LoadSizedSVG_RW(rw, width, height);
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
        SpriteTexture entry{texture, vector ? width : surface->w, vector ? height : surface->h, allOpaque(surface),
                            frame};
        SDL_FreeSurface(surface);
        auto& rasters = sprites[file];
        rasters.push_back(entry);
        return &rasters.back();
    }

    // The texture to draw a sprite file with at a pixel size. An SVG is rasterised for each size it settles
    // at, so a still picture is exactly what a raster of its size gives; while its size changes from frame
    // to frame (a scale animation) a raster at least as large is drawn scaled down, and a growing one is
    // rasterised a quarter larger than asked so it is not rasterised again every frame.
    const SpriteTexture* spriteTexture(const std::filesystem::path& file, int wantWidth, int wantHeight) {
        if (failedSprites.count(file)) return nullptr;
        const bool vector = lowerExtension(file) == ".svg";
        auto found = sprites.find(file);
        if (!vector) {
            if (found != sprites.end() && !found->second.empty()) {
                found->second.front().lastUsed = frame;
                return &found->second.front();
            }
            return loadSprite(file, false, 0, 0);
        }
        wantWidth = std::clamp(wantWidth, 8, kMaxSvgSide);
        wantHeight = std::clamp(wantHeight, 8, kMaxSvgSide);
        const auto size = std::make_tuple(file, wantWidth, wantHeight);
        sizesThisFrame.insert(size);
        SpriteTexture* larger = nullptr;
        if (found != sprites.end()) {
            for (auto& raster : found->second) {
                if (raster.width == wantWidth && raster.height == wantHeight) {
                    raster.lastUsed = frame;
                    return &raster;
                }
                if (raster.width >= wantWidth && raster.height >= wantHeight &&
                    (!larger || raster.width * raster.height < larger->width * larger->height))
                    larger = &raster;
            }
        }
        // A size seen last frame too has settled; so has the first size a file is drawn at.
        const bool settled = sizesLastFrame.count(size) != 0 || found == sprites.end() || found->second.empty();
        if (settled) return loadSprite(file, true, wantWidth, wantHeight);
        provisional = true;  // drawn again next frame even if nothing moves, then with its own raster
        if (larger) {
            larger->lastUsed = frame;
            return larger;
        }
        return loadSprite(file, true, std::min(wantWidth * 5 / 4 + 1, kMaxSvgSide),
                          std::min(wantHeight * 5 / 4 + 1, kMaxSvgSide));
    }

    // Destroys the textures of entries (with texture and lastUsed) not drawn for more than keepFrames.
    template <class Entry> void dropUnused(std::vector<Entry>& entries, std::uint64_t keepFrames) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const Entry& entry) {
                                         if (frame - entry.lastUsed <= keepFrames) return false;
                                         SDL_DestroyTexture(entry.texture);
                                         return true;
                                     }),
                      entries.end());
    }

    void dropUnusedSprites() {
        for (auto& [file, rasters] : sprites) dropUnused(rasters, kTextKeepFrames);
    }

    const TextTexture* textTexture(const std::string& text, int pixelSize) {
        std::string key = std::to_string(pixelSize);
        key += '\x1f';
        key += text;
        auto found = texts.find(key);
        if (found != texts.end()) {
            found->second.lastUsed = frame;
            return &found->second;
        }
        TTF_Font* font = fonts->font(pixelSize);
        if (!font) return nullptr;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        SDL_Texture* texture = textureFrom(surface);
        TextTexture entry{texture, surface->w, surface->h, frame};
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        return &texts.emplace(std::move(key), entry).first->second;
    }

    void dropUnusedTexts() {
        for (auto it = layouts.begin(); it != layouts.end();) {
            if (frame - it->second.lastUsed > kTextKeepFrames)
                it = layouts.erase(it);
            else
                ++it;
        }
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
            // An opaque fill replaces what is under it: no per-pixel blending.
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer, &rect);
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
        SDL_SetTextureBlendMode(sprite->texture, sprite->opaque && c.a == 255 && image.rotation == 0.0f
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BLENDMODE_BLEND);
        const SDL_FPoint centre = toPixels(image.centre);
        const SDL_FRect target{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        if (image.rotation == 0.0f)
            SDL_RenderCopyF(renderer, sprite->texture, nullptr, &target);
        else
            SDL_RenderCopyExF(renderer, sprite->texture, nullptr, &target, -image.rotation, nullptr, SDL_FLIP_NONE);
    }

    const TextLayout& textLayout(const DrawText& text, int pixelSize, float boxWidth) {
        std::string key;
        key.reserve(text.text.size() + 48);
        key += std::to_string(pixelSize);
        for (float v : {boxWidth, text.color.r, text.color.g, text.color.b, text.color.a}) {
            key += '\x1f';
            key += std::to_string(v);
        }
        key += text.rich ? "\x1fr\x1f" : "\x1fp\x1f";
        key += text.text;
        auto found = layouts.find(key);
        if (found != layouts.end()) {
            found->second.lastUsed = frame;
            return found->second;
        }
        TextLayout layout;
        const auto spans = splitRichText(text.text, text.color, text.rich);
        // Half a pixel of slack so a text measured to fit its box exactly is not wrapped by rounding.
        layout.lines = breakLines(spans, boxWidth > 0.0f ? boxWidth + 0.5f : 0.0f, [&](const std::string& piece) {
            return static_cast<float>(fonts->width(piece, pixelSize));
        });
        TTF_Font* font = fonts->font(pixelSize);
        layout.lineSkip = font ? TTF_FontLineSkip(font) : 0;
        layout.lineHeight = font ? TTF_FontHeight(font) : 0;
        layout.lastUsed = frame;
        return layouts.emplace(std::move(key), std::move(layout)).first->second;
    }

    void drawText(const DrawText& text) {
        if (text.text.empty() || text.color.a <= 0.0f || !fonts) return;
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * text.scale * scale));
        if (pixelSize < 1) return;
        if (!fonts->available()) return;
        const float boxWidth = text.box.x * scale;
        const TextLayout& layout = textLayout(text, pixelSize, boxWidth);
        const auto& lines = layout.lines;
        const int lineSkip = layout.lineSkip;
        const int lineHeight = layout.lineHeight;
        const float total = static_cast<float>(lineSkip * (static_cast<int>(lines.size()) - 1) + lineHeight);
        const SDL_FPoint centre = toPixels(text.centre);
        float y = std::round(centre.y - total * 0.5f);
        const float left = centre.x - boxWidth * 0.5f;
        const float right = centre.x + boxWidth * 0.5f;
        for (const auto& line : lines) {
            std::vector<const TextTexture*> pieces;
            float lineWidth = 0.0f;
            for (const auto& span : line) {
                const auto* piece = textTexture(span.text, pixelSize);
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
        SDL_SetRenderTarget(renderer, drawTarget);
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

    void drawCommand(const DrawCommand& command) {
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

    static bool sameRgb(const DrawLine& a, const DrawLine& b) {
        const SDL_Color x = toSdl(a.color);
        const SDL_Color y = toSdl(b.color);
        return x.r == y.r && x.g == y.g && x.b == y.b;
    }

    // Draws commands [from, to); runs of lines unchanged since the last frame come from line groups.
    void drawRange(const DrawList& list, const std::vector<bool>& unchangedLine, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to;) {
            const auto* line = std::get_if<DrawLine>(&list.commands[i]);
            if (line && i < unchangedLine.size() && unchangedLine[i]) {
                std::size_t end = i + 1;
                while (end < to && unchangedLine[end]) {
                    const auto* next = std::get_if<DrawLine>(&list.commands[end]);
                    if (!next || !sameRgb(*line, *next)) break;
                    ++end;
                }
                drawLineGroup(list, i, end);
                i = end;
                continue;
            }
            drawCommand(list.commands[i]);
            ++i;
        }
    }

    // How many of a run's lines a group holds as its own first lines (0: another mapping or another start).
    std::size_t sharedLines(const LineGroup& g, const DrawList& list, std::size_t from, std::size_t to) const {
        if (g.scale != scale || g.halfWidth != halfWidth || g.halfHeight != halfHeight || g.lines.size() > to - from)
            return 0;
        for (std::size_t i = 0; i < g.lines.size(); ++i)
            if (!(g.lines[i] == std::get<DrawLine>(list.commands[from + i]))) return 0;
        return g.lines.size();
    }

    void drawLineGroup(const DrawList& list, std::size_t from, std::size_t to) {
        // The group of exactly these lines, else one holding the first of them (a stroke was just added).
        LineGroup* group = nullptr;
        std::size_t shared = 0;
        for (auto& g : lineGroups) {
            const std::size_t n = sharedLines(g, list, from, to);
            if (n > shared) {
                group = &g;
                shared = n;
            }
        }
        if (group && shared < to - from && !extendLineGroup(*group, list, from + shared, to)) group = nullptr;
        if (!group) group = makeLineGroup(list, from, to);
        if (!group) {
            for (std::size_t i = from; i < to; ++i) drawCommand(list.commands[i]);
            return;
        }
        group->lastUsed = frame;
        SDL_RenderCopy(renderer, group->texture, nullptr, &group->area);
    }

    // The pixel bounds of lines [from, to), clipped to the viewport; false when nothing of them shows.
    bool lineBounds(const DrawList& list, std::size_t from, std::size_t to, SDL_Rect& area) const {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (std::size_t i = from; i < to; ++i) {
            const auto& line = std::get<DrawLine>(list.commands[i]);
            for (std::size_t k = 0; k < line.points.size(); ++k) {
                const SDL_FPoint p = toPixels(line.points[k]);
                const float half = (k < line.widths.size() ? line.widths[k] : 1.0f) * scale * 0.5f + 2.0f;
                minX = std::min(minX, p.x - half);
                minY = std::min(minY, p.y - half);
                maxX = std::max(maxX, p.x + half);
                maxY = std::max(maxY, p.y + half);
            }
        }
        if (minX > maxX) return false;
        area = {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
        area.w = static_cast<int>(std::ceil(maxX)) - area.x + 1;
        area.h = static_cast<int>(std::ceil(maxY)) - area.y + 1;
        const SDL_Rect whole{0, 0, viewport.w, viewport.h};
        return SDL_IntersectRect(&area, &whole, &area) == SDL_TRUE;
    }

    // A texture for a group over an area, transparent in the lines' own colour so their soft edges blend
    // onto the screen as if drawn there; drawing goes into it until setTarget is called again.
    SDL_Texture* startGroupTexture(const SDL_Rect& area, const DrawLine& first) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        setTarget(texture);
        const SDL_Color c = toSdl(first.color);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return texture;
    }

    // Draws lines [from, to) into the texture drawn to now, whose corner is at `corner` in the viewport.
    void drawLinesAt(const DrawList& list, std::size_t from, std::size_t to, const SDL_Rect& corner) {
        originX = static_cast<float>(corner.x);
        originY = static_cast<float>(corner.y);
        for (std::size_t i = from; i < to; ++i) drawLine(std::get<DrawLine>(list.commands[i]));
        originX = originY = 0.0f;
    }

    LineGroup* makeLineGroup(const DrawList& list, std::size_t from, std::size_t to) {
        SDL_Rect area{};
        if (!lineBounds(list, from, to, area)) return nullptr;
        SDL_Texture* outer = drawTarget;
        SDL_Texture* texture = startGroupTexture(area, std::get<DrawLine>(list.commands[from]));
        if (!texture) return nullptr;
        drawLinesAt(list, from, to, area);
        setTarget(outer);
        if (lineGroups.size() >= kMaxLineGroups) {
            auto oldest = std::min_element(lineGroups.begin(), lineGroups.end(),
                                           [](const LineGroup& a, const LineGroup& b) { return a.lastUsed < b.lastUsed; });
            SDL_DestroyTexture(oldest->texture);
            lineGroups.erase(oldest);
        }
        LineGroup group;
        for (std::size_t i = from; i < to; ++i) group.lines.push_back(std::get<DrawLine>(list.commands[i]));
        group.scale = scale;
        group.halfWidth = halfWidth;
        group.halfHeight = halfHeight;
        group.texture = texture;
        group.area = area;
        lineGroups.push_back(std::move(group));
        return &lineGroups.back();
    }

    // Adds lines [from, to), drawn after the group's own, on top of them: in the group's texture when they
    // fit in it, else in a larger one that starts as a copy of it. False when no texture can be made.
    bool extendLineGroup(LineGroup& group, const DrawList& list, std::size_t from, std::size_t to) {
        SDL_Rect added{};
        SDL_Texture* outer = drawTarget;
        if (lineBounds(list, from, to, added)) {
            SDL_Rect both{};
            SDL_UnionRect(&group.area, &added, &both);
            if (SDL_RectEquals(&both, &group.area)) {
                setTarget(group.texture);
            } else {
                SDL_Texture* texture = startGroupTexture(both, group.lines.front());
                if (!texture) {
                    setTarget(outer);
                    return false;
                }
                const SDL_Rect old{group.area.x - both.x, group.area.y - both.y, group.area.w, group.area.h};
                SDL_SetTextureBlendMode(group.texture, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer, group.texture, nullptr, &old);
                SDL_DestroyTexture(group.texture);
                group.texture = texture;
                group.area = both;
            }
            drawLinesAt(list, from, to, group.area);
            setTarget(outer);
        }
        for (std::size_t i = from; i < to; ++i) group.lines.push_back(std::get<DrawLine>(list.commands[i]));
        return true;
    }

    bool prepareKept(int w, int h) {
        if (kept && keptWidth == w && keptHeight == h) return true;
        if (kept) SDL_DestroyTexture(kept);
        kept = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        keptWidth = kept ? w : 0;
        keptHeight = kept ? h : 0;
        if (kept) SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
        return kept != nullptr;
    }

    void clear(const DrawList& list) {
        const SDL_Color bg = toSdl(list.background);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // After a drawn frame: its sprite sizes become the last frame's, and what has not been drawn for a while
    // is dropped. Skipped frames do not count, so a still screen keeps everything it shows.
    void endFrame() {
        sizesLastFrame.swap(sizesThisFrame);
        sizesThisFrame.clear();
        dropUnused(lineGroups, kLineGroupKeepFrames);
        if (frame % kTextKeepFrames == 0) {
            dropUnusedTexts();
            dropUnusedSprites();
        }
    }

    // Draws a frame, starting from the kept picture where the plan allows; false when nothing changed
    // (and mustDraw is not set), so the frame shown stays as it is.
    bool draw(const DrawList& list, bool mustDraw) {
        // Everything is drawn in the window's viewport (the canvas's part of the window), so the kept
        // picture has the viewport's size.
        setTarget(nullptr);
        SDL_Rect view{};
        SDL_RenderGetViewport(renderer, &view);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const bool fills = view.x == 0 && view.y == 0 && view.w == w && view.h == h;
        if (!SDL_RectEquals(&view, &viewport)) {
            plan.forget();
            viewport = view;
        }
        const bool lastProvisional = provisional;
        provisional = false;
        RedrawPlan::Steps steps = plan.next(list, mustDraw || lastProvisional);
        if (steps.skip) return false;
        ++frame;
        scale = list.uiScale;
        halfWidth = list.screenSize.x * 0.5f;
        halfHeight = list.screenSize.y * 0.5f;
        if ((steps.bake || steps.keep > 0) && !prepareKept(view.w, view.h)) {
            plan.forget();
            steps.bake = false;
            steps.keep = 0;
        }
        if (steps.bake) {
            setTarget(kept);
            if (steps.bakeFrom == 0) clear(list);
            drawRange(list, steps.unchangedLine, steps.bakeFrom, steps.keep);
        }
        setTarget(nullptr);
        if (steps.keep > 0) {
            if (!fills) clear(list);  // the window around the canvas
            const SDL_Rect whole{0, 0, view.w, view.h};
            SDL_RenderCopy(renderer, kept, nullptr, &whole);
        } else {
            clear(list);
        }
        drawRange(list, steps.unchangedLine, steps.keep, list.commands.size());
        SDL_RenderFlush(renderer);  // the queued commands are drawn now, not at present
        endFrame();
        return true;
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
    if (draw(list)) present();
}

bool DrawListRenderer::draw(const DrawList& list) { return state_->draw(list, false); }

void DrawListRenderer::redrawAll() { state_->plan.forget(); }

void DrawListRenderer::present() {
    SDL_RenderPresent(state_->renderer);
    ++state_->presented;
}

int DrawListRenderer::framesPresented() const { return state_->presented; }

std::vector<std::uint32_t> DrawListRenderer::readPixels(int& width, int& height) {
    // The back buffer is undefined after a present: the last frame is drawn again.
    if (state_->plan.hasLast()) {
        const DrawList last = state_->plan.last();
        state_->draw(last, true);
    }
    width = height = 0;
    std::vector<std::uint32_t> pixels;
    // The whole window as it is seen, the bars beside or above the canvas included.
    SDL_Rect view{};
    SDL_RenderGetViewport(state_->renderer, &view);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(state_->renderer, &w, &h);
    if (w <= 0 || h <= 0) {
        Log::error(std::string("renderer: no output to read: ") + SDL_GetError());
        return pixels;
    }
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_RenderSetViewport(state_->renderer, nullptr);
    const int read = SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_RenderSetViewport(state_->renderer, &view);
    if (read != 0) {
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
