// The sentence row of the test run: boxing the question's kanji and laying pieces side by side.

#include "questionrun/CSentenceRow.h"

#include <gtest/gtest.h>

namespace {

// Each occurrence becomes one box and the text around it stays. An empty kanji matches nothing, so
// the text comes back unchanged.
TEST(TestRunSentenceRow, BoxesEveryOccurrenceOfTheKanjiAndNothingElse) {
    EXPECT_EQ(CSentenceRow::BoxKanji("愛", "愛"), "□");
    EXPECT_EQ(CSentenceRow::BoxKanji("愛犬", "愛"), "□犬");
    EXPECT_EQ(CSentenceRow::BoxKanji("人と人", "人"), "□と□");
    EXPECT_EQ(CSentenceRow::BoxKanji("おばあちゃんの", "愛"), "おばあちゃんの");
    EXPECT_EQ(CSentenceRow::BoxKanji("", "愛"), "");
    EXPECT_EQ(CSentenceRow::BoxKanji("愛", ""), "愛");
}

TEST(TestRunSentenceRow, PiecesStandSideBySideAndTheRowIsCentredOnItsWidth) {
    float total = 0.0f;
    // A centre is the sum of the widths before it plus half its own: 100 + 60 / 2 = 130, then 160
    // + 80 / 2 = 200.
    EXPECT_EQ(CSentenceRow::PieceCentres({100.0f, 60.0f, 80.0f}, total), (std::vector<float>{50.0f, 130.0f, 200.0f}));
    EXPECT_FLOAT_EQ(total, 240.0f);  // the row's parent goes to x -120
    // total still holds 240 here, so the zero below shows that an empty row writes it too.
    EXPECT_TRUE(CSentenceRow::PieceCentres({}, total).empty());
    EXPECT_FLOAT_EQ(total, 0.0f);
}

TEST(TestRunSentenceRow, ARowWiderThanItsBandShrinksToTheBand) {
    // Only a row that is too wide is scaled, 536 / 670 = 0.8; a narrower one is not enlarged. A
    // band of 0 sets no limit and gives 1.
    const struct {
        float width, maxWidth, scale;
    } cases[] = {{400.0f, 536.0f, 1.0f}, {536.0f, 536.0f, 1.0f}, {670.0f, 536.0f, 0.8f}, {900.0f, 0.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CSentenceRow::FitScale(c.width, c.maxWidth), c.scale) << c.width << " in " << c.maxWidth;
}

TEST(TestRunSentenceRow, QuestionSizesChangeFromTheEighthCharacter) {
    const auto seven = CSentenceRow::QuestionSizes(7);
    const auto eight = CSentenceRow::QuestionSizes(8);
    EXPECT_EQ((std::vector<int>{seven.nPiece, seven.nBox, seven.nYomi}), (std::vector<int>{70, 100, 30}));
    EXPECT_EQ((std::vector<int>{eight.nPiece, eight.nBox, eight.nYomi}), (std::vector<int>{55, 75, 25}));
}

} // namespace
