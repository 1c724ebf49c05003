#include "engine/sdl/DrawListRenderer.h"

#include "engine/Log.h"
#include "engine/RedrawPlan.h"
#include "engine/Resources.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/ImageFile.h"
#include "engine/sdl/Mesh.h"
#include "engine/sdl/PixelRows.h"
#include "engine/sdl/RichText.h"
#include "engine/sdl/SdlPtrs.h"
#include "engine/sdl/SpriteRasters.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace engine::sdl {

namespace {

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_Rect toSdl(const PixelBox& box) { return {box.x, box.y, box.w, box.h}; }

constexpr std::uint64_t kTextKeepFrames = 120;    // a text texture not drawn for this long is dropped
constexpr std::uint64_t kSpriteKeepFrames = 30;   // a raster not in the frames for this long is dropped
constexpr std::size_t kMaxLineGroups = 6;
constexpr std::uint64_t kLineGroupKeepFrames = 30;

// The mapping from UI units to pixels of the texture drawn into.
struct Mapping {
    float scale = 1.0f;
    float halfWidth = 360.0f;
    float halfHeight = 640.0f;
    float originX = 0.0f;  // pixel corner of the texture drawn into (a line group's), else 0
    float originY = 0.0f;
    SDL_FPoint toPixels(Vec2 p) const {
        return {p.x * scale + halfWidth - originX, halfHeight - p.y * scale - originY};
    }
};

// Texts as textures of the app font: one per text and pixel size, and each text's lines as broken for its
// box, kept while they are drawn.
class TextCache {
public:
    explicit TextCache(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

    struct Texture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    // One span of a text, placed in pixels.
    struct Piece {
        const Texture* texture;
        SDL_Color color;
        SDL_FRect target;
    };

    bool available() const { return fonts_ && fonts_->available(); }

    // The pieces of a text as drawn (rich-text colour spans, alignment, wrapping in the box, vertical
    // centring); empty when it draws nothing.
    void place(SDL_Renderer* renderer, const DrawText& text, const Mapping& map, std::uint64_t frame,
               std::vector<Piece>& pieces) {
        pieces.clear();
        if (text.text.empty() || text.color.a <= 0.0f || !available()) return;
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * text.scale * map.scale));
        if (pixelSize < 1) return;
        const float boxWidth = text.box.x * map.scale;
        const Layout& layout = this->layout(text, pixelSize, boxWidth, frame);
        const float total = static_cast<float>(layout.lineSkip * (static_cast<int>(layout.lines.size()) - 1) +
                                               layout.lineHeight);
        const SDL_FPoint centre = map.toPixels(text.centre);
        float y = std::round(centre.y - total * 0.5f);
        const float left = centre.x - boxWidth * 0.5f;
        const float right = centre.x + boxWidth * 0.5f;
        for (const auto& line : layout.lines) {
            const std::size_t first = pieces.size();
            float lineWidth = 0.0f;
            for (const auto& span : line) {
                const Texture* piece = texture(renderer, span.text, pixelSize, frame);
                if (!piece) continue;
                pieces.push_back(Piece{piece, toSdl(span.color), {0.0f, y, static_cast<float>(piece->width),
                                                                  static_cast<float>(piece->height)}});
                lineWidth += static_cast<float>(piece->width);
            }
            float x = text.align == TextAlign::Left    ? left
                      : text.align == TextAlign::Right ? right - lineWidth
                                                       : centre.x - lineWidth * 0.5f;
            x = std::round(x);
            for (std::size_t i = first; i < pieces.size(); ++i) {
                pieces[i].target.x = x;
                x += pieces[i].target.w;
            }
            y += static_cast<float>(layout.lineSkip);
        }
    }

    void dropUnused(std::uint64_t frame, std::uint64_t keepFrames) {
        std::erase_if(layouts_, [&](const auto& entry) { return frame - entry.second.lastUsed > keepFrames; });
        std::erase_if(textures_, [&](const auto& entry) { return frame - entry.second.lastUsed > keepFrames; });
    }

private:
    // A text broken into lines, kept while the same text is drawn in the same box, size and colour.
    struct Layout {
        std::vector<TextLine> lines;
        int lineSkip = 0;
        int lineHeight = 0;
        std::uint64_t lastUsed = 0;
    };

    const Texture* texture(SDL_Renderer* renderer, const std::string& text, int pixelSize, std::uint64_t frame) {
        std::string key = std::to_string(pixelSize);
        key += '\x1f';
        key += text;
        auto found = textures_.find(key);
        if (found != textures_.end()) {
            found->second.lastUsed = frame;
            return &found->second;
        }
        TTF_Font* font = fonts_->font(pixelSize);
        if (!font) return nullptr;
        SurfacePtr surface{TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})};
        if (!surface) return nullptr;
        TexturePtr made = pictureTexture(renderer, surface.get());
        if (!made) return nullptr;
        SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        Texture entry{std::move(made), surface->w, surface->h, frame};
        // One size of a text is kept: a text whose size changes from frame to frame (a scale animation)
        // leaves no trail of textures behind.
        const std::string suffix = key.substr(key.find('\x1f'));
        std::erase_if(textures_, [&](const auto& other) {
            return other.second.lastUsed != frame && other.first.size() > suffix.size() &&
                   other.first.compare(other.first.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                   other.first.find('\x1f') == other.first.size() - suffix.size();
        });
        return &textures_.emplace(std::move(key), std::move(entry)).first->second;
    }

    const Layout& layout(const DrawText& text, int pixelSize, float boxWidth, std::uint64_t frame) {
        std::string key;
        key.reserve(text.text.size() + 48);
        key += std::to_string(pixelSize);
        for (float v : {boxWidth, text.color.r, text.color.g, text.color.b, text.color.a}) {
            key += '\x1f';
            key += std::to_string(v);
        }
        key += text.rich ? "\x1fr\x1f" : "\x1fp\x1f";
        key += text.text;
        auto found = layouts_.find(key);
        if (found != layouts_.end()) {
            found->second.lastUsed = frame;
            return found->second;
        }
        Layout layout;
        const auto spans = splitRichText(text.text, text.color, text.rich);
        // Half a pixel of slack so a text measured to fit its box exactly is not wrapped by rounding.
        layout.lines = breakLines(spans, boxWidth > 0.0f ? boxWidth + 0.5f : 0.0f, [&](const std::string& piece) {
            return static_cast<float>(fonts_->width(piece, pixelSize));
        });
        TTF_Font* font = fonts_->font(pixelSize);
        layout.lineSkip = font ? TTF_FontLineSkip(font) : 0;
        layout.lineHeight = font ? TTF_FontHeight(font) : 0;
        layout.lastUsed = frame;
        return layouts_.emplace(std::move(key), std::move(layout)).first->second;
    }

    std::shared_ptr<FontLibrary> fonts_;
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_map<std::string, Layout> layouts_;
};

