// The main menu on its real scene file: start-up counting and flags, the progress bars, the mode buttons with
// their refusal dialogs, the worksheet dialog and its sample, the back key and the quit dialog.

#include "menu/MenuSceneTest.h"

#include "engine/Settings.h"
#include "engine/Utf.h"
#include "menu/CMainMenuButtonScript.h"
#include "menu/CMainMenuManager.h"
#include "sdk/AdvertSdk.h"

#include <array>

namespace {

using menu_tests::MenuSceneTest;

constexpr const char* kButtonSound = "Raw/buttonsound";
constexpr const char* kClickSound = "Raw/click";
constexpr const char* kKiraSound = "Raw/kira_1";

const std::array<const char*, 7> kFlags = {"KanjiYomiTestLevel1", "KanjiBushuTestLevel1", "KanjiKakusuuTestLevel1",
                                           "KanjiYomiTestLevel2", "KanjiBushuTestLevel2", "KanjiKakusuuTestLevel2",
                                           "KanjiYomiTestLevel3"};

struct MainMenuTest : MenuSceneTest {
    // Best scores of 100 for the first levels in the menu's order of the seven keys.
    void clearLevels(int count) {
        for (int i = 0; i < count; ++i) prefs().setInt(CMainMenuManager::kBestScoreKeys[i], 100);
    }
    void start() {
        ASSERT_TRUE(harness.loadScene("MainMenu"));
        harness.step();
    }
    // Started, animated in and the bars counted.
    void startAndSettle() {
        start();
        harness.stepSeconds(1.6);
    }
    CMainMenuManager& manager() { return component<CMainMenuManager>("MainMenuManager"); }
    CCommonDialgoBox& dialog() { return component<CCommonDialgoBox>("CommonDialogBox"); }
    std::string dialogText(const char* objectName) { return harness.textOf(objectName); }
    std::string barCount(const char* bar) { return harness.textOf(std::string(bar) + "Count"); }
    float barFill(const char* bar) { return scaleX(std::string(bar) + "Fill"); }
    std::string barIcon(const char* bar) {
        auto& image = component<engine::Image>(std::string(bar) + "Icon");
        return image.sprite() ? image.sprite()->path : std::string();
    }
};

struct StartCase {
    int unlocked;
    int cleared;
    int flagsWritten;  // how many of kFlags, in their order, hold 1
};

struct MainMenuStartTest : MainMenuTest, ::testing::WithParamInterface<StartCase> {};

TEST_P(MainMenuStartTest, CountsUnlockedKanjiAndClearedLevelsWritesTheFlagsAndFillsTheBars) {
    const StartCase c = GetParam();
    unlockKanji(c.unlocked);
    clearLevels(c.cleared);
    // Just below the thresholds: a practice count of 2 and a best score of 90 count for nothing.
    if (c.unlocked < 202) prefs().setInt("KanjiId_" + std::to_string(4001 + c.unlocked) + "_Renshu", 2);
    if (c.cleared < 7) prefs().setInt(CMainMenuManager::kBestScoreKeys[c.cleared], 90);
    startAndSettle();

    EXPECT_EQ(manager().m_nKanjiUnLockCount, c.unlocked);
    EXPECT_EQ(manager().m_nTestUnLockCount, c.cleared);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(prefs().getInt(kFlags[static_cast<std::size_t>(i)], 0), i < c.flagsWritten ? 1 : 0) << kFlags[i];

    const std::string kanjiCount = c.unlocked == 202 ? text("ClearText") : std::to_string(202 - c.unlocked) + "/202";
    const std::string testCount = c.cleared == 7 ? text("ClearText") : std::to_string(7 - c.cleared) + "/7";
    EXPECT_EQ(barCount("KanjiLockState"), kanjiCount);
    EXPECT_EQ(barCount("TestLockState"), testCount);
    EXPECT_FLOAT_EQ(barFill("KanjiLockState"), static_cast<float>(c.unlocked) / 202.0f);
    EXPECT_FLOAT_EQ(barFill("TestLockState"), static_cast<float>(c.cleared) / 7.0f);
    EXPECT_EQ(barIcon("KanjiLockState") == "object/Unlocker", c.unlocked == 202);
    EXPECT_EQ(barIcon("TestLockState") == "object/Unlocker", c.cleared == 7);
}

INSTANTIATE_TEST_SUITE_P(UnlockCounts, MainMenuStartTest,
                         ::testing::Values(StartCase{0, 0, 0}, StartCase{59, 1, 0}, StartCase{60, 2, 3},
                                           StartCase{139, 3, 3}, StartCase{140, 6, 6}, StartCase{201, 6, 6},
                                           StartCase{202, 7, 7}));

TEST_F(MainMenuTest, EveryStartSetsUpTheAppAndKeepsFlagsWrittenBefore) {
    engine::Platform& platform = harness.engine().platform();
    platform.targetFrameRate = 30;
    platform.fullScreen = true;
    prefs().setInt("KanjiYomiTestLevel2", 1);  // written at an earlier start with more kanji
    start();
    EXPECT_EQ(platform.targetFrameRate, 60);
    EXPECT_FALSE(platform.fullScreen);
    EXPECT_TRUE(AdvertSdk::instance().initialized());
    EXPECT_EQ(prefs().getInt("KanjiYomiTestLevel2", 0), 1);
    EXPECT_EQ(harness.find("CommonDialogBox")->localScale().x, 0.0f);
}

TEST_F(MainMenuTest, TheBarsCountDownFromTheFullCountAfterTheInAnimation) {
    unlockKanji(60);
    start();
    harness.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(barFill("KanjiLockState"), 0.0f);
    harness.stepSeconds(0.25);  // 0.2 s into the 0.4 s count
    const float halfway = barFill("KanjiLockState");
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 60.0f / 202.0f);
    harness.stepSeconds(0.4);
    EXPECT_EQ(barCount("KanjiLockState"), "142/202");
    EXPECT_NEAR(harness.find("KanjiLockState")->worldPosition().y, -562.4f, 1e-3f);
}

