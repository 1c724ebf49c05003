#include "DataTestAccess.h"

#include "data/CKanjiDataList.h"
#include "engine/Log.h"
#include "engine/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using data_test::listsParallel;

bool sameTable(const CKanjiDataList& a, const CKanjiDataList& b) {
    return a.m_nIDlist == b.m_nIDlist && a.m_strKanjilist == b.m_strKanjilist &&
           a.m_strKoreanlist == b.m_strKoreanlist && a.m_strEnglishlist == b.m_strEnglishlist &&
           a.m_strBushulist == b.m_strBushulist && a.m_strBushuYomilist == b.m_strBushuYomilist &&
           a.m_nKakusu == b.m_nKakusu && a.m_nOnyomiCount == b.m_nOnyomiCount &&
           a.m_strOnyomiLIst == b.m_strOnyomiLIst && a.m_nKunyomiCount == b.m_nKunyomiCount &&
           a.m_strKunyomiList == b.m_strKunyomiList;
}

// A table of rows whose every column is derived from the identifier, so a test can see
// that a row moved whole.
CKanjiDataList tableOf(const std::vector<std::pair<int, int>>& idAndStrokes) {
    CKanjiDataList t;
    for (auto [id, strokes] : idAndStrokes) {
        const std::string tag = std::to_string(id);
        t.m_nIDlist.push_back(id);
        t.m_strKanjilist.push_back("k" + tag);
        t.m_strKoreanlist.push_back("ko" + tag);
        t.m_strEnglishlist.push_back("en" + tag);
        t.m_strBushulist.push_back("b" + tag);
        t.m_strBushuYomilist.push_back("by" + tag);
        t.m_nKakusu.push_back(strokes);
        t.m_nOnyomiCount.push_back(id % 3);
        t.m_strOnyomiLIst.push_back("on" + tag);
        t.m_nKunyomiCount.push_back(id % 5);
        t.m_strKunyomiList.push_back("kun" + tag);
    }
    return t;
}

void expectRowsWhole(const CKanjiDataList& t) {
    ASSERT_TRUE(listsParallel(t));
    for (std::size_t p = 0; p < t.m_nIDlist.size(); ++p) {
        const int id = t.m_nIDlist[p];
        const std::string tag = std::to_string(id);
        EXPECT_EQ(t.m_strKanjilist[p], "k" + tag);
        EXPECT_EQ(t.m_strKoreanlist[p], "ko" + tag);
        EXPECT_EQ(t.m_strEnglishlist[p], "en" + tag);
        EXPECT_EQ(t.m_strBushulist[p], "b" + tag);
        EXPECT_EQ(t.m_strBushuYomilist[p], "by" + tag);
        EXPECT_EQ(t.m_nOnyomiCount[p], id % 3);
        EXPECT_EQ(t.m_strOnyomiLIst[p], "on" + tag);
        EXPECT_EQ(t.m_nKunyomiCount[p], id % 5);
        EXPECT_EQ(t.m_strKunyomiList[p], "kun" + tag);
    }
}

// The worked example: identifiers 101..105 with stroke counts 7, 7, 5, 6, 5.
const std::vector<std::pair<int, int>> kFiveRows = {{101, 7}, {102, 7}, {103, 5}, {104, 6}, {105, 5}};

TEST(DataKanjiTableSort, ExchangeSortGivesTheWorkedExampleOrders) {
    struct Case {
        std::vector<int> sorts;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {{2}, {103, 105, 104, 102, 101}},        // equal 5s keep their order, the 7s reverse
        {{3}, {101, 102, 104, 103, 105}},        // one exchange, i = 2 and k = 3
        {{2, 3}, {102, 101, 104, 105, 103}},     // depends on the order before the call
        {{2, 2}, {103, 105, 104, 102, 101}},     // the same order again changes nothing
        {{3, 3}, {101, 102, 104, 103, 105}},
        {{2, 3, 3}, {102, 101, 104, 105, 103}},
    };
    for (const auto& c : cases) {
        CKanjiDataList t = tableOf(kFiveRows);
        for (int n : c.sorts) t.Sort(n);
        EXPECT_EQ(t.m_nIDlist, c.ids) << "after " << c.sorts.size() << " sorts ending in " << c.sorts.back();
        expectRowsWhole(t);
    }
}

