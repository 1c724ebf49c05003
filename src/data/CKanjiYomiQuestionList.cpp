#include "data/CKanjiYomiQuestionList.h"

#include "data/ContentFormat.h"
#include "data/EmbeddedContent.h"
#include "engine/Log.h"

#include <utility>

CKanjiYomiQuestionList::CKanjiYomiQuestionList() { InitData(); }

void CKanjiYomiQuestionList::InitData() { fillFrom(content::sentenceText()); }

void CKanjiYomiQuestionList::fillFrom(std::string_view contentText) {
    m_nKanjiId.clear();
    m_strQuestion.clear();
    m_KanjiQuestionStruct.clear();

    std::size_t lineNumber = 0;
    content::forEachLine(contentText, [&](std::string_view line) {
        ++lineNumber;
        const auto fields = content::splitFields(line);
        // The build has checked the built-in content; a row that still does not parse is
        // left out whole.
        if (const std::string problem = content::checkSentenceFields(fields); !problem.empty()) {
            engine::Log::error("sentence content line " + std::to_string(lineNumber) +
                               " skipped: " + problem);
            return;
        }
        PutData(*content::parseCount(fields[0]), std::string(fields[1]),
                std::vector<std::string>(fields.begin() + content::kSentenceFixedFields, fields.end()));
    });
}

void CKanjiYomiQuestionList::PutData(std::int32_t nKanjiID, std::string strQuestion,
                                     std::vector<std::string> strKanjiQuestionStruct) {
    if (strKanjiQuestionStruct.size() % 2 != 0) {
        engine::Log::error("sentence of kanji " + std::to_string(nKanjiID) + " refused: " +
                           std::to_string(strKanjiQuestionStruct.size()) +
                           " pieces and readings, the last piece has no reading");
        return;
    }

    m_nKanjiId.push_back(nKanjiID);
    m_strQuestion.push_back(std::move(strQuestion));

    CKanjiQuestionStruct record;
    const std::size_t pieces = strKanjiQuestionStruct.size() / 2;
    record.m_strKanji.reserve(pieces);
    record.m_strKanjiYomi.reserve(pieces);
    for (std::size_t i = 1; i - 1 < strKanjiQuestionStruct.size(); i += 2) {
        record.m_strKanji.push_back(std::move(strKanjiQuestionStruct[i - 1]));
        record.m_strKanjiYomi.push_back(std::move(strKanjiQuestionStruct[i]));
    }
    m_KanjiQuestionStruct.push_back(std::move(record));
}
