// Answers on the real test scene: right and wrong presses with their sounds and per-kanji counts, the seven-second
// timer and its time-out, presses that must be refused, and the quit dialog that pauses the timer.

#include "test/testrun_support.h"

#include <limits>

namespace {

using namespace testrun_tests;

struct TestRunAnswerTest : TestRunTest {
    void SetUp() override {
        unlock(firstIds(60));
        choose(1, 2);
        startToFirstQuestion();
        harness.clearSounds();
    }
    int asked(int id) { return prefs().getInt(CTestManager::KanjiKey(id, "_Shutudai"), -1); }
    int wrong(int id) { return prefs().getInt(CTestManager::KanjiKey(id, "_Machigai"), -1); }
    int firstId() { return manager().m_nKanjiNumberList[0]; }
    float timerFill() { return object("TimerProgressBar").localScale().x; }
};

TEST_F(TestRunAnswerTest, ARightAnswerSoundsRightAndRaisesOnlyTheAskedCount) {
    prefs().setInt(CTestManager::KanjiKey(firstId(), "_Shutudai"), 4);
    const int id = firstId();
    ASSERT_TRUE(harness.tap(choiceName(true)));
    harness.stepSeconds(0.25);
    EXPECT_EQ(soundCount(kOkSound), 1);
    EXPECT_EQ(asked(id), 4);  // counted when the question has gone out
    harness.stepSeconds(0.5);
    EXPECT_EQ(asked(id), 5);
    EXPECT_EQ(wrong(id), -1);
    EXPECT_TRUE(manager().CheckQuestion(0));
    EXPECT_EQ(manager().m_nQustionCount, 1);
}

TEST_F(TestRunAnswerTest, AWrongAnswerSoundsWrongAndRaisesBothCounts) {
    const int id = firstId();
    ASSERT_TRUE(harness.tap(choiceName(false)));
    harness.stepSeconds(0.25);
    EXPECT_EQ(soundCount(kWrongSound), 1);
    EXPECT_EQ(wrong(id), 1);  // at the answer
    harness.stepSeconds(0.5);
    EXPECT_EQ(asked(id), 1);
    EXPECT_FALSE(manager().CheckQuestion(0));
}

TEST_F(TestRunAnswerTest, CountsAtTheLargestIntStayThereInsteadOfWrapping) {
    const int id = firstId();
    const int most = std::numeric_limits<int>::max();
    prefs().setInt(CTestManager::KanjiKey(id, "_Shutudai"), most);
    prefs().setInt(CTestManager::KanjiKey(id, "_Machigai"), most);
    ASSERT_TRUE(harness.tap(choiceName(false)));
    harness.stepSeconds(0.75);
    EXPECT_EQ(asked(id), most);
    EXPECT_EQ(wrong(id), most);
}

TEST_F(TestRunAnswerTest, TheTimerFillsInSevenSecondsAndTimesTheQuestionOut) {
    const int id = firstId();
    harness.stepSeconds(0.3);  // the bar starts 0.3 s after the question came in
    harness.stepSeconds(3.5);
    EXPECT_NEAR(timerFill(), 0.5f, 0.03f);
    harness.stepSeconds(3.55);
    ASSERT_EQ(manager().m_nSelectKanjiNumberList, std::vector<int>{-1});
    EXPECT_EQ(soundCount(kWrongSound), 1);
    EXPECT_EQ(wrong(id), 1);
    // A press after the time ran out is refused.
    harness.clearSounds();
    harness.tap(choiceName(true));
    harness.stepSeconds(0.5);
    EXPECT_EQ(soundCount(kClickSound), 0);
    EXPECT_EQ(asked(id), 1);
    EXPECT_FLOAT_EQ(timerFill(), 0.0f);  // reset for the next question
    harness.stepSeconds(0.5);
    EXPECT_FALSE(manager().m_bTimeOver);
    EXPECT_EQ(manager().m_nQustionCount, 1);
}

TEST_F(TestRunAnswerTest, APressInTheLastMomentBeforeTheBarIsFullDecidesTheQuestion) {
    harness.stepSeconds(0.3 + 6.9);
    ASSERT_LT(timerFill(), 1.0f);
    ASSERT_TRUE(harness.tap(choiceName(true)));
    harness.stepSeconds(0.4);
    EXPECT_EQ(manager().m_nSelectKanjiNumberList.size(), 1u);
    EXPECT_TRUE(manager().CheckQuestion(0));
    EXPECT_EQ(soundCount(kWrongSound), 0);
    EXPECT_FALSE(manager().m_bTimeOver);
}

TEST_F(TestRunAnswerTest, SecondPressesDuringThePressTheAnswerOrTheNextQuestionComingInAreIgnored) {
    const std::string right = choiceName(true);
    const std::string other = choiceName(false);
    ASSERT_TRUE(harness.tap(right));
    harness.tap(other);  // during the press animation
    harness.stepSeconds(0.3);
    harness.tap(other);  // during the answer's out-animation
    harness.stepSeconds(0.45);
    harness.tap(other);  // during the next question's in-animation
    harness.stepSeconds(0.5);
    EXPECT_EQ(manager().m_nSelectKanjiNumberList.size(), 1u);
    EXPECT_EQ(soundCount(kClickSound), 1);
    EXPECT_EQ(manager().m_nQustionCount, 1);
}

TEST_F(TestRunAnswerTest, TenTimeOutsGiveTenAnswersOfMinusOneAndRaiseBothCountsOfEveryKanji) {
    harness.stepSeconds(10 * 8.6);
    const std::vector<int> ids = manager().m_nKanjiNumberList;
    EXPECT_EQ(manager().m_nSelectKanjiNumberList, std::vector<int>(10, -1));
    EXPECT_EQ(soundCount(kWrongSound), 10);
    for (int id : ids) {
        EXPECT_EQ(asked(id), 1) << id;
        EXPECT_EQ(wrong(id), 1) << id;
    }
    ASSERT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsResult);
    // The result screen takes presses after a last time-out too.
    ASSERT_TRUE(harness.tap("Toi_Hante_10"));
    harness.stepSeconds(0.8);
    EXPECT_FLOAT_EQ(object("ShousaiPanel").localScale().x, 1.0f);
}

