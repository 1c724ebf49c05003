#pragma once

#include <string>

namespace engine {
class GameObject;
struct ObjectBlueprint;
} // namespace engine

class CKanjiQuestionStruct;
class CKanjiYomiQuestionList;

// The rows of the practice screen's example-sentence panel. A row shows one sentence piece by piece: each
// piece is a "Prefabs/MojiPanel" instance whose "Kanji" text is the piece and whose "Yomi" text is its
// reading. The practised kanji, and the whole reading of any piece that holds it, stand out in orange.
// Pieces abut from x -240, each as wide as the wider of its texts and centred on its own span, at y -5.
class CWritePracticeReibun {
public:
    static constexpr float kRowStartX = -240.0f;
    static constexpr float kPieceY = -5.0f;
    static constexpr const char* kHighlightOpen = "<color=#FF9F00>";
    static constexpr const char* kHighlightClose = "</color>";

    // Index of the first sentence of the kanji with this identifier (searched in steps of three); 0 when
    // the bank holds none.
    static int FirstSentenceOf(const CKanjiYomiQuestionList& bank, int nKanjiId);
    // The piece with every occurrence of the kanji wrapped in the highlight tags.
    static std::string HighlightKanji(const std::string& strPiece, const std::string& strKanji);
    // The reading, wholly highlighted when the piece's text was.
    static std::string YomiText(const std::string& strKanjiText, const std::string& strYomi);
    // Replaces the row's pieces with the sentence's (the old ones go at the end of the frame).
    static void FillRow(engine::GameObject& row, const CKanjiQuestionStruct& sentence, const std::string& strKanji,
                        const engine::ObjectBlueprint& pieceTemplate);
};