// Consecutive lines of one colour that stay the same from frame to frame (the strokes already written),
// drawn once into a texture of their bounds, which is laid on in their place.
struct LineGroup {
    std::vector<DrawLine> lines;
    float scale = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    TexturePtr texture;
    SDL_Rect area{};
    std::uint64_t lastUsed = 0;
};

// Sprites drawn turned, on the software renderer: each is turned once for each angle it is drawn at, into a
// texture of its own (the raster's size when what shows of it lies inside the raster's inner circle, as a
// globe's does), which is then copied as any sprite. (SDL's own turning makes a copy, a turned copy and
// often a mask of the sprite at every draw.) One turned picture is kept for each raster.
class TurnedSprites {
public:
    // The size of the turned picture of a raster.
    static void sizeOf(const SpriteRasters::Raster& raster, int& width, int& height) {
        width = raster.width;
        height = raster.height;
        if (raster.radius * 2.0f <= static_cast<float>(std::min(width, height))) return;
        width = height = static_cast<int>(std::ceil(raster.radius * 2.0f)) + 2;
    }

    // The raster turned counter-clockwise by degrees (null when no texture can be made).
    SDL_Texture* texture(SDL_Renderer* renderer, const SpriteRasters::Raster& raster, float degrees,
                         std::uint64_t frame) {
        const SDL_Surface* source = raster.pixels.get();
        auto found = std::find_if(turned_.begin(), turned_.end(), [&](const Turned& t) { return t.source == source; });
        if (found == turned_.end()) {
            Turned made;
            made.source = source;
            sizeOf(raster, made.width, made.height);
            made.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                 made.width, made.height));
            if (!made.texture) return nullptr;
            SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
            made.degrees = degrees + 1.0f;  // not turned yet
            turned_.push_back(std::move(made));
            found = std::prev(turned_.end());
        }
        found->lastUsed = frame;
        if (found->degrees != degrees) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(found->texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
            turn(*source, raster.radius, degrees, static_cast<std::uint32_t*>(pixels), pitch, found->width,
                 found->height);
            SDL_UnlockTexture(found->texture.get());
            found->degrees = degrees;
        }
        return found->texture.get();
    }

    void dropUnused(std::uint64_t frame, std::uint64_t keepFrames) {
        std::erase_if(turned_, [&](const Turned& t) { return frame - t.lastUsed > keepFrames; });
    }
private:
    struct Turned {
        const SDL_Surface* source = nullptr;
        float degrees = 0.0f;
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    // A pixel between four others, fx/256 of the way from the left pair to the right and fy/256 from the top
    // pair to the bottom (each channel on its own, as SDL's own smooth turning does: a rasterised sprite's
    // transparent pixels carry their neighbours' colour). Two channels at a time in one 32-bit integer.
    static std::uint32_t between(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11,
                                 std::uint32_t fx, std::uint32_t fy) {
        const std::uint32_t w11 = (fx * fy) >> 8;
        const std::uint32_t w10 = ((256 - fx) * fy) >> 8;
        const std::uint32_t w01 = (fx * (256 - fy)) >> 8;
        const std::uint32_t w00 = 256 - w11 - w10 - w01;
        constexpr std::uint32_t kPair = 0xFF00FFu;
        const std::uint32_t rb =
            (((p00 & kPair) * w00 + (p01 & kPair) * w01 + (p10 & kPair) * w10 + (p11 & kPair) * w11) >> 8) & kPair;
        const std::uint32_t ag = (((p00 >> 8) & kPair) * w00 + ((p01 >> 8) & kPair) * w01 +
                                  ((p10 >> 8) & kPair) * w10 + ((p11 >> 8) & kPair) * w11) &
                                 0xFF00FF00u;
        return rb | ag;
    }

    // Each pixel of the turned picture samples the source where it came from, between its four nearest
    // pixels; pixels beyond the source's farthest visible one stay transparent. Fixed point, 16 bits of
    // fraction, stepping along each row.
    static void turn(const SDL_Surface& source, float radius, float degrees, std::uint32_t* out, int pitch, int width,
                     int height) {
        constexpr float kOne = 65536.0f;
        const float c = std::cos(radians(degrees));
        const float s = std::sin(radians(degrees));
        const float reach = radius + 1.5f;
        const int sw = source.w;
        const int sh = source.h;
        auto texel = [&](int x, int y) -> std::uint32_t {
            if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
            return pixelRow(&source, y)[x];
        };
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch);
            std::fill(row, row + width, 0u);
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(height) * 0.5f;
            if (std::abs(dy) > reach) continue;
            // Only the part of the row inside the visible circle.
            const float half = std::sqrt(reach * reach - dy * dy);
            const int from = std::max(0, static_cast<int>(std::floor(static_cast<float>(width) * 0.5f - half)));
            const int to = std::min(width, static_cast<int>(std::ceil(static_cast<float>(width) * 0.5f + half)));
            const float dx = static_cast<float>(from) + 0.5f - static_cast<float>(width) * 0.5f;
            auto u = static_cast<std::int32_t>(std::lround((dx * c - dy * s + static_cast<float>(sw) * 0.5f - 0.5f) * kOne));
            auto v = static_cast<std::int32_t>(std::lround((dx * s + dy * c + static_cast<float>(sh) * 0.5f - 0.5f) * kOne));
            const auto du = static_cast<std::int32_t>(std::lround(c * kOne));
            const auto dv = static_cast<std::int32_t>(std::lround(s * kOne));
            for (int x = from; x < to; ++x, u += du, v += dv) {
                const int x0 = u >> 16;
                const int y0 = v >> 16;
                const auto fx = static_cast<std::uint32_t>((u >> 8) & 0xFF);
                const auto fy = static_cast<std::uint32_t>((v >> 8) & 0xFF);
                std::uint32_t p00, p01, p10, p11;
                if (x0 >= 0 && y0 >= 0 && x0 + 1 < sw && y0 + 1 < sh) {
                    const std::uint32_t* top = pixelRow(&source, y0) + x0;
                    const std::uint32_t* bottom = pixelRow(&source, y0 + 1) + x0;
                    p00 = top[0];
                    p01 = top[1];
                    p10 = bottom[0];
                    p11 = bottom[1];
                } else {
                    p00 = texel(x0, y0);
                    p01 = texel(x0 + 1, y0);
                    p10 = texel(x0, y0 + 1);
                    p11 = texel(x0 + 1, y0 + 1);
                }
                row[x] = between(p00, p01, p10, p11, fx, fy);
            }
        }
    }

    std::vector<Turned> turned_;
};

