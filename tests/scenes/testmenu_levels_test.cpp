// The test menu on its real scene file: level states from the open-by-practice flags and the best scores,
// the stars, badges and clear gauges of the level load, and the star taps with their refusals.

#include "test/testmenu_support.h"

#include <array>
#include <cstdio>

namespace {

using testmenu_tests::TestMenuTest;

constexpr const char* kReady = "Object/star_select_ok";
constexpr const char* kSelected = "Object/star_selected";

// Best scores in the order reading 1-3, radical 1-2, stroke count 1-2.
using Scores = std::array<int, 7>;

struct Level {
    int mode;
    int level;
    const char* star;
    const char* badge;
};
constexpr std::array<Level, 7> kLevels = {{{1, 1, "Yomi_Level1_Image", "Yomi_Level1_ClearImage"},
                                           {1, 2, "Yomi_Level2_Image", "Yomi_Level2_ClearImage"},
                                           {1, 3, "Yomi_Level3_Image", "Yomi_Level3_ClearImage"},
                                           {2, 1, "bushu_Level1_Image", "bushu_Level1_ClearImage"},
                                           {2, 2, "bushu_Level2_Image", "bushu_Level2_ClearImage"},
                                           {3, 1, "kakusuu_Level1_Image", "kakusuu_Level1_ClearImage"},
                                           {3, 2, "kakusuu_Level2_Image", "kakusuu_Level2_ClearImage"}}};

// Each kind's chosen-level mark lies under the star of its selected level, and is hidden without one.
void ExpectChosenMarks(TestMenuTest& t, const std::array<int, 3>& selected) {
    const std::array<const char*, 3> marks = {"Yomi_ChosenLevel", "bushu_ChosenLevel", "kakusuu_ChosenLevel"};
    const std::array<const char*, 3> stars = {"Yomi_Level%d_Image", "bushu_Level%d_Image", "kakusuu_Level%d_Image"};
    for (std::size_t k = 0; k < 3; ++k) {
        engine::GameObject& mark = t.object(marks[k]);
        if (selected[k] == 0) {
            EXPECT_FLOAT_EQ(mark.localScale().x, 0.0f) << marks[k];
            continue;
        }
        char star[32];
        std::snprintf(star, sizeof star, stars[k], selected[k]);
        EXPECT_FLOAT_EQ(mark.localScale().x, 1.0f) << marks[k];
        EXPECT_FLOAT_EQ(mark.worldPosition().x, t.object(star).worldPosition().x) << marks[k] << " under " << star;
        EXPECT_FLOAT_EQ(mark.worldPosition().y, t.object(star).worldPosition().y) << marks[k] << " under " << star;
    }
}

struct LoadCase {
    const char* name;
    int unlocked;
    Scores scores;
    std::array<int, 3> selected;  // reading, radical, stroke count
    std::array<int, 3> cleared;
};

struct LevelLoadTest : TestMenuTest, ::testing::WithParamInterface<LoadCase> {
    void SetUp() override {
        const LoadCase& c = GetParam();
        openByPractice(c.unlocked);
        for (std::size_t i = 0; i < kLevels.size(); ++i)
            if (c.scores[i] != 0) bestScore(kLevels[i].mode, kLevels[i].level, c.scores[i]);
        prefs().setInt("ReviewOnegai", 1);  // keep the review request out of these screens
    }
};

TEST_P(LevelLoadTest, DerivesSelectionsClearsStarsBadgesAndGauges) {
    const LoadCase& c = GetParam();
    openAndSettle();
    CTestMenuManager& m = manager();

    const std::array<int, 3> selected = {m.m_nYomiSelectLevel, m.m_nBushuSelectLevel, m.m_nKakusuuSelectLevel};
    const std::array<int, 3> cleared = {m.m_nYomiClearCount, m.m_nBushuClearCount, m.m_nKakusuClearCount};
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(cleared, c.cleared);
    ExpectChosenMarks(*this, c.selected);
    // Level 1 is always 1; the others follow their flag.
    const bool level2 = c.unlocked >= 140;
    EXPECT_EQ(m.m_nYomiLevel[0], 1);
    EXPECT_EQ(m.m_nYomiLevel[1], level2 ? 1 : 0);
    EXPECT_EQ(m.m_nYomiLevel[2], c.unlocked >= 202 ? 1 : 0);
    EXPECT_EQ(m.m_nBushuuLevel[1], level2 ? 1 : 0);
    EXPECT_EQ(m.m_nKakusuuLevel[1], level2 ? 1 : 0);

    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        const Level& level = kLevels[i];
        const int kindSelected = c.selected[static_cast<std::size_t>(level.mode - 1)];
        const bool isSelected = level.level <= kindSelected;
        EXPECT_EQ(spriteOf(level.star), isSelected ? kSelected : kReady) << level.star;
        EXPECT_FLOAT_EQ(object(level.star).localScale().x, 1.0f) << level.star;
        if (level.level > 1) {  // the lock goes only from levels that can be chosen
            EXPECT_FLOAT_EQ(object(level.star).child(1)->localScale().x, isSelected ? 0.0f : 1.0f) << level.star;
        }
        const bool flag = prefs().getInt(CTestMenuManager::LevelFlagKey(level.mode, level.level), 0) == 1;
        EXPECT_FLOAT_EQ(object(level.badge).localScale().x, flag && c.scores[i] == 100 ? 1.0f : 0.0f) << level.badge;
    }

