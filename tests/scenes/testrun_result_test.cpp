// The end of a test run on the real scene: scoring, the praise image, best scores with their sounds, icon and
// perfect-score dialog, the result entries, the question details and leaving through the advert manager.

#include "test/testrun_support.h"

#include "data/CKanjiYomiQuestionList.h"
#include "test/CTestMenuManager.h"

namespace {

using namespace testrun_tests;

struct TestRunResultTest : TestRunTest {
    void run(int mode, int level, int rightCount) {
        unlock(firstIds(60));
        choose(mode, level);
        startToFirstQuestion();
        runWithScore(rightCount);
    }
    std::string sprite(const std::string& name) {
        auto* image = object(name).getComponent<engine::Image>();
        return image && image->sprite() ? image->sprite()->path : std::string();
    }
    engine::GameObject& entry(int i) { return *object("ResultBottom").child(0)->child(static_cast<std::size_t>(i)); }
    std::string dialogBody() { return dialog().m_TextNaiyou->text(); }
    // Opens the details of question q (1 to 10) and waits until they are open.
    void openDetails(int q) {
        ASSERT_TRUE(harness.tap("Toi_Hante_" + std::to_string(q)));
        harness.stepSeconds(0.8);
        ASSERT_FALSE(manager().m_IsAnimation);
    }
};

struct ScoreCase {
    int right;
    int stored;          // -1: no stored best
    const char* praise;  // the praise image's sprite
    bool newBest;
    const char* sound;   // the best-score sound, or nullptr
};

struct TestRunScoreTest : TestRunResultTest, ::testing::WithParamInterface<ScoreCase> {};

TEST_P(TestRunScoreTest, ScoresTenPerRightAnswerPicksThePraiseAndKeepsTheBestScore) {
    const ScoreCase c = GetParam();
    const std::string key = "KanjiBushuLevel1SaikoTensuu";
    if (c.stored >= 0) prefs().setInt(key, c.stored);
    run(2, 1, c.right);
    const int score = c.right * 10;
    EXPECT_EQ(manager().m_nPoint, score);
    EXPECT_EQ(textOf("PointText"), std::to_string(score) + text("PointText"));
    EXPECT_EQ(sprite("Taihenyokudekimashita"), c.praise);
    const int best = c.newBest ? score : std::max(c.stored, 0);
    EXPECT_EQ(prefs().getInt(key, -1), c.newBest ? score : c.stored);
    EXPECT_EQ(textOf("HiscoreText"), std::to_string(best) + text("PointText"));
    EXPECT_EQ(object("HiscroeIcon").localScale().x > 0.5f, c.newBest);
    EXPECT_EQ(soundCount(kLevelUpSound) + soundCount(kNextStageSound), c.sound ? 1 : 0);
    if (c.sound) {
        EXPECT_EQ(soundCount(c.sound), 1);
    }
    EXPECT_EQ(dialog().m_nDialogType != 0, c.newBest && score == 100);
    EXPECT_EQ(soundCount(kQuizEndSound), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, TestRunScoreTest,
    ::testing::Values(ScoreCase{0, -1, "Object/yokudekimashita_60", false, nullptr},
                      ScoreCase{6, 50, "Object/yokudekimashita_60", true, kLevelUpSound},
                      ScoreCase{7, 70, "Object/yokudekimashita_70", false, nullptr},  // equal: not a new best
                      ScoreCase{8, 90, "Object/yokudekimashita_80", false, nullptr},
                      ScoreCase{9, 80, "Object/yokudekimashita_100", true, kLevelUpSound},
                      ScoreCase{10, 90, "Object/yokudekimashita_100", true, kNextStageSound},
                      ScoreCase{10, 100, "Object/yokudekimashita_100", false, nullptr}));

struct PerfectCase {
    int mode;
    int level;
    const char* kind;
    int nextLevel;    // 0: the kind's last level
    bool nextOpen;    // the next level's open-by-practice flag is 1
    int kanjiNeeded;  // what the dialog asks for when the next level is still locked
};

struct TestRunPerfectTest : TestRunResultTest, ::testing::WithParamInterface<PerfectCase> {};

TEST_P(TestRunPerfectTest, AFirstPerfectScoreAnnouncesTheNextLevelOrTheWholeKind) {
    const PerfectCase c = GetParam();
    if (c.nextOpen) prefs().setInt(CTestMenuManager::LevelFlagKey(c.mode, c.nextLevel), 1);
    run(c.mode, c.level, 10);
    ASSERT_EQ(dialog().m_nDialogType, 1);
    const std::string kind = text(c.kind);
    const std::string level = kind + " " + text("LevelText") + std::to_string(c.nextLevel);
    std::string body;
    if (!c.nextLevel)
        body = text("OmedetouText") + kind + " " + text("TitleText") + text("AllClearDialogNaiyouText");
    else if (c.nextOpen)
        body = text("OmedetouText") + text("LevelUpDialogNaiyouText1") + level + text("LevelUpDialogNaiyouText2");
    else
        body = text("OmedetouText") + text("LevelLockedDialogNaiyouText1") + level +
               text("LevelLockedDialogNaiyouText2") + std::to_string(c.kanjiNeeded) +
               text("LevelLockedDialogNaiyouText3");
    EXPECT_EQ(dialogBody(), body);
    EXPECT_EQ(dialog().m_TextTitle->text(), text("Message_Text"));
    EXPECT_EQ(dialog().m_TextButtonOK->text(), text("CloseText"));
    EXPECT_EQ(prefs().getInt(CTestManager::BestScoreKey(c.mode, c.level), 0), 100);
    EXPECT_EQ(soundCount(kNextStageSound), 1);
}

INSTANTIATE_TEST_SUITE_P(KindsAndLevels, TestRunPerfectTest,
                         ::testing::Values(PerfectCase{1, 2, "YomiText", 3, true, 0},
                                           PerfectCase{1, 1, "YomiText", 2, false, 140},
                                           PerfectCase{1, 2, "YomiText", 3, false, 202},
                                           PerfectCase{1, 3, "YomiText", 0, false, 0},
                                           PerfectCase{2, 2, "BushuText", 0, false, 0},
                                           PerfectCase{3, 1, "KakusuuText", 2, true, 0},
                                           PerfectCase{2, 1, "BushuText", 2, false, 140}));

TEST_F(TestRunResultTest, APerfectScoreWithTheNextLevelStillLockedSaysWhatIsMissing) {
    // 60 kanji unlocked: reading level 2 stays refused by the test menu until 140 are.
    run(1, 1, 10);
    EXPECT_EQ(dialogBody(), "Congratulations!\nYou got 100 points!\nTo play Reading Level 2,\nfirst master 140 kanji!");
}

TEST_F(TestRunResultTest, TheBestScoreKeysHaveTheirExactNames) {
    EXPECT_EQ(CTestManager::BestScoreKey(1, 1), "KanjiYomiLevel1SaikoTensuu");
    EXPECT_EQ(CTestManager::BestScoreKey(1, 3), "KanjiYomiLevel3SaikoTensuu");
    EXPECT_EQ(CTestManager::BestScoreKey(2, 2), "KanjiBushuLevel2SaikoTensuu");
    EXPECT_EQ(CTestManager::BestScoreKey(3, 1), "KanjiKakusuuLevel1SaikoTensuu");
    EXPECT_EQ(CTestManager::BestScoreKey(2, 3), "");
    EXPECT_EQ(CTestManager::BestScoreKey(0, 1), "");
}

TEST_F(TestRunResultTest, TheEntriesShowNumberKanjiAndACrossOnlyForWrongAnswers) {
    run(1, 1, 4);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int id = manager().m_nKanjiNumberList[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry(i).child(0)->getComponent<engine::Text>()->text(), text("ToiText") + std::to_string(i + 1));
        EXPECT_EQ(entry(i).child(1)->getComponent<engine::Text>()->text(),
                  table()->m_strKanjilist[static_cast<std::size_t>(id - 4001)]);
        EXPECT_EQ(entry(i).child(2)->getComponent<engine::Image>()->sprite()->path,
                  i < 4 ? "Object/maru" : "Object/cross");
    }
    EXPECT_FLOAT_EQ(object("Scoring").localScale().x, 0.0f);  // the stamp has gone
    EXPECT_NEAR(object("ResultTop").worldPosition().y, 373.0f, 0.01f);
    EXPECT_NEAR(object("ResultBottom").worldPosition().y, -38.0f, 0.01f);
    EXPECT_NEAR(object("MainModoruButton").worldPosition().y, -410.0f, 0.01f);
    EXPECT_NEAR(object("ResultBottomBar").worldPosition().y, -562.4f, 0.01f);
}

TEST_F(TestRunResultTest, TheBackKeyDuringTheResultInAnimationDoesNothingAndWithTheDialogOnlyClosesIt) {
    unlock(firstIds(60));
    choose(1, 1);
    startToFirstQuestion();
    for (int i = 0; i < 10; ++i) answer(true);
    harness.stepSeconds(2.2);  // the result screen is coming in
    harness.clearSounds();
    harness.pressBack();
    EXPECT_EQ(soundCount(kClickSound), 0);
    harness.stepSeconds(0.5);
    ASSERT_EQ(dialog().m_nDialogType, 1);  // the perfect-score dialog
    harness.stepSeconds(0.5);
    harness.pressBack();
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.stepSeconds(1.0);
    EXPECT_EQ(lastScene(), "Test");
}

TEST_F(TestRunResultTest, DetailsOfTheTopRowOpenBelowItAndOfTheBottomRowAbove) {
    run(3, 2, 5);
    openDetails(5);
    EXPECT_EQ(object("ShousaiPanel").localPosition(), (engine::Vec3{0.0f, -137.5f, 0.0f}));
    EXPECT_EQ(object("ResultShousaiPanelQuestionPostion").localPosition(), (engine::Vec3{226.0f, 15.0f, 0.0f}));
    const int id = manager().m_nKanjiNumberList[4];
    EXPECT_EQ(textOf("ResultShousaiPanelQuestion"), table()->m_strKanjilist[static_cast<std::size_t>(id - 4001)]);
    EXPECT_EQ(textOf("ResultShousaiPanelSeikaiText"),
              std::to_string(table()->m_nKakusu[static_cast<std::size_t>(id - 4001)]));
    EXPECT_EQ(textOf("ResultShousaiPanelSelectText"), std::to_string(manager().m_nSelectKanjiNumberList[4]));

    // Another entry of the row while the panel is open: it closes and opens again with that question.
    ASSERT_TRUE(harness.tap("Toi_Hante_3"));
    harness.stepSeconds(0.2 + 0.3);
    EXPECT_TRUE(manager().m_IsAnimation);  // closed and filled, now opening
    harness.stepSeconds(0.25);
    EXPECT_FALSE(manager().m_IsAnimation);
    EXPECT_EQ(object("ResultShousaiPanelQuestionPostion").localPosition(), (engine::Vec3{0.0f, 15.0f, 0.0f}));

    ASSERT_TRUE(harness.tap("ResultShousaiPanelTojiruButton"));
    harness.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(object("ShousaiPanel").localScale().x, 0.0f);
    EXPECT_FALSE(manager().m_IsAnimation);

    openDetails(6);
    EXPECT_EQ(object("ShousaiPanel").localPosition(), (engine::Vec3{0.0f, 137.5f, 0.0f}));
    EXPECT_EQ(object("ResultShousaiPanelQuestionPostion").localPosition(), (engine::Vec3{-226.0f, -15.0f, 0.0f}));
    EXPECT_NE(textOf("ResultShousaiPanelSelectText"), textOf("ResultShousaiPanelSeikaiText"));  // a wrong answer
}

TEST_F(TestRunResultTest, RadicalDetailsShowTheRadicalsOfTheQuestionAndOfTheChosenKanji) {
    run(2, 2, 0);
    openDetails(1);
    const int p = manager().m_nKanjiNumberList[0] - 4001;
    const int a = manager().m_nSelectKanjiNumberList[0];
    EXPECT_EQ(textOf("ResultShousaiPanelSeikaiText"), table()->m_strBushulist[static_cast<std::size_t>(p)]);
    EXPECT_EQ(textOf("ResultShousaiPanelSelectText"), table()->m_strBushulist[static_cast<std::size_t>(a)]);
}

TEST_F(TestRunResultTest, ATimedOutQuestionShowsTheTimeUpTextAndTheNextAnsweredOneItsAnswerAgain) {
    unlock(firstIds(60));
    choose(1, 3);
    startToFirstQuestion();
    harness.stepSeconds(8.6);  // question 1 runs out of time
    for (int i = 1; i < 10; ++i) answer(i % 2 == 0);
    harness.stepSeconds(2.7);
    ASSERT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsResult);