TEST_F(TestRunAnswerTest, TheQuitDialogPausesTheTimerAndTheBackKeyClosesItAndResumesOnce) {
    harness.stepSeconds(1.3);
    harness.pressBack();
    EXPECT_EQ(soundCount(kClickSound), 1);
    EXPECT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(harness.textOf(dialog().m_TextNaiyou->gameObject().name()), text("ExitDialogNaiyouText"));
    const float paused = timerFill();
    harness.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(timerFill(), paused);
    // Presses are refused while the dialog is open.
    harness.clearSounds();
    harness.tap(choiceName(true));
    EXPECT_EQ(manager().m_nSelectKanjiNumberList.size(), 0u);

    harness.pressBack();  // closes it (with its own click) and schedules the resume
    harness.pressBack();  // ignored while the dialog closes
    harness.pressBack();
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(soundCount(kClickSound), 1);
    harness.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(timerFill(), paused);
    harness.stepSeconds(0.3);
    EXPECT_GT(timerFill(), paused);
    // It goes on with the time it had left: full 7 s of filling in all.
    const double left = (1.0 - static_cast<double>(timerFill())) * 7.0;
    harness.stepSeconds(left + 0.1);
    EXPECT_EQ(manager().m_nSelectKanjiNumberList, std::vector<int>{-1});
}

TEST_F(TestRunAnswerTest, TheQuitDialogReopenedBeforeTheDelayedResumeKeepsTheTimerStopped) {
    // Back key: the dialog opens; back key: it closes and the resume is due 0.3 s later; back key again the
    // moment the close has ended, before the resume: the question waits for the new dialog's answer.
    harness.stepSeconds(1.3);
    harness.pressBack();
    harness.stepSeconds(0.6);
    const float paused = timerFill();
    harness.pressBack();
    ASSERT_EQ(dialog().m_nDialogType, 0);
    ASSERT_TRUE(harness.stepUntil([&] { return !dialog().m_IsAnimation; }, 1.0));
    ASSERT_TRUE(manager().isInvoking("TestContinue")) << "the resume is still due when the dialog can open again";
    harness.pressBack();
    ASSERT_EQ(dialog().m_nDialogType, 2);
    harness.stepSeconds(9.0);  // longer than a question's whole time
    EXPECT_FLOAT_EQ(timerFill(), paused);
    EXPECT_TRUE(manager().m_nSelectKanjiNumberList.empty());
    EXPECT_EQ(manager().m_nQustionCount, 0);
    EXPECT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(soundCount(kWrongSound), 0);

    // Going on from this dialog resumes the question with the time it had left.
    dialog().m_NoButton->click();
    harness.step(3);
    EXPECT_GT(timerFill(), paused);
    EXPECT_TRUE(manager().m_nSelectKanjiNumberList.empty());
}

TEST_F(TestRunAnswerTest, NoResumesTheTimerAtOnce) {
    harness.stepSeconds(1.0);
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.7);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    const float paused = timerFill();
    dialog().m_NoButton->click();
    harness.step(3);
    EXPECT_GT(timerFill(), paused);
    EXPECT_EQ(dialog().m_nDialogType, 0);
}

