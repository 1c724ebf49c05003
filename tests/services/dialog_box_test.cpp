#include "ServiceTestSupport.h"

#include "engine/Ui.h"
#include "services/CCommonDialgoBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double kFrame = engine::Harness::kFrame;

struct DialogBoxTest : service_tests::ServiceTest {
    DialogBoxTest() {
        EXPECT_TRUE(harness.loadScene("MainMenu"));
        harness.step();
        dialog = CCommonDialgoBox::Instance();
        EXPECT_NE(dialog, nullptr);
        harness.find("ScreenButton")->getComponent<engine::Button>()->addClickListener(note("screen"));
    }

    CCommonDialgoBox::Event note(const std::string& what) {
        return [this, what] { journal.push_back(what); };
    }
    // Steps whole frames until at least the given seconds have passed since the mark.
    void stepPast(double seconds) {
        while (harness.engine().time() < mark + seconds - 1e-9) harness.step();
    }
    void markTime() { mark = harness.engine().time(); }

    engine::GameObject& box() const { return dialog->gameObject(); }
    engine::GameObject& panel() const { return *box().child(0); }
    engine::GameObject& group(std::size_t index) const { return *panel().child(2)->child(index); }
    float backdropAlpha() const { return box().getComponent<engine::Image>()->color().a; }
    int clicks() const {
        int n = 0;
        for (const auto& sound : harness.soundsPlayed()) n += sound == "Raw/click" ? 1 : 0;
        return n;
    }
    void openFully() { stepPast(0.4 + kFrame); }

    CCommonDialgoBox* dialog = nullptr;
    std::vector<std::string> journal;
    double mark = 0.0;
};

} // namespace

