#pragma once

// The window shapes the whole-screen tests cover (kAllShapes): the 720 x 1280 reference first (kReference),
// then (kWindows) a 20:9, a 19.5:9 and an 18:9 phone, a 4:3 tablet and a landscape desktop window. The engine's screen is the part of the window the
// canvas is drawn in (all of a portrait window, the centred 3:4 part of a landscape one): CanvasOf gives it.

#include "engine/WindowShape.h"

#include <iterator>
#include <span>

namespace window_shapes {

struct Shape {
    int width;
    int height;
};

inline constexpr Shape kAllShapes[] = {{720, 1280},  {1080, 2400}, {1080, 2340},
                                       {1080, 2160}, {1536, 2048}, {1280, 720}};
inline constexpr Shape kReference = kAllShapes[0];
inline constexpr std::span<const Shape> kWindows{kAllShapes + 1, std::size(kAllShapes) - 1};

inline Shape CanvasOf(Shape window) {
    const engine::PixelRect canvas = engine::canvasViewport(window.width, window.height);
    return {canvas.width, canvas.height};
}

} // namespace window_shapes