    const std::array<const char*, 3> gauges = {"KanjiYomiLockState", "KanjiBushuLockState", "KanjiKakusuuLockState"};
    const std::array<int, 3> levels = {3, 2, 2};
    const std::array<float, 3> step = {0.34f, 0.5f, 0.5f};
    for (std::size_t k = 0; k < 3; ++k) {
        engine::GameObject& gauge = object(gauges[k]);
        EXPECT_FLOAT_EQ(gauge.child(2)->localScale().x, static_cast<float>(c.cleared[k]) * step[k]) << gauges[k];
        auto* count = gauge.child(4)->getComponent<engine::Text>();
        ASSERT_NE(count, nullptr);
        if (c.cleared[k] == levels[k]) {
            EXPECT_EQ(count->text(), text("Clear_Text")) << gauges[k];
            EXPECT_EQ(count->fontSize(), CTestMenuManager::kClearTextFontSize);
        } else {
            EXPECT_EQ(count->text(), std::to_string(c.cleared[k]) + "/" + std::to_string(levels[k])) << gauges[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoadTest,
    ::testing::Values(
        LoadCase{"LevelOneOnly", 60, {}, {1, 1, 1}, {0, 0, 0}},
        LoadCase{"NothingOpen", 59, {100, 0, 0, 100, 0, 100, 0}, {0, 0, 0}, {0, 0, 0}},
        LoadCase{"LevelTwoNeedsAHundredBelow", 140, {100, 0, 0, 90, 0, 100, 100}, {2, 1, 2}, {1, 0, 2}},
        LoadCase{"ClearedLevelTwoCountsWithoutBeingSelectable", 140, {90, 100, 100, 0, 0, 0, 0}, {1, 1, 1}, {1, 0, 0}},
        LoadCase{"LevelThreeAfterLevelTwo", 202, {100, 100, 0, 100, 0, 0, 0}, {3, 2, 1}, {2, 1, 0}},
        LoadCase{"LevelThreeNeedsAllKanji", 140, {100, 100, 100, 0, 0, 0, 0}, {2, 1, 1}, {2, 0, 0}},
        LoadCase{"AllCleared", 202, {100, 100, 100, 100, 100, 100, 100}, {3, 2, 2}, {3, 2, 2}}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

TEST_F(TestMenuTest, GaugeCountsUpThroughEveryValueBeforeTheClearText) {
    allCleared();
    prefs().setInt("ReviewOnegai", 1);
    open();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        const std::string now = harness.textOf("KanjiYomiLockStateCount");
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        harness.step();
    }
    // 3/3 is written in the frame the count ends, which then puts the clear text in its place.
    EXPECT_EQ(seen, (std::vector<std::string>{"0/3", "1/3", "2/3", text("Clear_Text")}));
    EXPECT_FLOAT_EQ(object("KanjiYomiLockStateBar").localScale().x, 1.02f);
}

TEST_F(TestMenuTest, StarChangeHidesTheStarUntilItsDelayThenGrowsItBack) {
    openByPractice(140);
    bestScore(3, 1, 100);
    prefs().setInt("ReviewOnegai", 1);
    open();
    // Stroke-count level 2 turns with a delay of 0.25 s: invisible from 0.1 s to 0.35 s after the load.
    harness.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(object("kakusuu_Level2_Image").localScale().x, 0.0f);
    EXPECT_EQ(spriteOf("kakusuu_Level2_Image"), kSelected);
    harness.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(object("kakusuu_Level2_Image").localScale().x, 1.0f);
}

struct TapCase {
    const char* name;
    int unlocked;
    Scores scores;
    const char* star;
    const char* refusal;  // the body's text identifier; "practice140" for the composed level-2 text
    std::array<int, 3> selectedAfter;
    std::array<const char*, 3> readingSprites;  // the reading stars after the tap, when it is a reading star
};

struct StarTapTest : TestMenuTest, ::testing::WithParamInterface<TapCase> {};

TEST_P(StarTapTest, SelectsOrRefusesWithTheRightMessage) {
    const TapCase& c = GetParam();
    openByPractice(c.unlocked);
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (c.scores[i] != 0) bestScore(kLevels[i].mode, kLevels[i].level, c.scores[i]);
    prefs().setInt("ReviewOnegai", 1);
    prefs().setInt("ChallengeModeOkMessageShow", 1);
    openAndSettle();
    harness.clearSounds();

    ASSERT_TRUE(harness.tap(c.star));
    EXPECT_EQ(soundCount(testmenu_tests::kKiraSound), 1);
    harness.stepSeconds(0.9);

    CTestMenuManager& m = manager();
    EXPECT_EQ((std::array<int, 3>{m.m_nYomiSelectLevel, m.m_nBushuSelectLevel, m.m_nKakusuuSelectLevel}),
              c.selectedAfter);
    ExpectChosenMarks(*this, c.selectedAfter);
    if (c.refusal) {
        EXPECT_EQ(dialog().m_nDialogType, 1);
        const std::string body = std::string(c.refusal) == "practice140"
                                     ? text("hituyouKanjiPractice_Text1") + "140" + text("hituyouKanjiPractice_Text2")
                                     : text(c.refusal);
        EXPECT_EQ(dialogBody(), body);
        EXPECT_EQ(harness.textOf("DialogTitleText"), text("Message_Text"));
        EXPECT_EQ(harness.textOf("DialogOkButtonText"), text("Close_Text"));
    } else {
        EXPECT_EQ(dialog().m_nDialogType, 0);
    }
    if (c.readingSprites[0]) {
        EXPECT_EQ(spriteOf("Yomi_Level1_Image"), c.readingSprites[0]);
        EXPECT_EQ(spriteOf("Yomi_Level2_Image"), c.readingSprites[1]);
        EXPECT_EQ(spriteOf("Yomi_Level3_Image"), c.readingSprites[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarTapTest,
    ::testing::Values(
        TapCase{"LevelTwoNotOpenNamesTheUnlockCount", 60, {}, "bushu_Level2_Image", "practice140", {1, 1, 1}, {}},
        TapCase{"LevelTwoOpenButLevelOneBelowAHundred", 140, {90, 0, 0, 0, 0, 0, 0}, "Yomi_Level2_Image",
                "hituyouClearLevel1_Text", {1, 1, 1}, {kSelected, kReady, kReady}},
        TapCase{"LevelThreeNotOpenUsesItsTextAlone", 140, {100, 100, 0, 0, 0, 0, 0}, "Yomi_Level3_Image",
                "hituyouKanjiPractice_Text3", {2, 1, 1}, {kSelected, kSelected, kReady}},
        TapCase{"LevelThreeOpenButLevelTwoBelowAHundred", 202, {100, 90, 0, 0, 0, 0, 0}, "Yomi_Level3_Image",
                "hituyouClearLevel2_Text", {2, 1, 1}, {kSelected, kSelected, kReady}},
        TapCase{"LevelOneFromTheTopLevel", 202, {100, 100, 0, 0, 0, 0, 0}, "Yomi_Level1_Image", nullptr, {1, 1, 1},
                {kSelected, kReady, kReady}},
        TapCase{"LevelOneEvenWhenNothingIsOpen", 0, {}, "Yomi_Level1_Image", nullptr, {1, 0, 0},
                {kSelected, kReady, kReady}},
        TapCase{"LevelTwoBackFromLevelOne", 202, {100, 100, 100, 0, 0, 0, 0}, "Yomi_Level2_Image", nullptr, {2, 1, 1},
                {kSelected, kSelected, kReady}},
        TapCase{"StrokeCountLevelTwo", 140, {0, 0, 0, 0, 0, 100, 0}, "kakusuu_Level2_Image", nullptr, {1, 1, 2}, {}}),
    [](const ::testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

TEST_F(TestMenuTest, RefusalChangesNoStarAndLevelOneThenLevelTwoWorksAfterwards) {
    openByPractice(202);
    bestScore(1, 1, 100);
    bestScore(1, 2, 90);
    prefs().setInt("ReviewOnegai", 1);
    openAndSettle();
    ASSERT_EQ(manager().m_nYomiSelectLevel, 2);

    ASSERT_TRUE(harness.tap("Yomi_Level3_Image"));
    harness.stepSeconds(0.7);
    EXPECT_EQ(spriteOf("Yomi_Level3_Image"), kReady);
    EXPECT_FLOAT_EQ(object("Yomi_Level3_Image").child(1)->localScale().x, 1.0f);
    dialog().ClosePanel();
    harness.stepSeconds(0.5);

    // The best score is read at the tap: a 100 earned since the load counts.
    bestScore(1, 2, 100);
    ASSERT_TRUE(harness.tap("Yomi_Level3_Image"));
    harness.stepSeconds(0.7);
    EXPECT_EQ(manager().m_nYomiSelectLevel, 3);
    EXPECT_EQ(spriteOf("Yomi_Level3_Image"), kSelected);
}

} // namespace
