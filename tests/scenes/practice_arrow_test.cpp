// The guide arrow over the start of every stroke of every kanji, at every window shape the whole-screen tests
// cover: it lies wholly inside the window at both ends of its bob, and nothing but the dialog is drawn over it
// (the progress card, the title, the buttons and the advert banner all come before it).

#include "practice/PracticeTestSupport.h"

#include "services/advert_support.h"
#include "services/CCommonDialgoBox.h"
#include "support/DrawnParts.h"
#include "support/WindowShapes.h"

#include <algorithm>
#include <string>

namespace {

using practice_tests::PracticeScreen;

class GuideArrowTest : public PracticeScreen {
protected:
    void setShape(window_shapes::Shape shape) {
        harness.engine().platform().screenWidth = shape.width;
        harness.engine().platform().screenHeight = shape.height;
        harness.step();
    }

    // Stands the arrow over the stroke's start and checks it at both ends of its bob.
    void expectSeenWhole(int stroke, const std::string& where) {
        CArrowManeger::Instance()->SetPosition(checker().GetTuukaPointObject(stroke, 0)->worldPosition());
        const auto parts = drawn_parts::Collect(harness.engine());
        const drawn_parts::Box visible = drawn_parts::Visible(harness.engine());
        std::size_t at = parts.size();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].object == &arrow()) at = i;
        ASSERT_LT(at, parts.size()) << where << "the arrow is not drawn";
        drawn_parts::Box swept = parts[at].box;  // from the foot of the bob to its top
        swept.top += CArrowManeger::kBobHeight;
        EXPECT_TRUE(swept.left >= visible.left && swept.right <= visible.right && swept.bottom >= visible.bottom &&
                    swept.top <= visible.top)
            << where << "the arrow is cut at " << drawn_parts::Describe(swept);
        for (std::size_t i = at + 1; i < parts.size(); ++i)
            if (drawn_parts::Overlap(parts[i].box, swept) && !drawn_parts::InDialog(parts[i].object))
                ADD_FAILURE() << where << parts[i].path << " is drawn over the arrow at "
                              << drawn_parts::Describe(parts[i].box);
    }
};

TEST_F(GuideArrowTest, OverEveryStrokeOfEveryKanjiTheArrowIsWhollySeenAndOnlyADialogComesOverIt) {
    for (int p = 0; p < CKanjiData::m_nMaxKanjiCount; ++p) {
        setShape(window_shapes::kReference);
        open(p);
        ASSERT_FLOAT_EQ(arrow().localScale().x, 1.0f);
        AdvertSdk::instance().answerLoads(AdvertKind::Banner, true);
        ASSERT_TRUE(advert_support::stepUntil(harness, [] { return AdvertSdk::instance().screenState().banner; }));
        const int strokes = capture().m_nKakusuu;
        ASSERT_GT(strokes, 0);
        for (const window_shapes::Shape window : window_shapes::kAllShapes) {
            setShape(window_shapes::CanvasOf(window));
            for (int s = 0; s < strokes; ++s)
                expectSeenWhole(s, std::to_string(4001 + p) + " stroke " + std::to_string(s + 1) + " at " +
                                       std::to_string(window.width) + "x" + std::to_string(window.height) + ": ");
        }
        if (HasFailure()) return;
    }
}

TEST_F(GuideArrowTest, AnOpenDialogIsDrawnOverTheArrowAndTheAdvertBanner) {
    open();
    AdvertSdk::instance().answerLoads(AdvertKind::Banner, true);
    ASSERT_TRUE(advert_support::stepUntil(harness, [] { return AdvertSdk::instance().screenState().banner; }));
    CCommonDialgoBox::Instance()->ShowDialogBox("Message", "A question?", "Yes", "No", CCommonDialgoBox::Event{},
                                                0.8f);
    harness.stepSeconds(0.6);
    const auto order = harness.engine().drawOrder();
    const auto indexOf = [&](const std::string& name) {
        const engine::GameObject* o = harness.find(name);
        return std::find(order.begin(), order.end(), o) - order.begin();
    };
    const auto backdrop = indexOf("CommonDialogBox");
    EXPECT_LT(indexOf("GuideArrow"), backdrop);
    EXPECT_LT(indexOf("TestAdvertBanner"), backdrop);
    // The dialog takes a press on the banner: its backdrop is the top-most thing there.
    const engine::GameObject* banner = harness.find("TestAdvertBanner");
    EXPECT_EQ(harness.engine().hitTest(banner->worldPosition().xy()), harness.find("CommonDialogBox"));
}

} // namespace
