#pragma once

// Test-only access to the data classes' private fill paths, so tests can fill them from
// small texts instead of the built-in content.

#include "data/CKanjiData.h"
#include "data/CKanjiDataList.h"
#include "data/CKanjiYomiQuestionList.h"

#include <string>
#include <string_view>
#include <vector>

struct CKanjiDataListTestAccess {
    static void fill(CKanjiDataList& table, std::string_view text) { table.fillFrom(text); }
    static void putData(CKanjiDataList& table, std::int32_t id, std::int32_t onCount,
                        std::int32_t kunCount, const std::vector<std::string>& readings) {
        table.putData(id, "字", "글 자", "letter", "子", "こ", 6, onCount, kunCount, readings);
    }
};

struct CKanjiYomiQuestionListTestAccess {
    static void fill(CKanjiYomiQuestionList& bank, std::string_view text) { bank.fillFrom(text); }
};

struct CKanjiDataTestAccess {
    // Back to the state of a process that has not touched the hub's tables.
    static void reset() {
        CKanjiData::s_bBuilt = false;
        CKanjiData::s_KanjiDataList.reset();
        CKanjiData::s_KanjiYomiQuestionList.reset();
    }
    static bool built() { return CKanjiData::s_bBuilt; }
};

namespace data_test {

// Every list of the table has the same length.
inline bool listsParallel(const CKanjiDataList& t) {
    const auto n = t.m_nIDlist.size();
    return t.m_strKanjilist.size() == n && t.m_strKoreanlist.size() == n &&
           t.m_strEnglishlist.size() == n && t.m_strBushulist.size() == n &&
           t.m_strBushuYomilist.size() == n && t.m_nKakusu.size() == n &&
           t.m_nOnyomiCount.size() == n && t.m_strOnyomiLIst.size() == n &&
           t.m_nKunyomiCount.size() == n && t.m_strKunyomiList.size() == n;
}

} // namespace data_test