TEST_F(MainMenuTest, PressesWaitForTheInAnimationButNotForTheBars) {
    start();
    harness.stepSeconds(1.0);
    harness.tap("PracticeButton");
    harness.stepSeconds(0.3);
    EXPECT_EQ(soundCount(kButtonSound), 0);
    EXPECT_EQ(manager().m_nButtonNumber, 0);

    harness.stepSeconds(0.1);  // 1.1 s and more: the bars still count, presses are taken
    harness.tap("PracticeButton");
    harness.tap("TestButton");  // within the first press's 0.2 s: ignored
    EXPECT_EQ(soundCount(kButtonSound), 1);
    harness.stepSeconds(0.2);
    EXPECT_EQ(manager().m_nButtonNumber, 1);
    EXPECT_TRUE(manager().m_IsAnimation);
    harness.stepSeconds(0.6);
    EXPECT_EQ(lastScene(), "KanjiSelect");
    EXPECT_EQ(harness.engine().activeSceneName(), "KanjiSelect");
}

struct ModeCase {
    const char* button;
    int unlocked;
    int cleared;
    const char* scene;  // nullptr: the refusal dialog
};

struct MainMenuModeTest : MainMenuTest, ::testing::WithParamInterface<ModeCase> {};

TEST_P(MainMenuModeTest, ModeButtonsLeadToTheirMenuOnlyWithEnoughProgress) {
    const ModeCase c = GetParam();
    unlockKanji(c.unlocked);
    clearLevels(c.cleared);
    startAndSettle();
    ASSERT_TRUE(harness.tap(c.button));
    harness.stepSeconds(0.25);
    if (c.scene) {
        EXPECT_EQ(dialog().m_nDialogType, 0);
        harness.stepSeconds(0.5);
        EXPECT_EQ(lastScene(), c.scene);
    } else {
        EXPECT_EQ(dialog().m_nDialogType, 1);
        EXPECT_EQ(dialogText("DialogTitleText"), text("MessageText"));
        EXPECT_EQ(dialogText("DialogOkButtonText"), text("DialogCloseButtonText"));
        harness.stepSeconds(1.0);
        EXPECT_EQ(lastScene(), "MainMenu");
        EXPECT_FALSE(manager().m_IsAnimation);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuModeTest,
                         ::testing::Values(ModeCase{"PracticeButton", 0, 0, "KanjiSelect"},
                                           ModeCase{"TestButton", 59, 0, nullptr},
                                           ModeCase{"TestButton", 60, 0, "TestMenu"},
                                           ModeCase{"ChallengeButton", 202, 6, nullptr},
                                           ModeCase{"ChallengeButton", 202, 7, "ChallengeMenu"}));

TEST_F(MainMenuTest, TestRefusalNamesTheSixtyKanjiAndBlocksPressesUntilClosed) {
    unlockKanji(59);
    startAndSettle();
    harness.tap("TestButton");
    harness.stepSeconds(0.25);
    EXPECT_EQ(dialogText("DialogNaiyouText"),
              text("hituyouKanjiPractice_Text1") + "60" + text("hituyouKanjiPractice_Text2"));

    harness.clearSounds();
    harness.tap("PracticeButton");  // a dialog is open
    harness.stepSeconds(0.8);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_EQ(manager().m_nButtonNumber, 0);

    harness.tap("DialogOkButton");
    harness.stepSeconds(0.4);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.tap("PracticeButton");
    EXPECT_EQ(soundCount(kButtonSound), 1);
}

struct ChallengeBodyCase {
    std::array<int, 3> topScores;  // reading 3, radical 2, stroke count 2
    std::array<bool, 3> listed;
};

struct MainMenuChallengeBodyTest : MainMenuTest, ::testing::WithParamInterface<ChallengeBodyCase> {};

TEST_P(MainMenuChallengeBodyTest, ChallengeRefusalListsTheTopLevelsStillBelowAHundred) {
    const ChallengeBodyCase c = GetParam();
    prefs().setInt("KanjiYomiLevel3SaikoTensuu", c.topScores[0]);
    prefs().setInt("KanjiBushuLevel2SaikoTensuu", c.topScores[1]);
    prefs().setInt("KanjiKakusuuLevel2SaikoTensuu", c.topScores[2]);
    startAndSettle();
    harness.tap("ChallengeButton");
    harness.stepSeconds(0.25);

    std::string parts;
    const char* ids[3] = {"ChousenUnlockText2", "ChousenUnlockText3", "ChousenUnlockText4"};
    for (int i = 0; i < 3; ++i)
        if (c.listed[static_cast<std::size_t>(i)]) parts += text(ids[i]);
    const std::string expected =
        engine::removeLastCharacter(text("ChousenUnlockText1") + parts) + text("ChousenUnlockText5");
    EXPECT_EQ(dialogText("DialogNaiyouText"), expected);
    // The removed character is the line break that ends the last listed part, never part of a character.
    EXPECT_TRUE(engine::isValidUtf8(dialogText("DialogNaiyouText")));
}

INSTANTIATE_TEST_SUITE_P(TopLevels, MainMenuChallengeBodyTest,
                         ::testing::Values(ChallengeBodyCase{{90, 100, 100}, {true, false, false}},
                                           ChallengeBodyCase{{0, 0, 0}, {true, true, true}},
                                           ChallengeBodyCase{{100, 100, 60}, {false, false, true}}));

TEST_F(MainMenuTest, ChallengeRefusalWithNothingToListDropsNoCharacterOfAnEmptyBody) {
    // All three top levels at 100 but the count below 7 cannot come from the app's own writes; the body then
    // loses the opening's last character only, and a whole one.
    prefs().setInt("KanjiYomiLevel3SaikoTensuu", 100);
    prefs().setInt("KanjiBushuLevel2SaikoTensuu", 100);
    prefs().setInt("KanjiKakusuuLevel2SaikoTensuu", 100);
    startAndSettle();
    harness.tap("ChallengeButton");
    harness.stepSeconds(0.25);
    EXPECT_EQ(dialogText("DialogNaiyouText"),
              engine::removeLastCharacter(text("ChousenUnlockText1")) + text("ChousenUnlockText5"));
}

enum class SampleClose { Yes, No, BackKey, YesWhileOpening };

struct MainMenuWorksheetTest : MainMenuTest, ::testing::WithParamInterface<SampleClose> {};

TEST_P(MainMenuWorksheetTest, TheSampleShowsWithTheWorksheetDialogAndLeavesWithItHoweverItCloses) {
    startAndSettle();
    harness.tap("PrintButton");
    harness.stepSeconds(0.2);  // the action runs; the dialog starts opening
    EXPECT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(dialogText("DialogNaiyouText"), text("PageMoveText"));
    EXPECT_EQ(dialogText("DialogYesButtonText"), text("PageMoveButtonYesText"));
    EXPECT_EQ(dialogText("DialogNoButtonText"), text("YameruButtonNoText"));

    const SampleClose way = GetParam();
    if (way == SampleClose::YesWhileOpening) {
        harness.stepSeconds(0.1);
        component<engine::Button>("DialogYesButton").click();  // runs the event; the dialog stays open
    } else {
        harness.stepSeconds(0.5);
        EXPECT_FLOAT_EQ(scaleX("SampleImage"), 1.0f);
        if (way == SampleClose::Yes) harness.tap("DialogYesButton");
        if (way == SampleClose::No) harness.tap("DialogNoButton");
        if (way == SampleClose::BackKey) harness.pressBack();
    }
    harness.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(scaleX("SampleImage"), 0.0f);

    const bool opened = way == SampleClose::Yes || way == SampleClose::YesWhileOpening;
    const std::string page = engine::Settings::instance().getString("WorksheetSiteAddress") +
                             "kanji/kanji_zarv.php?page=1";
    EXPECT_EQ(harness.urlsOpened(), opened ? std::vector<std::string>{page} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Closes, MainMenuWorksheetTest,
                         ::testing::Values(SampleClose::Yes, SampleClose::No, SampleClose::BackKey,
                                           SampleClose::YesWhileOpening));

TEST_F(MainMenuTest, AWorksheetPageThatDidNotOpenIsLoggedAsFailedNotAsOpened) {
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opens" : "fails");
        harness.engine().platform().urlOpener = [opens](const std::string&) { return opens; };
        harness.log().clear();
        startAndSettle();
        harness.tap("PrintButton");
        harness.stepSeconds(0.8);
        harness.tap("DialogYesButton");
        harness.stepSeconds(0.5);
        EXPECT_EQ(harness.log().contains("opened address"), opens);
        EXPECT_EQ(harness.log().contains("could not open address"), !opens);
        EXPECT_FLOAT_EQ(scaleX("SampleImage"), 0.0f);
    }
}

TEST_F(MainMenuTest, TheSampleStaysHiddenWhenTheWorksheetDialogCouldNotOpen) {
    unlockKanji(10);
    startAndSettle();
    harness.tap("TestButton");
    harness.stepSeconds(0.7);
    harness.tap("DialogOkButton");  // the refusal closes over 0.3 s; presses are taken at once
    harness.tap("PrintButton");
    harness.stepSeconds(0.25);      // the print action runs while the close still animates: dropped
    harness.stepSeconds(0.6);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_FLOAT_EQ(scaleX("SampleImage"), 0.0f);
}

TEST_F(MainMenuTest, BackKeyClosesAnOpenDialogFirstThenOffersToQuit) {
    start();
    harness.pressBack();  // during the in-animation: nothing
    harness.stepSeconds(1.2);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_EQ(dialog().m_nDialogType, 0);

    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(soundCount(kKiraSound), 1);
    EXPECT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(dialogText("DialogNaiyouText"), text("ExitDialogNaiyouText"));
    EXPECT_EQ(dialogText("DialogYesButtonText"), text("ExitDialogButtonYesText"));
    EXPECT_EQ(dialogText("DialogNoButtonText"), text("ExitDialogButtonNoText"));

    harness.pressBack();  // closes without running an event
    harness.stepSeconds(0.5);
    EXPECT_EQ(soundCount(kClickSound), 1);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_FALSE(harness.engine().quitRequested());

    harness.pressBack();
    harness.stepSeconds(0.5);
    harness.tap("DialogNoButton");
    harness.stepSeconds(0.5);
    EXPECT_FALSE(harness.engine().quitRequested());
    EXPECT_EQ(lastScene(), "MainMenu");

    harness.pressBack();
    harness.stepSeconds(0.5);
    harness.tap("DialogYesButton");
    EXPECT_TRUE(harness.engine().quitRequested());
}

TEST_F(MainMenuTest, BackKeyDoesNothingDuringTheOutAnimation) {
    startAndSettle();
    harness.tap("PracticeButton");
    harness.stepSeconds(0.25);
    harness.pressBack();
    EXPECT_EQ(soundCount(kKiraSound), 0);
    EXPECT_EQ(dialog().m_nDialogType, 0);
}

TEST_F(MainMenuTest, AScreenThatCannotBeReadBringsTheMenuBackAndItTakesPressesAgain) {
    // A damaged install: the browser's scene file is cut off.
    const auto broken = resources.folder() / "Scenes" / "KanjiSelect.xml";
    std::filesystem::remove(broken);
    std::ofstream(broken) << "<?xml version=\"1.0\"?><scene name=\"KanjiSelect\"><object name=\"Ca";
    startAndSettle();
    harness.tap("PracticeButton");
    harness.stepSeconds(1.0);
    EXPECT_TRUE(harness.log().contains("scene KanjiSelect could not be loaded; MainMenu comes back"));
    EXPECT_EQ(harness.engine().activeSceneName(), "MainMenu");
    EXPECT_EQ(harness.scenesLoaded(), (std::vector<std::string>{"MainMenu", "MainMenu"}));

    // The menu has come in again: the back key offers to quit, and a button leads on.
    harness.stepSeconds(1.6);
    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 2);
    harness.pressBack();
    harness.stepSeconds(0.5);
    harness.tap("TestButton");
    harness.stepSeconds(0.3);
    EXPECT_EQ(dialog().m_nDialogType, 1);  // too few kanji: the refusal, so the buttons act again
}

TEST_F(MainMenuTest, ReenteringTheMainMenuRepeatsTheStartUp) {
    unlockKanji(60);
    startAndSettle();
    harness.tap("PracticeButton");
    harness.stepSeconds(1.0);
    ASSERT_EQ(lastScene(), "KanjiSelect");
    prefs().deleteKey("KanjiYomiTestLevel1");
    harness.engine().platform().targetFrameRate = 24;
    harness.stepSeconds(1.0);  // the browser's items arrive
    harness.pressBack();  // the browser leaves for the main menu
    harness.stepSeconds(1.0);
    ASSERT_EQ(lastScene(), "MainMenu");
    harness.stepSeconds(1.6);
    EXPECT_EQ(prefs().getInt("KanjiYomiTestLevel1", 0), 1);
    EXPECT_EQ(harness.engine().platform().targetFrameRate, 60);
    EXPECT_EQ(barCount("KanjiLockState"), "142/202");
}

} // namespace