// Where the frame is kept between frames. The software renderer draws straight into the window's own
// pixels, which stay as they are from one frame to the next, and presents only the regions drawn again;
// any other renderer's window buffer is lost at each present, so there the frame is kept in a texture of
// the canvas's size that is laid on the window whole.
class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer) : renderer_(renderer) {
        window_ = SDL_RenderGetWindow(renderer);
        direct_ = window_ && isSoftwareRenderer(renderer);
    }

    // The texture drawing goes to for the frame (null: the window).
    SDL_Texture* target() const { return texture_.get(); }

    // Makes the kept frame fit the canvas's part of the window; false when it had to be made anew (its
    // picture is gone) or cannot be made.
    bool fit(const SDL_Rect& view, bool& lost) {
        lost = false;
        if (direct_) return true;
        if (texture_ && width_ == view.w && height_ == view.h) return true;
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, view.w, view.h));
        lost = true;
        if (!texture_) {
            Log::warning(std::string("renderer: no texture to keep the frame in: ") + SDL_GetError());
            width_ = height_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        width_ = view.w;
        height_ = view.h;
        return true;
    }

    // Lays the kept frame on the window, its bars in the background colour (nothing to do when drawing
    // went straight into the window).
    void compose(const SDL_Rect& view, Color background) {
        if (direct_ || !texture_) return;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_Rect kept{};
        SDL_RenderGetViewport(renderer_, &kept);
        SDL_RenderSetViewport(renderer_, nullptr);
        const SDL_Color bg = toSdl(background);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_.get(), nullptr, &view);
        SDL_RenderSetViewport(renderer_, &kept);
    }

    // Shows the frame: straight from the window's pixels, only the regions drawn again (canvas pixels; all
    // of it when whole is set); else the kept frame laid on the window.
    void present(const SDL_Rect& view, bool whole, const std::vector<PixelBox>& regions, Color background) {
        if (direct_) {
            SDL_RenderFlush(renderer_);
            if (whole) {
                SDL_UpdateWindowSurface(window_);
                return;
            }
            std::vector<SDL_Rect> rects;
            rects.reserve(regions.size());
            for (const auto& region : regions)
                rects.push_back({region.x + view.x, region.y + view.y, region.w, region.h});
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
            return;
        }
        compose(view, background);
        SDL_RenderPresent(renderer_);
    }

    bool direct() const { return direct_; }
    // The window's pixels that the software renderer draws into (null for any other renderer).
    SDL_Surface* windowPixels() const { return direct_ ? SDL_GetWindowSurface(window_) : nullptr; }

private:
    SDL_Renderer* renderer_;
    SDL_Window* window_ = nullptr;
    bool direct_ = false;
    TexturePtr texture_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace

// The renderer's parts, declared in the order they must be destroyed in reverse: every texture before the
// SDL renderer they belong to (which the window owns and outlives this).
struct DrawListRenderer::State {
    SDL_Renderer* renderer = nullptr;
    int presented = 0;
    std::uint64_t frame = 0;
    bool shown = true;

    RedrawPlan plan;
    SDL_Rect viewport{};
    Mapping map;
    Mesh mesh;
    std::vector<TextCache::Piece> pieces;  // scratch for placing texts
    std::vector<PixelBox> redrawNext;      // drawn with a stand-in raster: drawn again next frame
    bool drewWhole = false;                // the last frame drawn was drawn whole
    std::vector<PixelBox> regions;         // else the regions it drew
    bool pictureKept = false;              // the canvas holds the last frame planned
    unsigned lastScene = 0;                // the scene load the last frame drawn came from
    SDL_Rect clip{};                       // the region being drawn, on the canvas
    SDL_Texture* drawTarget = nullptr;     // where drawing goes now: the canvas, a line group or the layer

    TextCache texts;
    SpriteRasters sprites;
    TurnedSprites turnedSprites;
    std::vector<LineGroup> lineGroups;
    TexturePtr layer;  // for translucent strokes, drawn opaque and laid on with their alpha
    int layerWidth = 0;
    int layerHeight = 0;
    Canvas canvas;

