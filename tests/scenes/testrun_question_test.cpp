// The test run's questions on the real scene: the reading sentence with its box, the kanji of the other kinds, and
// the choices of every kind and level.

#include "test/testrun_support.h"

#include "data/CKanjiYomiQuestionList.h"
#include "questionrun/QuestionRunSteps.h"
#include "engine/Utf.h"
#include "support/RadicalDictionary.h"

#include <set>

namespace {

using testrun_tests::TestRunTest;

struct GridCase {
    int mode;
    int level;
    std::size_t count;
};

struct TestRunGridTest : TestRunTest, ::testing::WithParamInterface<GridCase> {};

TEST_P(TestRunGridTest, EveryQuestionOffersDifferentChoicesWithTheRightOneAmongThem) {
    const GridCase c = GetParam();
    unlock(firstIds(60));
    choose(c.mode, c.level);
    startToFirstQuestion();
    for (int q = 0; q < 10; ++q) {
        SCOPED_TRACE("question " + std::to_string(q + 1));
        ASSERT_EQ(grid().childCount(), c.count);
        std::vector<int> answers;
        std::set<std::string> labels;
        for (const auto& button : grid().children()) {
            answers.push_back(answerOf(*button));
            labels.insert(button->child(0)->getComponent<engine::Text>()->text());
        }
        EXPECT_EQ(labels.size(), c.count) << "two buttons show the same choice";
        EXPECT_NE(std::find(answers.begin(), answers.end(), rightAnswer()), answers.end());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const std::string label = grid().child(i)->child(0)->getComponent<engine::Text>()->text();
            const auto position = static_cast<std::size_t>(answers[i]);
            if (c.mode == 1) {
                EXPECT_EQ(label, table()->m_strKanjilist[position]);
            } else if (c.mode == 2) {
                EXPECT_EQ(label, table()->m_strBushulist[position]);
            } else {
                EXPECT_EQ(label, std::to_string(answers[i]));
                if (i > 0) {
                    EXPECT_EQ(answers[i], answers[i - 1] + 1);  // consecutive and ascending
                }
                EXPECT_GE(answers[i], 1);
            }
        }
        if (c.mode != 1) {
            const int id = manager().m_nKanjiNumberList[static_cast<std::size_t>(q)];
            EXPECT_EQ(textOf("BushuAndKakasuKanjiText"), table()->m_strKanjilist[static_cast<std::size_t>(id - 4001)]);
        }
        EXPECT_EQ(textOf("Toi"), text("ToiText") + std::to_string(q + 1));
        answer(q % 2 == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(KindsAndLevels, TestRunGridTest,
                         ::testing::Values(GridCase{1, 1, 2}, GridCase{1, 2, 4}, GridCase{1, 3, 9}, GridCase{2, 1, 2},
                                           GridCase{2, 2, 4}, GridCase{3, 1, 2}, GridCase{3, 2, 4}));

TEST_F(TestRunTest, ARadicalQuestionNeverDrawsAnotherKanjiWithTheSameRadical) {
    // 4002 案 has the radical 木 like many others; the first draws are kanji with 木 and must be drawn again.
    unlock(firstIds(10));
    choose(2, 2);
    load();
    harness.stepSeconds(0.6);
    CTestManager& m = manager();
    std::vector<int> sameRadical;
    for (int p = 0; p < 202; ++p)
        if (p != 1 && table()->m_strBushulist[static_cast<std::size_t>(p)] == table()->m_strBushulist[1])
            sameRadical.push_back(p);
    ASSERT_GE(sameRadical.size(), 2u);
    random->queue = {sameRadical[0], sameRadical[1], 1};  // all rejected
    const std::vector<int> list = m.GetKanjiIDArrayList(1, 4);
    ASSERT_EQ(list.size(), 4u);
    std::set<std::string> radicals;
    for (int p : list) radicals.insert(table()->m_strBushulist[static_cast<std::size_t>(p)]);
    EXPECT_EQ(radicals.size(), 4u);
    EXPECT_NE(std::find(list.begin(), list.end(), 1), list.end());
}

TEST_F(TestRunTest, NoRadicalQuestionOnAnyKanjiOffersTwoFormsOfOneRadical) {
    // Every kanji of the table as the question, many draws at both levels: by the dictionary's classical radicals,
    // no two choices name one radical (熱 never offers 火 beside 灬, 求 never 水 beside 氵, 阜 never 阝).
    const kanji_dictionary::Dictionary file = kanji_dictionary::Read();
    ASSERT_EQ(file.problems, "");
    const auto classical = radical_dictionary::ClassicalRadicals(file);
    ASSERT_EQ(classical.size(), 202u);
    unlock(firstIds(10));
    choose(2, 2);
    load();
    harness.stepSeconds(0.6);
    CTestManager& m = manager();
    const radical_dictionary::Oracle dictionary(*table(), classical);
    for (int level = 1; level <= 2; ++level) {
        m.m_nTestLevelNumber = level;
        const std::size_t count = level == 1 ? 2 : 4;
        for (int p = 0; p < 202; ++p)
            for (int draw = 0; draw < 30; ++draw) {
                const std::vector<int> list = m.GetKanjiIDArrayList(p, static_cast<int>(count));
                ASSERT_EQ(list.size(), count);
                ASSERT_NE(std::find(list.begin(), list.end(), p), list.end());
                for (std::size_t i = 0; i < list.size(); ++i)
                    for (std::size_t j = i + 1; j < list.size(); ++j) {
                        const auto a = static_cast<std::size_t>(list[i]);
                        const auto b = static_cast<std::size_t>(list[j]);
                        ASSERT_FALSE(dictionary.SameRadical(a, b))
                            << table()->m_strKanjilist[static_cast<std::size_t>(p)] << " offers "
                            << table()->m_strBushulist[a] << " (" << table()->m_strKanjilist[a] << ") and "
                            << table()->m_strBushulist[b] << " (" << table()->m_strKanjilist[b] << ")";
                    }
            }
    }
}

TEST_F(TestRunTest, AReadingQuestionMayOfferKanjiThatAreNotYetUnlockedButNeverTwice) {
    unlock(firstIds(10));
    choose(1, 3);
    load();
    harness.stepSeconds(0.6);
    random->queue = {150, 150, 0, 201, 170};  // the second 150 and the 0 are drawn again
    const std::vector<int> list = manager().GetKanjiIDArrayList(0, 4);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(std::set<int>(list.begin(), list.end()), (std::set<int>{0, 150, 170, 201}));
}

struct StrokeCase {
    int strokes;
    int level;
    int draw;
    std::vector<int> choices;
};

struct TestRunStrokeTest : TestRunTest, ::testing::WithParamInterface<StrokeCase> {};

TEST_P(TestRunStrokeTest, StrokeCountChoicesAreConsecutiveAndNeverBelowOne) {
    const StrokeCase c = GetParam();
    unlock(firstIds(10));
    choose(3, c.level);
    load();
    harness.stepSeconds(0.6);
    table()->m_nKakusu[0] = c.strokes;  // position 0 as a kanji of that many strokes
    random->queue = {c.draw};
    EXPECT_EQ(manager().GetKanjiIDArrayList(0, 0), c.choices);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TestRunStrokeTest,
    ::testing::Values(StrokeCase{1, 1, 0, {1, 2}}, StrokeCase{1, 1, 1, {1, 2}}, StrokeCase{6, 1, 0, {5, 6}},
                      StrokeCase{6, 1, 1, {6, 7}}, StrokeCase{1, 2, 0, {1, 2, 3, 4}}, StrokeCase{2, 2, 0, {2, 3, 4, 5}},
                      StrokeCase{2, 2, 1, {1, 2, 3, 4}}, StrokeCase{9, 2, 0, {9, 10, 11, 12}},
                      StrokeCase{9, 2, 3, {6, 7, 8, 9}},
                      // Three strokes: three windows reach down to 1 and none below it; four strokes take all four.
                      StrokeCase{3, 2, 0, {3, 4, 5, 6}}, StrokeCase{3, 2, 2, {1, 2, 3, 4}},
                      StrokeCase{3, 2, 3, {1, 2, 3, 4}}, StrokeCase{4, 2, 3, {1, 2, 3, 4}}));

TEST_F(TestRunTest, ChoicesCompletedInTableOrderReachTheLastKanjiOfTheTable) {
    // Every draw is refused (it keeps drawing position 0), so the list is completed in table order; only the
    // last position of the table is acceptable besides the first.
    const int last = CKanjiData::m_nMaxKanjiCount - 1;
    std::vector<int> list;
    random->queue.assign(200, 0);
    question_run_steps::DrawChoices(list, 2, 50, [&](int a) { return (a == 0 && list.empty()) || a == last; }, "test");
    EXPECT_EQ(list, (std::vector<int>{0, last}));
    EXPECT_TRUE(harness.log().contains("choices completed in table order"));
}

TEST_F(TestRunTest, ShuffleExchangesEachIndexWithOneDrawnFromTheWholeList) {
    std::vector<int> list = {10, 20, 30, 40};
    random->queue = {3, 0, 3, 0};
    // i0<->3: 40 20 30 10; i1<->0: 20 40 30 10; i2<->3: 20 40 10 30; i3<->0: 30 40 10 20
    EXPECT_EQ(CTestManager::Shuffle(list), (std::vector<int>{30, 40, 10, 20}));
}

// Finds a sentence of the given length whose pieces include the kanji alone; its kanji identifier and k.
bool FindSentence(std::size_t length, int& id, int& k) {
    const CKanjiYomiQuestionList bank;
    const auto kanji = CKanjiData::m_KanjiDataList();
    for (std::size_t s = 0; s < bank.m_strQuestion.size(); ++s) {
        if (engine::utf16Length(bank.m_strQuestion[s]) != length) continue;
        const std::size_t p = s / 3;
        const auto& pieces = bank.m_KanjiQuestionStruct[s].m_strKanji;
        if (std::find(pieces.begin(), pieces.end(), kanji->m_strKanjilist[p]) == pieces.end()) continue;
        id = static_cast<int>(p) + 4001;
        k = static_cast<int>(s % 3);
        return true;
    }
    return false;
}

struct SentenceCase {
    std::size_t length;
    int piece;
    int box;
    int yomi;
};

struct TestRunSentenceTest : TestRunTest, ::testing::WithParamInterface<SentenceCase> {};

TEST_P(TestRunSentenceTest, TheReadingQuestionBoxesTheKanjiKeepsEveryReadingAndIsCentred) {
    const SentenceCase c = GetParam();
    CKanjiData::InitData();
    int id = 0;
    int k = 0;
    ASSERT_TRUE(FindSentence(c.length, id, k));
    unlock({id});
    std::vector<int> others;
    for (int other = 4001; others.size() < 9; ++other)
        if (other != id) others.push_back(other);
    unlock(others);
    choose(1, 2);
    // The pool is in identifier order: put the sentence's kanji first, then sentence k.
    std::vector<int> pool = others;
    pool.push_back(id);
    std::sort(pool.begin(), pool.end());
    const int at = static_cast<int>(std::find(pool.begin(), pool.end(), id) - pool.begin());
    random->queue = {at, 0, 0, 0, 0, 0, 0, 0, 0, 0, k};
    startToFirstQuestion();
    ASSERT_EQ(manager().m_nKanjiNumberList[0], id);
    const int s = 3 * (id - 4001) + k;
    ASSERT_EQ(manager().m_nKanjiReibunNumberList, std::vector<int>{s});

    const CKanjiYomiQuestionList bank;
    const CKanjiQuestionStruct& record = bank.m_KanjiQuestionStruct[static_cast<std::size_t>(s)];
    engine::GameObject& row = object("YomiQuestion");
    ASSERT_EQ(row.childCount(), record.m_strKanji.size());
    const std::string kanji = table()->m_strKanjilist[static_cast<std::size_t>(id - 4001)];
    float width = 0.0f;
    for (std::size_t i = 0; i < row.childCount(); ++i) {
        engine::GameObject* piece = row.child(i);
        auto* kanjiText = piece->findChild("Kanji")->getComponent<engine::Text>();
        auto* yomiText = piece->findChild("Yomi")->getComponent<engine::Text>();
        EXPECT_EQ(yomiText->text(), record.m_strKanjiYomi[i]);
        EXPECT_EQ(yomiText->fontSize(), c.yomi);
        EXPECT_EQ(yomiText->color(), (engine::Color{1, 1, 1, 1}));
        if (record.m_strKanji[i] == kanji) {
            EXPECT_EQ(kanjiText->text(), "□");
            EXPECT_EQ(kanjiText->fontSize(), c.box);
            EXPECT_FLOAT_EQ(piece->findChild("Kanji")->localPosition().y, -22.0f);
        } else {
            EXPECT_EQ(kanjiText->text().find(kanji), std::string::npos);
            EXPECT_EQ(kanjiText->fontSize(), c.piece);
        }
        const float w = std::max(kanjiText->preferredWidth(), yomiText->preferredWidth());
        EXPECT_NEAR(piece->localPosition().x, width + w / 2.0f, 0.01f);
        EXPECT_FLOAT_EQ(piece->localPosition().y, -5.0f);
        width += w;
    }
    EXPECT_NEAR(row.localPosition().x, -width / 2.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(ByLength, TestRunSentenceTest,
                         ::testing::Values(SentenceCase{7, 70, 100, 30}, SentenceCase{8, 55, 75, 25}));

TEST_F(TestRunTest, TheNextReadingQuestionReplacesThePreviousSentence) {
    unlock(firstIds(20));
    choose(1, 1);
    startToFirstQuestion();
    answer(true);
    harness.step();  // the destroyed pieces go at the end of a frame
    const std::size_t s = static_cast<std::size_t>(manager().m_nKanjiReibunNumberList[1]);
    const CKanjiYomiQuestionList bank;
    EXPECT_EQ(object("YomiQuestion").childCount(), bank.m_KanjiQuestionStruct[s].m_strKanji.size());
    EXPECT_EQ(manager().m_nKanjiReibunNumberList.size(), 2u);
}

} // namespace
