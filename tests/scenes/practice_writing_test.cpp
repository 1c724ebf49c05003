#include "practice/PracticeTestSupport.h"

#include "engine/Effects.h"
#include "engine/PreferenceStore.h"
#include "engine/RedrawPlan.h"
#include "services/CCommonDialgoBox.h"

#include <algorithm>
#include <limits>

using engine::Vec2;
using practice_tests::PracticeScreen;

namespace {

class PracticeWriting : public PracticeScreen {
protected:
    long count(const std::string& sound) {
        const auto played = harness.soundsPlayed();
        return std::count(played.begin(), played.end(), sound);
    }
    float barScale() { return object("ProgressBar").localScale().x; }
    static float crackerAlpha(engine::GameObject& cracker) { return cracker.getComponent<engine::Image>()->color().a; }
    // The arrow's height above a stroke's start point, and its x offset from it.
    Vec2 arrowOffset(int stroke) {
        const Vec2 start = checkpoint(stroke, 0);
        const Vec2 at = arrow().worldPosition().xy();
        return {at.x - start.x, at.y - start.y};
    }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST_F(PracticeWriting, StrokesTracedInOrderStayDrawnAndTheArrowMovesToTheNextStart) {
    open();
    ASSERT_EQ(identifier(), 4001);
    ASSERT_EQ(capture().m_nKakusuu, 13);
    // The arrow came into view over the first stroke when the screen had come in.
    EXPECT_EQ(arrow().localScale().x, 1.0f);
    ExpectNear(arrowOffset(0), {0.0f, 50.0f}, 31.0f);

    writeStroke(0);
    EXPECT_EQ(capture().m_nWriteCount, 1);
    EXPECT_EQ(frozenStrokes(), 1u);
    EXPECT_EQ(count("Raw/touch_move"), 1);
    EXPECT_EQ(count("Raw/wrong"), 0);
    EXPECT_TRUE(capture().m_vecPointsList.empty());
    ExpectNear(arrowOffset(1), {0.0f, 50.0f}, 1.0f);  // placed, and bobbing up since

    // The frozen stroke is the traced line, in world coordinates, 40 wide at both ends, points at z 400 only in
    // the capture's list.
    const auto* line = object("WriteView").child(0)->getComponent<engine::Line>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->worldSpace());
    EXPECT_GE(line->pointCount(), 5u);
    EXPECT_EQ(line->widthAt(0), 40.0f);
    EXPECT_EQ(line->widthAt(line->pointCount() - 1), 40.0f);

    // The eraser grows in after the first accepted stroke; the arrow bobs 30 units up within a second.
    harness.stepSeconds(0.35);
    EXPECT_FLOAT_EQ(object("KeshigomuButton").localScale().x, 1.0f);
    float highest = 0.0f;
    for (int f = 0; f < 70; ++f) {
        harness.step();
        highest = std::max(highest, arrowOffset(1).y);
    }
    EXPECT_NEAR(highest, 80.0f, 0.5f);

