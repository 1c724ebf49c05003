// The test run's set-up on the real scene: the choice of kind and level, the screen's texts, the draw of the ten
// question kanji, the count-down and leaving during it.

#include "test/testrun_support.h"

#include <algorithm>
#include <set>

namespace {

using testrun_tests::TestRunTest;

TEST_F(TestRunTest, WithExactlyTenUnlockedKanjiAllTenAreAskedAndFlagsOtherThanOneAreSkipped) {
    const std::vector<int> ids = {4003, 4010, 4020, 4033, 4050, 4077, 4101, 4150, 4199, 4202};
    unlock(ids);
    prefs().setInt("KanjiId_4004", 2);  // not exactly 1: never asked
    prefs().setInt("KanjiId_4005", 0);
    choose(1, 1);
    load();
    harness.stepSeconds(0.6);
    std::vector<int> asked = manager().m_nKanjiNumberList;
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, ids);
}

TEST_F(TestRunTest, WithMoreUnlockedKanjiTenDifferentOnesAreAskedInTheOrderOfTheDraw) {
    unlock(firstIds(60));
    choose(1, 1);
    // Draws from the shrinking pool: position 59 (4060), then 0 (4001), then 0 again (now 4002).
    random->queue = {59, 0, 0};
    load();
    harness.stepSeconds(0.6);
    const std::vector<int>& asked = manager().m_nKanjiNumberList;
    ASSERT_EQ(asked.size(), 10u);
    EXPECT_EQ(asked[0], 4060);
    EXPECT_EQ(asked[1], 4001);
    EXPECT_EQ(asked[2], 4002);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 10u);
    for (int id : asked) EXPECT_TRUE(id >= 4001 && id <= 4060) << id;
}

TEST_F(TestRunTest, AStoreWithFewerThanTenUnlockedKanjiStillGivesTenDifferentQuestions) {
    unlock({4100, 4101, 4102});
    choose(1, 1);
    load();
    harness.stepSeconds(0.6);
    const std::vector<int>& asked = manager().m_nKanjiNumberList;
    ASSERT_EQ(asked.size(), 10u);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 10u);
    for (int id : {4100, 4101, 4102}) EXPECT_NE(std::find(asked.begin(), asked.end(), id), asked.end()) << id;
    EXPECT_TRUE(harness.log().contains("only 3 unlocked kanji"));
}

TEST_F(TestRunTest, TheKanjiOfAnIdentifierIsAskedEvenAfterTheBrowserSortedTheSharedTable) {
    unlock(firstIds(10));
    choose(2, 1);
    CKanjiData::InitData();
    table()->Sort(3);  // stroke count descending, as the browser may leave it
    startToFirstQuestion();
    const int id = manager().m_nKanjiNumberList[0];
    EXPECT_EQ(table()->m_nIDlist[static_cast<std::size_t>(id - 4001)], id);
    EXPECT_EQ(textOf("BushuAndKakasuKanjiText"), table()->m_strKanjilist[static_cast<std::size_t>(id - 4001)]);
}

struct ChoiceCase {
    int mode;
    int level;
    std::size_t questionChild;  // the child of "Questions" shown
    const char* kind;
    const char* question;
};

struct TestRunChoiceTest : TestRunTest, ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TestRunChoiceTest, ShowsTheKindsQuestionAreaAndLevelsGridAndFillsTheTexts) {
    const ChoiceCase c = GetParam();
    unlock(firstIds(60));
    choose(c.mode, c.level);
    load();
    engine::GameObject& questions = object("Questions");
    for (std::size_t i = 0; i < questions.childCount(); ++i)
        EXPECT_FLOAT_EQ(questions.child(i)->localScale().x, i == c.questionChild ? 1.0f : 0.0f) << i;
    engine::GameObject& buttons = object("SelectButtons");
    for (std::size_t i = 0; i < buttons.childCount(); ++i)
        EXPECT_FLOAT_EQ(buttons.child(i)->localScale().x, static_cast<int>(i) == c.level - 1 ? 1.0f : 0.0f) << i;