    State(SDL_Renderer* r, std::shared_ptr<FontLibrary> fonts)
        : renderer(r), texts(std::move(fonts)), sprites(r), canvas(r) {}

    // Drawing goes to a texture, or to the canvas (inside the region being drawn).
    void setTarget(SDL_Texture* texture) {
        drawTarget = texture;
        SDL_SetRenderTarget(renderer, texture);
        if (texture == canvas.target()) SDL_RenderSetClipRect(renderer, &clip);
    }

    PixelBox bounds(const DrawCommand& command, const DrawList& list) {
        if (const auto* image = std::get_if<DrawImage>(&command)) return imageBounds(*image, command, list);
        const auto* text = std::get_if<DrawText>(&command);
        if (!text) return pixelBounds(command, list);
        // A text covers its box and whatever of it reaches beyond (a long word, lines taller than the box).
        // One far out of view is not laid out (it is when it comes near).
        PixelBox box = pixelBounds(command, list);
        const PixelBox nearby{box.x - box.w / 2 - box.h, box.y - 2 * box.h, box.w * 2 + 2 * box.h, box.h * 5};
        if (!overlaps(nearby, PixelBox{0, 0, viewport.w, viewport.h})) return box;
        texts.place(renderer, *text, map, frame, pieces);
        for (const auto& piece : pieces) {
            const int x = static_cast<int>(std::floor(piece.target.x)) - 1;
            const int y = static_cast<int>(std::floor(piece.target.y)) - 1;
            box = unite(box, PixelBox{x, y, static_cast<int>(std::ceil(piece.target.w)) + 3,
                                      static_cast<int>(std::ceil(piece.target.h)) + 3});
        }
        return box;
    }

    // The raster of exactly a sprite's drawn size, if there is one yet (a sprite drawn smaller than the
    // smallest raster has none: a larger one is scaled to it).
    const SpriteRasters::Raster* ownRaster(const DrawImage& image) const {
        const int w = wantedSide(image.size.x * map.scale);
        const int h = wantedSide(image.size.y * map.scale);
        const auto* raster = sprites.peek(image.sprite->file, w, h);
        return raster && raster->width == w && raster->height == h ? raster : nullptr;
    }

    // A sprite turned on the software renderer covers its turned picture, which for a round sprite is less
    // than its turned corners.
    PixelBox imageBounds(const DrawImage& image, const DrawCommand& command, const DrawList& list) {
        if (image.rotation == 0.0f || !image.sprite || !canvas.direct() || image.color.a <= 0.0f)
            return pixelBounds(command, list);
        const auto* raster = ownRaster(image);
        if (!raster || !raster->pixels) return pixelBounds(command, list);
        int w = 0;
        int h = 0;
        TurnedSprites::sizeOf(*raster, w, h);
        const SDL_FPoint centre = map.toPixels(image.centre);
        const int x = static_cast<int>(std::floor(centre.x - static_cast<float>(w) * 0.5f)) - 2;
        const int y = static_cast<int>(std::floor(centre.y - static_cast<float>(h) * 0.5f)) - 2;
        return {x, y, w + 5, h + 5};
    }

    // The boxes a command surely paints fully opaque, two pixels in from their edges (rounding and soft
    // edges): an upright, unfaded plain rectangle's body less its corners, or the opaque bands of the raster
    // of exactly its size.
    std::vector<PixelBox> hides(const DrawCommand& command) {
        const auto* image = std::get_if<DrawImage>(&command);
        if (!image || image->rotation != 0.0f || toSdl(image->color).a != 255) return {};
        const float w = image->size.x * map.scale;
        const float h = image->size.y * map.scale;
        const SDL_FPoint centre = map.toPixels(image->centre);
        const float left = centre.x - w * 0.5f;
        const float top = centre.y - h * 0.5f;
        std::vector<PixelBox> boxes;
        auto add = [&](float x0, float y0, float x1, float y1) {
            const int l = static_cast<int>(std::ceil(x0)) + 2;
            const int t = static_cast<int>(std::ceil(y0)) + 2;
            const int r = static_cast<int>(std::floor(x1)) - 2;
            const int b = static_cast<int>(std::floor(y1)) - 2;
            if (r > l && b > t) boxes.push_back({l, t, r - l, b - t});
        };
        if (!image->sprite) {
            const float radius = std::min(image->cornerRadius * map.scale, std::min(w, h) * 0.5f);
            add(left + radius, top, left + w - radius, top + h);
            if (radius > 0.0f) add(left, top + radius, left + w, top + h - radius);
            return boxes;
        }
        // Only a raster copied pixel for pixel: one of another size is scaled to the box, and its bands are not
        // where they lie.
        const auto* raster = ownRaster(*image);
        if (!raster) return {};
        for (const auto& band : raster->opaqueBands)
            add(left + static_cast<float>(band.x), top + static_cast<float>(band.y),
                left + static_cast<float>(band.x + band.w), top + static_cast<float>(band.y + band.h));
        return boxes;
    }

