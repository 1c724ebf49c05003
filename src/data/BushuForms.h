#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CKanjiDataList;

// Which radical strings of the kanji table name one radical. A radical is written in more than one form: 水 and
// 氵, 火 and 灬, 阜 and 阝; a child shown both on one question's buttons cannot tell which is meant, and both are
// right. Each row's radical string is taken as the radical it is a form of, named by its standard form; a string
// that stands for different radicals in different rows (阝 is 阜 in 阪 and 邑 in 郡, told apart by the radical's
// name) stands for all of them wherever it is shown, since a button shows only the string.
class BushuForms {
public:
    explicit BushuForms(const CKanjiDataList& table);

    // The radicals a table row's radical string stands for, by their standard forms; the string itself when it
    // is no form of another radical.
    static std::vector<std::string> RadicalsOf(std::string_view strBushu, std::string_view strBushuYomi);

    // True when the radical strings at the two table positions may name one radical: equal strings, or forms of
    // one radical. A position outside the table names nothing.
    bool SameRadical(int nPositionA, int nPositionB) const;

private:
    std::vector<std::string> bushu_;                         // the radical string at each position
    std::map<std::string, std::set<std::string>> radicals_;  // what each radical string stands for in some row
};
