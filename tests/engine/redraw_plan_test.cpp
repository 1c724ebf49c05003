#include "engine/RedrawPlan.h"

#include <gtest/gtest.h>

#include <string>

using engine::DrawImage;
using engine::DrawLine;
using engine::DrawList;
using engine::DrawText;
using engine::PixelBox;
using engine::RedrawPlan;

namespace {

// A 720x1280 screen (one pixel a unit, origin at the centre, y up) with plain 10x10 squares at the given
// centres.
DrawList squares(std::initializer_list<engine::Vec2> centres) {
    DrawList list;
    for (engine::Vec2 c : centres) list.commands.emplace_back(DrawImage{nullptr, {1, 1, 1, 1}, c, {10, 10}, 0.0f});
    return list;
}

// Where a square centred at c lies on the screen, in pixels.
PixelBox squareAt(engine::Vec2 c) { return {static_cast<int>(355 + c.x), static_cast<int>(635 - c.y), 10, 10}; }

bool covers(const std::vector<PixelBox>& regions, const PixelBox& box) {
    for (const auto& r : regions)
        if (engine::intersect(r, box) == box) return true;
    return false;
}

bool touches(const std::vector<PixelBox>& regions, const PixelBox& box) {
    for (const auto& r : regions)
        if (engine::overlaps(r, box)) return true;
    return false;
}

DrawLine line(float y) { return DrawLine{{{0, y}, {10, y}}, {4, 4}, {0, 0, 0, 1}}; }

} // namespace

TEST(RedrawPlan, AStillFrameDrawsNothingAndAFreshOrResizedOneIsDrawnWhole) {
    RedrawPlan plan;
    EXPECT_TRUE(plan.next(squares({{0, 0}, {100, 100}})).whole);
    EXPECT_TRUE(plan.next(squares({{0, 0}, {100, 100}})).skip);
    EXPECT_TRUE(plan.next(squares({{0, 0}, {100, 100}}), true).whole);
    plan.forget();
    EXPECT_TRUE(plan.next(squares({{0, 0}, {100, 100}})).whole);
    DrawList resized = squares({{0, 0}, {100, 100}});
    resized.screenSize = {800, 1280};
    EXPECT_TRUE(plan.next(resized).whole);
    DrawList recoloured = resized;
    recoloured.background = {0, 0, 0, 1};
    EXPECT_TRUE(plan.next(recoloured).whole);
}

// What a change marks: the old and the new place of what moved, nothing far from it.
struct ChangeCase {
    const char* name;
    std::vector<engine::Vec2> before;
    std::vector<engine::Vec2> after;
    std::vector<engine::Vec2> redrawn;    // squares whose pixels must be drawn again
    std::vector<engine::Vec2> untouched;  // squares left alone
};

class RedrawPlanChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(RedrawPlanChanges, RedrawOnlyWhatChanged) {
    const ChangeCase& c = GetParam();
    RedrawPlan plan;
    DrawList before;
    for (auto p : c.before) before.commands.push_back(squares({p}).commands[0]);
    DrawList after;
    for (auto p : c.after) after.commands.push_back(squares({p}).commands[0]);
    plan.next(before);
    const auto steps = plan.next(after);
    ASSERT_FALSE(steps.skip);
    ASSERT_FALSE(steps.whole);
    EXPECT_LE(steps.regions.size(), RedrawPlan::kMaxRegions);
    for (auto p : c.redrawn) EXPECT_TRUE(covers(steps.regions, squareAt(p))) << p.x << "," << p.y;
    for (auto p : c.untouched) EXPECT_FALSE(touches(steps.regions, squareAt(p))) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedrawPlanChanges,
    testing::Values(
        ChangeCase{"AMovedSquareRedrawsItsOldAndNewBox", {{0, 0}, {-200, 300}}, {{0, 0}, {-150, 300}},
                   {{-200, 300}, {-150, 300}}, {{0, 0}}},
        ChangeCase{"TwoChangesFarApartRedrawTwoSmallRegions", {{-300, 500}, {0, 0}, {300, -500}},
                   {{-290, 500}, {0, 0}, {290, -500}}, {{-300, 500}, {-290, 500}, {300, -500}, {290, -500}},
                   {{0, 0}}},
        ChangeCase{"ANewSquareRedrawsItsBoxOnly", {{0, 0}, {200, 200}}, {{0, 0}, {-100, -100}, {200, 200}},
                   {{-100, -100}}, {{0, 0}, {200, 200}}},
        ChangeCase{"AGoneSquareRedrawsWhereItWas", {{0, 0}, {-100, -100}, {200, 200}}, {{0, 0}, {200, 200}},
                   {{-100, -100}}, {{0, 0}, {200, 200}}},
        ChangeCase{"ChangesInManyPlacesAreMergedIntoFewRegions",
                   {{-300, 0}, {-200, 0}, {-100, 0}, {0, 0}, {100, 0}, {200, 0}, {300, 0}, {0, 300}, {0, -300},
                    {0, 600}},
                   {{-300, 5}, {-200, 5}, {-100, 5}, {0, 5}, {100, 5}, {200, 5}, {300, 5}, {0, 305}, {0, -295},
                    {0, 600}},
                   {{-300, 0}, {-100, 5}, {300, 5}, {0, 305}, {0, -300}}, {{0, 600}}}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

TEST(RedrawPlan, ChangesOutOfViewDrawNothingAndChangesOverMostOfTheScreenDrawItWhole) {
    RedrawPlan plan;
    plan.next(squares({{0, 0}, {0, 2000}}));
    EXPECT_TRUE(plan.next(squares({{0, 0}, {0, 2100}})).skip);  // a part waiting beyond the edge moved
    DrawList panel = squares({{0, 0}});
    panel.commands.push_back(DrawImage{nullptr, {1, 1, 1, 1}, {0, 0}, {700, 1200}, 0.0f});
    EXPECT_TRUE(plan.next(panel).whole);  // a full-screen panel came in
}

TEST(RedrawPlan, AnInvalidatedBoxIsDrawnNextFrameThoughNothingChanged) {
    RedrawPlan plan;
    plan.next(squares({{0, 0}}));
    plan.invalidate(squareAt({0, 0}));
    const auto steps = plan.next(squares({{0, 0}}));
    ASSERT_FALSE(steps.skip);
    EXPECT_TRUE(covers(steps.regions, squareAt({0, 0})));
    EXPECT_TRUE(plan.next(squares({{0, 0}})).skip);  // once
}

TEST(RedrawPlan, ATextsBoxComesFromTheBoundsGivenSoALongTextIsRedrawnWhole) {
    RedrawPlan plan;
    DrawList list;
    list.commands.push_back(DrawText{"a long word", 20, 1.0f, {0, 0, 0, 1}, engine::TextAlign::Center, {0, 0},
                                     {40, 30}, false});
    const PixelBox wide{100, 620, 520, 40};  // what the renderer says the text covers: wider than its box
    auto bounds = [&](const engine::DrawCommand& c) {
        return std::holds_alternative<DrawText>(c) ? wide : engine::pixelBounds(c, list);
    };
    plan.next(list, 720, 1280, bounds);
    std::get<DrawText>(list.commands[0]).text = "another long word";
    const auto steps = plan.next(list, 720, 1280, bounds);
    ASSERT_FALSE(steps.whole);
    EXPECT_TRUE(covers(steps.regions, wide));
}

TEST(RedrawPlan, ARotatedImageCoversItsTurnedCorners) {
    DrawList list;
    list.commands.push_back(DrawImage{nullptr, {1, 1, 1, 1}, {0, 0}, {100, 100}, 45.0f});
    const PixelBox box = engine::pixelBounds(list.commands[0], list);
    EXPECT_LE(box.x, 360 - 71);
    EXPECT_GE(box.x + box.w, 360 + 71);
    EXPECT_LE(box.y, 640 - 71);
    EXPECT_GE(box.y + box.h, 640 + 71);
}

TEST(RedrawPlan, LinesDrawnTheSameLastFrameAreMarkedWhereverTheyMoved) {
    RedrawPlan plan;
    DrawList first;
    first.commands = {line(0), line(1), squares({{0, 0}}).commands[0]};
    plan.next(first);
    DrawList second;
    second.commands = {line(9), line(1), line(0), squares({{0, 0}}).commands[0]};
    const auto steps = plan.next(second);
    EXPECT_EQ(steps.unchangedLine, (std::vector<bool>{false, true, true, false}));
}

// A changed command behind an unchanged opaque one is drawn again only where it peeks out; what the cover
// hides is left as it was. A cover that changed, or lies beneath, hides nothing.
TEST(RedrawPlan, WhatAnUnchangedOpaqueCommandHidesIsNotDrawnAgain) {
    // A 100x100 square turning behind a 200x60 board that covers its top 60 rows.
    auto frame = [](float turn, float boardY, bool boardOnTop) {
        DrawList list;
        const DrawImage spinner{nullptr, {1, 1, 1, 1}, {0, 0}, {100, 100}, turn};
        const DrawImage board{nullptr, {1, 1, 1, 1}, {0, boardY}, {200, 60}, 0.0f};
        list.commands.emplace_back(boardOnTop ? spinner : board);
        list.commands.emplace_back(boardOnTop ? board : spinner);
        return list;
    };
    // The plain rectangles hide their whole box (the plan is told so), turned ones nothing.
    const RedrawPlan::Hides hides = [](const engine::DrawCommand& c) {
        const auto* image = std::get_if<DrawImage>(&c);
        if (!image || image->rotation != 0.0f) return std::vector<PixelBox>{};
        return std::vector<PixelBox>{engine::pixelBounds(c, DrawList{})};
    };
    auto regions = [&](RedrawPlan& plan, const DrawList& list) {
        return plan.next(list, 720, 1280, [&](const engine::DrawCommand& c) { return engine::pixelBounds(c, list); },
                         false, hides)
            .regions;
    };
    const PixelBox hidden{320, 592, 80, 36};  // rows the board covers, inside the square's box
    const PixelBox peeking{320, 660, 80, 30};  // rows below the board
    {
        RedrawPlan plan;
        regions(plan, frame(1.0f, 20.0f, true));
        const auto drawn = regions(plan, frame(2.0f, 20.0f, true));
        EXPECT_TRUE(touches(drawn, peeking));
        EXPECT_FALSE(touches(drawn, hidden));
    }
    {
        RedrawPlan plan;  // the board moves too: all of both is drawn again
        regions(plan, frame(1.0f, 20.0f, true));
        EXPECT_TRUE(covers(regions(plan, frame(2.0f, 21.0f, true)), hidden));
    }
    {
        RedrawPlan plan;  // the board lies beneath the square: it hides nothing of it
        regions(plan, frame(1.0f, 20.0f, false));
        EXPECT_TRUE(covers(regions(plan, frame(2.0f, 20.0f, false)), hidden));
    }
}

TEST(RedrawPlan, SubtractingABoxLeavesTheRestInPiecesThatDoNotOverlap) {
    const PixelBox box{0, 0, 10, 10};
    EXPECT_EQ(engine::subtract(box, {20, 20, 5, 5}), std::vector<PixelBox>{box});
    EXPECT_TRUE(engine::subtract(box, {-1, -1, 12, 12}).empty());
    const auto ring = engine::subtract(box, {3, 3, 4, 4});
    long long area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        area += ring[i].area();
        for (std::size_t j = i + 1; j < ring.size(); ++j) EXPECT_FALSE(engine::overlaps(ring[i], ring[j]));
    }
    EXPECT_EQ(area, 100 - 16);
}
