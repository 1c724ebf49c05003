#include "practice/CWritePracticeReibun.h"

#include "data/CKanjiData.h"
#include "data/CKanjiQuestionStruct.h"
#include "data/CKanjiYomiQuestionList.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/SceneFile.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string kOpen = "<color=#FF9F00>";
const std::string kClose = "</color>";

CKanjiQuestionStruct Sentence(std::vector<std::pair<std::string, std::string>> pieces) {
    CKanjiQuestionStruct s;
    for (auto& [piece, reading] : pieces) {
        s.m_strKanji.push_back(piece);
        s.m_strKanjiYomi.push_back(reading);
    }
    return s;
}

// A piece template of the shape the panel relies on, with a third text that is left alone.
engine::ObjectBlueprint PieceTemplate() {
    auto blueprint = engine::SceneFile::parseTemplate(R"(<template><object name="MojiPanel">
        <object name="Kanji"><component type="Text" fontSize="40"/></object>
        <object name="Yomi"><component type="Text" fontSize="20"/></object>
        <object name="Note"><component type="Text" text="*" fontSize="20"/></object>
      </object></template>)",
                                                 "piece");
    return *blueprint;
}

std::string TextOf(engine::GameObject& piece, const char* child) {
    return piece.findChild(child)->getComponent<engine::Text>()->text();
}

} // namespace

TEST(ReibunRow, OnlyThePractisedKanjiStandsOutAndTheWholeReadingOfItsPiece) {
    struct Case {
        const char* piece;
        const char* reading;
        std::string kanji;  // expected texts
        std::string yomi;
    };
    const Case cases[] = {
        {"愛", "あい", kOpen + "愛" + kClose, kOpen + "あい" + kClose},                  // exactly the kanji
        {"愛する", "あいする", kOpen + "愛" + kClose + "する", kOpen + "あいする" + kClose},  // with kana endings
        {"犬", "けん", "犬", "けん"},                                                     // another kanji
        {"おばあちゃんの", "", "おばあちゃんの", ""},                                     // kana, no reading
        {"愛し愛され", "あいしあいされ", kOpen + "愛" + kClose + "し" + kOpen + "愛" + kClose + "され",
         kOpen + "あいしあいされ" + kClose},                                             // twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        const std::string kanji = CWritePracticeReibun::HighlightKanji(c.piece, "愛");
        EXPECT_EQ(kanji, c.kanji);
        EXPECT_EQ(CWritePracticeReibun::YomiText(kanji, c.reading), c.yomi);
    }
}

TEST(ReibunRow, PiecesAbutFromTheRowStartEachAsWideAsItsWiderTextAndARebuildReplacesThem) {
    engine::Harness harness(KANJI_RESOURCE_DIR);
    engine::GameObject& row = harness.engine().createObject("Row");
    const auto pieceTemplate = PieceTemplate();
    const auto sentence = Sentence({{"おばあちゃんの", ""}, {"愛", "あい"}, {"犬", "けん"}});

    CWritePracticeReibun::FillRow(row, sentence, "愛", pieceTemplate);
    ASSERT_EQ(row.childCount(), 3u);
    float x = CWritePracticeReibun::kRowStartX;
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject& piece = *row.child(i);
        float w = 0.0f;
        for (const auto& child : piece.children())
            w = std::max(w, child->getComponent<engine::Text>()->preferredWidth());
        EXPECT_FLOAT_EQ(piece.localPosition().x, x + w * 0.5f) << i;
        EXPECT_FLOAT_EQ(piece.localPosition().y, -5.0f);
        x += w;
        EXPECT_EQ(TextOf(piece, "Note"), "*");
    }
    // The kana piece is as wide as its text; the kanji's reading (half size) is narrower than the kanji.
    EXPECT_EQ(TextOf(*row.child(0), "Yomi"), "");
    EXPECT_EQ(TextOf(*row.child(1), "Kanji"), kOpen + "愛" + kClose);

    // A rebuild starts again at the row start; the old pieces are gone once the frame has ended.
    CWritePracticeReibun::FillRow(row, Sentence({{"犬", "いぬ"}}), "愛", pieceTemplate);
    harness.step();
    ASSERT_EQ(row.childCount(), 1u);
    const float w = row.child(0)->findChild("Kanji")->getComponent<engine::Text>()->preferredWidth();
    EXPECT_FLOAT_EQ(row.child(0)->localPosition().x, CWritePracticeReibun::kRowStartX + w * 0.5f);
}

TEST(ReibunRow, TheFirstSentenceOfAKanjiIsFoundInStepsOfThree) {
    const CKanjiYomiQuestionList bank;
    EXPECT_EQ(CWritePracticeReibun::FirstSentenceOf(bank, 4001), 0);
    EXPECT_EQ(CWritePracticeReibun::FirstSentenceOf(bank, 4002), 3);
    EXPECT_EQ(CWritePracticeReibun::FirstSentenceOf(bank, 4202), 603);
    EXPECT_EQ(CWritePracticeReibun::FirstSentenceOf(bank, 9999), 0);  // none: the first sentence
}