    const std::string title = text(c.kind) + " " + text("TitleText");
    EXPECT_EQ(textOf("TestBottomBarTitle"), title);
    EXPECT_EQ(textOf("ResultModeName"), title);
    EXPECT_EQ(textOf("Setumon"), text(c.question));
    EXPECT_EQ(textOf("TestBottomBarLevelText"), text("LevelText") + std::to_string(c.level));
    EXPECT_EQ(textOf("ResultLevelText"), std::to_string(c.level));
    EXPECT_EQ(textOf("ResultLevelTitle"), text("LevelText"));
    EXPECT_EQ(textOf("TitleText"), text("TitleText"));
    EXPECT_EQ(textOf("HiscroeTitle"), text("BestScoreText"));
    EXPECT_EQ(textOf("MainModoruButtonText"), text("ModoruText"));
    EXPECT_EQ(textOf("ResultShousaiPanelSeikaiTitle"), text("CorrectText"));
    EXPECT_EQ(textOf("ResultShousaiPanelSelectTitle"), text("SelectedText"));
}

INSTANTIATE_TEST_SUITE_P(KindsAndLevels, TestRunChoiceTest,
                         ::testing::Values(ChoiceCase{1, 1, 0, "YomiText", "YomiQuestionText"},
                                           ChoiceCase{1, 3, 0, "YomiText", "YomiQuestionText"},
                                           ChoiceCase{2, 2, 1, "BushuText", "BushuQuestionText"},
                                           ChoiceCase{3, 1, 1, "KakusuuText", "KakusuQuestionText"}));

struct StoredChoiceCase {
    int storedMode;
    int storedLevel;
    int mode;
    int level;
};

struct TestRunStoredChoiceTest : TestRunTest, ::testing::WithParamInterface<StoredChoiceCase> {};

TEST_P(TestRunStoredChoiceTest, StoredValuesTheMenuNeverWritesFallBackToTheFirstKindOrLevel) {
    const StoredChoiceCase c = GetParam();
    unlock(firstIds(60));
    if (c.storedMode != 0) prefs().setInt("TestMode", c.storedMode);
    if (c.storedLevel != 0) prefs().setInt("TestLevel", c.storedLevel);
    startToFirstQuestion();
    EXPECT_EQ(manager().m_nTestModeNumber, c.mode);
    EXPECT_EQ(manager().m_nTestLevelNumber, c.level);
    // The run works on what it fell back to: the level's grid is filled.
    EXPECT_FALSE(grid().child(0)->child(0)->getComponent<engine::Text>()->text().empty());
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, TestRunStoredChoiceTest,
                         ::testing::Values(StoredChoiceCase{0, 0, 1, 1},    // absent: 1 and 1
                                           StoredChoiceCase{7, 2, 1, 2},    // no such kind
                                           StoredChoiceCase{2, 3, 2, 1},    // the radical test has two levels
                                           StoredChoiceCase{3, -1, 3, 1},
                                           StoredChoiceCase{1, 4, 1, 1}));

TEST_F(TestRunTest, CountsDownFromFiveToTheStartTextWithTheStartSoundAndThenShowsTheFirstQuestion) {
    unlock(firstIds(60));
    choose(3, 2);
    load();
    std::vector<std::string> shown;
    double startSoundAt = -1.0;
    const double begin = harness.engine().time();
    for (int frame = 0; frame < 60 * 7; ++frame) {
        const std::string now = textOf("CountDownText");
        if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
        if (startSoundAt < 0.0 && soundCount(testrun_tests::kQuizStartSound) == 1)
            startSoundAt = harness.engine().time() - begin;
        harness.step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", text("StartText")}));
    EXPECT_EQ(harness.text("CountDownText")->fontSize(), 100);
    EXPECT_EQ(soundCount(testrun_tests::kQuizStartSound), 1);
    // The in-animation takes 0.5 s, then five numbers of one second (each step starts a frame after the last ended).
    EXPECT_NEAR(startSoundAt, 5.5, 0.12);
    harness.stepSeconds(0.3);
    EXPECT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsTest);
    EXPECT_FLOAT_EQ(object("CountDownText").localScale().x, 0.0f);
    EXPECT_NEAR(object("TestBottomBar").worldPosition().y, -562.4f, 0.01f);
    EXPECT_EQ(textOf("Toi"), text("ToiText") + "1");
}

