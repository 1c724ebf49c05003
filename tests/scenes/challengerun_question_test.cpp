// The challenge run on its real scene file: set-up with the stored kind, best time and rank, the draw of twenty
// kanji from the whole table, the count-down, each kind's question and choices, and the stopwatch.

#include "../challenge/challengerun_support.h"

#include "data/CKanjiData.h"

namespace {

using namespace challengerun_tests;

struct ChallengeQuestionTest : ChallengeRunTest {};

TEST_F(ChallengeQuestionTest, ReadingRunDrawsTwentyKanjiFromTheWholeTableAndAsksWithNineChoices) {
    // No kanji is unlocked or practised: the challenge asks about all 202 whatever their state.
    prefs().setFloat("YomiBestTime", 83456.0f);
    prefs().setInt("YomiRank", 7);
    prefs().setFloat("KakusuuBestTime", 11111.0f);
    prefs().setInt("KakusuuRank", 99);
    startToFirstQuestion(1);
    CChallengeManager& m = manager();
    EXPECT_EQ(m.m_nTestLevelNumber, 3);
    EXPECT_DOUBLE_EQ(m.m_BestTime, 83456.0);
    EXPECT_EQ(m.m_nRank, 7);

    ASSERT_EQ(m.m_nKanjiNumberList.size(), 20u);
    std::set<int> distinct(m.m_nKanjiNumberList.begin(), m.m_nKanjiNumberList.end());
    EXPECT_EQ(distinct.size(), 20u);
    for (int id : m.m_nKanjiNumberList) {
        EXPECT_GE(id, 4001);
        EXPECT_LE(id, 4202);
    }

    EXPECT_EQ(object("YomiQuestionArea").localScale().x, 1.0f);
    EXPECT_EQ(object("KanjiQuestionArea").localScale().x, 0.0f);
    EXPECT_EQ(object("Level3Selecter").localScale().x, 1.0f);
    EXPECT_EQ(object("Level2Selecter").localScale().x, 0.0f);
    EXPECT_EQ(textOf("Toi"), text("ToiText") + "1");
    EXPECT_EQ(textOf("Setumon"), text("YomiQuestionText"));
    EXPECT_EQ(textOf("ResultModeName"), text("YomiText") + " " + text("BestScoreText"));
    EXPECT_EQ(textOf("ResultLevelTitle"), text("RankText"));
    EXPECT_EQ(soundCount(kQuizStartSound), 1);

    // The sentence is one of the kanji's three, with the kanji boxed.
    const int p = m.m_nKanjiNumberList[0] - 4001;
    ASSERT_EQ(m.m_nKanjiReibunNumberList.size(), 1u);
    EXPECT_EQ(m.m_nKanjiReibunNumberList[0] / 3, p);
    engine::GameObject& row = object("YomiQuestion");
    ASSERT_GT(row.childCount(), 0u);
    bool boxed = false;
    for (const auto& piece : row.children())
        boxed = boxed || piece->child(0)->getComponent<engine::Text>()->text().find("□") != std::string::npos;
    EXPECT_TRUE(boxed);

    // Nine different kanji, the right one among them, each button showing the kanji of the position it holds.
    std::set<int> choices;
    for (const auto& button : grid().children()) {
        const int position = answerOf(*button);
        choices.insert(position);
        EXPECT_EQ(button->child(0)->getComponent<engine::Text>()->text(),
                  table()->m_strKanjilist[static_cast<std::size_t>(position)]);
    }
    EXPECT_EQ(choices.size(), 9u);
    EXPECT_EQ(choices.count(p), 1u);
}

TEST_F(ChallengeQuestionTest, StrokeCountRunShowsTheKanjiAndFourConsecutiveCounts) {
    prefs().setFloat("YomiBestTime", 83456.0f);
    prefs().setInt("YomiRank", 7);
    startToFirstQuestion(2);
    CChallengeManager& m = manager();
    EXPECT_EQ(m.m_nTestLevelNumber, 2);
    // Only the kind's own keys are read.
    EXPECT_DOUBLE_EQ(m.m_BestTime, 0.0);
    EXPECT_EQ(m.m_nRank, 0);
    EXPECT_EQ(object("KanjiQuestionArea").localScale().x, 1.0f);
    EXPECT_EQ(object("Level2Selecter").localScale().x, 1.0f);
    EXPECT_EQ(object("Level3Selecter").localScale().x, 0.0f);
    EXPECT_EQ(textOf("Setumon"), text("KakusuQuestionText"));
    EXPECT_EQ(textOf("ResultModeName"), text("KakusuuText") + " " + text("BestScoreText"));

    const int p = m.m_nKanjiNumberList[0] - 4001;
    EXPECT_EQ(textOf("BushuAndKakasuKanjiText"), table()->m_strKanjilist[static_cast<std::size_t>(p)]);
    std::vector<int> counts;
    for (const auto& button : grid().children()) counts.push_back(answerOf(*button));
    ASSERT_EQ(counts.size(), 4u);
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[0] + static_cast<int>(i));
    const int k = rightAnswer();
    EXPECT_GE(k, counts.front());
    EXPECT_LE(k, counts.back());
}

