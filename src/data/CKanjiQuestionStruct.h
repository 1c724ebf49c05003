#pragma once

#include <string>
#include <vector>

// The pieces of one example sentence and the reading of each: entry i of m_strKanjiYomi
// reads entry i of m_strKanji (empty for a run of kana). Filled once by
// CKanjiYomiQuestionList::PutData and not changed afterwards.
class CKanjiQuestionStruct {
public:
    CKanjiQuestionStruct();

    std::vector<std::string> m_strKanjiYomi; // reading of each piece, hiragana or ""
    std::vector<std::string> m_strKanji;     // the pieces in sentence order
};
