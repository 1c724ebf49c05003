#pragma once

#include <memory>

// Owners of SDL handles: each handle has one owner that frees it, so no code frees one by hand. The handle
// types are declared as SDL declares them, so a header can hold owners without including SDL.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_RWops;
struct Mix_Chunk;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const;
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const;
};
struct RWopsDeleter {
    void operator()(SDL_RWops* file) const;
};
struct FontDeleter {
    void operator()(TTF_Font* font) const;
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

} // namespace engine::sdl

// Freeing an owned handle by hand does not compile: the owner frees it.
void SDL_DestroyWindow(const engine::sdl::WindowPtr&) = delete;
void SDL_DestroyRenderer(const engine::sdl::RendererPtr&) = delete;
void SDL_FreeSurface(const engine::sdl::SurfacePtr&) = delete;
void SDL_DestroyTexture(const engine::sdl::TexturePtr&) = delete;
