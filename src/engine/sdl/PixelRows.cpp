#include "engine/sdl/PixelRows.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace engine::sdl {

namespace {

// Two channels at a time, 16 bits each: red and blue, or alpha and green.
constexpr std::uint32_t kPair = 0x00FF00FFu;

// t / 255 in both halves of a pair of products of two channel values: (t + 1 + (t >> 8)) >> 8.
constexpr std::uint32_t dividePair(std::uint32_t t) {
    return ((t + 0x00010001u + ((t >> 8) & kPair)) >> 8) & kPair;
}
constexpr std::uint32_t divide(std::uint32_t t) { return (t + 1 + (t >> 8)) >> 8; }


// A fill premultiplied into pairs (red and blue, alpha and green), over what the rest of its alpha keeps.
void fillRow(std::uint32_t* __restrict row, int width, std::uint32_t keep, std::uint32_t rb, std::uint32_t ag,
             std::uint32_t highOn) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t low = dividePair((p & kPair) * keep) + rb;
        const std::uint32_t high = (dividePair(((p >> 8) & kPair) * keep) + ag) & highOn;
        row[x] = low | (high << 8);
    }
}

// An untinted picture: each channel weighed by the pixel's alpha, alpha itself by 255.
void blendRow(std::uint32_t* __restrict row, const std::uint32_t* __restrict from, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t s = from[x];
        const std::uint32_t d = row[x];
        const std::uint32_t a = s >> 24;
        const std::uint32_t keep = 255 - a;
        const std::uint32_t low = (((s & kPair) * a) >> 8 & kPair) + (((d & kPair) * keep) >> 8 & kPair);
        const std::uint32_t high = ((((s >> 8) & 0xFFu) | 0x00FF0000u) * a >> 8 & kPair) +
                                   ((((d >> 8) & kPair) * keep) >> 8 & kPair);
        row[x] = a == 0 ? d : a == 255 ? s : low | (high << 8);
    }
}

// A pixel's colour times a tint, each channel divided by 255: red and blue as a pair, and green.
struct Tint {
    std::uint32_t r, g, b;
    explicit Tint(SDL_Color c) : r(c.r), g(c.g), b(c.b) {}
    std::uint32_t redBlue(std::uint32_t s) const {
        return dividePair((((s >> 16) & 0xFFu) * r) << 16 | ((s & 0xFFu) * b));
    }
    std::uint32_t green(std::uint32_t s) const { return divide(((s >> 8) & 0xFFu) * g); }
};

// A tinted or faded picture (an xRGB surface's fourth byte carries nothing).
void blendTintedRow(std::uint32_t* __restrict row, const std::uint32_t* __restrict from, int width, SDL_Color tint,
                    bool keepsAlpha) {
    const Tint times(tint);
    const std::uint32_t fade = tint.a;
    const std::uint32_t alphaOn = keepsAlpha ? 0xFFu : 0u;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t s = from[x];
        const std::uint32_t d = row[x];
        const std::uint32_t a = divide((s >> 24) * fade);
        const std::uint32_t keep = 255 - a;
        const std::uint32_t low = dividePair(times.redBlue(s) * a) + dividePair((d & kPair) * keep);
        const std::uint32_t green = divide(times.green(s) * a) + divide(((d >> 8) & 0xFFu) * keep);
        const std::uint32_t alpha = (a + divide((d >> 24) * keep)) & alphaOn;
        row[x] = low | (green << 8) | (alpha << 24);
    }
}

// Opaque pixels tinted and not faded replace what lies under them with their tinted colour.
void tintRow(std::uint32_t* __restrict row, const std::uint32_t* __restrict from, int width, SDL_Color tint,
             bool keepsAlpha) {
    const Tint times(tint);
    const std::uint32_t alpha = keepsAlpha ? 0xFF000000u : 0u;
    for (int x = 0; x < width; ++x) row[x] = times.redBlue(from[x]) | (times.green(from[x]) << 8) | alpha;
}

// Where a pixel of a stretched picture takes its colour along one side: between two of the picture's
// pixels, the second weighed by weight / 256.
struct Sample {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
};

// The pixel at `at` of `landed` covering a side of `from` picture pixels: its centre, (at + 1/2) · from /
// landed − 1/2 in the picture's pixels, cut to the picture at its edges.
Sample sampleAt(int at, int from, int landed) {
    const std::int64_t centre =
        static_cast<std::int64_t>(2 * at + 1) * from * 256 / (2 * static_cast<std::int64_t>(landed)) - 128;
    if (centre <= 0) return {0, 0, 0};
    const auto first = static_cast<int>(centre >> 8);
    if (first >= from - 1) return {from - 1, from - 1, 0};
    return {first, first + 1, static_cast<std::uint32_t>(centre & 0xFF)};
}

// Two pixels mixed, the second weighed by weight / 256, channel by channel (two at a time: each product
// below 256 · 256).
constexpr std::uint32_t between(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t low = (((a & kPair) * keep + (b & kPair) * weight) >> 8) & kPair;
    const std::uint32_t high = ((((a >> 8) & kPair) * keep + ((b >> 8) & kPair) * weight) >> 8) & kPair;
    return low | (high << 8);
}

