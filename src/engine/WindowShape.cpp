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

PixelRect placeWindow(PixelRect usable, FrameBorders borders) {
    const int frameWidth = std::max(0, borders.left) + std::max(0, borders.right);
    const int frameHeight = std::max(0, borders.top) + std::max(0, borders.bottom);
    const PixelSize inside = largestPortraitSize(usable.width - frameWidth, usable.height - frameHeight);
    // Centred with its frame; a frame bigger than the area (the smallest size on a tiny display) starts at the
    // area's top-left corner, so its title bar stays reachable.
    const int left = usable.x + std::max(0, (usable.width - inside.width - frameWidth) / 2);
    const int top = usable.y + std::max(0, (usable.height - inside.height - frameHeight) / 2);
    return {left + std::max(0, borders.left), top + std::max(0, borders.top), inside.width, inside.height};
}

Vec2 windowPointToCanvas(Vec2 point, PixelSize windowPoints, PixelSize outputPixels, PixelRect viewport) {
    const float sx = windowPoints.width > 0 && outputPixels.width > 0
                         ? static_cast<float>(outputPixels.width) / static_cast<float>(windowPoints.width)
                         : 1.0f;
    const float sy = windowPoints.height > 0 && outputPixels.height > 0
                         ? static_cast<float>(outputPixels.height) / static_cast<float>(windowPoints.height)
                         : 1.0f;
    return {point.x * sx - static_cast<float>(viewport.x), point.y * sy - static_cast<float>(viewport.y)};
}

} // namespace engine
