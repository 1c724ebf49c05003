/*
 * Checks the window geometry as plain arithmetic on sizes and rectangles, without opening a
 * window. Each test runs a table of inputs with results worked out by hand. The parts build on one
 * another: a portrait size is chosen for an area, a window of such a size is placed inside its
 * frame, the canvas is fitted into the output, and pointer positions are mapped back through that
 * fit. Sizes are whole pixels, so several expected values depend on rounding down.
 */
#include "engine/WindowShape.h"

#include <gtest/gtest.h>

using engine::canvasViewport;
using engine::largestPortraitSize;

TEST(WindowShapeTest, TheCanvasFillsSupportedShapesAndIsCentredWithBarsOtherwise) {
    struct Case {
        int width;
        int height;
        engine::PixelRect view;
    };
    // Too wide a window keeps its height and too tall a one its width: 1280 x 720 gives 720 * 3 /
    // 4 = 540 across and (1280 - 540) / 2 = 370 to the left, while 720 x 2400 gives 720 * 20 / 9 =
    // 1600 down. A negative width counts as 0.
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},      // 9:16
        {1080, 2400, {0, 0, 1080, 2400}},    // 20:9, the narrowest supported
        {1536, 2048, {0, 0, 1536, 2048}},    // 3:4, the widest supported
        {1280, 720, {370, 0, 540, 720}},     // landscape: a 3:4 column in the middle
        {1920, 1080, {555, 0, 810, 1080}},
        {1000, 1000, {125, 0, 750, 1000}},
        {720, 2400, {0, 400, 720, 1600}},    // taller than 20:9: bars above and below
        {0, 720, {0, 0, 0, 720}},
        {-5, 720, {0, 0, 0, 720}},
    };
    for (const auto& c : cases) {
        const engine::PixelRect v = canvasViewport(c.width, c.height);
        EXPECT_EQ(v.x, c.view.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.view.y) << c.width << "x" << c.height;
        EXPECT_EQ(v.width, c.view.width) << c.width << "x" << c.height;
        EXPECT_EQ(v.height, c.view.height) << c.width << "x" << c.height;
    }
}

TEST(WindowShapeTest, TheFirstWindowIsTheLargestPortraitSizeThatFits) {
    struct Case {
        int areaWidth;
        int areaHeight;
        int width;
        int height;
    };
    // Sizes go in whole steps of 9 x 16, which keeps the shape exact: a width of 800 holds 88
    // steps, hence 792 x 1408 and not 800 across. The smallest size is 10 steps.
    const Case cases[] = {
        {1920, 1040, 585, 1040},  // a desktop display without its panel: the height limits
        {800, 2000, 792, 1408},   // a narrow area: the width limits
        {720, 1280, 720, 1280},
        {0, 0, 90, 160},          // nothing known: the smallest size
    };
    for (const auto& c : cases) {
        const engine::PixelSize s = largestPortraitSize(c.areaWidth, c.areaHeight);
        EXPECT_EQ(s.width, c.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(s.height, c.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(WindowShapeTest, ANewWindowFitsTheUsableAreaWithItsFrameAndLiesWhollyOnTheScreen) {
    struct Case {
        const char* what;
        engine::PixelRect usable;
        engine::FrameBorders borders;
        // The expected rectangle excludes the frame; the borders lie outside it.
        engine::PixelRect inside;
    };
    // The borders come off first and the rest is centred. For "panel and edges" 1912 x 1014
    // remains, which holds 63 steps, or 567 x 1008; x is 4 + (1912 - 567) / 2 = 676 rounded down,
    // and y is 32 + 30 + (1014 - 1008) / 2 = 65.
    const Case cases[] = {
        // A 1920 x 1080 desktop with a 37-pixel title bar: the frame's top is at the screen's top, not above it.
        {"title bar", {0, 0, 1920, 1080}, {37, 0, 0, 0}, {667, 38, 585, 1040}},
        {"panel and edges", {0, 32, 1920, 1048}, {30, 4, 4, 4}, {676, 65, 567, 1008}},
        {"second display", {1920, 0, 1280, 1024}, {24, 2, 2, 2}, {2281, 27, 558, 992}},
        {"no frame", {0, 0, 720, 1280}, {0, 0, 0, 0}, {0, 0, 720, 1280}},
        {"tiny display", {0, 0, 100, 100}, {30, 5, 5, 5}, {5, 30, 90, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::PixelRect r = engine::placeWindow(c.usable, c.borders);
        EXPECT_EQ(r.x, c.inside.x);
        EXPECT_EQ(r.y, c.inside.y);
        EXPECT_EQ(r.width, c.inside.width);
        EXPECT_EQ(r.height, c.inside.height);
        // The tiny display is left out: its smallest window needs 30 + 160 + 5 = 195 pixels of
        // height where there are 100. The table still expects its top left corner to stay just
        // inside the borders.
        if (c.usable.width >= 200) {  // the frame wholly inside the usable area
            EXPECT_GE(r.x - c.borders.left, c.usable.x);
            EXPECT_GE(r.y - c.borders.top, c.usable.y);
            EXPECT_LE(r.x + r.width + c.borders.right, c.usable.x + c.usable.width);
            EXPECT_LE(r.y + r.height + c.borders.bottom, c.usable.y + c.usable.height);
        }
    }
}

TEST(WindowShapeTest, PointerPositionsInWindowPointsLandOnTheCanvasInOutputPixels) {
    struct Case {
        const char* what;
        engine::PixelSize points;
        engine::PixelSize pixels;
        engine::Vec2 in;
        // Measured from the viewport's top left corner, so a position on a left or upper bar is
        // negative and is not clamped to the edge.
        engine::Vec2 canvas;
    };
    // The viewport is where the window places the canvas: canvasViewport of the output's pixel size.
    const Case cases[] = {
        {"one pixel a point", {720, 1280}, {720, 1280}, {360, 640}, {360, 640}},
        {"two pixels a point", {720, 1280}, {1440, 2560}, {360, 640}, {720, 1280}},
        {"two pixels a point, a corner", {720, 1280}, {1440, 2560}, {719, 0}, {1438, 0}},
        {"letterboxed, one pixel a point", {1280, 720}, {1280, 720}, {640, 360}, {270, 360}},
        {"letterboxed, on the left bar", {1280, 720}, {1280, 720}, {100, 10}, {-270, 10}},
        {"letterboxed, two pixels a point", {1280, 720}, {2560, 1440}, {640, 360}, {540, 720}},
        {"letterboxed, two pixels a point, the canvas's left edge", {1280, 720}, {2560, 1440}, {370, 0}, {0, 0}},
        {"very tall, bars above and below", {720, 2400}, {1440, 4800}, {10, 200}, {20, -400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The viewport must come from the pixel size, as points are scaled to pixels before its
        // origin is subtracted. At 2560 x 1440 it starts at x 740, so point 640 becomes 640 * 2 -
        // 740 = 540; the origin 370 of the size in points would give 910.
        const engine::PixelRect viewport = engine::canvasViewport(c.pixels.width, c.pixels.height);
        const engine::Vec2 p = engine::windowPointToCanvas(c.in, c.points, c.pixels, viewport);
        EXPECT_FLOAT_EQ(p.x, c.canvas.x);
        EXPECT_FLOAT_EQ(p.y, c.canvas.y);
    }
}
