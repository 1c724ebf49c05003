#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CKanjiQuestionStruct;

namespace engine {
class GameObject;
struct ObjectBlueprint;
} // namespace engine

// One example sentence laid out as a row of pieces for a reading question and for the result screen's details:
// each piece is made from a template with the texts "Kanji" (the piece, the question's kanji boxed as "□") and
// "Yomi" (its reading), the pieces stand side by side without gaps, each as wide as the wider of its two texts,
// and the row's parent is moved so that the sentence is centred on the parent's parent.
class CSentenceRow {
public:
    struct Sizes {
        int nPiece;  // font size of a piece
        int nBox;    // font size of a piece that is only the box
        int nYomi;   // font size of a reading
    };
    static constexpr const char* kBox = "□";
    // A piece that is only the box sits this much lower, level with the bottoms of the other pieces.
    static constexpr float kBoxPieceY = -22.0f;
    static constexpr float kPieceY = -5.0f;

    // The question's sizes by the whole sentence's length in UTF-16 units: up to 7 large, from 8 on smaller.
    static Sizes QuestionSizes(std::size_t nSentenceLength);
    static constexpr Sizes kResultSizes{55, 75, 28};

    // The piece with every occurrence of the kanji replaced by the box.
    static std::string BoxKanji(const std::string& strPiece, const std::string& strKanji);
    // Centres of pieces of the given widths laid from x 0 to the right; total receives the row's width.
    static std::vector<float> PieceCentres(const std::vector<float>& widths, float& total);

    // The scale that makes a row of the given width fit in fMaxWidth: 1 when it fits or there is no limit
    // (fMaxWidth <= 0), smaller for a longer row.
    static float FitScale(float fWidth, float fMaxWidth);

    // Destroys the row's children (at the end of the frame), makes one piece per sentence piece under the row and
    // moves the row to x -width/2, keeping its y and z. A row wider than fMaxWidth (when above 0) is scaled down
    // to that width, readings and all, so a long sentence stays inside its band. Returns the row's unscaled width.
    static float Fill(engine::GameObject& row, const CKanjiQuestionStruct& sentence, const std::string& strKanji,
                      const engine::ObjectBlueprint& pieceTemplate, Sizes sizes, float fMaxWidth = 0.0f);
};
