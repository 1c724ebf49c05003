// The kanji browser and its option panel on their real scene file: the first page, paging at both ends, stored
// pages out of range, the three orders, the quick move, choosing a kanji, the back key and refused presses.

#include "menu/MenuSceneTest.h"

#include "data/CKanjiData.h"
#include "menu/CKanjiSelectButtonScripts.h"
#include "menu/CKanjiSelectManager.h"
#include "menu/CKanjiSelectOptionPanel.h"
#include "menu/CKanjiSelectOptionPanelButtonScript.h"

#include <algorithm>

namespace {

using menu_tests::MenuSceneTest;

constexpr const char* kButtonSound = "Raw/buttonsound";
constexpr const char* kClickSound = "Raw/click";

const engine::Color kChosen{103 / 255.0f, 189 / 255.0f, 11 / 255.0f, 1.0f};
const engine::Color kOther{1.0f, 1.0f, 1.0f, 1.0f};

struct KanjiSelectTest : MenuSceneTest {
    // Loads the browser and waits until its items have arrived.
    void start() {
        ASSERT_TRUE(harness.loadScene("KanjiSelect"));
        harness.step();
        harness.stepSeconds(0.7);
        harness.clearSounds();
    }
    CKanjiSelectManager& browser() { return component<CKanjiSelectManager>("KanjiSelectManager"); }
    CKanjiSelectOptionPanel& panel() { return component<CKanjiSelectOptionPanel>("OptionPanel"); }
    engine::GameObject& item(int k) { return *harness.find("KanjiSelectPanel" + std::to_string(k + 1)); }
    std::string itemText(int k, std::size_t child) {
        auto* text = item(k).child(child)->getComponent<engine::Text>();
        return text ? text->text() : std::string("<no text>");
    }
    std::string itemId(int k) { return itemText(k, 0); }
    float lockScale(int k) { return item(k).child(8)->localScale().x; }
    // Presses a button and waits for its action and a page turn (out 0.65 s, in 0.5 s).
    void pressAndSettle(const std::string& name) {
        ASSERT_TRUE(harness.tap(name)) << name;
        harness.stepSeconds(1.5);
    }
    engine::Color choiceColour(int order) {
        return harness.find("NarabikaePanel")->child(static_cast<std::size_t>(order + 2))->child(0)->getComponent<engine::Image>()->color();
    }
    std::string sortButtonSprite() {
        auto& image = component<engine::Image>("SortButton");
        return image.sprite() ? image.sprite()->path : std::string();
    }
    engine::Slider& slider() { return component<engine::Slider>("Slider"); }
};

TEST_F(KanjiSelectTest, AnEmptyStoreShowsTheFirstPageInTableOrderWithLockMarks) {
    prefs().setInt("KanjiId_4002_Renshu", 2);  // two writings: still locked
    prefs().setInt("KanjiId_4003_Renshu", 3);  // three: unlocked
    start();
    const auto& table = *CKanjiData::m_KanjiDataList();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(itemId(k), std::to_string(4001 + k));
        EXPECT_EQ(itemText(k, 1), table.m_strKanjilist[static_cast<std::size_t>(k)]);
        EXPECT_EQ(itemText(k, 4), table.m_strOnyomiLIst[static_cast<std::size_t>(k)]);
        EXPECT_EQ(itemText(k, 6), table.m_strKunyomiList[static_cast<std::size_t>(k)]);
        EXPECT_EQ(item(k).child(7)->child(0)->getComponent<engine::Text>()->text(),
                  std::to_string(table.m_nKakusu[static_cast<std::size_t>(k)]) + text("Kakutext"));
        EXPECT_EQ(itemText(k, 2), text("Yomikata_text"));
        EXPECT_NEAR(item(k).worldPosition().y, CKanjiSelectManager::kItemShownY[k], 1e-3f);
    }
    EXPECT_EQ(lockScale(0), 1.0f);
    EXPECT_EQ(lockScale(1), 1.0f);
    EXPECT_EQ(lockScale(2), 0.0f);
    EXPECT_EQ(scaleX("PrevButton"), 0.0f);
    EXPECT_EQ(harness.textOf("PageNumberButtonText"), "1/51");
    EXPECT_EQ(harness.textOf("SliderHandleText"), "1");
    EXPECT_EQ(harness.textOf("TitleText"), text("TitleText"));
    EXPECT_EQ(browser().m_nMaxPageNumber, 51);
}

