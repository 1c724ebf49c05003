#pragma once

struct SDL_Renderer;

namespace engine::sdl {

// Whether a renderer draws through an OpenGL that is itself drawn on the CPU (Mesa's llvmpipe and softpipe,
// as on a virtual display). Such a renderer gains nothing over SDL's own software renderer and loses its
// way of presenting only the parts of the window that changed.
bool drawsWithSoftwareGl(SDL_Renderer* renderer);

} // namespace engine::sdl
