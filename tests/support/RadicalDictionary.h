#pragma once

// The dictionary's view of the table's radicals, to check the app's own grouping against: the classical radical
// number of every kanji (support/KanjiDictionary.h), and from it which of the table's radical strings are forms
// of one radical.

#include "data/CKanjiDataList.h"
#include "support/KanjiDictionary.h"

#include <map>
#include <set>
#include <string>

namespace radical_dictionary {

// Identifier to classical radical number.
inline std::map<int, int> ClassicalRadicals(const kanji_dictionary::Dictionary& dictionary) {
    std::map<int, int> out;
    for (const auto& [id, entry] : dictionary.entries) out[id] = entry.radical;
    return out;
}

// Two table positions name one radical, by the dictionary: their radical strings are equal, or some row shows
// the one string and some row the other under one classical radical (so 阝 of 郡, filed under 邑, and 阝 of 阪,
// under 阜, make 阝 a form of both). ツ is a radical of the table's own that the dictionary does not have: it files
// 単 under 十 and 巣 under 巛, of neither of which ツ is a form.
class Oracle {
public:
    Oracle(const CKanjiDataList& table, const std::map<int, int>& classical) : table_(table) {
        for (std::size_t p = 0; p < table.m_nIDlist.size(); ++p) {
            const std::string& bushu = table.m_strBushulist[p];
            const auto found = classical.find(table.m_nIDlist[p]);
            if (bushu == "ツ" || found == classical.end()) continue;
            numbers_[bushu].insert(found->second);
        }
    }
    bool SameRadical(std::size_t a, std::size_t b) const {
        const std::string& sa = table_.m_strBushulist[a];
        const std::string& sb = table_.m_strBushulist[b];
        if (sa == sb) return true;
        const auto na = numbers_.find(sa);
        const auto nb = numbers_.find(sb);
        if (na == numbers_.end() || nb == numbers_.end()) return false;
        for (int n : na->second)
            if (nb->second.count(n)) return true;
        return false;
    }

private:
    const CKanjiDataList& table_;
    std::map<std::string, std::set<int>> numbers_;
};

} // namespace radical_dictionary