TEST(DataKanjiTableSort, OtherNumbersLeaveTheTableAlone) {
    for (int n : {0, 4, -1, 100}) {
        CKanjiDataList t = tableOf(kFiveRows);
        t.Sort(n);
        EXPECT_TRUE(sameTable(t, tableOf(kFiveRows))) << n;
    }
}

TEST(DataKanjiTableSort, EmptyTableStaysEmptyAndOneRestoresTableOrder) {
    CKanjiDataList t;
    EXPECT_TRUE(t.m_nIDlist.empty());
    t.Sort(2);
    t.Sort(3);
    EXPECT_TRUE(t.m_nIDlist.empty());
    EXPECT_TRUE(listsParallel(t));

    // Sort 1 is InitData: every list as InitData builds it, whatever was there before.
    CKanjiDataList fresh;
    fresh.InitData();
    CKanjiDataList sorted = tableOf(kFiveRows);
    sorted.Sort(3);
    sorted.Sort(1);
    EXPECT_TRUE(sameTable(sorted, fresh));
}

const char* const kDisplayRows =
    "4001\t愛\t사랑 애\tlove\t心\tこころ\t13\t1\t0\tアイ\n"
    "4014\t加\t더할 가\taddition\t力\tちから\t5\t1\t2\tカ\tくわ_える\tくわ_わる\n"
    "4023\t街\t거리 가\ta street\t行\tゆきがまえ\t12\t2\t1\tガイ\tカイ\tまち\n"
    "4049\t極\t다할 극\tthe climax\t木\tきへん\t12\t2\t3\tキョク\tゴク\tきわ_まる\tきわ_み\tきわ_める\n"
    "4012\t岡\t산등성이 강\thill\t山\tやま\t8\t0\t1\tおか\n"
    "4176\t法\t법 법\tlaw\t氵\tさんずい\t8\t3\t0\tホウ\tハッ\tホッ\n"
    "4197\t冷\t찰 랭\tcold\t冫\tにすい\t7\t1\t7\tレイ\tさ_ます\tさ_める\tつめ_たい\tひ_える\tひ_や\tひ_やかす\tひ_やす\n"
    "4999\t字\t글 자\tletter\t子\tこ\t6\t1\t0\tジ\tあざ_な\n"; // spare reading, never read

TEST(DataKanjiTable, ReadingsTakeTheirDisplayForm) {
    CKanjiDataList t;
    CKanjiDataListTestAccess::fill(t, kDisplayRows);
    ASSERT_TRUE(listsParallel(t));
    struct Expect {
        int id;
        const char* on;
        const char* kun;
    };
    const Expect expected[] = {
        {4001, "アイ", ""},
        {4014, "カ", "くわ(える),くわ(わる)"},
        {4023, "ガイ,カイ", "まち"},
        {4049, "キョク,ゴク", "きわ(まる),きわ(み),きわ(める)"},
        {4012, "", "おか"},
        {4176, "ホウ,ハッ,ホッ", ""},
        {4197, "レイ", "さ(ます),さ(める),つめ(たい),ひ(える),ひ(や),ひ(やかす),ひ(やす)"},
        {4999, "ジ", ""},
    };
    ASSERT_EQ(t.m_nIDlist.size(), std::size(expected));
    for (std::size_t p = 0; p < std::size(expected); ++p) {
        EXPECT_EQ(t.m_nIDlist[p], expected[p].id);
        EXPECT_EQ(t.m_strOnyomiLIst[p], expected[p].on) << expected[p].id;
        EXPECT_EQ(t.m_strKunyomiList[p], expected[p].kun) << expected[p].id;
    }
    EXPECT_EQ(engine::utf16Length(t.m_strKunyomiList[6]), 42u);
    EXPECT_EQ(t.m_strKoreanlist[1], "더할 가");
    EXPECT_EQ(t.m_strEnglishlist[2], "a street");
    EXPECT_EQ(t.m_strBushuYomilist[0], "こころ");
    EXPECT_EQ(t.m_nKakusu[0], 13);
    EXPECT_EQ(t.m_nOnyomiCount[3], 2);
    EXPECT_EQ(t.m_nKunyomiCount[6], 7);
}

