#pragma once

#include <SDL_pixels.h>
#include <SDL_surface.h>

#include <cstddef>
#include <cstdint>

namespace engine::sdl {

// Row y of a 32-bit surface's pixels (locked, or not needing a lock).
inline std::uint32_t* pixelRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
}
inline const std::uint32_t* pixelRow(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// A 32-bit pixel with its first and third channels swapped (ARGB8888 <-> ABGR8888).
constexpr std::uint32_t swapRedBlue(std::uint32_t p) {
    return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

// Blends a colour with its alpha over a rectangle of a 32-bit xRGB or ARGB surface, channel by channel as
// SDL's software renderer blends a fill (the colour premultiplied, what lies under it kept by the rest, each
// product divided by 255), and in the same pixels; it goes through the rows in a loop the compiler can widen,
// where SDL's goes pixel by pixel (a translucent fill over a 1440x3200 window: about 16 ms in SDL's). False,
// and nothing drawn, for another pixel format. The rectangle must lie within the surface.
inline bool blendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color color) {
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    const std::uint32_t a = color.a;
    const std::uint32_t keep = 255 - a;
    // Two channels at a time, 16 bits each: red and blue, then alpha and green. t / 255 for every product of
    // two channel values is (t + 1 + (t >> 8)) >> 8.
    constexpr std::uint32_t kPair = 0x00FF00FFu;
    auto scaled = [keep](std::uint32_t pair) {
        const std::uint32_t t = pair * keep;
        return ((t + 0x00010001u + ((t >> 8) & kPair)) >> 8) & kPair;
    };
    const std::uint32_t alphaOn = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const std::uint32_t rb = ((color.r * a / 255) << 16) | (color.b * a / 255);
    const std::uint32_t ag = ((a << 16) | (color.g * a / 255)) & (alphaOn >> 8);
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::uint32_t* row = pixelRow(surface, y) + area.x;
        for (int x = 0; x < area.w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t lowPair = scaled(p & kPair) + rb;
            const std::uint32_t highPair = (scaled((p >> 8) & kPair) + ag) & (alphaOn >> 8);
            row[x] = lowPair | (highPair << 8);
        }
    }
    return true;
}

} // namespace engine::sdl
