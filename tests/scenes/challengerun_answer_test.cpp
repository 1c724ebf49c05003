// The challenge run's answers and ways out on its real scene file: a wrong answer keeps the question and counts,
// twenty right answers stop the stopwatch and refuse input until the results are in, the count-down quit, the
// quit dialog with the stopwatch running on, and leaving through the advert manager.

#include "../challenge/challengerun_support.h"

namespace {

using namespace challengerun_tests;

struct ChallengeAnswerTest : ChallengeRunTest {
    // The texts of the question on screen: its label, its choices and its sentence pieces.
    std::vector<std::string> screenTexts() {
        std::vector<std::string> texts{textOf("Toi"), textOf("BushuAndKakasuKanjiText")};
        for (const auto& button : grid().children())
            for (const auto& child : button->children()) texts.push_back(child->getComponent<engine::Text>()->text());
        for (const auto& piece : object("YomiQuestion").children())
            texts.push_back(piece->child(0)->getComponent<engine::Text>()->text());
        return texts;
    }
};

TEST_F(ChallengeAnswerTest, AWrongAnswerKeepsTheQuestionAndEveryWrongPressCounts) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "reading" : "stroke count");
        startToFirstQuestion(mode);
        const std::vector<std::string> before = screenTexts();
        const std::string wrong = choiceName(false);
        answer(false);
        EXPECT_EQ(soundCount(kWrongSound), 1);
        EXPECT_EQ(manager().m_nMachigaiCount, 1);
        EXPECT_EQ(manager().m_nQustionCount, 0);
        EXPECT_TRUE(manager().m_nSelectKanjiNumberList.empty());
        EXPECT_FALSE(manager().m_IsAnimation);
        EXPECT_EQ(screenTexts(), before);

        // The same wrong choice again is a second wrong answer; then the right one moves on.
        ASSERT_TRUE(harness.tap(wrong));
        harness.stepSeconds(0.25);
        EXPECT_EQ(manager().m_nMachigaiCount, 2);
        answer(true);
        EXPECT_EQ(soundCount(kOkSound), 1);
        EXPECT_EQ(manager().m_nQustionCount, 1);
        EXPECT_EQ(textOf("Toi"), text("ToiText") + "2");
        EXPECT_EQ(manager().m_nSelectKanjiNumberList.size(), 1u);
        harness.clearSounds();
        AdvertSdk::instance().reset();
        AdvertSdk::instance().setManualAnswers(true);
    }
    // The run writes no per-kanji counter.
    for (int id = 4001; id <= 4202; ++id) {
        EXPECT_FALSE(prefs().hasKey("KanjiId_" + std::to_string(id) + "_Shutudai"));
        EXPECT_FALSE(prefs().hasKey("KanjiId_" + std::to_string(id) + "_Machigai"));
    }
}

TEST_F(ChallengeAnswerTest, TwentyRightAnswersStopTheStopwatchAndRefuseInputUntilTheResultsAreIn) {
    startToFirstQuestion(1);
    finishRun(2);
    CChallengeManager& m = manager();
    EXPECT_FALSE(m.m_bQuestionStart);
    EXPECT_TRUE(m.m_IsAnimation);
    EXPECT_EQ(m.m_nSelectKanjiNumberList.size(), 20u);
    EXPECT_EQ(m.m_nMachigaiCount, 2);
    const double frozen = m.m_Time;
    const std::string frozenText = textOf("TestBottomBarTimeText");
    EXPECT_GT(frozen, 0.0);
    harness.clearSounds();

    harness.stepSeconds(0.2);
    harness.pressBack();
    ASSERT_TRUE(harness.tap("Level3SelecterButton1"));
    harness.stepSeconds(0.3);
    EXPECT_EQ(m.m_Time, frozen);
    EXPECT_EQ(textOf("TestBottomBarTimeText"), frozenText);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(m.m_nScreenNumber, CChallengeManager::ScreenIsTest);
    EXPECT_EQ(soundCount(kQuizEndSound), 1);
    EXPECT_EQ(soundCount(kClickSound), 0);

    harness.stepSeconds(2.8);
    EXPECT_EQ(m.m_nScreenNumber, CChallengeManager::ScreenIsResult);
    EXPECT_FALSE(m.m_IsAnimation);
}

TEST_F(ChallengeAnswerTest, BackKeyIsIgnoredWhileEnteringAndLeavesTheCountDownWithoutAnAdvert) {
    load(1);
    fillInterstitial();
    harness.pressBack();
    harness.stepSeconds(0.1);
    EXPECT_EQ(soundCount(kClickSound), 0);
    EXPECT_EQ(manager().m_nScreenNumber, CChallengeManager::ScreenIsCount);

    harness.stepSeconds(1.5);  // in the count-down
    harness.pressBack();
    harness.step();
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.stepSeconds(0.5);
    EXPECT_EQ(soundCount(kClickSound), 1);
    EXPECT_EQ(lastScene(), "ChallengeMenu");
    EXPECT_FALSE(AdvertSdk::instance().screenState().interstitial);
}

TEST_F(ChallengeAnswerTest, TheBackButtonDuringTheCountDownLeavesAtOnce) {
    load(2);
    harness.stepSeconds(2.0);
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.6);
    EXPECT_EQ(lastScene(), "ChallengeMenu");
}

TEST_F(ChallengeAnswerTest, TheQuitDialogLeavesTheStopwatchRunningAndYesLeavesThroughTheAdvertManager) {
    startToFirstQuestion(1);
    fillInterstitial();
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.7);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(harness.textOf("DialogNaiyouText"), text("ExitDialogNaiyouText"));
    const double atOpen = manager().m_Time;
    harness.stepSeconds(2.0);
    EXPECT_NEAR(manager().m_Time - atOpen, 2000.0, 40.0);
    // Choices are refused while the dialog is open.
    ASSERT_TRUE(harness.tap(choiceName(true)));
    EXPECT_EQ(manager().m_nQustionCount, 0);

    // The back key closes the dialog only; the run goes on with that time counted.
    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_TRUE(manager().m_bQuestionStart);
    EXPECT_GT(manager().m_Time, atOpen + 2000.0);
    answer(true);
    EXPECT_EQ(manager().m_nQustionCount, 1);

    // Back key opens it again; Yes leaves: once, through the advert manager, to the challenge menu.
    harness.pressBack();
    harness.stepSeconds(0.7);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    ASSERT_TRUE(harness.tap("DialogYesButton"));
    harness.stepSeconds(0.3);
    harness.pressBack();
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(1.0);
    EXPECT_EQ(harness.engine().activeSceneName(), "Challenge");
    EXPECT_TRUE(AdvertSdk::instance().screenState().interstitial);
    closeAdvertAndSettle();
    EXPECT_EQ(harness.engine().activeSceneName(), "ChallengeMenu");
    EXPECT_EQ(std::count(harness.scenesLoaded().begin(), harness.scenesLoaded().end(), "ChallengeMenu"), 1);
}

}  // namespace
