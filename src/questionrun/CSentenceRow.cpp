/*
 * Builds a sentence's pieces under a row object and centres the row by its measured width. Fill
 * does the scene work: it replaces the children, boxes the kanji, sets fonts, measures each piece,
 * then scales and shifts the row. The other methods are plain calculations that touch no scene
 * object; Fill uses BoxKanji and FitScale, while the font sizes are handed in by its caller.
 */
#include "questionrun/CSentenceRow.h"

#include "data/CKanjiQuestionStruct.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/Utf.h"

#include <algorithm>

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

CSentenceRow::Sizes CSentenceRow::QuestionSizes(std::size_t nSentenceLength) {
    if (nSentenceLength <= 7) return {70, 100, 30};
    return {55, 75, 25};
}

std::string CSentenceRow::BoxKanji(const std::string& strPiece, const std::string& strKanji) {
    return engine::replaceEvery(strPiece, strKanji, kBox);
}

// Widths 40 and 60 give the centres 20 and 70 and a total of 100; an empty list gives no centres
// and 0. Fill works out the same positions in its own loop, so a change of spacing belongs in
// both.
std::vector<float> CSentenceRow::PieceCentres(const std::vector<float>& widths, float& total) {
    std::vector<float> centres;
    centres.reserve(widths.size());
    total = 0.0f;
    for (float w : widths) {
        centres.push_back(total + w * 0.5f);
        total += w;
    }
    return centres;
}

float CSentenceRow::FitScale(float fWidth, float fMaxWidth) {
    // Past this test the width is above a positive limit, so the division cannot be by zero. A row
    // 800 wide with a limit of 600 gets 0.75.
    if (fMaxWidth <= 0.0f || fWidth <= fMaxWidth) return 1.0f;
    return fMaxWidth / fWidth;
}

float CSentenceRow::Fill(engine::GameObject& row, const CKanjiQuestionStruct& sentence, const std::string& strKanji,
                             const engine::ObjectBlueprint& pieceTemplate, Sizes sizes, float fMaxWidth) {
    for (const auto& piece : row.children()) engine::GameObject::destroy(*piece);

    const std::size_t count = std::min(sentence.m_strKanji.size(), sentence.m_strKanjiYomi.size());
    if (count != sentence.m_strKanji.size() || count != sentence.m_strKanjiYomi.size())
        engine::Log::error("test sentence row: a sentence has unequal numbers of pieces and readings; the extra "
                           "ones are left out");
    float x = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* piece = engine::Engine::get().instantiate(pieceTemplate, &row);
        if (!piece) continue;
        float w = 0.0f;
        for (const auto& child : piece->children()) {
            auto* text = child->getComponent<engine::Text>();
            if (!text) continue;
            if (child->name() == "Kanji") {
                const std::string boxed = BoxKanji(sentence.m_strKanji[i], strKanji);
                text->setText(boxed);
                // Holds only when nothing but the box is left of the piece; a box followed by kana
                // keeps the ordinary size and height.
                if (boxed == kBox) {
                    text->setFontSize(sizes.nBox);
                    child->setLocalPosition({0.0f, kBoxPieceY, 0.0f});
                } else {
                    text->setFontSize(sizes.nPiece);
                }
                text->setColor(kWhite);
            } else if (child->name() == "Yomi") {
                text->setText(sentence.m_strKanjiYomi[i]);
                text->setColor(kWhite);
                text->setFontSize(sizes.nYomi);
            } else {
                continue;
            }
            // Measured after the text and font size are set, because both change the width.
            w = std::max(w, text->preferredWidth());
        }
        piece->setLocalPosition({x + w * 0.5f, kPieceY, 0.0f});
        x += w;
    }
    const float scale = FitScale(x, fMaxWidth);
    if (fMaxWidth > 0.0f) row.setLocalScale({scale, scale, 1.0f});
    const engine::Vec3 at = row.localPosition();
    // The pieces run rightwards from the row's origin, so the row goes left by half its scaled
    // width: 800 wide at scale 0.75 puts it at x -300.
    row.setLocalPosition({-x * scale * 0.5f, at.y, at.z});
    return x;
}
