// Which radical strings name one radical: the app's grouping against the dictionary over the whole kanji table,
// and the forms the table does not hold today.

#include "support/RadicalDictionary.h"

#include "data/BushuForms.h"
#include "data/CKanjiDataList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(BushuForms, TheGroupingOfTheWholeTableAgreesWithTheDictionarysClassicalRadicals) {
    CKanjiDataList table;
    table.InitData();
    const kanji_dictionary::Dictionary file = kanji_dictionary::Read();
    ASSERT_EQ(file.problems, "");
    const auto classical = radical_dictionary::ClassicalRadicals(file);
    ASSERT_EQ(classical.size(), 202u);
    const radical_dictionary::Oracle dictionary(table, classical);
    const BushuForms forms(table);
    int formPairs = 0;
    for (std::size_t a = 0; a < table.m_nIDlist.size(); ++a)
        for (std::size_t b = 0; b < table.m_nIDlist.size(); ++b) {
            const bool same = dictionary.SameRadical(a, b);
            formPairs += same && table.m_strBushulist[a] != table.m_strBushulist[b];
            EXPECT_EQ(forms.SameRadical(static_cast<int>(a), static_cast<int>(b)), same)
                << table.m_strKanjilist[a] << " " << table.m_strBushulist[a] << " / " << table.m_strKanjilist[b]
                << " " << table.m_strBushulist[b];
        }
    EXPECT_GT(formPairs, 0);  // the table does hold forms of one radical (火 and 灬, 水 and 氵, 阜 and 阝)
}

TEST(BushuForms, EachFormNamesItsRadicalAndAFormOfTwoRadicalsIsToldByItsName) {
    struct Row {
        const char* bushu;
        const char* name;
    };
    const std::vector<Row> rows = {
        {"人", "ひと"},     {"亻", "にんべん"}, {"手", "て"},       {"扌", "てへん"},     {"心", "こころ"},
        {"忄", "りっしんべん"}, {"刀", "かたな"}, {"刂", "りっとう"}, {"阜", "おか"},       {"邑", "むら"},
        {"月", "つき"},     {"木", "き"}};
    CKanjiDataList table;
    for (const Row& r : rows) {
        table.m_strBushulist.push_back(r.bushu);
        table.m_strBushuYomilist.push_back(r.name);
    }
    const BushuForms forms(table);
    const std::vector<std::pair<int, int>> pairs = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    for (int a = 0; a < static_cast<int>(rows.size()); ++a)
        for (int b = 0; b < static_cast<int>(rows.size()); ++b) {
            const bool pair = a == b || std::find(pairs.begin(), pairs.end(), std::pair{std::min(a, b), std::max(a, b)}) !=
                                            pairs.end();
            EXPECT_EQ(forms.SameRadical(a, b), pair) << rows[a].bushu << " / " << rows[b].bushu;
        }
    EXPECT_FALSE(forms.SameRadical(0, 12));  // outside the table
    EXPECT_FALSE(forms.SameRadical(-1, 0));

    EXPECT_EQ(BushuForms::RadicalsOf("阝", "こざとへん"), (std::vector<std::string>{"阜"}));
    EXPECT_EQ(BushuForms::RadicalsOf("阝", "おおざと"), (std::vector<std::string>{"邑"}));
    EXPECT_EQ(BushuForms::RadicalsOf("阝", ""), (std::vector<std::string>{"阜", "邑"}));
    EXPECT_EQ(BushuForms::RadicalsOf("月", "にくづき"), (std::vector<std::string>{"肉"}));
    EXPECT_EQ(BushuForms::RadicalsOf("月", "つき"), (std::vector<std::string>{"月"}));
}

TEST(BushuForms, AStringThatIsTwoRadicalsInTwoRowsIsShownAsEither) {
    // 阝 as 邑 in one row and as 阜 in another: 阜 in a third row is a form of what 阝 may mean, 邑 too.
    CKanjiDataList table;
    for (auto [bushu, name] : std::vector<std::pair<const char*, const char*>>{
             {"阝", "おおざと"}, {"阝", "こざとへん"}, {"阜", "おか"}, {"邑", "むら"}, {"山", "やま"}}) {
        table.m_strBushulist.push_back(bushu);
        table.m_strBushuYomilist.push_back(name);
    }
    const BushuForms forms(table);
    EXPECT_TRUE(forms.SameRadical(0, 2));
    EXPECT_TRUE(forms.SameRadical(1, 3));
    EXPECT_FALSE(forms.SameRadical(2, 3));
    EXPECT_FALSE(forms.SameRadical(0, 4));
}

} // namespace