    // The whole pixels a square, upright plain rectangle fills; nothing for a turned or rounded one.
    std::optional<SDL_FRect> plainFill(const DrawImage& image) const {
        if (image.rotation != 0.0f || image.cornerRadius * map.scale >= 0.5f) return std::nullopt;
        const float w = image.size.x * map.scale;
        const float h = image.size.y * map.scale;
        const SDL_FPoint centre = map.toPixels(image.centre);
        return SDL_FRect{std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), std::round(w), std::round(h)};
    }

    // The window's pixels under a rectangle of the canvas, cut to the region being drawn, as the software
    // renderer cuts what it draws there (and flushed, so what is queued lies beneath what is drawn next);
    // null when drawing goes elsewhere or the window's pixels are of a format blended by SDL alone, an empty
    // area when nothing of it is in the region.
    SDL_Surface* onWindow(SDL_Rect& area) {
        SDL_Surface* surface = canvas.windowPixels();
        if (!surface || drawTarget != canvas.target() || !blendsInto(surface)) return nullptr;
        area.x += viewport.x;
        area.y += viewport.y;
        SDL_Rect cut{clip.x + viewport.x, clip.y + viewport.y, clip.w, clip.h};
        const SDL_Rect window{0, 0, surface->w, surface->h};
        if (!SDL_IntersectRect(&cut, &viewport, &cut) || !SDL_IntersectRect(&cut, &window, &cut) ||
            !SDL_IntersectRect(&area, &cut, &area))
            area = SDL_Rect{};
        SDL_RenderFlush(renderer);
        return surface;
    }

    // A translucent fill drawn on the canvas (a dialog's backdrop dims the whole screen) blended straight into
    // the window's pixels, the same as SDL's software renderer would but several times faster; false when
    // drawing goes elsewhere or the window's pixels are of another format (SDL draws it then).
    bool blendFillOnWindow(const SDL_FRect& rect, SDL_Color color) {
        SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                      static_cast<int>(rect.h)};
        SDL_Surface* surface = onWindow(area);
        if (!surface) return false;
        return SDL_RectEmpty(&area) || blendFill(surface, area, color);
    }

    // A blended texture drawn on the canvas, laid straight on the window's pixels where the software
    // renderer would put it (its box cut to whole pixels), tinted or not, several times faster than SDL
    // would; false when drawing goes elsewhere or the texture cannot be read or is not blended (SDL draws it
    // then).
    bool blendOnWindow(SDL_Texture* texture, const SDL_FRect& target, SDL_Color tint) {
        Uint32 format = 0;
        int access = 0;
        PictureRows picture;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        if (SDL_QueryTexture(texture, &format, &access, &picture.width, &picture.height) != 0 ||
            format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
            SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
            return false;
        SDL_Rect area{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                      static_cast<int>(target.h)};
        const SDL_Rect landing{area.x + viewport.x, area.y + viewport.y, area.w, area.h};
        SDL_Surface* surface = onWindow(area);
        if (!surface) return false;
        if (SDL_RectEmpty(&area)) return true;
        void* pixels = nullptr;
        if (SDL_LockTexture(texture, nullptr, &pixels, &picture.pitch) != 0) return false;
        picture.pixels = static_cast<const std::uint32_t*>(pixels);
        const bool drawn = blendPicture(surface, area, picture, landing, tint);
        SDL_UnlockTexture(texture);
        return drawn;
    }

    void drawPlainRect(const DrawImage& image) {
        const float w = image.size.x * map.scale;
        const float h = image.size.y * map.scale;
        if (const auto fill = plainFill(image)) {
            // Square and upright: a plain fill, much cheaper than triangles on the software renderer.
            const SDL_Color c = toSdl(image.color);
            const SDL_FRect rect = *fill;
            if (c.a != 255 && blendFillOnWindow(rect, c)) return;
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            // An opaque fill replaces what is under it: no per-pixel blending.
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer, &rect);
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        mesh.clear();
        mesh.addRoundedRect(map.toPixels(image.centre), w * 0.5f, h * 0.5f, image.cornerRadius * map.scale,
                            -radians(image.rotation), toSdl(image.color));
        mesh.draw(renderer);
    }

    static int wantedSide(float pixels) { return static_cast<int>(std::ceil(pixels)); }

    void drawImage(const DrawImage& image, const PixelBox& box) {
        if (image.color.a <= 0.0f || image.size.x <= 0.0f || image.size.y <= 0.0f) return;
        if (!image.sprite) {
            drawPlainRect(image);
            return;
        }
        const float w = image.size.x * map.scale;
        const float h = image.size.y * map.scale;
        const int wantW = wantedSide(w);
        const int wantH = wantedSide(h);
        bool exact = true;
        const auto* sprite = sprites.forDrawing(image.sprite->file, wantW, wantH, exact);
        if (!sprite) {
            drawPlainRect(image);
            return;
        }
        if (!exact) redrawNext.push_back(box);
        const SDL_Color c = toSdl(image.color);
        SDL_SetTextureColorMod(sprite->texture.get(), c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(sprite->texture.get(), c.a);
        SDL_SetTextureBlendMode(sprite->texture.get(), sprite->opaque() && c.a == 255 && image.rotation == 0.0f
                                                           ? SDL_BLENDMODE_NONE
                                                           : SDL_BLENDMODE_BLEND);
        const SDL_FPoint centre = map.toPixels(image.centre);
        // A raster of the size drawn is copied pixel for pixel; a stand-in of another size (or a sprite
        // smaller than the smallest raster) is stretched to the sprite's box.
        const bool ownSize = exact && sprite->width == wantW && sprite->height == wantH;
        const SDL_FRect target{centre.x - w * 0.5f, centre.y - h * 0.5f, ownSize ? static_cast<float>(wantW) : w,
                               ownSize ? static_cast<float>(wantH) : h};
        if (image.rotation == 0.0f) {
            if (blendOnWindow(sprite->texture.get(), target, c)) return;
            SDL_RenderCopyF(renderer, sprite->texture.get(), nullptr, &target);
            return;
        }
        if (ownSize && sprite->pixels && canvas.direct()) {
            if (SDL_Texture* turned = turnedSprites.texture(renderer, *sprite, image.rotation, frame)) {
                int tw = 0;
                int th = 0;
                TurnedSprites::sizeOf(*sprite, tw, th);
                const SDL_FRect turnedTarget{centre.x - static_cast<float>(tw) * 0.5f,
                                             centre.y - static_cast<float>(th) * 0.5f, static_cast<float>(tw),
                                             static_cast<float>(th)};
                if (blendOnWindow(turned, turnedTarget, c)) return;
                SDL_SetTextureColorMod(turned, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(turned, c.a);
                SDL_RenderCopyF(renderer, turned, nullptr, &turnedTarget);
                return;
            }
        }
        SDL_RenderCopyExF(renderer, sprite->texture.get(), nullptr, &target, -image.rotation, nullptr, SDL_FLIP_NONE);
    }

    void drawText(const DrawText& text) {
        texts.place(renderer, text, map, frame, pieces);
        for (const auto& piece : pieces) {
            if (blendOnWindow(piece.texture->texture.get(), piece.target, piece.color)) continue;
            SDL_SetTextureColorMod(piece.texture->texture.get(), piece.color.r, piece.color.g, piece.color.b);
            SDL_SetTextureAlphaMod(piece.texture->texture.get(), piece.color.a);
            SDL_RenderCopyF(renderer, piece.texture->texture.get(), nullptr, &piece.target);
        }
    }

    void drawLine(const DrawLine& line) {
        if (line.points.size() < 2 || line.color.a <= 0.0f) return;
        std::vector<SDL_FPoint> points;
        std::vector<float> widths;
        points.reserve(line.points.size());
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            points.push_back(map.toPixels(line.points[i]));
            widths.push_back((i < line.widths.size() ? line.widths[i] : 1.0f) * map.scale);
        }
        SDL_Color opaque = toSdl(line.color);
        const Uint8 alpha = opaque.a;
        opaque.a = 255;
        auto drawStraight = [&] {
            mesh.clear();
            mesh.addStroke(points, widths, toSdl(line.color));
            mesh.draw(renderer);
        };
        if (alpha == 255) {
            drawStraight();  // opaque: overlapping joins do not show
            return;
        }
        mesh.clear();
        // Translucent: the stroke is drawn opaque into the layer, then laid on at its alpha, so the joins
        // where segments overlap are no darker than the rest.
        mesh.addStroke(points, widths, opaque);
        const SDL_FRect b = mesh.bounds();
        SDL_Rect area{static_cast<int>(std::floor(b.x)) - 1, static_cast<int>(std::floor(b.y)) - 1,
                      static_cast<int>(std::ceil(b.w)) + 3, static_cast<int>(std::ceil(b.h)) + 3};
        const SDL_Rect whole{0, 0, viewport.w, viewport.h};
        if (!SDL_IntersectRect(&area, &whole, &area)) return;
        if (!prepareLayer(area.w, area.h)) {
            drawStraight();
            return;
        }
        // The stroke's box is drawn at the layer's corner.
        mesh.translate(static_cast<float>(-area.x), static_cast<float>(-area.y));
        const SDL_Rect inLayer{0, 0, area.w, area.h};
        SDL_Texture* outer = drawTarget;
        setTarget(layer.get());
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, opaque.r, opaque.g, opaque.b, 0);
        SDL_RenderFillRect(renderer, &inLayer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        mesh.draw(renderer);
        setTarget(outer);
        SDL_SetTextureAlphaMod(layer.get(), alpha);
        SDL_RenderCopy(renderer, layer.get(), &inLayer, &area);
    }

    // The layer for translucent strokes holds one stroke's box at a time, at its corner; it grows to the
    // largest box drawn, and goes with the scene.
    bool prepareLayer(int w, int h) {
        if (w <= 0 || h <= 0) return false;
        if (layer && layerWidth >= w && layerHeight >= h) return true;
        w = std::max(w, layerWidth);
        h = std::max(h, layerHeight);
        layer.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!layer) {
            Log::warning(std::string("renderer: no layer texture for translucent strokes: ") + SDL_GetError());
            layerWidth = layerHeight = 0;
            return false;
        }
        SDL_SetTextureBlendMode(layer.get(), SDL_BLENDMODE_BLEND);
        layerWidth = w;
        layerHeight = h;
        return true;
    }

    void drawParticles(const DrawParticles& particles) {
        mesh.clear();
        for (const auto& p : particles.particles)
            mesh.addDisc(map.toPixels(p.position), p.size * map.scale * 0.5f, toSdl(p.color));
        mesh.draw(renderer);
    }

    void drawCommand(const DrawCommand& command, const PixelBox& box) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, DrawImage>) drawImage(c, box);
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

    // Draws the commands that touch a region; runs of lines unchanged since the last frame come from line
    // groups.
    void drawRegion(const DrawList& list, const RedrawPlan::Steps& steps, const PixelBox& region) {
        const std::size_t to = list.commands.size();
        for (std::size_t i = 0; i < to;) {
            const auto* line = std::get_if<DrawLine>(&list.commands[i]);
            if (line && steps.unchangedLine[i]) {
                std::size_t end = i + 1;
                bool touches = overlaps(steps.boxes[i], region);
                while (end < to && steps.unchangedLine[end]) {
                    const auto* next = std::get_if<DrawLine>(&list.commands[end]);
                    if (!next || !sameRgb(*line, *next)) break;
                    touches = touches || overlaps(steps.boxes[end], region);
                    ++end;
                }
                if (touches) drawLineGroup(list, steps, i, end);
                i = end;
                continue;
            }
            if (overlaps(steps.boxes[i], region)) drawCommand(list.commands[i], steps.boxes[i]);
            ++i;
        }
    }

    // How many of a run's lines a group holds as its own first lines (0: another mapping or another start).
    std::size_t sharedLines(const LineGroup& g, const DrawList& list, std::size_t from, std::size_t to) const {
        if (g.scale != map.scale || g.halfWidth != map.halfWidth || g.halfHeight != map.halfHeight ||
            g.lines.size() > to - from)
            return 0;
        for (std::size_t i = 0; i < g.lines.size(); ++i)
            if (!(g.lines[i] == std::get<DrawLine>(list.commands[from + i]))) return 0;
        return g.lines.size();
    }

    void drawLineGroup(const DrawList& list, const RedrawPlan::Steps& steps, std::size_t from, std::size_t to) {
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
            for (std::size_t i = from; i < to; ++i) drawCommand(list.commands[i], steps.boxes[i]);
            return;
        }
        group->lastUsed = frame;
        SDL_RenderCopy(renderer, group->texture.get(), nullptr, &group->area);
    }

    // The pixel bounds of lines [from, to), clipped to the canvas; false when nothing of them shows.
    bool lineBounds(const DrawList& list, std::size_t from, std::size_t to, SDL_Rect& area) const {
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (std::size_t i = from; i < to; ++i) {
            const auto& line = std::get<DrawLine>(list.commands[i]);
            for (std::size_t k = 0; k < line.points.size(); ++k) {
                const SDL_FPoint p = map.toPixels(line.points[k]);
                const float half = (k < line.widths.size() ? line.widths[k] : 1.0f) * map.scale * 0.5f + 2.0f;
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
    TexturePtr startGroupTexture(const SDL_Rect& area, const DrawLine& first) {
        TexturePtr texture{
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h)};
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        setTarget(texture.get());
        const SDL_Color c = toSdl(first.color);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return texture;
    }

    // Draws lines [from, to) into the texture drawn to now, whose corner is at `corner` in the canvas.
    void drawLinesAt(const DrawList& list, std::size_t from, std::size_t to, const SDL_Rect& corner) {
        map.originX = static_cast<float>(corner.x);
        map.originY = static_cast<float>(corner.y);
        for (std::size_t i = from; i < to; ++i) drawLine(std::get<DrawLine>(list.commands[i]));
        map.originX = map.originY = 0.0f;
    }

    LineGroup* makeLineGroup(const DrawList& list, std::size_t from, std::size_t to) {
        SDL_Rect area{};
        if (!lineBounds(list, from, to, area)) return nullptr;
        SDL_Texture* outer = drawTarget;
        TexturePtr texture = startGroupTexture(area, std::get<DrawLine>(list.commands[from]));
        if (!texture) {
            setTarget(outer);
            return nullptr;
        }
        drawLinesAt(list, from, to, area);
        setTarget(outer);
        if (lineGroups.size() >= kMaxLineGroups) {
            auto oldest = std::min_element(lineGroups.begin(), lineGroups.end(),
                                           [](const LineGroup& a, const LineGroup& b) { return a.lastUsed < b.lastUsed; });
            lineGroups.erase(oldest);
        }
        LineGroup group;
        for (std::size_t i = from; i < to; ++i) group.lines.push_back(std::get<DrawLine>(list.commands[i]));
        group.scale = map.scale;
        group.halfWidth = map.halfWidth;
        group.halfHeight = map.halfHeight;
        group.texture = std::move(texture);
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
                setTarget(group.texture.get());
            } else {
                TexturePtr texture = startGroupTexture(both, group.lines.front());
                if (!texture) {
                    setTarget(outer);
                    return false;
                }
                const SDL_Rect old{group.area.x - both.x, group.area.y - both.y, group.area.w, group.area.h};
                SDL_SetTextureBlendMode(group.texture.get(), SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer, group.texture.get(), nullptr, &old);
                group.texture = std::move(texture);
                group.area = both;
            }
            drawLinesAt(list, from, to, group.area);
            setTarget(outer);
        }
        for (std::size_t i = from; i < to; ++i) group.lines.push_back(std::get<DrawLine>(list.commands[i]));
        return true;
    }

    // Whether the first command drawn in a region is an opaque upright plain rectangle over all of it (a
    // screen's backdrop), which leaves nothing of the background to see.
    bool firstCovers(const DrawList& list, const RedrawPlan::Steps& steps, const PixelBox& region) const {
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            if (!overlaps(steps.boxes[i], region)) continue;
            const auto* image = std::get_if<DrawImage>(&list.commands[i]);
            if (!image || image->sprite || toSdl(image->color).a != 255) return false;
            const auto fill = plainFill(*image);
            return fill && fill->x <= static_cast<float>(region.x) && fill->y <= static_cast<float>(region.y) &&
                   fill->x + fill->w >= static_cast<float>(region.x + region.w) &&
                   fill->y + fill->h >= static_cast<float>(region.y + region.h);
        }
        return false;
    }

    // Fills a region of the canvas with the background, whatever was there.
    void fillBackground(const DrawList& list, const SDL_Rect& rect) {
        const SDL_Color bg = toSdl(list.background);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer, &rect);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // After a drawn frame: what has not been drawn for a while is dropped. Skipped frames do not count, so
    // a still screen keeps everything it shows.
    void endFrame() {
        sprites.endFrame(kSpriteKeepFrames);
        turnedSprites.dropUnused(frame, 1);
        std::erase_if(lineGroups, [&](const LineGroup& g) { return frame - g.lastUsed > kLineGroupKeepFrames; });
        if (frame % kTextKeepFrames == 0) texts.dropUnused(frame, kTextKeepFrames);
    }

    // Sprites are asked for before anything is drawn, so the rasters a frame lacks are made side by side,
    // and so are those of sprites still out of view or transparent, which will soon show (after those that
    // show now).
    void prepareSprites(const DrawList& list) {
        const PixelBox canvasBox{0, 0, viewport.w, viewport.h};
        forEachSprite(list, [&](const DrawCommand& command, const DrawImage& image, int width, int height) {
            const bool shows = image.color.a > 0.0f && overlaps(pixelBounds(command, list), canvasBox);
            sprites.prepare(image.sprite->file, width, height, image.rotation != 0.0f && canvas.direct(), shows);
        });
    }

    // Each sprite a list draws, with the pixel size it is drawn at.
    template <class Visit> static void forEachSprite(const DrawList& list, Visit visit) {
        for (const auto& command : list.commands) {
            const auto* image = std::get_if<DrawImage>(&command);
            if (!image || !image->sprite || image->size.x <= 0.0f || image->size.y <= 0.0f) continue;
            visit(command, *image, wantedSide(image->size.x * list.uiScale), wantedSide(image->size.y * list.uiScale));
        }
    }

    // The first frame of a scene lets go of what the scenes before showed before it draws anything: it keeps
    // only the texts it has laid out and the rasters it has asked for (those made ahead included).
    void releaseGoneScene() {
        texts.dropUnused(frame, 0);
        sprites.sceneEntered();
        sprites.dropUnused(0);
        lineGroups.clear();
        turnedSprites.dropUnused(frame, 0);
        layer.reset();
        layerWidth = layerHeight = 0;
    }

    // Marks what shows a sprite whose raster has just arrived, and what was drawn with a stand-in, to be
    // drawn again.
    void invalidateArrivals(const std::vector<std::filesystem::path>& arrived) {
        for (const auto& box : redrawNext) plan.invalidate(box);
        redrawNext.clear();
        if (arrived.empty() || !plan.hasLast()) return;
        const std::set<std::filesystem::path> files(arrived.begin(), arrived.end());
        const auto& last = plan.last().commands;
        const auto& boxes = plan.lastBoxes();
        for (std::size_t i = 0; i < last.size() && i < boxes.size(); ++i) {
            const auto* image = std::get_if<DrawImage>(&last[i]);
            if (image && image->sprite && files.count(image->sprite->file)) plan.invalidate(boxes[i]);
        }
    }

    // Draws a frame: the regions that changed, or all of it; false when nothing changed (and mustDraw is
    // not set), so the frame shown stays as it is.
    bool draw(const DrawList& list, bool mustDraw) {
        // Everything is drawn in the window's viewport (the canvas's part of the window).
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_Rect view{};
        SDL_RenderGetViewport(renderer, &view);
        int outputW = 0;
        int outputH = 0;
        SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
        const bool fills = view.x == 0 && view.y == 0 && view.w == outputW && view.h == outputH;
        if (!SDL_RectEquals(&view, &viewport)) {
            plan.forget();
            viewport = view;
        }
        bool lost = false;
        if (!canvas.fit(view, lost)) return false;
        if (lost || !pictureKept) plan.forget();

        // The frame's number marks what it uses; a frame that is not drawn does not count.
        ++frame;
        invalidateArrivals(sprites.collect(frame));
        map = Mapping{list.uiScale, list.screenSize.x * 0.5f, list.screenSize.y * 0.5f};
        RedrawPlan::Steps steps = plan.next(
            list, view.w, view.h, [&](const DrawCommand& c) { return bounds(c, list); }, mustDraw,
            [&](const DrawCommand& c) { return hides(c); });
        if (steps.skip) {
            --frame;
            return false;
        }
        prepareSprites(list);
        if (list.scene != lastScene) {
            releaseGoneScene();
            lastScene = list.scene;
        }

        const SDL_Rect all{0, 0, view.w, view.h};
        if (steps.whole) {
            if (!fills && !canvas.target()) {
                // The window around the canvas: its bars take the background too.
                SDL_RenderSetViewport(renderer, nullptr);
                fillBackground(list, SDL_Rect{0, 0, outputW, outputH});
                SDL_RenderSetViewport(renderer, &view);
            }
            steps.regions = {PixelBox{0, 0, view.w, view.h}};
        }
        for (const auto& region : steps.regions) {
            clip = toSdl(region);
            setTarget(canvas.target());
            if (!firstCovers(list, steps, region)) fillBackground(list, clip);
            drawRegion(list, steps, region);
        }
        clip = all;
        setTarget(canvas.target());
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderFlush(renderer);  // the queued commands are drawn now, not at present
        drewWhole = steps.whole;
        regions = std::move(steps.regions);
        pictureKept = true;
        endFrame();
        return true;
    }

    void present() {
        canvas.present(viewport, drewWhole, regions, plan.hasLast() ? plan.last().background : Color{});
        ++presented;
    }
};

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : state_(std::make_unique<State>(renderer, std::move(fonts))) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