TEST_F(KanjiSelectTest, TheLastPageShowsTwoKanjiAndNeitherEndTurnsFurther) {
    prefs().setInt("KanjiSelectPageNumber", 50);
    start();
    EXPECT_EQ(harness.textOf("PageNumberButtonText"), "51/51");
    EXPECT_EQ(itemId(0), "4201");
    EXPECT_EQ(itemId(1), "4202");
    EXPECT_EQ(item(2).localScale().x, 0.0f);
    EXPECT_EQ(item(3).localScale().x, 0.0f);
    EXPECT_EQ(scaleX("NextButton"), 0.0f);
    EXPECT_FALSE(browser().IsItemSelectable(2));

    // Where the hidden items and the hidden next button would be, a press reaches nothing.
    harness.tapAt({0.0f, CKanjiSelectManager::kItemShownY[3]});
    harness.tapAt(engine::Harness::centreOf(*harness.find("NextButton")));
    harness.stepSeconds(1.5);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_EQ(browser().m_nPageNumber, 50);
    EXPECT_EQ(lastScene(), "KanjiSelect");

    pressAndSettle("PrevButton");
    EXPECT_EQ(browser().m_nPageNumber, 49);
    EXPECT_EQ(itemId(0), "4197");
    EXPECT_EQ(item(3).localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(scaleX("NextButton"), 1.0f);
    EXPECT_EQ(soundCount(kClickSound), 1);
}

TEST_F(KanjiSelectTest, PagingFromTheFirstPageAndBack) {
    start();
    pressAndSettle("NextButton");
    EXPECT_EQ(browser().m_nPageNumber, 1);
    EXPECT_EQ(itemId(0), "4005");
    EXPECT_EQ(harness.textOf("PageNumberButtonText"), "2/51");
    EXPECT_FLOAT_EQ(scaleX("PrevButton"), 1.0f);
    pressAndSettle("PrevButton");
    EXPECT_EQ(browser().m_nPageNumber, 0);
    EXPECT_EQ(itemId(0), "4001");
    EXPECT_EQ(scaleX("PrevButton"), 0.0f);
}

struct StoredPageCase {
    int stored;
    int shown;
};

struct KanjiSelectStoredPageTest : KanjiSelectTest, ::testing::WithParamInterface<StoredPageCase> {};

TEST_P(KanjiSelectStoredPageTest, AStoredPageOutsideThePagesIsHeldToThem) {
    prefs().setInt("KanjiSelectPageNumber", GetParam().stored);
    start();
    EXPECT_EQ(browser().m_nPageNumber, GetParam().shown);
    EXPECT_EQ(itemId(0), std::to_string(4001 + GetParam().shown * 4));
    EXPECT_EQ(harness.textOf("PageNumberButtonText"), std::to_string(GetParam().shown + 1) + "/51");
    if (GetParam().stored != GetParam().shown) {
        EXPECT_TRUE(harness.log().contains("stored page"));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, KanjiSelectStoredPageTest,
                         ::testing::Values(StoredPageCase{10, 10}, StoredPageCase{51, 50}, StoredPageCase{9999, 50},
                                           StoredPageCase{-1, 0}, StoredPageCase{-2147483647, 0}));

struct PickCase {
    int sortNumber;
};

struct KanjiSelectPickTest : KanjiSelectTest, ::testing::WithParamInterface<PickCase> {};

TEST_P(KanjiSelectPickTest, ChoosingAKanjiStoresItsTablePositionAndThePage) {
    prefs().setInt("SortNumber", GetParam().sortNumber);
    prefs().setInt("KanjiSelectPageNumber", 10);
    start();
    const auto& table = *CKanjiData::m_KanjiDataList();
    EXPECT_EQ(itemId(2), std::to_string(table.m_nIDlist[42]));

    ASSERT_TRUE(harness.tap("KanjiSelectPanel3"));
    EXPECT_EQ(soundCount(kButtonSound), 1);
    harness.stepSeconds(0.2);  // the press's action: the items start out
    harness.stepSeconds(0.6);
    EXPECT_EQ(lastScene(), "KanjiSelect");
    harness.stepSeconds(0.1);  // 0.65 s after the action
    EXPECT_EQ(lastScene(), "WritePractice");
    EXPECT_EQ(prefs().getInt("kanjiid", -1), 42);
    EXPECT_EQ(prefs().getInt("KanjiSelectPageNumber", -1), 10);
}

INSTANTIATE_TEST_SUITE_P(Orders, KanjiSelectPickTest, ::testing::Values(PickCase{1}, PickCase{2}, PickCase{3}));

TEST_F(KanjiSelectTest, TheChoiceReadsTheItemsPositionNotItsDisplayedText) {
    start();
    item(1).child(0)->getComponent<engine::Text>()->setText("not a number");
    browser().SetSelectNumber(1);
    EXPECT_EQ(browser().GetSelectKanjiId(), 1);
}

struct OrderCase {
    const char* choice;
    int sortNumber;
};

struct KanjiSelectOrderTest : KanjiSelectTest, ::testing::WithParamInterface<OrderCase> {};

TEST_P(KanjiSelectOrderTest, ApplyingAnOrderStoresItSortsTheTableAndRefillsTheSamePage) {
    const OrderCase c = GetParam();
    // Start from another order than the one applied, on page 3.
    prefs().setInt("SortNumber", c.sortNumber == 1 ? 2 : 1);
    prefs().setInt("KanjiSelectPageNumber", 3);
    start();
    pressAndSettle("SortButton");
    ASSERT_TRUE(panel().m_bOptionPanelOpen);
    EXPECT_EQ(sortButtonSprite(), "Object/close_Icon");
    pressAndSettle(c.choice);
    EXPECT_EQ(choiceColour(c.sortNumber), kChosen);
    EXPECT_EQ(prefs().getInt("SortNumber", 0), c.sortNumber == 1 ? 2 : 1);  // highlighting alone stores nothing
    pressAndSettle("NarabikaeButton");

    EXPECT_EQ(prefs().getInt("SortNumber", 0), c.sortNumber);
    EXPECT_FALSE(panel().m_bOptionPanelOpen);
    EXPECT_EQ(sortButtonSprite(), "Object/sort_Icon");
    EXPECT_EQ(browser().m_nPageNumber, 3);
    const auto& table = *CKanjiData::m_KanjiDataList();
    for (std::size_t i = 1; i < table.m_nKakusu.size(); ++i) {
        if (c.sortNumber == 1) {
            ASSERT_EQ(table.m_nIDlist[i], table.m_nIDlist[i - 1] + 1);
        } else if (c.sortNumber == 2) {
            ASSERT_LE(table.m_nKakusu[i - 1], table.m_nKakusu[i]);
        } else {
            ASSERT_GE(table.m_nKakusu[i - 1], table.m_nKakusu[i]);
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(itemId(k), std::to_string(table.m_nIDlist[12 + static_cast<std::size_t>(k)]));
    // The quick move's preview shows the slider's page in the new order at once, before the slider moves.
    engine::GameObject* preview = harness.find("QuickMovePanelKanjiList");
    ASSERT_NE(preview, nullptr);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(preview->child(k)->child(0)->getComponent<engine::Text>()->text(), table.m_strKanjilist[12 + k]);
}

INSTANTIATE_TEST_SUITE_P(Orders, KanjiSelectOrderTest,
                         ::testing::Values(OrderCase{"AIUEOSORT", 1}, OrderCase{"KAKUJUN_1", 2},
                                           OrderCase{"KAKUJUN_2", 3}));

TEST_F(KanjiSelectTest, ApplyingTheStoredOrderOnlyClosesThePanel) {
    prefs().setInt("SortNumber", 2);
    start();
    pressAndSettle("SortButton");
    pressAndSettle("NarabikaeButton");
    EXPECT_FALSE(panel().m_bOptionPanelOpen);
    EXPECT_FALSE(browser().m_bAnimation);
    EXPECT_EQ(prefs().getInt("SortNumber", 0), 2);
}

enum class Cancel { SortButton, BackKey, ModoruButton };

struct KanjiSelectCancelTest : KanjiSelectTest, ::testing::WithParamInterface<Cancel> {};

TEST_P(KanjiSelectCancelTest, ClosingWithoutApplyingForgetsTheHighlightAndTheSlider) {
    start();
    pressAndSettle("PageNumberButton");
    pressAndSettle("KAKUJUN_2");
    slider().setValue(20.0f);
    EXPECT_EQ(harness.textOf("SliderHandleText"), "21");
    harness.clearSounds();

    const Cancel way = GetParam();
    if (way == Cancel::SortButton) {
        ASSERT_TRUE(harness.tap("SortButton"));
    } else if (way == Cancel::ModoruButton) {
        ASSERT_TRUE(harness.tap("ModoruButton"));
    }
    if (way == Cancel::BackKey) harness.pressBack();
    EXPECT_EQ(soundCount(kClickSound), 1);
    harness.stepSeconds(0.78);  // the panel has closed; the back button's way out is not over yet

    EXPECT_FALSE(panel().m_bOptionPanelOpen);
    EXPECT_EQ(prefs().getInt("SortNumber", 0), 0);
    EXPECT_EQ(choiceColour(1), kChosen);
    EXPECT_EQ(choiceColour(3), kOther);
    EXPECT_EQ(slider().value(), 0.0f);
    EXPECT_EQ(harness.textOf("SliderHandleText"), "1");
    harness.stepSeconds(0.3);
    EXPECT_EQ(lastScene(), way == Cancel::ModoruButton ? "MainMenu" : "KanjiSelect");
}

INSTANTIATE_TEST_SUITE_P(Ways, KanjiSelectCancelTest,
                         ::testing::Values(Cancel::SortButton, Cancel::BackKey, Cancel::ModoruButton));

TEST_F(KanjiSelectTest, QuickMoveTurnsToTheSlidersPage) {
    unlockKanji(82);  // positions 80 and 81 unlocked, 82 and 83 not
    start();
    pressAndSettle("PageNumberButton");
    slider().setValue(20.0f);
    EXPECT_EQ(harness.textOf("SliderHandleText"), "21");
    const auto& table = *CKanjiData::m_KanjiDataList();
    engine::GameObject* preview = harness.find("QuickMovePanelKanjiList");
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(preview->child(k)->child(0)->getComponent<engine::Text>()->text(), table.m_strKanjilist[80 + k]);
        EXPECT_EQ(preview->child(k)->child(1)->localScale().x, k < 2 ? 0.0f : 1.0f);
    }
    pressAndSettle("QuickMoveButton");
    EXPECT_EQ(browser().m_nPageNumber, 20);
    EXPECT_EQ(harness.textOf("PageNumberButtonText"), "21/51");
    EXPECT_EQ(itemId(0), "4081");

    // The slider on the current page: only the close.
    pressAndSettle("PageNumberButton");
    pressAndSettle("QuickMoveButton");
    EXPECT_EQ(browser().m_nPageNumber, 20);
    EXPECT_FALSE(browser().m_bAnimation);
}

TEST_F(KanjiSelectTest, QuickMoveAndPreviewValuesOutsideThePagesStayOnTheTable) {
    start();
    pressAndSettle("PageNumberButton");
    slider().setRange(-10.0f, 80.0f);  // a scene that gives the slider a wider range than the pages
    slider().setValue(-3.0f);
    engine::GameObject* preview = harness.find("QuickMovePanelKanjiList");
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(preview->child(k)->child(0)->getComponent<engine::Text>()->text(), "");
        EXPECT_EQ(preview->child(k)->child(1)->localScale().x, 0.0f);
    }
    slider().setValue(77.0f);
    EXPECT_EQ(preview->child(0)->child(0)->getComponent<engine::Text>()->text(), "");
    pressAndSettle("QuickMoveButton");
    EXPECT_EQ(browser().m_nPageNumber, 50);
    EXPECT_EQ(itemId(0), "4201");
    EXPECT_TRUE(harness.log().contains("quick move to page 77"));
}

TEST_F(KanjiSelectTest, BackKeyWithThePanelClosedLeavesSilentlyForTheMainMenu) {
    start();
    harness.pressBack();
    harness.stepSeconds(0.6);
    EXPECT_EQ(lastScene(), "KanjiSelect");
    harness.stepSeconds(0.1);
    EXPECT_EQ(lastScene(), "MainMenu");
    EXPECT_TRUE(harness.soundsPlayed().empty());
}

TEST_F(KanjiSelectTest, PressesWaitForTheItemsAndThePanel) {
    ASSERT_TRUE(harness.loadScene("KanjiSelect"));
    harness.step();
    harness.tap("NextButton");  // the items are still coming in
    harness.pressBack();
    harness.stepSeconds(1.0);
    for (const auto& sound : harness.soundsPlayed()) ADD_FAILURE() << sound;
    EXPECT_EQ(browser().m_nPageNumber, 0);
    EXPECT_EQ(lastScene(), "KanjiSelect");

    harness.tap("SortButton");
    harness.stepSeconds(0.3);  // the panel is opening
    harness.tap("KAKUJUN_1");
    harness.tap("SortButton");
    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(soundCount(kClickSound), 1);
    EXPECT_TRUE(panel().m_bOptionPanelOpen);
    EXPECT_EQ(panel().m_nSortNumber, 1);

    // Open: the items (one shows between the two sub-panels) and the hidden page buttons do nothing, silently.
    harness.clearSounds();
    harness.tapAt({0.0f, 35.0f});
    ASSERT_EQ(harness.engine().hitTest({0.0f, 35.0f}), &item(1));
    for (const char* name : {"KanjiSelectPanel1", "NextButton", "PageNumberButton"})
        harness.find(name)->getComponent<CKanjiSelectButtonScripts>()->OnMouseDown();
    harness.stepSeconds(1.0);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_EQ(lastScene(), "KanjiSelect");
    EXPECT_EQ(browser().m_nPageNumber, 0);
    EXPECT_TRUE(panel().m_bOptionPanelOpen);
}

TEST_F(KanjiSelectTest, PanelButtonsDoNothingWhileThePanelIsClosed) {
    start();
    // The sub-panels are out of sight while closed; their buttons are refused even when reached.
    harness.find("NarabikaePanel")->setLocalPosition({0.0f, 280.0f, 0.0f});
    harness.tap("KAKUJUN_2");
    harness.tap("NarabikaeButton");
    harness.stepSeconds(1.0);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_EQ(panel().m_nSortNumber, 1);
    EXPECT_EQ(prefs().getInt("SortNumber", 0), 0);
}

TEST_F(KanjiSelectTest, AStoredOrderThatIsNoOrderIsReadAsTableOrder) {
    prefs().setInt("SortNumber", 7);
    start();
    EXPECT_EQ(itemId(0), "4001");
    EXPECT_EQ(panel().m_nSortNumber, 1);
    EXPECT_EQ(choiceColour(1), kChosen);
    EXPECT_TRUE(harness.log().contains("stored SortNumber 7"));
}

} // namespace

namespace {

TEST_F(KanjiSelectTest, ABackPressDuringTheApplyPressIsRefusedSilentlyInsteadOfSoundingForNothing) {
    start();
    pressAndSettle("SortButton");
    ASSERT_TRUE(panel().m_bOptionPanelOpen);
    harness.clearSounds();
    ASSERT_TRUE(harness.tap("NarabikaeButton"));  // the panel's apply button: its action closes the panel
    ASSERT_TRUE(harness.tap("ModoruButton"));     // within its 0.2 s
    EXPECT_FLOAT_EQ(harness.find("ModoruButton")->localScale().x, 1.0f) << "the refused press does not animate";
    harness.pressBack();                          // the back key waits for the press as well
    harness.stepSeconds(1.5);
    EXPECT_EQ(soundCount(kClickSound), 1) << "only the apply button's own click";
    EXPECT_FALSE(panel().m_bOptionPanelOpen);
    EXPECT_EQ(lastScene(), "KanjiSelect");

    // Pressed again once the panel has closed, the back button acts.
    pressAndSettle("ModoruButton");
    EXPECT_EQ(lastScene(), "MainMenu");
}

} // namespace
