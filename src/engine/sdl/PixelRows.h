#pragma once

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

} // namespace engine::sdl
