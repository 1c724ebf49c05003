#pragma once

#include "engine/Math.h"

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

// The frame a window manager draws around a window's inside (title bar, edges), in pixels.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where a new window's inside goes in a display's usable area (the display less its panels): the largest 9:16
// size that fits with the frame around it, placed so that the frame is centred and wholly on the screen. The
// result's x and y are the inside's top-left corner.
PixelRect placeWindow(PixelRect usable, FrameBorders borders);

// A pointer position as the window system gives it (window points, origin top-left) in the engine's screen:
// pixels of the drawable output (window points times the output's pixels per point, which is 2 on a HiDPI
// screen that scales), less the offset of the canvas's part of the output. Positions beyond the canvas (on a
// bar) lie outside 0..viewport size.
Vec2 windowPointToCanvas(Vec2 point, PixelSize windowPoints, PixelSize outputPixels, PixelRect viewport);

} // namespace engine
