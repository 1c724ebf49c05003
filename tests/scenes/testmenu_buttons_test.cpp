// The test menu's buttons and back key on the real scene file: the kind buttons hand the kind and level to the
// test run, the back button and back key lead to the main menu, and presses are refused while the menu
// animates, while a press runs and while a dialog is open.

#include "test/testmenu_support.h"

#include "test/CTestMenuButtonScript.h"

namespace {

using testmenu_tests::kButtonSound;
using testmenu_tests::kClickSound;
using testmenu_tests::kKiraSound;
using testmenu_tests::TestMenuTest;

struct KindCase {
    const char* name;
    int unlocked;
    bool perfectScores;
    const char* starFirst;  // a star tapped before the kind button, or nothing
    const char* button;
    int mode;
    int level;
};

struct KindButtonTest : TestMenuTest, ::testing::WithParamInterface<KindCase> {};

TEST_P(KindButtonTest, StoresKindAndLevelThenLoadsTheTestAfterTheOutAnimation) {
    const KindCase& c = GetParam();
    if (c.perfectScores)
        allCleared();
    else
        openByPractice(c.unlocked);
    prefs().setInt("ReviewOnegai", 1);
    prefs().setInt("ChallengeModeOkMessageShow", 1);
    openAndSettle();
    if (c.starFirst) {
        ASSERT_TRUE(harness.tap(c.starFirst));
        harness.stepSeconds(0.8);
        if (dialog().m_nDialogType != 0) {
            harness.pressBack();
            harness.stepSeconds(0.4);
        }
    }
    harness.clearSounds();

    ASSERT_TRUE(harness.tap(c.button));
    EXPECT_EQ(harness.soundsPlayed(), std::vector<std::string>{kButtonSound});
    EXPECT_FALSE(prefs().hasKey("TestMode"));
    harness.stepSeconds(0.2);
    EXPECT_EQ(prefs().getInt("TestMode", -1), c.mode);
    EXPECT_EQ(prefs().getInt("TestLevel", -1), c.level);
    EXPECT_TRUE(manager().m_bAnimation);
    EXPECT_EQ(manager().m_nClickNumber, 2);
    harness.stepSeconds(0.35);
    EXPECT_TRUE(harness.scenesLoaded().size() == 1) << "left before the out-animation ended";
    harness.stepSeconds(0.1);
    EXPECT_EQ(lastScene(), "Test");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KindButtonTest,
    ::testing::Values(KindCase{"ReadingAtItsTopLevel", 202, true, nullptr, "yomi_button", 1, 3},
                      KindCase{"RadicalAfterALevelOneTap", 202, true, "bushu_Level1_Image", "bushu_button", 2, 1},
                      KindCase{"StrokeCountAtLevelOne", 60, false, nullptr, "kakusuu_button", 3, 1},
                      KindCase{"RefusedTapKeepsTheLevel", 60, false, "Yomi_Level2_Image", "yomi_button", 1, 1},
                      KindCase{"NoLevelOpenStoresLevelZero", 0, false, nullptr, "bushu_button", 2, 0}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

TEST_F(TestMenuTest, BackButtonAndBackKeyLeadToTheMainMenu) {
    openByPractice(60);
    openAndSettle();
    harness.clearSounds();
    ASSERT_TRUE(harness.tap("ModoruButton"));
    EXPECT_EQ(harness.soundsPlayed(), std::vector<std::string>{kClickSound});
    harness.stepSeconds(0.65);
    EXPECT_EQ(lastScene(), "MainMenu");
    EXPECT_FALSE(prefs().hasKey("TestMode"));

    ASSERT_TRUE(harness.loadScene("TestMenu"));
    harness.stepSeconds(1.4);
    harness.clearSounds();
    harness.pressBack();
    EXPECT_EQ(harness.soundsPlayed(), std::vector<std::string>{kClickSound});
    EXPECT_EQ(manager().m_nClickNumber, 1);
    harness.stepSeconds(0.45);
    EXPECT_EQ(lastScene(), "MainMenu");
}

TEST_F(TestMenuTest, StarsSparkleKindButtonsChirpTheBackButtonClicks) {
    openByPractice(60);
    openAndSettle();
    for (const auto& [name, sound] : std::vector<std::pair<const char*, const char*>>{
             {"kakusuu_Level1_Image", kKiraSound}, {"Yomi_Level3_Image", kKiraSound}}) {
        harness.clearSounds();
        ASSERT_TRUE(harness.tap(name));
        EXPECT_EQ(harness.soundsPlayed(), std::vector<std::string>{sound}) << name;
        harness.stepSeconds(0.8);
        if (dialog().m_nDialogType != 0) dialog().ClosePanel();
        harness.stepSeconds(0.5);
    }
}

TEST_F(TestMenuTest, BackKeyClosesAnOpenDialogWithoutLeaving) {
    openByPractice(60);
    openAndSettle();
    ASSERT_TRUE(harness.tap("Yomi_Level2_Image"));
    harness.stepSeconds(0.3);
    ASSERT_TRUE(dialog().m_IsAnimation);
    harness.pressBack();  // ignored while the dialog still opens
    harness.stepSeconds(0.5);
    ASSERT_EQ(dialog().m_nDialogType, 1);

    harness.pressBack();
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.stepSeconds(1.0);
    EXPECT_TRUE(harness.scenesLoaded().size() == 1);
    EXPECT_FALSE(manager().m_bAnimation);

    harness.pressBack();
    harness.stepSeconds(0.45);
    EXPECT_EQ(lastScene(), "MainMenu");
}

TEST_F(TestMenuTest, PressesAndTheBackKeyWaitForTheInAnimation) {
    openByPractice(60);
    ASSERT_TRUE(harness.loadScene("TestMenu"));
    harness.stepSeconds(0.55);
    harness.clearSounds();
    ASSERT_TRUE(harness.tap("yomi_button"));
    harness.pressBack();
    harness.stepSeconds(0.6);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_FALSE(prefs().hasKey("TestMode"));
    EXPECT_TRUE(harness.scenesLoaded().size() == 1);

    ASSERT_TRUE(harness.tap("yomi_button"));  // the in-animation is over
    harness.stepSeconds(0.7);
    EXPECT_EQ(lastScene(), "Test");
}

TEST_F(TestMenuTest, NothingIsTakenDuringTheOutAnimation) {
    openByPractice(60);
    openAndSettle();
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.25);
    ASSERT_TRUE(manager().m_bAnimation);
    harness.clearSounds();
    component<CTestMenuButtonScript>("kakusuu_button").OnMouseDown();
    harness.pressBack();
    EXPECT_TRUE(harness.soundsPlayed().empty());
    harness.stepSeconds(0.4);
    EXPECT_FALSE(prefs().hasKey("TestMode"));
    EXPECT_EQ(harness.scenesLoaded(), (std::vector<std::string>{"TestMenu", "MainMenu"}));
}

TEST_F(TestMenuTest, PressesAreRefusedWhileADialogIsOpenOrAPressRuns) {
    openByPractice(60);
    openAndSettle();
    ASSERT_TRUE(harness.tap("bushu_Level2_Image"));
    harness.clearSounds();
    ASSERT_TRUE(harness.tap("Yomi_Level1_Image"));  // within the first press's 0.2 s
    EXPECT_TRUE(harness.soundsPlayed().empty());
    harness.stepSeconds(0.7);
    ASSERT_EQ(dialog().m_nDialogType, 1);

    // The backdrop would catch a real tap; the button's own refusal is what is tested here.
    for (const char* name : {"yomi_button", "kakusuu_Level1_Image"}) {
        component<CTestMenuButtonScript>(name).OnMouseDown();
        harness.step();
    }
    harness.stepSeconds(0.5);
    EXPECT_TRUE(harness.soundsPlayed().empty());
    EXPECT_FALSE(prefs().hasKey("TestMode"));
    EXPECT_FALSE(CTestMenuButtonScript::m_bIsAnimation);
}

} // namespace