DrawListRenderer::~DrawListRenderer() = default;

void DrawListRenderer::render(const DrawList& list) {
    if (!state_->shown) return;
    if (draw(list)) present();
}

bool DrawListRenderer::draw(const DrawList& list) { return state_->draw(list, false); }

void DrawListRenderer::prepare(const DrawList& coming) {
    State::forEachSprite(coming, [&](const DrawCommand&, const DrawImage& image, int width, int height) {
        state_->sprites.prepareAhead(image.sprite->file, width, height);
    });
}

void DrawListRenderer::redrawAll() { state_->pictureKept = false; }

void DrawListRenderer::setShown(bool shown) {
    if (shown && !state_->shown) redrawAll();
    state_->shown = shown;
}

void DrawListRenderer::present() { state_->present(); }

int DrawListRenderer::framesPresented() const { return state_->presented; }

bool DrawListRenderer::rastersPending() const { return state_->sprites.busy(); }

std::size_t DrawListRenderer::rasterPixels() const { return state_->sprites.pixelCount(); }

std::vector<std::uint32_t> DrawListRenderer::readPixels(int& width, int& height) {
    // The canvas keeps the last frame; it is drawn again only when it was lost (a resize) or never drawn.
    if (!state_->pictureKept && state_->plan.hasLast()) {
        const DrawList last = state_->plan.last();
        state_->draw(last, true);
    }
    width = height = 0;
    std::vector<std::uint32_t> pixels;
    // The whole window as it is seen, the bars beside or above the canvas included.
    SDL_SetRenderTarget(state_->renderer, nullptr);
    state_->canvas.compose(state_->viewport, state_->plan.hasLast() ? state_->plan.last().background : Color{});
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
    if (!writePng(file, std::move(pixels), w, h)) return false;
    Log::info("screenshot: " + file.string());
    return true;
}

} // namespace engine::sdl