TEST_F(DialogBoxTest, OpensOverTheScreenWithItsTimingsAndClosesBackToNothing) {
    EXPECT_EQ(box().localScale().x, 0.0f) << "hidden until the first dialog";
    markTime();
    dialog->ShowDialogBox("Title", "Body", "OK", 0.8f);
    EXPECT_EQ(dialog->m_nDialogType, 1);
    EXPECT_TRUE(dialog->m_IsAnimation);
    EXPECT_EQ(box().localScale().x, 1.0f);
    EXPECT_EQ(harness.textOf("DialogTitleText"), "Title");
    EXPECT_EQ(harness.textOf("DialogNaiyouText"), "Body");
    EXPECT_EQ(harness.textOf("DialogOkButtonText"), "OK");
    EXPECT_EQ(group(0).localScale().x, 1.0f);
    EXPECT_EQ(group(1).localScale().x, 0.0f);

    stepPast(0.2);
    EXPECT_NEAR(backdropAlpha(), 0.8f, 1e-4f);
    stepPast(0.4 - kFrame);
    EXPECT_TRUE(dialog->m_IsAnimation);
    stepPast(0.4 + kFrame);
    EXPECT_FALSE(dialog->m_IsAnimation);
    EXPECT_FLOAT_EQ(panel().localScale().x, 1.0f);

    ASSERT_TRUE(harness.tap("ScreenButton"));
    EXPECT_TRUE(journal.empty()) << "the backdrop keeps presses from the screen";

    markTime();
    dialog->ClosePanel();
    EXPECT_EQ(dialog->m_nDialogType, 0);
    EXPECT_EQ(clicks(), 1);
    ASSERT_TRUE(harness.tap("ScreenButton"));
    EXPECT_EQ(journal, std::vector<std::string>{"screen"}) << "the screen takes presses while the close animates";
    stepPast(0.3 - kFrame);
    EXPECT_TRUE(dialog->m_IsAnimation);
    EXPECT_EQ(box().localScale().x, 1.0f);
    stepPast(0.3 + kFrame);
    EXPECT_FALSE(dialog->m_IsAnimation);
    EXPECT_EQ(box().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(backdropAlpha(), 0.0f);

    dialog->ShowDialogBox("Again", "Body", "OK", 0.8f);
    ASSERT_TRUE(harness.tap("ScreenButton"));
    EXPECT_EQ(journal, std::vector<std::string>{"screen"}) << "a new dialog blocks the screen again";
}

TEST_F(DialogBoxTest, ShowIsDroppedWhileOpeningAndWhileClosing) {
    markTime();
    dialog->ShowDialogBox("First", "Body", "OK", note("first"), 0.8f);
    stepPast(0.3);
    dialog->ShowDialogBox("Second", "Body", "Yes", "No", note("second"), 0.8f);
    EXPECT_EQ(dialog->m_nDialogType, 1);
    EXPECT_EQ(harness.textOf("DialogTitleText"), "First");
    EXPECT_EQ(group(1).localScale().x, 0.0f);
    openFully();
    ASSERT_TRUE(harness.tap("DialogOkButton"));
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    EXPECT_EQ(dialog->m_nDialogType, 0) << "presses are taken again while the close animates";

    markTime();
    for (double at : {0.05, 0.25}) {
        stepPast(at);
        dialog->ShowDialogBox("Late", "Body", "OK", 0.8f);
        EXPECT_EQ(dialog->m_nDialogType, 0) << at;
        EXPECT_EQ(harness.textOf("DialogTitleText"), "First") << at;
    }
    stepPast(0.3 + kFrame);
    dialog->ShowDialogBox("After", "Body", "OK", 0.8f);
    EXPECT_EQ(dialog->m_nDialogType, 1);
    EXPECT_EQ(harness.textOf("DialogTitleText"), "After");
}

TEST_F(DialogBoxTest, AButtonActsOncePerOpeningAndAPressWhileOpeningClosesOnceOpen) {
    struct Case {
        const char* what;
        double firstAt;   // the first press, seconds after the show
        double secondAt;  // a quick second tap
    };
    for (const Case& c : {Case{"while opening", 0.2, 0.3}, Case{"while open", 0.5, 0.6}}) {
        SCOPED_TRACE(c.what);
        journal.clear();
        harness.clearSounds();
        markTime();
        dialog->ShowDialogBox("Title", "Body", "Yes", "No", note("yes"), note("no"), 0.8f);
        stepPast(c.firstAt);
        ASSERT_TRUE(harness.tap("DialogYesButton"));
        EXPECT_EQ(journal, std::vector<std::string>{"yes"});
        stepPast(c.secondAt);
        harness.tap("DialogYesButton");
        harness.tap("DialogNoButton");
        EXPECT_EQ(journal, std::vector<std::string>{"yes"});
        // Closed (type 0, one click) once it had fully opened, and gone 0.3 s after that.
        stepPast(0.4 + kFrame);
        EXPECT_EQ(dialog->m_nDialogType, 0);
        EXPECT_EQ(clicks(), 1);
        stepPast(std::max(c.firstAt, 0.4) + 0.3 + 2 * kFrame);
        EXPECT_FALSE(dialog->m_IsAnimation);
        EXPECT_EQ(box().localScale().x, 0.0f);
        EXPECT_EQ(journal, std::vector<std::string>{"yes"});
    }
}

TEST_F(DialogBoxTest, AButtonDoesNothingWhileTheBackKeyClosesTheDialog) {
    dialog->ShowDialogBox("Title", "Body", "Yes", "No", note("yes"), note("no"), 0.8f);
    openFully();
    dialog->ClosePanel();
    harness.tap("DialogNoButton");
    harness.stepSeconds(0.4);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DialogBoxTest, ButtonsRunTheirEventThenCloseAndTheBackKeyClosesWithoutOne) {
    struct Case {
        const char* form;
        const char* press;  // a button, or "back" for the screens' back-key close
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"yes/no", "DialogYesButton", {"yes seen with type 2"}},
        {"yes/no", "DialogNoButton", {}},
        {"yes/no/no", "DialogNoButton", {"no seen with type 2"}},
        {"yes/no/no", "back", {}},
        {"ok", "DialogOkButton", {}},
    };
    for (const auto& c : cases) {
        journal.clear();
        harness.clearSounds();
        const auto seen = [this](const std::string& what) {
            return [this, what] { journal.push_back(what + " seen with type " + std::to_string(dialog->m_nDialogType)); };
        };
        markTime();
        const std::string form = c.form;
        if (form == "yes/no")
            dialog->ShowDialogBox("T", "B", "Yes", "No", seen("yes"), 0.8f);
        else if (form == "yes/no/no")
            dialog->ShowDialogBox("T", "B", "Yes", "No", seen("yes"), seen("no"), 0.8f);
        else
            dialog->ShowDialogBox("T", "B", "OK", 0.8f);
        openFully();
        if (std::string(c.press) == "back")
            dialog->ClosePanel();
        else
            ASSERT_TRUE(harness.tap(c.press)) << c.form << " " << c.press;
        EXPECT_EQ(journal, c.events) << c.form << " " << c.press;
        EXPECT_EQ(dialog->m_nDialogType, 0) << c.form << " " << c.press;
        EXPECT_EQ(clicks(), 1) << c.form << " " << c.press;
        markTime();
        stepPast(0.3 + kFrame);
    }
}