TEST(DataKanjiTable, FillingReplacesWhatTheTableHeld) {
    CKanjiDataList t = tableOf(kFiveRows);
    CKanjiDataListTestAccess::fill(t, kDisplayRows);
    CKanjiDataListTestAccess::fill(t, kDisplayRows);
    CKanjiDataList once;
    CKanjiDataListTestAccess::fill(once, kDisplayRows);
    EXPECT_TRUE(sameTable(t, once));
}

TEST(DataKanjiTable, RowWithTooFewReadingsIsRefusedWhole) {
    engine::LogCapture log;
    CKanjiDataList t;
    CKanjiDataListTestAccess::putData(t, 4014, 1, 2, {"カ", "くわ_える"});
    EXPECT_TRUE(t.m_nIDlist.empty());
    EXPECT_TRUE(listsParallel(t));
    EXPECT_TRUE(log.contains("kanji 4014 refused"));
}

// --- The built-in content (runs once the content file holds all 202 rows) ---

class DataBuiltInKanji : public ::testing::Test {
protected:
    void SetUp() override {
        table.InitData();
        if (table.m_nIDlist.size() < 202)
            GTEST_SKIP() << "built-in kanji content has " << table.m_nIDlist.size() << " rows";
    }
    CKanjiDataList table;
};

std::vector<int> slice(const CKanjiDataList& t, std::size_t from, std::size_t count) {
    return {t.m_nIDlist.begin() + static_cast<std::ptrdiff_t>(from),
            t.m_nIDlist.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST_F(DataBuiltInKanji, TableOrderRunsFrom4001To4202) {
    ASSERT_EQ(table.m_nIDlist.size(), 202u);
    for (std::size_t p = 0; p < 202; ++p) EXPECT_EQ(table.m_nIDlist[p], 4001 + static_cast<int>(p));
    EXPECT_TRUE(listsParallel(table));
}

TEST_F(DataBuiltInKanji, StrokeOrdersFollowTheExchangeSort) {
    CKanjiDataList ascending = table;
    ascending.Sort(2);
    EXPECT_EQ(slice(ascending, 0, 10),
              (std::vector<int>{4058, 4084, 4108, 4163, 4164, 4014, 4085, 4092, 4003, 4160}));
    EXPECT_EQ(slice(ascending, 200, 2), (std::vector<int>{4039, 4048}));

    CKanjiDataList descending = table;
    descending.Sort(3);
    EXPECT_EQ(slice(descending, 0, 8),
              (std::vector<int>{4039, 4048, 4047, 4032, 4031, 4062, 4195, 4114}));
    EXPECT_EQ(slice(descending, 197, 5), (std::vector<int>{4163, 4164, 4084, 4058, 4108}));

    CKanjiDataList again = ascending;
    again.Sort(2);
    EXPECT_TRUE(sameTable(again, ascending));

    ascending.Sort(3);
    EXPECT_EQ(slice(ascending, 0, 7), (std::vector<int>{4039, 4048, 4032, 4047, 4195, 4031, 4062}));
    EXPECT_TRUE(listsParallel(ascending));

    ascending.Sort(1);
    EXPECT_TRUE(sameTable(ascending, table));
}

} // namespace