TEST_F(TestRunAnswerTest, TheBackButtonPressedWhileTheDialogStillClosesLeavesTheTimerRunning) {
    harness.stepSeconds(1.0);
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.7);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    dialog().m_NoButton->click();
    // The back button's press acts 0.2 s later, while the dialog's 0.3 s close is still running:
    // no dialog can open then, and the timer must not wait for one.
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.4);
    ASSERT_EQ(dialog().m_nDialogType, 0);
    const float before = timerFill();
    harness.stepSeconds(1.0);
    EXPECT_GT(timerFill(), before);
}

TEST_F(TestRunAnswerTest, TheQuitDialogOpenedBeforeTheBarStartedKeepsTheBarWaiting) {
    answer(true);
    // Question 2 has just come in; its bar starts 0.3 s later, while the dialog is open.
    harness.pressBack();
    harness.stepSeconds(3.0);
    EXPECT_FLOAT_EQ(timerFill(), 0.0f);
    dialog().m_NoButton->click();
    harness.stepSeconds(1.0);
    EXPECT_GT(timerFill(), 0.1f);
}

TEST_F(TestRunAnswerTest, YesLeavesThroughTheAdvertManagerKeepingTheCountsOfFinishedQuestionsAndNoScore) {
    const int first = firstId();
    answer(false);
    answer(true);
    const int second = manager().m_nKanjiNumberList[1];
    harness.pressBack();
    harness.stepSeconds(0.5);
    dialog().m_YesButton->click();
    harness.tap(choiceName(true));  // refused while leaving
    harness.pressBack();
    harness.stepSeconds(0.45);
    EXPECT_EQ(harness.engine().activeSceneName(), "Test");
    harness.stepSeconds(0.2);
    EXPECT_EQ(harness.engine().activeSceneName(), "TestMenu");
    EXPECT_EQ(asked(first), 1);
    EXPECT_EQ(wrong(first), 1);
    EXPECT_EQ(asked(second), 1);
    EXPECT_EQ(wrong(second), -1);
    for (int level = 1; level <= 3; ++level) EXPECT_FALSE(prefs().hasKey(CTestManager::BestScoreKey(1, level)));
}

TEST_F(TestRunAnswerTest, TheBackButtonInTheLastMomentThenGoingOnTimesTheQuestionOut) {
    // The bar fills while the back button's press animates; the quit dialog then opens on a full bar. Going on
    // must not leave the question without a time limit: its time is up.
    struct Case {
        const char* what;
        bool byBackKey;    // going on with the back key (resumes 0.3 s later) instead of "No"
    };
    for (const Case& c : {Case{"back button, No", false}, Case{"back button, back key", true}}) {
        SCOPED_TRACE(c.what);
        startToFirstQuestion();
        harness.clearSounds();
        harness.stepSeconds(0.3 + 6.9);
        ASSERT_LT(timerFill(), 1.0f);
        ASSERT_TRUE(harness.tap("ModoruButton"));
        harness.stepSeconds(0.8);
        ASSERT_EQ(dialog().m_nDialogType, 2);
        EXPECT_TRUE(manager().m_nSelectKanjiNumberList.empty());
        if (c.byBackKey)
            harness.pressBack();
        else
            dialog().m_NoButton->click();
        harness.stepSeconds(0.5);
        EXPECT_EQ(manager().m_nSelectKanjiNumberList, std::vector<int>{-1});
        EXPECT_EQ(soundCount(kWrongSound), 1);
        harness.stepSeconds(1.0);
        EXPECT_EQ(manager().m_nQustionCount, 1);
        EXPECT_FALSE(manager().m_IsAnimation);
    }
}

TEST_F(TestRunAnswerTest, TheBackKeyDuringAChoicesPressIsRefusedAndTheChoiceAnswers) {
    // The choice sounded and animated: it is the one that acts. The back key in its 0.2 s opens no quit dialog
    // that would leave the choice dropped after its sound.
    for (const int question : {1, 10}) {
        SCOPED_TRACE("question " + std::to_string(question));
        startToFirstQuestion();
        for (int q = 1; q < question; ++q) answer(true);
        harness.clearSounds();
        ASSERT_TRUE(harness.tap(choiceName(true)));
        harness.pressBack();
        harness.stepSeconds(0.3);
        EXPECT_EQ(dialog().m_nDialogType, 0);
        EXPECT_EQ(soundCount(kClickSound), 1) << "the choice's own click, none for the refused key";
        EXPECT_EQ(soundCount(kOkSound), 1);
        ASSERT_EQ(manager().m_nSelectKanjiNumberList.size(), static_cast<std::size_t>(question));
        EXPECT_TRUE(manager().CheckQuestion(question - 1));
        if (question == 10) {
            harness.stepSeconds(3.5);
            EXPECT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsResult);
        }
    }
}

} // namespace