    writeStroke(1);
    EXPECT_EQ(capture().m_nWriteCount, 2);
    EXPECT_EQ(frozenStrokes(), 2u);
    EXPECT_EQ(count("Raw/touch_move"), 2);
}

TEST_F(PracticeWriting, AFingerThatRestsAddsOnePointAndTheLiveLineFollowsTheAttempt) {
    open();
    const auto path = tracePath(0);
    harness.press(path[0]);
    harness.moveTo(path[0]);
    harness.moveTo(path[0]);
    EXPECT_TRUE(capture().m_isMousePressed);
    EXPECT_EQ(capture().m_vecPointsList.size(), 1u);
    EXPECT_EQ(capture().m_vecPointsList[0].z, 400.0f);
    harness.moveTo(path[1]);
    EXPECT_EQ(capture().m_vecPointsList.size(), 2u);
    EXPECT_EQ(object("WriteView").getComponent<engine::Line>()->pointCount(), 2u);
}

TEST_F(PracticeWriting, ATouchAwayFromTheDueStrokesStartStartsNothing) {
    open();
    const std::vector<std::vector<Vec2>> elsewhere = {
        tracePath(1),                 // the second stroke, before the first
        {{300.0f, -100.0f}, {250.0f, -100.0f}},  // outside the kanji
    };
    for (const auto& drag : elsewhere) {
        harness.drag(drag);
        EXPECT_FALSE(capture().m_isMousePressed);
        EXPECT_EQ(capture().m_nWriteCount, 0);
        EXPECT_EQ(frozenStrokes(), 0u);
    }
    EXPECT_TRUE(harness.soundsPlayed().empty());
}

TEST_F(PracticeWriting, ARefusedAttemptSoundsWrongAndTheSameStrokeMustBeRedoneFromItsStart) {
    open();
    // Five accepted strokes stay drawn through every refusal below.
    constexpr int kDue = 5;
    for (int s = 0; s < kDue; ++s) writeStroke(s);
    ASSERT_EQ(capture().m_nWriteCount, kDue);
    const auto full = tracePath(kDue);
    const std::vector<Vec2> half(full.begin(), full.begin() + static_cast<long>(full.size() / 2));
    std::vector<Vec2> leftArea = half;
    leftArea.push_back({half.back().x + 150.0f, half.back().y - 150.0f});

    struct Case {
        const char* what;
        std::vector<Vec2> drag;
    };
    std::vector<Case> cases = {{"lifted early", half}, {"left the area", leftArea}};
    // A fast finger from the start straight to the last checkpoint, skipping those between, where the stroke
    // has any (the checker's own test covers skipping on every kind of set).
    if (const int points = checker().GetMaxTuukaPoint(kDue); points >= 3)
        cases.push_back({"skipped", {checkpoint(kDue, 0), checkpoint(kDue, points - 1)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.clearSounds();
        harness.drag(c.drag);
        EXPECT_EQ(harness.soundsPlayed(), (std::vector<std::string>{"Raw/touch_move", "Raw/wrong"}));
        EXPECT_FALSE(capture().m_isMousePressed);
        EXPECT_EQ(capture().m_nWriteCount, kDue);
        EXPECT_EQ(checker().m_nNowTuukaPointNumber, 0);
        EXPECT_EQ(object("WriteView").getComponent<engine::Line>()->pointCount(), 0u);
        EXPECT_EQ(frozenStrokes(), static_cast<std::size_t>(kDue));
    }
    // Carrying on from where a refused attempt stopped starts nothing; from the start it is accepted.
    harness.clearSounds();
    harness.drag(std::vector<Vec2>(full.begin() + static_cast<long>(full.size() / 2), full.end()));
    EXPECT_EQ(capture().m_nWriteCount, kDue);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    writeStroke(kDue);
    EXPECT_EQ(capture().m_nWriteCount, kDue + 1);
    EXPECT_EQ(frozenStrokes(), static_cast<std::size_t>(kDue + 1));
}

namespace {

// The index of the one line with points in a frame's draw list, or the list's size when there is not one.
std::size_t OnlyDrawnLine(const engine::DrawList& list) {
    std::size_t found = list.commands.size();
    for (std::size_t c = 0; c < list.commands.size(); ++c)
        if (const auto* line = std::get_if<engine::DrawLine>(&list.commands[c]); line && !line->points.empty()) {
            if (found != list.commands.size()) return list.commands.size();
            found = c;
        }
    return found;
}

} // namespace

// A stroke is taken as soon as the finger enters its wide end circle; the finger, still down, draws on to the
// stroke's end, and the frozen line follows it so the whole stroke shows, redrawn frame by frame.
TEST_F(PracticeWriting, AStrokeTakenBeforeItsEndGoesOnFollowingTheFingerToTheEnd) {
    open();
    const auto path = tracePath(0);
    harness.clearSounds();
    harness.press(path[0]);
    std::size_t taken = path.size();
    for (std::size_t i = 1; i < path.size() && taken == path.size(); ++i) {
        harness.moveTo(path[i]);
        if (capture().m_nWriteCount == 1) taken = i;
    }
    ASSERT_LT(taken + 3, path.size()) << "the stroke was not taken before its end";
    const auto* line = object("WriteView").child(0)->getComponent<engine::Line>();
    EXPECT_EQ(line->pointCount(), taken + 1);  // the point that reached the end circle is drawn too

    engine::RedrawPlan plan;
    plan.next(harness.engine().buildDrawList());
    for (std::size_t i = taken + 1; i < path.size(); ++i) {
        harness.moveTo(path[i]);
        harness.moveTo(path[i]);  // a resting finger adds nothing
        const engine::DrawList list = harness.engine().buildDrawList();
        const std::size_t drawn = OnlyDrawnLine(list);
        ASSERT_LT(drawn, list.commands.size());
        EXPECT_EQ(std::get<engine::DrawLine>(list.commands[drawn]).points.size(), i + 1);
        const auto steps = plan.next(list);
        EXPECT_FALSE(steps.skip);
        EXPECT_FALSE(steps.unchangedLine[drawn]);
    }
    harness.release();
    ASSERT_EQ(line->pointCount(), path.size());
    for (std::size_t i = 0; i < path.size(); ++i) ExpectNear(line->points()[i], path[i], 0.01f);
    // Still the brush look: 40 at both ends, fuller in the middle.
    ASSERT_EQ(line->widths().size(), path.size());
    EXPECT_EQ(line->widths().front(), 40.0f);
    EXPECT_EQ(line->widths().back(), 40.0f);
    EXPECT_GT(line->widths()[path.size() / 2], 40.0f);
    // No sound beyond the stroke's own start, and nothing else moved on.
    EXPECT_EQ(harness.soundsPlayed(), std::vector<std::string>{"Raw/touch_move"});
    EXPECT_EQ(capture().m_nWriteCount, 1);
    EXPECT_FALSE(capture().m_isMousePressed);
    EXPECT_EQ(frozenStrokes(), 1u);
}

// What ends the following for good: the finger leaving the stroke's area, the lift, and with it any later touch
// on the same stroke.
TEST_F(PracticeWriting, TheFrozenLineStopsFollowingWhenTheFingerLeavesTheStrokesAreaOrLifts) {
    open();
    const auto path = tracePath(0);
    const engine::PolygonShape* area = checker().GetKakuhaniCollider(0);
    const auto last = centreLine(12);
    const Vec2 outside = last[last.size() / 2];
    ASSERT_FALSE(area->overlapPoint(outside));

    struct Case {
        const char* what;
        bool lift;  // else the finger slides out of the area and back while still down
    };
    for (const Case& c : {Case{"left the area", false}, Case{"lifted", true}}) {
        SCOPED_TRACE(c.what);
        harness.press(path[0]);
        std::size_t i = 1;
        for (; i < path.size() && capture().m_nWriteCount == 0; ++i) harness.moveTo(path[i]);
        ASSERT_LT(i + 2, path.size());
        harness.moveTo(path[i]);
        const std::size_t drawn = i + 1;
        if (c.lift) {
            harness.release();
            harness.press(path[i + 1]);  // a new touch on the taken stroke's end is no new start
        } else {
            harness.moveTo(outside);
        }
        for (std::size_t j = i + 1; j < path.size(); ++j) harness.moveTo(path[j]);
        harness.release();
        const auto* line = object("WriteView").child(0)->getComponent<engine::Line>();
        ASSERT_EQ(line->pointCount(), drawn);
        ExpectNear(line->points().back(), path[i], 0.01f);
        EXPECT_EQ(capture().m_nWriteCount, 1);
        EXPECT_EQ(frozenStrokes(), 1u);
        capture().ReleaseAllLine();
        harness.step();
    }
}

TEST_F(PracticeWriting, EachCompletedWritingCountsAndTheThirdUnlocksTheKanji) {
    open();
    const std::string renshu = "KanjiId_4001_Renshu";
    struct Expected {
        int count;
        const char* sound;
        float bar;
    };
    for (const Expected& e : {Expected{1, "Raw/ok", 0.33f}, Expected{2, "Raw/ok", 0.66f},
                              Expected{3, "Raw/unlock", 1.0f}, Expected{4, "Raw/ok", 1.0f}}) {
        SCOPED_TRACE(e.count);
        harness.clearSounds();
        const auto saved = [&](const std::string& key) {
            EXPECT_TRUE(harness.prefs().waitForSaves());
            engine::PreferenceStore disk(harness.prefs().file());
            disk.load();
            return disk.getInt(key);
        };
        writeCharacter();
        EXPECT_EQ(harness.prefs().getInt(renshu), e.count);
        // Only the unlock saves at once; the other counts reach the disk soon after.
        EXPECT_EQ(saved(renshu) == e.count, e.count == 3);
        EXPECT_EQ(harness.textOf("RenshuKaisuuText"), std::to_string(e.count) + text("kai_Text"));
        EXPECT_EQ(count(e.sound), 1);
        EXPECT_EQ(count("Raw/ok") + count("Raw/unlock"), 1);
        EXPECT_EQ(count("Raw/wrong"), 0);
        // The character is erased: nothing drawn once the frame has ended, the first stroke due again, the arrow
        // over its start, the eraser shrinking away.
        EXPECT_EQ(capture().m_nWriteCount, 0);
        harness.stepSeconds(0.35);
        EXPECT_EQ(frozenStrokes(), 0u);
        ExpectNear(arrowOffset(0), {0.0f, 50.0f}, 31.0f);
        EXPECT_FLOAT_EQ(object("KeshigomuButton").localScale().x, 0.0f);
        EXPECT_NEAR(barScale(), e.bar, 1e-4f);
        harness.stepSeconds(engine::PreferenceStore::kSaveDelay);
        EXPECT_EQ(saved(renshu), e.count);
        // The unlock flag is set exactly with the third writing.
        EXPECT_EQ(harness.prefs().getInt("KanjiId_4001"), e.count >= 3 ? 1 : 0);
        if (e.count == 3) {
            engine::PreferenceStore onDisk(harness.prefs().file());
            onDisk.load();
            EXPECT_EQ(onDisk.getInt("KanjiId_4001"), 1);
            EXPECT_EQ(onDisk.getInt(renshu), 3);
            EXPECT_EQ(harness.textOf("UnlockProgressText"), text("UnLock_Text"));
            EXPECT_EQ(object("LockImage").getComponent<engine::Image>()->sprite()->path, "Object/Unlocker");
            // The crackers flew in from the sides.
            harness.stepSeconds(0.3);
            ExpectNear(object("LeftCracker").worldPosition().xy(), {-50.0f, 400.0f});
            ExpectNear(object("RightCracker").worldPosition().xy(), {50.0f, 400.0f});
        }
    }
}

TEST_F(PracticeWriting, TheUnlockFiresTheCrackersFromTheSidesWithTheirConfetti) {
    harness.prefs().setInt("KanjiId_4001_Renshu", 2);
    open();
    writeCharacter();
    engine::GameObject& left = object("LeftCracker");
    engine::GameObject& right = object("RightCracker");
    EXPECT_LT(left.localPosition().x, -340.0f);        // just set off from the left edge
    EXPECT_FLOAT_EQ(right.localPosition().x, 409.0f);  // sets off 0.1 s later
    auto confetti = [](engine::GameObject& cracker) {
        std::size_t n = 0;
        for (const auto& child : cracker.children())
            if (auto* effect = child->getComponent<engine::ParticleEffect>()) n += effect->particles().size();
        return n;
    };
    EXPECT_GT(confetti(left), 0u);
    EXPECT_GT(confetti(right), 0u);
    harness.stepSeconds(0.6);
    ExpectNear(left.worldPosition().xy(), {-50.0f, 400.0f});
    ExpectNear(right.worldPosition().xy(), {50.0f, 400.0f});
    EXPECT_EQ(crackerAlpha(left), 1.0f);
    // They celebrate this unlock only: a moment later they have faded away, and stay away.
    harness.stepSeconds(1.2);
    EXPECT_EQ(crackerAlpha(left), 0.0f);
    EXPECT_EQ(crackerAlpha(right), 0.0f);
    harness.stepSeconds(2.0);
    EXPECT_EQ(crackerAlpha(left), 0.0f);
}

TEST_F(PracticeWriting, TheCrackersAreGoneWhenTheNextKanjiComesStraightAfterAnUnlock) {
    harness.prefs().setInt("KanjiId_4001_Renshu", 2);
    open();
    writeCharacter();
    harness.stepSeconds(0.3);
    ASSERT_TRUE(harness.tap("NextButton"));
    harness.stepSeconds(0.2 + 0.25);  // the press, then the old kanji shrinks away and the new one is set
    ASSERT_EQ(identifier(), 4002);
    EXPECT_EQ(crackerAlpha(object("LeftCracker")), 0.0f);
    EXPECT_EQ(crackerAlpha(object("RightCracker")), 0.0f);
}

TEST_F(PracticeWriting, ADamagedNegativePracticeCountReadsAsNeverPractised) {
    harness.prefs().setInt("KanjiId_4001_Renshu", -7);
    open();
    EXPECT_EQ(harness.textOf("UnlockProgressText"), text("UnLockMade_Text"));
    EXPECT_EQ(object("LockImage").getComponent<engine::Image>()->sprite()->path, "Object/Locker");
    EXPECT_FLOAT_EQ(object("ProgressBar").localScale().x, 0.0f);
    writeCharacter();
    EXPECT_EQ(harness.prefs().getInt("KanjiId_4001_Renshu"), 1);
}

TEST_F(PracticeWriting, APracticeCountAtTheLargestIntStaysThereAndTheKanjiStaysUnlocked) {
    const int most = std::numeric_limits<int>::max();
    harness.prefs().setInt("KanjiId_4001_Renshu", most);
    harness.prefs().setInt("KanjiId_4001", 1);
    open();
    harness.clearSounds();
    writeCharacter();
    EXPECT_EQ(harness.prefs().getInt("KanjiId_4001_Renshu"), most);
    EXPECT_EQ(harness.textOf("RenshuKaisuuText"), std::to_string(most) + text("kai_Text"));
    EXPECT_EQ(count("Raw/ok"), 1);
    EXPECT_EQ(count("Raw/unlock"), 0);
    EXPECT_EQ(object("LockImage").getComponent<engine::Image>()->sprite()->path, "Object/Unlocker");
}

namespace {

TEST_F(PracticeWriting, UnderTheWorksheetDialogNoStrokeStartsGoesOnOrCountsAndOneInProgressEndsSilently) {
    open();
    const std::string renshu = "KanjiId_4001_Renshu";

    // A stroke in progress when the dialog opens ends without a sound; the rest of it, drawn on, counts nothing.
    const auto path = tracePath(0);
    ASSERT_GT(path.size(), 4u);
    harness.press(path[0]);
    harness.moveTo(path[1]);
    ASSERT_TRUE(capture().m_isMousePressed);
    CCommonDialgoBox::Instance()->ShowDialogBox("title", "body", "yes", "no", [] {}, 0.8f);
    harness.clearSounds();
    for (std::size_t i = 2; i < path.size(); ++i) harness.moveTo(path[i]);
    harness.release();
    EXPECT_FALSE(capture().m_isMousePressed);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    EXPECT_EQ(frozenStrokes(), 0u);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_EQ(object("WriteView").getComponent<engine::Line>()->pointCount(), 0u);

    // Three whole writings under the open dialog count nothing and unlock nothing.
    for (int writing = 0; writing < 3; ++writing) writeCharacter();
    ASSERT_NE(CCommonDialgoBox::Instance()->m_nDialogType, 0);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    EXPECT_FALSE(harness.prefs().hasKey(renshu));
    EXPECT_FALSE(harness.prefs().hasKey("KanjiId_4001"));
    EXPECT_EQ(count("Raw/touch_move") + count("Raw/wrong") + count("Raw/ok") + count("Raw/unlock"), 0);

    // Once it has closed, writing counts again.
    CCommonDialgoBox::Instance()->ClosePanel();
    harness.stepSeconds(0.4);
    writeCharacter();
    EXPECT_EQ(harness.prefs().getInt(renshu), 1);
}

} // namespace
