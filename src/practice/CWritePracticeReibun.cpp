#include "practice/CWritePracticeReibun.h"

#include "data/CKanjiQuestionStruct.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/Utf.h"

#include <algorithm>

int CWritePracticeReibun::FirstSentenceOf(const CKanjiYomiQuestionList& bank, int nKanjiId) {
    for (std::size_t i = 0; i < bank.m_nKanjiId.size(); i += 3)
        if (bank.m_nKanjiId[i] == nKanjiId) return static_cast<int>(i);
    return 0;
}

std::string CWritePracticeReibun::HighlightKanji(const std::string& strPiece, const std::string& strKanji) {
    return engine::replaceEvery(strPiece, strKanji, kHighlightOpen + strKanji + kHighlightClose);
}

std::string CWritePracticeReibun::YomiText(const std::string& strKanjiText, const std::string& strYomi) {
    if (strKanjiText.find("color") != std::string::npos) return kHighlightOpen + strYomi + kHighlightClose;
    return strYomi;
}

void CWritePracticeReibun::FillRow(engine::GameObject& row, const CKanjiQuestionStruct& sentence,
                                   const std::string& strKanji, const engine::ObjectBlueprint& pieceTemplate) {
    for (const auto& piece : row.children()) engine::GameObject::destroy(*piece);

    const std::size_t count = std::min(sentence.m_strKanji.size(), sentence.m_strKanjiYomi.size());
    if (count != sentence.m_strKanji.size())
        engine::Log::error("example sentence row: a sentence has fewer readings than pieces; the extra pieces are left out");
    float x = kRowStartX;
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* piece = engine::Engine::get().instantiate(pieceTemplate, &row);
        if (!piece) continue;
        std::string s;
        float w = 0.0f;
        for (const auto& child : piece->children()) {
            auto* text = child->getComponent<engine::Text>();
            if (!text) continue;
            if (child->name() == "Kanji") {
                s = HighlightKanji(sentence.m_strKanji[i], strKanji);
                text->setText(s);
            } else if (child->name() == "Yomi") {
                text->setText(YomiText(s, sentence.m_strKanjiYomi[i]));
            }
            w = std::max(w, text->preferredWidth());
        }
        piece->setLocalPosition({x + w * 0.5f, kPieceY, 0.0f});
        x += w;
    }
}
