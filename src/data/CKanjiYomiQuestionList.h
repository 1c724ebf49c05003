#pragma once

#include "data/CKanjiQuestionStruct.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The question bank: the built-in example sentences as three index-parallel lists. The
// k-th sentence (k = 0..2) of the kanji with identifier id stands at (id - 4001) * 3 + k.
// A bank fills itself when constructed; readers only read it.
class CKanjiYomiQuestionList {
public:
    CKanjiYomiQuestionList();

    std::vector<std::int32_t> m_nKanjiId;                   // identifier of each sentence's kanji
    std::vector<std::string> m_strQuestion;                 // the whole sentence
    std::vector<CKanjiQuestionStruct> m_KanjiQuestionStruct; // its pieces and readings

    // Empties the three lists and appends every built-in sentence in file order.
    void InitData();
    // Appends one sentence. strKanjiQuestionStruct alternates pieces and readings
    // (piece, reading, piece, reading, ...); an odd-length array is refused whole and
    // logged, so the bank's lists and the record's lists keep equal lengths.
    void PutData(std::int32_t nKanjiID, std::string strQuestion,
                 std::vector<std::string> strKanjiQuestionStruct);

private:
    friend struct CKanjiYomiQuestionListTestAccess;

    // Empties the three lists and appends every row of the given content text.
    void fillFrom(std::string_view contentText);
};