TEST_F(TestRunTest, TheCountDownTakesNoPressWhileTheScreenAnimatesIn) {
    unlock(firstIds(60));
    load();
    harness.stepSeconds(0.1);
    ASSERT_TRUE(manager().m_IsAnimation);
    harness.tap("ModoruButton");
    harness.pressBack();
    harness.stepSeconds(1.0);
    EXPECT_EQ(soundCount(testrun_tests::kClickSound), 0);
    EXPECT_EQ(lastScene(), "Test");
}

struct QuitInCountCase {
    bool backKey;  // the back key, else the back button
};

struct TestRunQuitInCountTest : TestRunTest, ::testing::WithParamInterface<QuitInCountCase> {};

TEST_P(TestRunQuitInCountTest, LeavingDuringTheCountDownStopsItAndLoadsTheMenuWithoutAnAdvertOrAnyWrite) {
    unlock(firstIds(60));
    load();
    harness.stepSeconds(2.0);
    if (GetParam().backKey) {
        harness.pressBack();
    } else {
        ASSERT_TRUE(harness.tap("ModoruButton"));
        harness.stepSeconds(0.2);  // the press animation; the action runs now
    }
    EXPECT_EQ(soundCount(testrun_tests::kClickSound), 1);
    const std::string frozen = textOf("CountDownText");
    harness.stepSeconds(0.25);
    EXPECT_EQ(lastScene(), "Test");
    EXPECT_EQ(textOf("CountDownText"), frozen);  // the count-down goes no further
    harness.stepSeconds(0.1);
    EXPECT_EQ(harness.engine().activeSceneName(), "TestMenu");
    EXPECT_FALSE(AdvertSdk::instance().screenState().interstitial);
    EXPECT_EQ(runKeysPresent(), 0);
    EXPECT_EQ(soundCount(testrun_tests::kQuizStartSound), 0);
}

TEST_F(TestRunTest, TheBackButtonInTheCountDownsLastMomentStillLeavesAndAChoiceThenIsRefusedSilently) {
    // The first question comes when the count-down ends; a back press whose action falls after that moment
    // leaves all the same (it sounded on the count-down), and a choice pressed on the count-down is no press.
    unlock(firstIds(60));
    load();
    int endFrame = 0;
    while (manager().m_nScreenNumber != CTestManager::ScreenIsTest && endFrame < 60 * 8) {
        harness.step();
        ++endFrame;
    }
    ASSERT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsTest);
    for (int early = 1; early <= 12; ++early) {
        SCOPED_TRACE(std::to_string(early) + " frames before the count-down ends");
        harness.log().clear();
        load();
        harness.step(endFrame - early - 3);
        harness.clearSounds();
        harness.tap("Level1SelecterButton1");  // two frames
        EXPECT_EQ(soundCount(testrun_tests::kClickSound), 0) << "a choice on the count-down";
        ASSERT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsCount);
        ASSERT_TRUE(harness.tap("ModoruButton"));  // pressed in the frame early frames before the end
        EXPECT_EQ(soundCount(testrun_tests::kClickSound), 1);
        harness.stepSeconds(1.0);
        EXPECT_EQ(harness.engine().activeSceneName(), "TestMenu");
        EXPECT_FALSE(harness.log().contains("its action is dropped"));
        EXPECT_EQ(runKeysPresent(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BackButtonAndKey, TestRunQuitInCountTest,
                         ::testing::Values(QuitInCountCase{false}, QuitInCountCase{true}));

} // namespace
