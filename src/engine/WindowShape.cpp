#include "engine/WindowShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect canvasViewport(int windowWidth, int windowHeight) {
    PixelRect view{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    if (view.width == 0 || view.height == 0) return view;
    const double shape = static_cast<double>(view.width) / static_cast<double>(view.height);
    if (shape > kWidestCanvasShape) {
        view.width = std::max(1, static_cast<int>(std::lround(view.height * kWidestCanvasShape)));
        view.x = (windowWidth - view.width) / 2;
    } else if (shape < kNarrowestCanvasShape) {
        view.height = std::max(1, static_cast<int>(std::lround(view.width / kNarrowestCanvasShape)));
        view.y = (windowHeight - view.height) / 2;
    }
    return view;
}

PixelSize largestPortraitSize(int areaWidth, int areaHeight) {
    // Whole multiples of 9 x 16 keep the shape exact.
    const int step = std::max(10, std::min(areaWidth / 9, areaHeight / 16));
    return {9 * step, 16 * step};
}

} // namespace engine
