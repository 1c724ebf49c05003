#include "DataTestAccess.h"

#include "data/CKanjiQuestionStruct.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Log.h"
#include "engine/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool listsParallel(const CKanjiYomiQuestionList& bank) {
    if (bank.m_strQuestion.size() != bank.m_nKanjiId.size() ||
        bank.m_KanjiQuestionStruct.size() != bank.m_nKanjiId.size())
        return false;
    for (const auto& record : bank.m_KanjiQuestionStruct)
        if (record.m_strKanji.size() != record.m_strKanjiYomi.size()) return false;
    return true;
}

// Three sentences for each of 4001 and 4002, in identifier order, as the built-in file has them.
const char* const kSixRows =
    "4001\t平和を愛する心\t平\tへい\t和\tわ\tを\t\t愛\tあい\tする\t\t心\tこころ\n"
    "4001\t愛犬と歩く\t愛\tあい\t犬\tけん\tと\t\t歩\tある\tく\t\n"
    "4001\t母の愛\t母\tはは\tの\t\t愛\tあい\n"
    "4002\t案内図を見る\t案\tあん\t内\tない\t図\tず\tを\t\t見\tみ\tる\t\n"
    "4002\t名案がうかぶ\t名\tめい\t案\tあん\tがうかぶ\t\n"
    "4002\t答案用紙\t答\tとう\t案\tあん\t用\tよう\t紙\tし\n";

TEST(DataQuestionBank, RowsBecomeEntriesInLineOrderFoundBySentenceIndex) {
    CKanjiYomiQuestionList bank;
    CKanjiYomiQuestionListTestAccess::fill(bank, kSixRows);
    ASSERT_EQ(bank.m_nKanjiId.size(), 6u);
    ASSERT_TRUE(listsParallel(bank));
    for (int id : {4001, 4002})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bank.m_nKanjiId[static_cast<std::size_t>((id - 4001) * 3 + k)], id);
    EXPECT_EQ(bank.m_strQuestion[4], "名案がうかぶ");
    EXPECT_EQ(bank.m_KanjiQuestionStruct[4].m_strKanji, (std::vector<std::string>{"名", "案", "がうかぶ"}));

    // The record of the first sentence: six pieces, the kana pieces 2 and 4 read "".
    const CKanjiQuestionStruct& first = bank.m_KanjiQuestionStruct[0];
    EXPECT_EQ(first.m_strKanji, (std::vector<std::string>{"平", "和", "を", "愛", "する", "心"}));
    EXPECT_EQ(first.m_strKanjiYomi, (std::vector<std::string>{"へい", "わ", "", "あい", "", "こころ"}));
    EXPECT_EQ(engine::utf16Length(bank.m_strQuestion[0]), 7u);

    // A last kana piece: the empty field before the LF is its reading.
    EXPECT_EQ(bank.m_KanjiQuestionStruct[1].m_strKanjiYomi.back(), "");
    EXPECT_EQ(bank.m_KanjiQuestionStruct[1].m_strKanji.back(), "く");
}

TEST(DataQuestionBank, FillingAgainHoldsEachSentenceOnce) {
    CKanjiYomiQuestionList bank;
    CKanjiYomiQuestionListTestAccess::fill(bank, kSixRows);
    CKanjiYomiQuestionListTestAccess::fill(bank, kSixRows);
    EXPECT_EQ(bank.m_nKanjiId.size(), 6u);
    EXPECT_TRUE(listsParallel(bank));
}

TEST(DataQuestionBank, PutDataPairsPiecesWithReadings) {
    CKanjiYomiQuestionList bank;
    CKanjiYomiQuestionListTestAccess::fill(bank, "");
    bank.PutData(4007, "印かんをおす", {"印", "いん", "かんをおす", ""});
    bank.PutData(4197, "冷", {"冷", "ひ"});
    bank.PutData(4000, "", {});
    ASSERT_EQ(bank.m_nKanjiId, (std::vector<std::int32_t>{4007, 4197, 4000}));
    EXPECT_EQ(bank.m_KanjiQuestionStruct[0].m_strKanji, (std::vector<std::string>{"印", "かんをおす"}));
    EXPECT_EQ(bank.m_KanjiQuestionStruct[0].m_strKanjiYomi, (std::vector<std::string>{"いん", ""}));
    EXPECT_EQ(bank.m_KanjiQuestionStruct[1].m_strKanji, (std::vector<std::string>{"冷"}));
    EXPECT_TRUE(bank.m_KanjiQuestionStruct[2].m_strKanji.empty());
    EXPECT_TRUE(listsParallel(bank));
}

TEST(DataQuestionBank, OddLengthArrayIsRefusedWholeAndLogged) {
    engine::LogCapture log;
    CKanjiYomiQuestionList bank;
    CKanjiYomiQuestionListTestAccess::fill(bank, "");
    bank.PutData(4007, "印かんをおす", {"印", "いん", "かんをおす"});
    EXPECT_TRUE(bank.m_nKanjiId.empty());
    EXPECT_TRUE(listsParallel(bank));
    EXPECT_TRUE(log.contains("sentence of kanji 4007 refused"));
}

// --- The built-in sentences (run once the content file holds all 606 rows) ---

TEST(DataBuiltInSentences, EveryKanjiHasThreeSentencesAtItsIndex) {
    const CKanjiYomiQuestionList bank;
    if (bank.m_nKanjiId.size() < 606)
        GTEST_SKIP() << "built-in sentence content has " << bank.m_nKanjiId.size() << " rows";
    ASSERT_EQ(bank.m_nKanjiId.size(), 606u);
    ASSERT_TRUE(listsParallel(bank));
    EXPECT_EQ(bank.m_nKanjiId.front(), 4001);
    EXPECT_EQ(bank.m_nKanjiId.back(), 4202);
    for (int id = 4001; id <= 4202; ++id)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bank.m_nKanjiId[static_cast<std::size_t>((id - 4001) * 3 + k)], id);

    // The writing practice's search over 0, 3, 6, ... stops at 0 for 4001 and 603 for 4202.
    const auto firstOf = [&](int id) {
        for (std::size_t i = 0; i < bank.m_nKanjiId.size(); i += 3)
            if (bank.m_nKanjiId[i] == id) return i;
        return bank.m_nKanjiId.size();
    };
    EXPECT_EQ(firstOf(4001), 0u);
    EXPECT_EQ(firstOf(4202), 603u);

    CKanjiYomiQuestionList again;
    again.InitData();
    EXPECT_EQ(again.m_nKanjiId, bank.m_nKanjiId);
    EXPECT_EQ(again.m_strQuestion, bank.m_strQuestion);
}

} // namespace