TEST_F(ChallengeQuestionTest, StrokeCountChoicesPutTheRightCountAtEveryPlaceAndStayAtOneOrAbove) {
    load(2);
    CChallengeManager& m = manager();
    // Each draw a picks the run k - a .. k - a + 3; counts below 4 narrow the draw so the lowest stays at 1.
    struct Case {
        int strokes;
        int draw;
        int lowest;
    };
    const Case cases[] = {{13, 0, 13}, {13, 3, 10}, {4, 3, 1}, {3, 2, 1}, {3, 0, 3}, {2, 1, 1}, {1, 0, 1}};
    std::vector<int>& strokes = table()->m_nKakusu;
    const int saved = strokes[0];
    for (const Case& c : cases) {
        strokes[0] = c.strokes;
        random->queue = {c.draw};
        const std::vector<int> choices = m.GetKanjiIDArrayList(0, 4);
        EXPECT_EQ(choices, (std::vector<int>{c.lowest, c.lowest + 1, c.lowest + 2, c.lowest + 3}))
            << c.strokes << " strokes, draw " << c.draw;
    }
    strokes[0] = saved;
}

TEST_F(ChallengeQuestionTest, ARunAfterTheBrowserSortedTheTableStillAsksAboutTheDrawnKanji) {
    CKanjiData::InitData();
    table()->Sort(3);  // stroke count descending, as the browser may leave it
    random->queue = {0};  // the first drawn kanji is 4001
    startToFirstQuestion(2);
    EXPECT_EQ(manager().m_nKanjiNumberList[0], 4001);
    EXPECT_EQ(table()->m_nIDlist[0], 4001);
    EXPECT_EQ(textOf("BushuAndKakasuKanjiText"), table()->m_strKanjilist[0]);
}

TEST_F(ChallengeQuestionTest, AStoredKindOrTimeTheMenuNeverWritesFallsBackWithALogLine) {
    prefs().setFloat("YomiBestTime", -5.0f);
    prefs().setInt("YomiRank", -3);
    load(7);
    CChallengeManager& m = manager();
    EXPECT_EQ(m.m_nTestModeNumber, 1);
    EXPECT_EQ(m.m_nTestLevelNumber, 3);
    EXPECT_DOUBLE_EQ(m.m_BestTime, 0.0);
    EXPECT_EQ(m.m_nRank, 0);
    EXPECT_TRUE(harness.log().contains("ChallengeMode 7"));
}

TEST_F(ChallengeQuestionTest, StopwatchStartsWhenTheFirstQuestionHasSlidInAndShowsSpacedParts) {
    load(1);
    // The count-down ends; the first question is still sliding in.
    ASSERT_TRUE(harness.stepUntil([&] { return manager().m_nScreenNumber == CChallengeManager::ScreenIsTest; }, 8.0));
    harness.step();
    EXPECT_FALSE(manager().m_bQuestionStart);
    EXPECT_EQ(textOf("TestBottomBarTimeText"), "00 : 00 : 000");
    ASSERT_TRUE(harness.stepUntil([&] { return manager().m_bQuestionStart; }, 0.6));

    harness.stepSeconds(65.1);
    const double ms = manager().m_Time;
    EXPECT_NEAR(ms, 65100.0, 40.0);
    EXPECT_EQ(textOf("TestBottomBarTimeText"), challenge::ChallengeTimeText(std::floor(ms), " : "));
    EXPECT_EQ(textOf("TestBottomBarTimeText").substr(0, 10), "01 : 05 : ");

    // The minutes shown are those within the hour; the time itself keeps counting.
    harness.clock().advance(3600.0);
    harness.step();
    EXPECT_GT(manager().m_Time, 3600000.0);
    EXPECT_EQ(textOf("TestBottomBarTimeText").substr(0, 10), "01 : 05 : ");
}

}  // namespace
