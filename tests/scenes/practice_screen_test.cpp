#include "practice/PracticeTestSupport.h"

#include "data/CKanjiData.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "practice/CWritePracticeButtonScripts.h"
#include "services/CAdmobManeger.h"
#include "services/CCommonDialgoBox.h"

#include "services/advert_support.h"

#include "sdk/AdvertBanner.h"
#include "sdk/AdvertInterstitial.h"

#include <algorithm>

using engine::Vec2;
using practice_tests::PracticeScreen;

namespace {

class PracticeScreenTest : public PracticeScreen {
protected:
    // Taps a button and waits for its press animation and action (0.2 s) plus the action's own animations.
    void press(const std::string& button, double settle = 0.5) {
        ASSERT_TRUE(harness.tap(button)) << button;
        harness.stepSeconds(settle);
    }
    float scaleOf(const std::string& name) { return object(name).localScale().x; }
    float panelScale(std::size_t panel) { return object("Panels").child(panel)->localScale().x; }
    engine::Color buttonColour(std::size_t index) {
        return object("Buttons").child(index)->getComponent<engine::Image>()->color();
    }
    std::string sprite(engine::GameObject& o) {
        auto* image = o.getComponent<engine::Image>();
        return image && image->sprite() ? image->sprite()->path : std::string();
    }
    bool arrowShown() { return arrow().localScale().x == 1.0f; }
    // The arrow stands over the start of a stroke (within its bob).
    bool arrowOver(int stroke) {
        const Vec2 start = checkpoint(stroke, 0);
        const Vec2 at = arrow().worldPosition().xy();
        return std::abs(at.x - start.x) < 0.01f && at.y - start.y >= 49.9f && at.y - start.y <= 80.1f;
    }
    std::size_t kakijunLists() {
        std::size_t n = 0;
        for (const auto& c : object("WritePracticePanel").children()) n += c->name() == "KakijunList";
        return n;
    }
};

const engine::Color kOpen{163.0f / 255.0f, 111.0f / 255.0f, 147.0f / 255.0f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

TEST_F(PracticeScreenTest, OpensOnTheStoredPositionAndOnPositionZeroWhenItIsMissingOrOutsideTheTable) {
    struct Case {
        int stored;  // -1: absent
        int position;
        bool logged;
    };
    for (const Case& c : {Case{-1, 0, false}, Case{57, 57, false}, Case{201, 201, false}, Case{202, 0, true},
                          Case{-5, 0, true}}) {
        SCOPED_TRACE(c.stored);
        harness.log().clear();
        if (c.stored == -1)
            harness.prefs().deleteKey("kanjiid");
        else
            harness.prefs().setInt("kanjiid", c.stored);
        ASSERT_TRUE(harness.loadScene("WritePractice"));
        harness.stepSeconds(0.9);
        EXPECT_EQ(manager().m_nKanjiArrayNumber, c.position);
        EXPECT_EQ(harness.log().contains("outside the table"), c.logged);
        const std::string id = std::to_string(4001 + c.position);
        EXPECT_EQ(sprite(*object("WritePracticePanel").child(1)), "Kanji/levelzarv_" + id + "_img");
        EXPECT_EQ(sprite(*object("WritePracticePanel").child(3)), "Kanji/levelzarv_" + id + "_b_img");
        EXPECT_EQ(kakijunLists(), 1u);
        EXPECT_EQ(capture().m_nKakusuu, CKanjiData::m_KanjiDataList()->m_nKakusu[static_cast<std::size_t>(c.position)]);
        EXPECT_TRUE(arrowOver(0));
        EXPECT_FALSE(manager().m_bAnimation);
        EXPECT_EQ(harness.prefs().getInt("kanjiid", -1), c.stored);  // never rewritten
    }
}

TEST_F(PracticeScreenTest, TheScreenComesInWithinHalfASecondAndRefusesButtonsUntilThen) {
    ASSERT_TRUE(harness.loadScene("WritePractice"));
    harness.stepSeconds(0.25);
    EXPECT_TRUE(manager().m_bAnimation);
    harness.tap("ReibunButton");
    harness.stepSeconds(0.5);
    EXPECT_EQ(manager().m_nPanelOpenNumber, 1);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_FALSE(manager().m_bAnimation);
    EXPECT_NEAR(object("Buttons").child(2)->worldPosition().y, -280.0f, 0.01f);
    EXPECT_NEAR(object("Buttons").child(0)->worldPosition().y, -445.0f, 0.01f);
    EXPECT_NEAR(object("WritePracticePanel").worldPosition().y, 140.0f, 0.01f);
    EXPECT_NEAR(object("UnlocKProgress").worldPosition().y, 490.0f, 0.01f);
    EXPECT_NEAR(object("BottomBar").worldPosition().y, -575.0f, 0.01f);
    EXPECT_NEAR(harness.text("TitleText")->color().a, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(scaleOf("ModoruButton"), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf("PrevButton"), 0.0f);  // position 0 has no previous kanji
    EXPECT_FLOAT_EQ(scaleOf("NextButton"), 1.0f);
    EXPECT_EQ(harness.textOf("TitleText"), text("TitleText"));
    EXPECT_EQ(harness.textOf("PrevButtonText"), text("PrevButton"));
    EXPECT_EQ(harness.textOf("Reibun_Title"), text("Reibun_Title"));
}

TEST_F(PracticeScreenTest, PressesAreRefusedWhileAStrokeIsDrawnAndDuringAChangeOfKanji) {
    open();
    const auto path = tracePath(0);
    harness.press(path[0]);
    harness.moveTo(path[1]);
    harness.clearSounds();
    harness.tap("NextButton");  // the capture keeps the stroke going; the button takes nothing
    EXPECT_EQ(harness.soundsPlayed(), (std::vector<std::string>{"Raw/wrong"}));  // the tap lifted the finger
    harness.stepSeconds(0.3);
    EXPECT_EQ(manager().m_nKanjiArrayNumber, 0);

    harness.clearSounds();
    harness.tap("NextButton");
    EXPECT_EQ(harness.soundsPlayed(), (std::vector<std::string>{"Raw/buttonsound"}));
    harness.stepSeconds(0.3);  // the change has started
    ASSERT_TRUE(manager().m_bAnimation);
    harness.tap("ShousaiButton");
    harness.stepSeconds(0.5);
    EXPECT_EQ(manager().m_nKanjiArrayNumber, 1);
    EXPECT_EQ(manager().m_nPanelOpenNumber, 1);
    EXPECT_EQ(harness.soundsPlayed(), (std::vector<std::string>{"Raw/buttonsound"}));
}

TEST_F(PracticeScreenTest, PreviousAndNextStepThroughTheTableAndStoreThePageButNotTheKanji) {
    struct Case {
        int from;
        const char* button;
        int to;
        int page;
        float prev;  // button scales once the steps have settled
        float next;
    };
    for (const Case& c : {Case{0, "NextButton", 1, 0, 1.0f, 1.0f}, Case{1, "PrevButton", 0, 0, 0.0f, 1.0f},
                          Case{7, "NextButton", 8, 2, 1.0f, 1.0f}, Case{8, "PrevButton", 7, 1, 1.0f, 1.0f},
                          Case{200, "NextButton", 201, 50, 1.0f, 0.0f},
                          Case{201, "PrevButton", 200, 50, 1.0f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
        harness.prefs().setInt("kanjiid", c.from);
        harness.prefs().deleteKey("KanjiSelectPageNumber");
        ASSERT_TRUE(harness.loadScene("WritePractice"));
        harness.stepSeconds(0.9);
        press(c.button, 1.0);  // press 0.2 s, change 0.4 s, arrow growing in 0.3 s
        EXPECT_EQ(manager().m_nKanjiArrayNumber, c.to);
        EXPECT_EQ(harness.prefs().getInt("KanjiSelectPageNumber", -1), c.page);
        EXPECT_EQ(harness.prefs().getInt("kanjiid"), c.from);
        EXPECT_FLOAT_EQ(scaleOf("PrevButton"), c.prev);
        EXPECT_FLOAT_EQ(scaleOf("NextButton"), c.next);
        const std::string id = std::to_string(4001 + c.to);
        EXPECT_EQ(identifier(), 4001 + c.to);
        EXPECT_EQ(sprite(*object("WritePracticePanel").child(1)), "Kanji/levelzarv_" + id + "_img");
        EXPECT_EQ(kakijunLists(), 1u);
        EXPECT_FLOAT_EQ(scaleOf("WritePracticePanel"), 1.0f);
        EXPECT_FALSE(manager().m_bAnimation);
        EXPECT_TRUE(arrowShown());
        EXPECT_TRUE(arrowOver(0));
        EXPECT_EQ(harness.textOf("ShousaiKanji"), CKanjiData::m_KanjiDataList()->m_strKanjilist[static_cast<std::size_t>(c.to)]);
    }
}

TEST_F(PracticeScreenTest, AtTheEndsOfTheTableTheStepStaysPut) {
    // The hidden button cannot be pressed, so call the step directly, as a press in the button's 0.2 s would.
    for (const auto& [from, next] : {std::pair{0, false}, std::pair{201, true}}) {
        harness.prefs().setInt("kanjiid", from);
        ASSERT_TRUE(harness.loadScene("WritePractice"));
        harness.stepSeconds(0.9);
        manager().KanjiChange(next);
        harness.stepSeconds(0.5);
        EXPECT_EQ(manager().m_nKanjiArrayNumber, from);
        EXPECT_FALSE(manager().m_bAnimation);
        EXPECT_FALSE(harness.prefs().hasKey("KanjiSelectPageNumber"));
    }
}

TEST_F(PracticeScreenTest, AChangeOfKanjiUnderWayEndsQuietlyWhenTheManagerGoesFirst) {
    harness.prefs().setInt("kanjiid", 3);
    ASSERT_TRUE(harness.loadScene("WritePractice"));
    harness.stepSeconds(0.9);
    manager().KanjiChange(true);
    // The panel's tweens outlive the manager: their completions must not reach it.
    engine::GameObject::destroy(object("WritePracticeManager"));
    harness.stepSeconds(0.6);
    EXPECT_EQ(harness.find("WritePracticeManager"), nullptr);
    EXPECT_EQ(sprite(*object("WritePracticePanel").child(1)), "Kanji/levelzarv_4004_img");
}

TEST_F(PracticeScreenTest, NothingWrittenOnOneKanjiCarriesOverToTheNext) {
    open();
    // A stroke accepted while the old kanji shrinks away.
    harness.tap("NextButton");
    harness.stepSeconds(0.2);  // the press animation; the change starts now
    writeStrokeByCheckpoints(0);
    EXPECT_EQ(capture().m_nWriteCount, 1);
    harness.stepSeconds(0.5);
    EXPECT_EQ(identifier(), 4002);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    EXPECT_EQ(frozenStrokes(), 0u);

    // A stroke of the new kanji accepted while it grows back in.
    harness.tap("NextButton");
    harness.stepSeconds(0.45);
    ASSERT_EQ(identifier(), 4003);
    writeStrokeByCheckpoints(0);
    EXPECT_EQ(capture().m_nWriteCount, 1);
    harness.stepSeconds(0.3);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    EXPECT_EQ(frozenStrokes(), 0u);

    // An attempt under way when the kanji is replaced ends without a wrong sound. The finger stays on the
    // shrinking stroke's start, so the attempt goes on until the new kanji is set.
    harness.tap("NextButton");
    harness.stepSeconds(0.2);
    harness.press(checkpoint(0, 0));
    bool wasDrawingOldKanji = false;
    harness.clearSounds();
    const engine::GameObject* oldSet = checker().KakijunListObject();
    for (int f = 0; f < 20 && checker().KakijunListObject() == oldSet; ++f) {
        wasDrawingOldKanji = capture().m_isMousePressed;
        harness.moveTo(checkpoint(0, 0));
    }
    EXPECT_TRUE(wasDrawingOldKanji);
    EXPECT_EQ(identifier(), 4004);
    EXPECT_FALSE(capture().m_isMousePressed);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    harness.release();
    EXPECT_TRUE(harness.soundsPlayed().empty());
    harness.stepSeconds(0.3);
    writeCharacter();
    EXPECT_EQ(harness.prefs().getInt("KanjiId_4004_Renshu"), 1);
}

TEST_F(PracticeScreenTest, PanelsOpenOneAtATimeWithTheCaptureOffAndTheArrowHidden) {
    harness.prefs().setInt("KanjiId_4001_Renshu", 2);
    harness.prefs().setInt("KanjiId_4001_Shutudai", 5);
    harness.prefs().setInt("KanjiId_4001_Machigai", 1);
    open();
    writeStroke(0);
    writeStroke(1);
    harness.stepSeconds(0.2);

    press("ShousaiButton");
    EXPECT_EQ(manager().m_nPanelOpenNumber, 2);
    EXPECT_FLOAT_EQ(panelScale(0), 1.0f);
    EXPECT_FLOAT_EQ(panelScale(1), 0.0f);
    EXPECT_FALSE(capture().m_isShow);
    EXPECT_FALSE(arrowShown());
    EXPECT_EQ(frozenStrokes(), 0u);  // opening a panel erases the character
    EXPECT_EQ(buttonColour(2), kOpen);
    EXPECT_EQ(harness.textOf("ShousaiButtonText"), text("Close_Text"));
    EXPECT_EQ(harness.textOf("ShousaiKanji"), "愛");
    EXPECT_EQ(harness.textOf("ShousaiBushuNaiyou"), "心");
    EXPECT_EQ(harness.textOf("ShousaiKakusuuNaiyou"), "13" + text("Kaku_Text"));
    EXPECT_EQ(harness.textOf("ShousaiEiyakuNaiyou"), "love");
    EXPECT_EQ(harness.textOf("ShousaiOnyomiNaiyou"), "アイ");
    // Writing does nothing while a panel is open.
    harness.clearSounds();
    writeStroke(0);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    EXPECT_TRUE(harness.soundsPlayed().empty());

    // Another panel's button switches panels; the capture stays off.
    press("KirokuButton");
    EXPECT_EQ(manager().m_nPanelOpenNumber, 4);
    EXPECT_FLOAT_EQ(panelScale(0), 0.0f);
    EXPECT_FLOAT_EQ(panelScale(2), 1.0f);
    EXPECT_FALSE(capture().m_isShow);
    EXPECT_FALSE(arrowShown());
    EXPECT_EQ(buttonColour(2), kWhite);
    EXPECT_EQ(buttonColour(4), kOpen);
    EXPECT_EQ(harness.textOf("ShousaiButtonText"), text("ShousaiButtonText"));
    EXPECT_EQ(harness.textOf("KirokuButtonText"), text("Close_Text"));
    const std::string kai = text("kai_Text");
    EXPECT_EQ(harness.textOf("RenshuKaisuuText"), "2" + kai);
    EXPECT_EQ(harness.textOf("RenshuShutudaiText"), "5" + kai);
    EXPECT_EQ(harness.textOf("RenshuMachigaiText"), "1" + kai);

    // The same button again closes it: capture on, arrow over the first stroke.
    press("KirokuButton");
    EXPECT_EQ(manager().m_nPanelOpenNumber, 1);
    EXPECT_FLOAT_EQ(panelScale(2), 0.0f);
    EXPECT_TRUE(capture().m_isShow);
    EXPECT_TRUE(arrowShown());
    EXPECT_TRUE(arrowOver(0));
    EXPECT_EQ(buttonColour(4), kWhite);
    EXPECT_EQ(harness.textOf("KirokuButtonText"), text("KirokuButtonText"));
    writeStroke(0);
    EXPECT_EQ(capture().m_nWriteCount, 1);
}

TEST_F(PracticeScreenTest, ARecordOfANeverPractisedKanjiShowsZeros) {
    open(3);
    const std::string zero = "0" + text("kai_Text");
    for (const char* name : {"RenshuKaisuuText", "RenshuShutudaiText", "RenshuMachigaiText"})
        EXPECT_EQ(harness.textOf(name), zero) << name;
    EXPECT_EQ(harness.textOf("KirokuKanji"), CKanjiData::m_KanjiDataList()->m_strKanjilist[3]);
}

TEST_F(PracticeScreenTest, UnlockProgressShowsThePracticeCountOutOfThree) {
    struct Case {
        int renshu;
        float bar;
        const char* caption;
        const char* lock;
    };
    for (const Case& c : {Case{0, 0.0f, "UnLockMade_Text", "Object/Locker"},
                          Case{1, 0.33f, "UnLockMade_Text", "Object/Locker"},
                          Case{2, 0.66f, "UnLockMade_Text", "Object/Locker"},
                          Case{3, 1.0f, "UnLock_Text", "Object/Unlocker"},
                          Case{9, 1.0f, "UnLock_Text", "Object/Unlocker"}}) {
        SCOPED_TRACE(c.renshu);
        harness.prefs().setInt("KanjiId_4001_Renshu", c.renshu);
        open(0);
        EXPECT_NEAR(scaleOf("ProgressBar"), c.bar, 1e-4f);
        EXPECT_EQ(harness.textOf("UnlockProgressText"), text(c.caption));
        EXPECT_EQ(sprite(object("LockImage")), c.lock);
    }
}

TEST_F(PracticeScreenTest, TheEraserRemovesEveryDrawnStrokeAndTheArrowReturnsToTheFirst) {
    open();
    writeStroke(0);
    writeStroke(1);
    harness.stepSeconds(0.3);
    ASSERT_EQ(frozenStrokes(), 2u);
    ASSERT_FLOAT_EQ(scaleOf("KeshigomuButton"), 1.0f);
    harness.clearSounds();
    press("KeshigomuButton", 0.6);
    EXPECT_EQ(harness.soundsPlayed(), (std::vector<std::string>{"Raw/buttonsound"}));
    EXPECT_EQ(frozenStrokes(), 0u);
    EXPECT_EQ(capture().m_nWriteCount, 0);
    EXPECT_FLOAT_EQ(scaleOf("KeshigomuButton"), 0.0f);
    EXPECT_TRUE(arrowShown());
    EXPECT_TRUE(arrowOver(0));
    writeStroke(0);
    EXPECT_EQ(capture().m_nWriteCount, 1);
}

TEST_F(PracticeScreenTest, ThePrintButtonOffersTheKanjisWorksheetPage) {
    engine::Settings::instance().set("WorksheetSiteAddress", "https://sheets.example.test/");
    open(9);  // identifier 4010: the second page, fragment 9
    writeStroke(0);
    press("PrintButton", 0.7);  // the press, then the dialog's 0.4 s opening
    CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_nDialogType, 2);
    EXPECT_EQ(dialog->m_TextNaiyou->text(), text("PageMoveText"));
    EXPECT_EQ(dialog->m_TextButtonYES->text(), text("PageMoveButtonYesText"));
    EXPECT_EQ(dialog->m_TextButtonNO->text(), text("YameruButtonNoText"));
    EXPECT_FALSE(arrowShown());
    EXPECT_EQ(frozenStrokes(), 0u);
    // Presses are not refused while the dialog is open, and the capture stays on.
    EXPECT_TRUE(capture().m_isShow);

    dialog->m_NoButton->click();
    harness.stepSeconds(0.6);
    EXPECT_TRUE(arrowShown());
    EXPECT_TRUE(harness.urlsOpened().empty());

    press("PrintButton", 0.7);
    EXPECT_FALSE(arrowShown());
    dialog->m_YesButton->click();
    harness.stepSeconds(0.6);
    EXPECT_EQ(harness.urlsOpened(),
              (std::vector<std::string>{"https://sheets.example.test/kanji/kanji_zarv.php?page=2#9"}));
    EXPECT_FALSE(arrowShown());  // it comes back with the next eraser press, panel close or change of kanji
    engine::Settings::instance().reload();
}

TEST_F(PracticeScreenTest, AQuickDoubleTapOnTheWorksheetDialogOpensThePageOnce) {
    engine::Settings::instance().set("WorksheetSiteAddress", "https://sheets.example.test/");
    struct Case {
        const char* what;
        double firstTap;  // seconds after the dialog began to open (it opens in 0.4 s)
    };
    for (const Case& c : {Case{"while it opens", 0.15}, Case{"once it is open", 0.5}}) {
        SCOPED_TRACE(c.what);
        open();
        const std::size_t before = harness.urlsOpened().size();
        press("PrintButton", 0.2);  // the dialog starts opening when the press has acted
        CCommonDialgoBox* dialog = CCommonDialgoBox::Instance();
        ASSERT_EQ(dialog->m_nDialogType, 2);
        harness.stepSeconds(c.firstTap);
        ASSERT_TRUE(harness.tap("DialogYesButton"));
        harness.stepSeconds(0.05);
        harness.tap("DialogYesButton");
        harness.stepSeconds(0.1);
        harness.tap("DialogYesButton");
        harness.stepSeconds(1.0);
        EXPECT_EQ(harness.urlsOpened().size(), before + 1);
        EXPECT_EQ(dialog->m_nDialogType, 0);
        EXPECT_EQ(dialog->gameObject().localScale().x, 0.0f);
        // The screen is its own again: the eraser comes back after a stroke and the next press acts.
        writeStroke(0);
        EXPECT_EQ(frozenStrokes(), 1u);
    }
    engine::Settings::instance().reload();
}

TEST_F(PracticeScreenTest, WorksheetPagesHoldNineKanjiEach) {
    struct Case {
        int id;
        const char* page;
    };
    for (const Case& c : {Case{4001, "page=1#0"}, Case{4009, "page=1#8"}, Case{4010, "page=2#9"},
                          Case{4202, "page=23#201"}})
        EXPECT_EQ(CWritePracticeButtonScripts::WorksheetPage("https://w.example/", c.id),
                  std::string("https://w.example/kanji/kanji_zarv.php?") + c.page);
    // A site address set without its closing slash still gives a well-formed address.
    EXPECT_EQ(CWritePracticeButtonScripts::WorksheetPage("https://w.example", 4001),
              "https://w.example/kanji/kanji_zarv.php?page=1#0");
}

TEST_F(PracticeScreenTest, TheBackButtonAnimatesOutAndLeavesThroughTheAdvertManager) {
    open();
    auto* adverts = object("AdmobManeger").getComponent<CAdmobManeger>();
    ASSERT_NE(adverts, nullptr);
    AdvertSdk::instance().answerLoads(AdvertKind::Banner, true);
    AdvertSdk::instance().answerLoads(AdvertKind::Interstitial, false);
    ASSERT_TRUE(advert_support::stepUntil(harness, [&] { return AdvertSdk::instance().screenState().banner && !adverts->interstitial(); }));
    writeStroke(0);
    press("ShousaiButton");

    harness.log().clear();
    harness.tap("ModoruButton");
    harness.stepSeconds(0.2);  // the press animation; the action runs now
    EXPECT_FALSE(arrowShown());
    EXPECT_EQ(manager().m_nPanelOpenNumber, 1);
    EXPECT_EQ(frozenStrokes(), 0u);
    EXPECT_TRUE(manager().m_bAnimation);
    EXPECT_FALSE(AdvertSdk::instance().screenState().banner);  // hidden at once
    // The out-animation ends 0.5 s after the action; with no interstitial ready the browser loads a frame later.
    harness.stepSeconds(0.45);
    EXPECT_EQ(harness.engine().activeSceneName(), "WritePractice");
    harness.stepSeconds(0.1);
    EXPECT_EQ(harness.engine().activeSceneName(), "KanjiSelect");
    EXPECT_EQ(AdvertSdk::instance().liveAdverts(), 0u);
}

TEST_F(PracticeScreenTest, AReadyInterstitialIsShownBeforeTheWayBack) {
    open();
    auto* adverts = object("AdmobManeger").getComponent<CAdmobManeger>();
    AdvertSdk::instance().answerLoads(AdvertKind::Interstitial, true);
    ASSERT_TRUE(advert_support::stepUntil(harness, [&] { return adverts->interstitial() && adverts->interstitial()->isLoaded(); }));
    harness.tap("ModoruButton");
    harness.stepSeconds(0.7);
    EXPECT_EQ(harness.engine().activeSceneName(), "WritePractice");
    EXPECT_NEAR(object("BottomBar").worldPosition().y, -562.4f, 0.01f);
    EXPECT_NEAR(object("WritePracticePanel").worldPosition().y, 1000.0f, 0.01f);
    EXPECT_TRUE(AdvertSdk::instance().screenState().interstitial);
    AdvertSdk::instance().closeInterstitial();
    ASSERT_TRUE(advert_support::stepUntil(harness, [&] { return harness.engine().activeSceneName() == "KanjiSelect"; }));
}

TEST_F(PracticeScreenTest, TheExamplePanelShowsTheKanjisThreeSentencesAndIsRebuiltForTheNext) {
    open();
    auto rowsHold = [&](int id) {
        const auto& bank = *CKanjiData::m_KanjiYomiQuestionList();
        const std::string& kanji = CKanjiData::m_KanjiDataList()->m_strKanjilist[static_cast<std::size_t>(id - 4001)];
        engine::GameObject& panel = object("Reibun_panel");
        EXPECT_EQ(panel.child(1)->getComponent<engine::Text>()->text(), kanji);
        bool highlighted = false;
        for (std::size_t r = 0; r < 3; ++r) {
            const auto& sentence = bank.m_KanjiQuestionStruct[static_cast<std::size_t>((id - 4001) * 3) + r];
            engine::GameObject& row = *panel.child(r + 2);
            EXPECT_EQ(row.childCount(), sentence.m_strKanji.size()) << "row " << r;
            if (row.childCount() == 0) continue;
            engine::GameObject& first = *row.child(0);
            const float w = std::max(first.findChild("Kanji")->getComponent<engine::Text>()->preferredWidth(),
                                     first.findChild("Yomi")->getComponent<engine::Text>()->preferredWidth());
            EXPECT_FLOAT_EQ(first.localPosition().x, -240.0f + w * 0.5f);
            for (const auto& piece : row.children())
                highlighted |= piece->findChild("Kanji")->getComponent<engine::Text>()->text().find(
                                   "<color=#FF9F00>" + kanji + "</color>") != std::string::npos;
        }
        EXPECT_TRUE(highlighted);
    };
    rowsHold(4001);
    press("ReibunButton");
    EXPECT_FLOAT_EQ(panelScale(1), 1.0f);
    EXPECT_EQ(harness.textOf("ReibunButtonText"), text("Close_Text"));
    press("NextButton", 0.7);
    EXPECT_FLOAT_EQ(panelScale(1), 0.0f);  // a change of kanji closes the panels
    EXPECT_TRUE(capture().m_isShow);
    rowsHold(4002);
}

TEST_F(PracticeScreenTest, AButtonTappedJustBeforeAStrokeActsAsUsualAndTheTouchStartsNoStroke) {
    // The press acts 0.2 s after the tap. A touch on the due stroke's start in that wait, up to the frame in which
    // the action falls due, starts no stroke: the action runs as it would have without the touch, nothing is cut off
    // half-drawn, and the screen takes its buttons and strokes again afterwards.
    struct Case {
        const char* button;
        int panel;      // the open panel after the action
        bool erased;    // the strokes drawn before the tap are gone
        bool dialog;    // the worksheet dialog is open
        bool leaving;   // the screen animates out
    };
    const Case cases[] = {
        {"ShousaiButton", 2, true, false, false}, {"ReibunButton", 3, true, false, false},
        {"KirokuButton", 4, true, false, false},  {"KeshigomuButton", 1, true, false, false},
        {"PrintButton", 1, true, true, false},    {"ModoruButton", 1, true, false, true},
    };
    for (const Case& c : cases) {
        for (int wait = 0;; ++wait) {
            SCOPED_TRACE(std::string(c.button) + ", touch " + std::to_string(wait) + " frames after the tap");
            open();
            writeStroke(0);  // one stroke drawn, so the eraser shows; the second is due
            harness.stepSeconds(0.35);
            ASSERT_TRUE(harness.tap(c.button));
            harness.step(wait);
            if (!CWritePracticeButtonScripts::m_bIsAnimation) break;  // the action has run: no longer "before"
            harness.clearSounds();
            writeStroke(1);
            harness.stepSeconds(0.1);
            EXPECT_FALSE(capture().m_isMousePressed);
            EXPECT_EQ(harness.soundCount("Raw/wrong"), 0);
            EXPECT_EQ(harness.soundCount("Raw/touch_move"), 0);
            EXPECT_EQ(manager().m_nPanelOpenNumber, c.panel);
            EXPECT_EQ(frozenStrokes(), c.erased ? 0u : 1u);
            EXPECT_EQ(CCommonDialgoBox::Instance()->m_nDialogType != 0, c.dialog);
            EXPECT_EQ(manager().m_bAnimation, c.leaving);
            if (c.leaving) continue;
            // Not stuck: the same button answers again, and where the capture is on a stroke is taken.
            if (c.dialog) CCommonDialgoBox::Instance()->m_NoButton->click();
            harness.stepSeconds(0.5);
            if (capture().m_isShow) {
                writeStroke(capture().m_nWriteCount);
                EXPECT_EQ(frozenStrokes(), 1u);
            }
            press(c.button);
            EXPECT_FALSE(CWritePracticeButtonScripts::m_bIsAnimation);
            EXPECT_EQ(harness.soundCount("Raw/buttonsound"), 1);
        }
    }
}
