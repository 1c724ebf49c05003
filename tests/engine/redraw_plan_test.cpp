#include "engine/RedrawPlan.h"

#include <gtest/gtest.h>

using engine::DrawImage;
using engine::DrawLine;
using engine::DrawList;
using engine::RedrawPlan;

namespace {

// A list of n plain rectangles at x = 0, 1, 2, ...; moved(i) shifts rectangle i.
DrawList rects(std::size_t n, int moved = -1) {
    DrawList list;
    for (std::size_t i = 0; i < n; ++i) {
        DrawImage image{nullptr, {1, 1, 1, 1}, {static_cast<float>(i), static_cast<int>(i) == moved ? 5.0f : 0.0f},
                        {10, 10}, 0.0f};
        list.commands.emplace_back(image);
    }
    return list;
}

DrawLine line(float y) { return DrawLine{{{0, y}, {10, y}}, {4, 4}, {0, 0, 0, 1}}; }

} // namespace

TEST(RedrawPlan, AnUnchangedFrameIsSkippedUnlessItMustBeDrawn) {
    RedrawPlan plan;
    EXPECT_FALSE(plan.next(rects(3)).skip);
    EXPECT_TRUE(plan.next(rects(3)).skip);
    EXPECT_FALSE(plan.next(rects(3), true).skip);
    EXPECT_FALSE(plan.next(rects(4)).skip);  // one more command
    plan.forget();
    EXPECT_FALSE(plan.next(rects(4)).skip);
    DrawList resized = rects(4);
    resized.screenSize = {800, 1280};
    EXPECT_FALSE(plan.next(resized).skip);
}

TEST(RedrawPlan, CommandsBeforeASteadyChangeAreBakedAndKeptUntilOneOfThemChanges) {
    RedrawPlan plan;
    plan.next(rects(10));
    // The first change at 7: kept only once it is there two frames running.
    auto steps = plan.next(rects(10, 7));
    EXPECT_FALSE(steps.bake);
    EXPECT_EQ(steps.keep, 0u);
    DrawList again = rects(10, 7);
    std::get<DrawImage>(again.commands[7]).centre.y = 6.0f;
    steps = plan.next(again);
    EXPECT_TRUE(steps.bake);
    EXPECT_EQ(steps.bakeFrom, 0u);
    EXPECT_EQ(steps.keep, 7u);
    // A change further on keeps the picture; a change inside it drops it.
    steps = plan.next(rects(10, 9));
    EXPECT_FALSE(steps.bake);
    EXPECT_EQ(steps.keep, 7u);
    steps = plan.next(rects(10, 2));
    EXPECT_EQ(steps.keep, 0u);
    // Too short a stable part is not worth a picture.
    plan.next(rects(10, 2));
    DrawList two = rects(10, 2);
    std::get<DrawImage>(two.commands[2]).centre.y = 9.0f;
    EXPECT_EQ(plan.next(two).keep, 0u);
}

TEST(RedrawPlan, LinesDrawnTheSameLastFrameAreMarkedWhereverTheyMoved) {
    RedrawPlan plan;
    DrawList first;
    first.commands = {line(0), line(1), rects(1).commands[0]};
    plan.next(first);
    DrawList second;
    second.commands = {line(9), line(1), line(0), rects(1).commands[0]};
    const auto steps = plan.next(second);
    EXPECT_EQ(steps.unchangedLine, (std::vector<bool>{false, true, true, false}));
}
