// The challenge menu's buttons and back key on its real scene file: the kind buttons store the kind and lead
// to "Challenge", presses are refused until both boards are in, the back button and back key lead home.

#include "../challenge/ChallengeSceneTest.h"

#include "challenge/CChallengeMenuButtonScript.h"

namespace {

constexpr const char* kClickSound = "Raw/click";

using ChallengeMenuButtonsTest = challenge_tests::ChallengeMenuTest;

struct KindCase {
    const char* button;
    int kind;
};

struct ChallengeMenuKindTest : ChallengeMenuButtonsTest, ::testing::WithParamInterface<KindCase> {};

TEST_P(ChallengeMenuKindTest, AKindButtonStoresTheKindBeforeLeavingAndLoadsChallenge) {
    startAndSettle();
    harness.clearSounds();
    ASSERT_TRUE(harness.tap(GetParam().button));
    EXPECT_EQ(soundCount(kClickSound), 1);
    EXPECT_FALSE(prefs().hasKey("ChallengeMode"));
    harness.stepUntil([this] { return manager().Leaving(); }, 0.5);
    EXPECT_EQ(prefs().getInt("ChallengeMode", 0), GetParam().kind);
    EXPECT_EQ(manager().m_nTestMode, GetParam().kind);
    harness.stepSeconds(0.6);
    EXPECT_TRUE(lastScene() != "Challenge");
    harness.stepSeconds(0.2);
    EXPECT_EQ(lastScene(), "Challenge");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChallengeMenuKindTest,
                         ::testing::Values(KindCase{"KanjiYomiButton", 1}, KindCase{"KanjiKakusuuButton", 2}));

TEST_F(ChallengeMenuButtonsTest, StartsAreRefusedUntilSignInAndBothLoadsHaveFinished) {
    writeLeaderboards(score("local", 50000), score("local", 40000));
    start();
    // While signing in and loading the boards are out of view; a press where a start button will be, or on
    // the button itself (which no finger can reach, but a very tall screen might show), starts nothing.
    for (int i = 0; i < 3; ++i) {
        harness.stepSeconds(0.6);
        harness.tap("KanjiYomiButton");
        harness.tapAt({0.0f, 262.0f - 130.0f});
    }
    // The boards coming in: presses are refused too.
    ASSERT_TRUE(harness.stepUntil([this] { return manager().m_bAnimation && !manager().Leaving(); }, 3.0));
    harness.step(20);
    harness.tap("KanjiKakusuuButton");
    harness.step(20);
    EXPECT_FALSE(prefs().hasKey("ChallengeMode"));
    EXPECT_FALSE(manager().Leaving());

    ASSERT_TRUE(harness.stepUntil([this] { return manager().m_nState == 1; }, 3.0));
    ASSERT_TRUE(harness.tap("KanjiYomiButton"));
    harness.stepSeconds(0.3);
    EXPECT_EQ(prefs().getInt("ChallengeMode", 0), 1);
}

TEST_F(ChallengeMenuButtonsTest, PressesAreRefusedWhileADialogIsOpen) {
    harness.engine().platform().networkReachable = false;
    startAndSettle();
    ASSERT_EQ(dialog().m_nDialogType, 1);
    // The dialog's backdrop covers the screen, so the press test is run on the button's script directly.
    harness.find("KanjiYomiButton")->getComponent<CChallengeMenuButtonScript>()->OnMouseDown();
    harness.stepSeconds(0.5);
    EXPECT_FALSE(prefs().hasKey("ChallengeMode"));
    EXPECT_FALSE(manager().Leaving());
}

TEST_F(ChallengeMenuButtonsTest, TheBackButtonLeavesForTheMainMenuWhileLoadingAndOnceTheBoardsAreIn) {
    GamesServices::instance().holdAnswers(true);
    start();
    harness.stepSeconds(0.6);
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(1.0);
    EXPECT_EQ(lastScene(), "MainMenu");
    EXPECT_FALSE(prefs().hasKey("ChallengeMode"));
}

TEST_F(ChallengeMenuButtonsTest, TheBackButtonAfterLoadingMovesTheBoardsOutAndGoesHome) {
    startAndSettle();
    ASSERT_TRUE(harness.tap("ModoruButton"));
    harness.stepSeconds(0.2);
    EXPECT_TRUE(manager().Leaving());
    EXPECT_EQ(harness.find("YomiBoard")->worldPosition().y > 262.0f, true);
    harness.stepSeconds(0.8);
    EXPECT_EQ(lastScene(), "MainMenu");
}

TEST_F(ChallengeMenuButtonsTest, WithTheBoardsInTheBackKeyFirstClosesAnOpenDialogThenLeaves) {
    harness.engine().platform().networkReachable = false;
    startAndSettle();
    ASSERT_EQ(dialog().m_nDialogType, 1);
    harness.clearSounds();
    harness.pressBack();
    harness.step();
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_FALSE(manager().Leaving());
    EXPECT_EQ(soundCount(kClickSound), 1);  // the dialog's close plays it

    harness.stepSeconds(0.5);
    harness.pressBack();
    harness.step();
    EXPECT_TRUE(manager().Leaving());
    EXPECT_EQ(soundCount(kClickSound), 2);
    harness.pressBack();  // a second press while leaving does nothing more
    harness.stepSeconds(1.0);
    EXPECT_EQ(lastScene(), "MainMenu");
    EXPECT_EQ(harness.scenesLoaded().size(), 2u);
}

} // namespace
