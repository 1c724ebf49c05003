// The renderer's own blending into the window's pixels against SDL's software renderer, on a
// 1440x3200 window: a dialog's backdrop over all of it, a 480x480 sprite (a round one, soft at its edge)
// plain, tinted and stretched from a fifth smaller, each as SDL's software renderer draws it.
//
//   build/bench/bench_pixel_blend_bench
#include "engine/sdl/PixelRows.h"
#include "engine/sdl/SdlPtrs.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

using namespace engine;

constexpr int kWindowWidth = 1440;
constexpr int kWindowHeight = 3200;
constexpr int kSprite = 480;

sdl::SurfacePtr window() {
    sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32, SDL_PIXELFORMAT_RGB888)};
    SDL_FillRect(surface.get(), nullptr, 0xFFF6E8u);
    return surface;
}

// An opaque disc with a soft edge two pixels wide, clear around it.
sdl::SurfacePtr disc(int side) {
    sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888)};
    std::mt19937 random(1);
    const float r = static_cast<float>(side) * 0.5f - 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x - side / 2);
            const float dy = static_cast<float>(y - side / 2);
            const float out = dx * dx + dy * dy - r * r;
            const std::uint32_t alpha = out < 0.0f ? 255u : out < 4.0f * r ? 128u : 0u;
            sdl::pixelRow(surface.get(), y)[x] = (alpha << 24) | (static_cast<std::uint32_t>(random()) & 0xFFFFFFu);
        }
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

sdl::PictureRows rowsOf(const SDL_Surface& surface) {
    return {static_cast<const std::uint32_t*>(surface.pixels), surface.w, surface.h, surface.pitch};
}

const SDL_Color kTint{214, 207, 250, 255};
const SDL_Color kPlain{255, 255, 255, 255};
const SDL_Rect kAt{300, 900, kSprite, kSprite};

void BM_Backdrop_Ours(benchmark::State& state) {
    const auto surface = window();
    const SDL_Rect all{0, 0, kWindowWidth, kWindowHeight};
    for (auto _ : state) sdl::blendFill(surface.get(), all, SDL_Color{47, 59, 89, 180});
}
void BM_Backdrop_Sdl(benchmark::State& state) {
    const auto surface = window();
    const sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer.get(), 47, 59, 89, 180);
    for (auto _ : state) {
        SDL_RenderFillRect(renderer.get(), nullptr);
        SDL_RenderFlush(renderer.get());
    }
}

void oursAtSize(benchmark::State& state, SDL_Color tint, int side) {
    const auto surface = window();
    const auto sprite = disc(side);
    for (auto _ : state) sdl::blendPicture(surface.get(), kAt, rowsOf(*sprite), kAt, tint);
}
// SDL's software renderer drawing the sprite as a texture, stretched with its linear scaling (as the
// renderer's textures are) when it is of another size.
void sdlAtSize(benchmark::State& state, SDL_Color tint, int side) {
    const auto surface = window();
    const auto sprite = disc(side);
    const sdl::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
    const sdl::TexturePtr texture{SDL_CreateTextureFromSurface(renderer.get(), sprite.get())};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture.get(), tint.r, tint.g, tint.b);
    for (auto _ : state) {
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, &kAt);
        SDL_RenderFlush(renderer.get());
    }
}

void BM_Sprite_Ours(benchmark::State& state) { oursAtSize(state, kPlain, kSprite); }
void BM_Sprite_Sdl(benchmark::State& state) { sdlAtSize(state, kPlain, kSprite); }
void BM_TintedSprite_Ours(benchmark::State& state) { oursAtSize(state, kTint, kSprite); }
void BM_TintedSprite_Sdl(benchmark::State& state) { sdlAtSize(state, kTint, kSprite); }
void BM_StretchedSprite_Ours(benchmark::State& state) { oursAtSize(state, kPlain, kSprite * 4 / 5); }
void BM_StretchedSprite_Sdl(benchmark::State& state) { sdlAtSize(state, kPlain, kSprite * 4 / 5); }

} // namespace

BENCHMARK(BM_Backdrop_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backdrop_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprite_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprite_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TintedSprite_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TintedSprite_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchedSprite_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchedSprite_Sdl)->Unit(benchmark::kMillisecond);