void mixRows(std::uint32_t* __restrict out, const std::uint32_t* __restrict upper,
             const std::uint32_t* __restrict lower, int width, std::uint32_t weight) {
    for (int x = 0; x < width; ++x) out[x] = between(upper[x], lower[x], weight);
}

} // namespace

bool blendsInto(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool blendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color color) {
    if (!blendsInto(surface)) return false;
    const std::uint32_t a = color.a;
    const std::uint32_t alphaOn = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const std::uint32_t rb = ((color.r * a / 255) << 16) | (color.b * a / 255);
    const std::uint32_t ag = ((a << 16) | (color.g * a / 255)) & (alphaOn >> 8);
    for (int y = area.y; y < area.y + area.h; ++y)
        fillRow(pixelRow(surface, y) + area.x, area.w, 255 - a, rb, ag, alphaOn >> 8);
    return true;
}

bool blendPicture(SDL_Surface* surface, const SDL_Rect& area, const PictureRows& picture, const SDL_Rect& landing,
                  SDL_Color tint) {
    if (!blendsInto(surface)) return false;
    if (area.w <= 0 || area.h <= 0 || landing.w <= 0 || landing.h <= 0) return true;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const bool keepsAlpha = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // Runs of pixels all clear keep what lies under them, and runs all opaque and unfaded replace it: most of
    // a sprite or a text is one or the other, and a run's test costs less than blending it.
    auto blend = [&](std::uint32_t* row, const std::uint32_t* from) {
        constexpr int kRun = 8;
        int x = 0;
        for (; x + kRun <= area.w; x += kRun) {
            std::uint32_t all = 0xFF000000u;
            std::uint32_t any = 0;
            for (int i = 0; i < kRun; ++i) {
                all &= from[x + i];
                any |= from[x + i];
            }
            if ((any >> 24) == 0) continue;
            const bool opaque = (all >> 24) == 0xFFu;
            if (plain && opaque) std::memcpy(row + x, from + x, kRun * sizeof(std::uint32_t));
            else if (plain) blendRow(row + x, from + x, kRun);
            else if (opaque && tint.a == 255) tintRow(row + x, from + x, kRun, tint, keepsAlpha);
            else blendTintedRow(row + x, from + x, kRun, tint, keepsAlpha);
        }
        if (plain) blendRow(row + x, from + x, area.w - x);
        else blendTintedRow(row + x, from + x, area.w - x, tint, keepsAlpha);
    };
    auto sourceRow = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(picture.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * picture.pitch);
    };
    if (picture.width == landing.w && picture.height == landing.h) {
        for (int y = 0; y < area.h; ++y)
            blend(pixelRow(surface, area.y + y) + area.x, sourceRow(area.y - landing.y + y) + (area.x - landing.x));
        return true;
    }
    // Stretched: each pixel is taken between the four of the picture around its centre (bilinear, weights in
    // 256ths), rows first: the two picture rows a pixel row lies between are stretched across once, kept while
    // pixel rows lie between the same two, and mixed for each pixel row.
    const auto width = static_cast<std::size_t>(area.w);
    thread_local std::vector<Sample> columns;
    thread_local std::vector<std::uint32_t> upper;
    thread_local std::vector<std::uint32_t> lower;
    thread_local std::vector<std::uint32_t> mixed;
    columns.resize(width);
    upper.resize(width);
    lower.resize(width);
    mixed.resize(width);
    for (std::size_t x = 0; x < width; ++x)
        columns[x] = sampleAt(area.x - landing.x + static_cast<int>(x), picture.width, landing.w);
    auto across = [&](int y, std::vector<std::uint32_t>& out) {
        const std::uint32_t* source = sourceRow(y);
        for (std::size_t x = 0; x < width; ++x)
            out[x] = between(source[columns[x].first], source[columns[x].second], columns[x].weight);
    };
    int upperRow = -1;
    int lowerRow = -1;
    for (int y = 0; y < area.h; ++y) {
        const Sample rows = sampleAt(area.y - landing.y + y, picture.height, landing.h);
        if (rows.first != upperRow && rows.first == lowerRow) {
            std::swap(upper, lower);
            std::swap(upperRow, lowerRow);
        }
        if (rows.first != upperRow) {
            across(rows.first, upper);
            upperRow = rows.first;
        }
        if (rows.second != lowerRow) {
            across(rows.second, lower);
            lowerRow = rows.second;
        }
        // A pixel row lying on a picture row (at an edge, or an exact shrink) takes that row as it is.
        if (rows.weight != 0) mixRows(mixed.data(), upper.data(), lower.data(), area.w, rows.weight);
        blend(pixelRow(surface, area.y + y) + area.x, rows.weight != 0 ? mixed.data() : upper.data());
    }
    return true;
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
           std::strcmp(info.name, "software") == 0;
}

TexturePtr pictureTexture(SDL_Renderer* renderer, SDL_Surface* picture) {
    if (!isSoftwareRenderer(renderer)) return TexturePtr{SDL_CreateTextureFromSurface(renderer, picture)};
    SurfacePtr converted;
    if (picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return {};
        picture = converted.get();
    }
    TexturePtr texture{
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h)};
    if (!texture) return {};
    const bool locked = SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) == 0;
    const int updated = SDL_UpdateTexture(texture.get(), nullptr, picture->pixels, picture->pitch);
    if (locked) SDL_UnlockSurface(picture);
    if (updated != 0) return {};
    return texture;
}

} // namespace engine::sdl