    openDetails(1);
    const auto* select = harness.text("ResultShousaiPanelSelectText");
    CTextManager::TextStructure timeUp =
        *CTextManager::Instance().getTextStructure("Test", "TimeUpText");
    EXPECT_EQ(select->text(), timeUp.strText);
    EXPECT_EQ(select->fontSize(), timeUp.nFontSize);
    // The reading kind hides the kanji text and rebuilds the sentence that question showed, boxed.
    EXPECT_FLOAT_EQ(object("ResultShousaiPanelQuestion").localScale().x, 0.0f);
    const std::size_t s = static_cast<std::size_t>(manager().m_nKanjiReibunNumberList[0]);
    const CKanjiYomiQuestionList bank;
    engine::GameObject& row = object("ResultShousaiPanelQuestionYomi");
    ASSERT_EQ(row.childCount(), bank.m_KanjiQuestionStruct[s].m_strKanji.size());
    const std::string kanji = table()->m_strKanjilist[static_cast<std::size_t>(manager().m_nKanjiNumberList[0] - 4001)];
    bool boxed = false;
    for (const auto& piece : row.children()) {
        const auto* k = piece->findChild("Kanji")->getComponent<engine::Text>();
        EXPECT_EQ(k->text().find(kanji), std::string::npos);
        boxed = boxed || k->text().find("□") != std::string::npos;
        EXPECT_EQ(piece->findChild("Yomi")->getComponent<engine::Text>()->fontSize(), 28);
    }
    EXPECT_TRUE(boxed);
    EXPECT_EQ(textOf("ResultShousaiPanelSeikaiText"), kanji);

