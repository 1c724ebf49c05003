#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The kanji table: one position per kanji, held as eleven index-parallel lists that every
// screen reads directly by table position. A new table is empty until InitData fills it
// from the built-in kanji content; Sort reorders it in place, moving whole rows.
class CKanjiDataList {
public:
    CKanjiDataList();

    std::vector<std::int32_t> m_nIDlist;          // kanji identifier
    std::vector<std::string> m_strKanjilist;      // the kanji, one character
    std::vector<std::string> m_strKoreanlist;     // Korean gloss, meaning and sound
    std::vector<std::string> m_strEnglishlist;    // English gloss
    std::vector<std::string> m_strBushulist;      // radical, as stored
    std::vector<std::string> m_strBushuYomilist;  // radical name, hiragana
    std::vector<std::int32_t> m_nKakusu;          // stroke count
    std::vector<std::int32_t> m_nOnyomiCount;     // number of on readings
    std::vector<std::string> m_strOnyomiLIst;     // on readings, display form
    std::vector<std::int32_t> m_nKunyomiCount;    // number of kun readings
    std::vector<std::string> m_strKunyomiList;    // kun readings, display form

    // Clears every list and appends the built-in kanji in table order (identifiers ascending).
    void InitData();
    // 1: table order again (InitData); 2: stroke count ascending; 3: descending; others: nothing.
    void Sort(std::int32_t nSortNumber);
    // Appends the table, in its current order, as CSV to <data folder>/<first id / 1000>.csv.
    // Throws std::out_of_range on an empty table (no file is touched) and
    // std::runtime_error when the file cannot be opened or written.
    void CSVOuput();

private:
    friend struct CKanjiDataListTestAccess;

    // Clears every list and appends each row of the given content text.
    void fillFrom(std::string_view contentText);
    void putData(std::int32_t nId, std::string strKanji, std::string strkorean,
                 std::string strEnglish, std::string strBushu, std::string strBushuyomi,
                 std::int32_t nKakusu, std::int32_t nOnyomiCount, std::int32_t nKunyomiCount,
                 const std::vector<std::string>& strList);
    void swapRows(std::size_t a, std::size_t b);
    void clear();
};
