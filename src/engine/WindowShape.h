#pragma once

namespace engine {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The narrowest and widest canvas shapes the screens are laid out for, as width over height: 9:20 (a tall
// phone) and 3:4 (a tablet). A landscape window is wider than 3:4.
inline constexpr double kNarrowestCanvasShape = 9.0 / 20.0;
inline constexpr double kWidestCanvasShape = 3.0 / 4.0;

// The part of a window of this size that the canvas is drawn in, centred: the whole window when its shape
// lies between the narrowest and the widest canvas shape, otherwise the largest part of the nearest of
// those shapes, with bars at the sides (a wide window) or above and below (a very tall one).
PixelRect canvasViewport(int windowWidth, int windowHeight);

// The largest 9:16 size that fits an area, at least 90 x 160; the area of a window's inside.
struct PixelSize {
    int width = 0;
    int height = 0;
};
PixelSize largestPortraitSize(int areaWidth, int areaHeight);

} // namespace engine