TEST_F(DialogBoxTest, AShowOnAnOpenDialogReplacesItsTextsButtonsAndEvents) {
    markTime();
    dialog->ShowDialogBox("Old", "Body", "Yes", "No", note("old yes"), note("old no"), 0.8f);
    openFully();
    dialog->ShowDialogBox("New", "Body 2", "Sure", "Never", note("new yes"), 0.8f);
    EXPECT_EQ(harness.textOf("DialogTitleText"), "New");
    EXPECT_EQ(harness.textOf("DialogYesButtonText"), "Sure");
    EXPECT_EQ(harness.textOf("DialogNoButtonText"), "Never");
    markTime();
    openFully();
    ASSERT_TRUE(harness.tap("DialogNoButton"));
    EXPECT_TRUE(journal.empty()) << "the earlier No event is gone";

    markTime();
    stepPast(0.3 + kFrame);
    dialog->ShowDialogBox("One", "Body", "OK", 0.8f);
    EXPECT_EQ(group(0).localScale().x, 1.0f);
    EXPECT_EQ(group(1).localScale().x, 0.0f) << "no Yes or No on a one-button dialog";
    markTime();
    openFully();
    dialog->ShowDialogBox("Two", "Body", "Yes", "No", note("two yes"), 0.8f);
    EXPECT_EQ(dialog->m_nDialogType, 2);
    EXPECT_EQ(group(0).localScale().x, 0.0f) << "no OK on a two-button dialog";
    EXPECT_EQ(group(1).localScale().x, 1.0f);
    markTime();
    openFully();
    ASSERT_TRUE(harness.tap("DialogYesButton"));
    EXPECT_EQ(journal, std::vector<std::string>{"two yes"});
}

TEST_F(DialogBoxTest, ADialogOpenedByADialogButtonsOwnEventStaysOpen) {
    // A retry that fails again asks again from the Retry button's own event: the press that opened the new
    // dialog must not close it.
    markTime();
    dialog->ShowDialogBox("First", "Body", "Retry", "Close", [this] {
        journal.push_back("retry");
        dialog->ShowDialogBox("Second", "Body 2", "OK", 0.8f);
    }, 0.8f);
    openFully();
    ASSERT_TRUE(harness.tap("DialogYesButton"));
    markTime();
    stepPast(1.5);
    EXPECT_EQ(journal, std::vector<std::string>{"retry"});
    EXPECT_EQ(dialog->m_nDialogType, 1);
    EXPECT_EQ(harness.textOf("DialogTitleText"), "Second");
    EXPECT_EQ(panel().localScale().x, 1.0f);
    EXPECT_EQ(box().localScale().x, 1.0f);
}

TEST_F(DialogBoxTest, InstanceFollowsTheSceneAndASceneWithoutADialogGetsNothing) {
    ASSERT_TRUE(harness.loadScene("KanjiSelect"));
    harness.log().clear();
    EXPECT_EQ(CCommonDialgoBox::Instance(), nullptr);
    EXPECT_EQ(harness.log().lines().size(), 1u);

    ASSERT_TRUE(harness.loadScene("WritePractice"));
    CCommonDialgoBox* next = CCommonDialgoBox::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_nDialogType, 0);
    EXPECT_EQ(CCommonDialgoBox::Instance(), next);
}

TEST_F(DialogBoxTest, ADialogObjectWithoutItsPartsLogsAndShowsNothing) {
    ASSERT_TRUE(harness.loadScene("BrokenDialog"));
    CCommonDialgoBox* broken = CCommonDialgoBox::Instance();
    ASSERT_NE(broken, nullptr);
    harness.log().clear();
    broken->ShowDialogBox("T", "B", "Yes", "No", note("yes"), 0.8f);
    broken->ClosePanel();
    harness.step(30);
    EXPECT_EQ(broken->m_nDialogType, 0);
    EXPECT_FALSE(broken->m_IsAnimation);
    EXPECT_EQ(harness.log().lines().size(), 2u);
    EXPECT_TRUE(harness.soundsPlayed().empty());
}
