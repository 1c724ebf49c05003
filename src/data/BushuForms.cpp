/*
 * Decides whether two positions of the kanji table may show the same radical. The constructor
 * copies the radical strings and gathers, per string, what RadicalsOf finds for it in a fixed list
 * of forms. SameRadical works from that copy alone, so positions follow the table's order at
 * construction and a later sort needs a new object.
 */
#include "data/BushuForms.h"

#include "data/CKanjiDataList.h"

#include <algorithm>
#include <utility>

namespace {

struct Form {
    std::string_view form;
    std::string_view name;  // the radical's name in the row, where the form alone is not enough; "" otherwise
    std::string_view radical;
};

// Forms a radical takes beside its standard one, among the radicals of school kanji.
constexpr Form kForms[] = {
    {"亻", "", "人"},   {"刂", "", "刀"},   {"氵", "", "水"},   {"氺", "", "水"},   {"灬", "", "火"},
    {"忄", "", "心"},   {"⺗", "", "心"},   {"扌", "", "手"},   {"犭", "", "犬"},   {"礻", "", "示"},
    {"衤", "", "衣"},   {"罒", "", "网"},   {"艹", "", "艸"},   {"辶", "", "辵"},   {"攵", "", "攴"},
    {"飠", "", "食"},   {"訁", "", "言"},   {"釒", "", "金"},   {"糹", "", "糸"},   {"耂", "", "老"},
    {"⺮", "", "竹"},   {"牜", "", "牛"},   {"⺼", "", "肉"},   {"月", "にくづき", "肉"},
    {"王", "おうへん", "玉"},                   {"阝", "こざとへん", "阜"}, {"阝", "おおざと", "邑"},
};

} // namespace

std::vector<std::string> BushuForms::RadicalsOf(std::string_view strBushu, std::string_view strBushuYomi) {
    // The first match wins. 月 named にくづき gives 肉; under another name it matches no entry and stays
    // 月.
    for (const Form& f : kForms)
        if (f.form == strBushu && (f.name.empty() || f.name == strBushuYomi)) return {std::string(f.radical)};
    // 阝 under a name not known here: it may be either radical.
    if (strBushu == "阝") return {"阜", "邑"};
    return {std::string(strBushu)};
}

BushuForms::BushuForms(const CKanjiDataList& table) : bushu_(table.m_strBushulist) {
    for (std::size_t p = 0; p < bushu_.size(); ++p) {
        const std::string_view name =
            p < table.m_strBushuYomilist.size() ? std::string_view(table.m_strBushuYomilist[p]) : std::string_view();
        // Rows with the same string add to one set, so 阝 met under both its names holds 阜 and 邑.
        for (std::string& radical : RadicalsOf(bushu_[p], name)) radicals_[bushu_[p]].insert(std::move(radical));
    }
}

bool BushuForms::SameRadical(int nPositionA, int nPositionB) const {
    const auto inTable = [this](int p) { return p >= 0 && static_cast<std::size_t>(p) < bushu_.size(); };
    if (!inTable(nPositionA) || !inTable(nPositionB)) return false;
    const std::string& a = bushu_[static_cast<std::size_t>(nPositionA)];
    const std::string& b = bushu_[static_cast<std::size_t>(nPositionB)];
    if (a == b) return true;
    // at() cannot throw here: RadicalsOf never returns an empty list, so each string in bushu_ has
    // an entry.
    const std::set<std::string>& ra = radicals_.at(a);
    const std::set<std::string>& rb = radicals_.at(b);
    // One common radical is enough, so matches do not chain: 阜 and 邑 can both match 阝 but not each
    // other.
    return std::any_of(ra.begin(), ra.end(), [&rb](const std::string& r) { return rb.count(r) > 0; });
}
