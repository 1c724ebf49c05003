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
