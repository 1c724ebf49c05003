#pragma once

#include "engine/sdl/SdlPtrs.h"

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

// SDL's software blending, done the same to the last bit (on x86, whose SDL blitter is the one matched; a
// stretched picture apart, below) but in loops the compiler can widen, where SDL's go pixel by pixel. Both
// draw into a rectangle of a 32-bit xRGB or ARGB surface (the window's pixels: blendsInto), which must lie
// within it, and return false, drawing nothing, for a surface of another format.
bool blendsInto(const SDL_Surface* surface);

// Blends a colour with its alpha over the rectangle, as SDL's software renderer blends a fill: the colour
// premultiplied, what lies under it kept by the rest, each product divided by 255. (A translucent fill over
// a 1440x3200 window: about 15 ms in SDL's, 3.7 here.)
bool blendFill(SDL_Surface* surface, const SDL_Rect& area, SDL_Color color);

// An ARGB8888 picture's pixels: the first row's, and the bytes from one row to the next.
struct PictureRows {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Lays an ARGB8888 picture with its alpha where it lands on the surface (its own size there: as SDL's
// blitter lays it with blend mode BLEND), only the part of it within area, tinted by a colour and faded by
// that colour's alpha. Untinted and unfaded, each channel is (s·a >> 8) + (d·(255 − a) >> 8), a clear pixel
// leaves what is under it and an opaque one replaces it; else the picture is tinted, faded and premultiplied
// and what lies under it kept by the rest, each product divided by 255. (A round 480x480 sprite on a
// 1440x3200 window: 0.10 ms plain and 0.28 tinted here, 0.23 and 1.5 ms in SDL's; stretched a quarter
// larger, 0.77 and 0.74.) Area must lie within both the surface and the landing rectangle.
//
// Landing on a rectangle of another size, the picture is stretched to it, each pixel mixed from the four of
// the picture around its centre (bilinear, as SDL's linear scaling, though not to the bit), so a part drawn
// alone is the same as that part of the whole. A stretched picture is a stand-in for the few frames until its
// own size is made.
bool blendPicture(SDL_Surface* surface, const SDL_Rect& area, const PictureRows& picture, const SDL_Rect& landing,
                  SDL_Color tint);

// Whether a renderer is SDL's software renderer, which draws into the window's own pixels.
bool isSoftwareRenderer(SDL_Renderer* renderer);

// A texture with a picture's pixels. On the software renderer it is a streaming texture, whose pixels can
// be read (locked) to be blended into the window by blendPicture; on any other renderer a static one (a
// streaming texture there keeps a second copy of its pixels). Null, with SDL's error set, when it cannot be
// made.
TexturePtr pictureTexture(SDL_Renderer* renderer, SDL_Surface* picture);

} // namespace engine::sdl