    openDetails(2);
    harness.step();  // the previous sentence's pieces go at the end of a frame
    EXPECT_EQ(select->fontSize(), 65);
    const int a = manager().m_nSelectKanjiNumberList[1];
    EXPECT_EQ(select->text(), table()->m_strKanjilist[static_cast<std::size_t>(a)]);
    const std::size_t s2 = static_cast<std::size_t>(manager().m_nKanjiReibunNumberList[1]);
    EXPECT_EQ(row.childCount(), bank.m_KanjiQuestionStruct[s2].m_strKanji.size());
}

struct LeaveCase {
    const char* how;  // "MainModoruButton", "ModoruButton" or "back"
};

struct TestRunLeaveTest : TestRunResultTest, ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TestRunLeaveTest, LeavingTheResultScreenAsksTheAdvertManagerOnceAndLoadsTheMenu) {
    run(1, 1, 3);
    const std::string how = GetParam().how;
    if (how == "back") {
        harness.pressBack();
    } else {
        ASSERT_TRUE(harness.tap(how));
        harness.stepSeconds(0.2);
    }
    harness.tap("MainModoruButton");  // refused: the screen is already leaving
    harness.pressBack();
    // The out-animation takes 0.5 s from the action (the two refused presses took three frames of it).
    harness.stepSeconds(0.38);
    EXPECT_EQ(harness.engine().activeSceneName(), "Test");
    EXPECT_FALSE(AdvertSdk::instance().screenState().banner);
    harness.stepSeconds(0.15);
    EXPECT_EQ(harness.engine().activeSceneName(), "TestMenu");
    EXPECT_EQ(std::count(harness.scenesLoaded().begin(), harness.scenesLoaded().end(), "TestMenu"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TestRunLeaveTest,
                         ::testing::Values(LeaveCase{"MainModoruButton"}, LeaveCase{"ModoruButton"}, LeaveCase{"back"}));

} // namespace
