// The challenge menu on its real scene file: sign-in, both leaderboards' figures on the boards and in the
// store, the failure dialogs, and games-services answers that come after the menu was left.

#include "../challenge/ChallengeSceneTest.h"

namespace {

constexpr const char* kClickSound = "Raw/click";

struct ChallengeMenuTest : challenge_tests::ChallengeMenuTest {
    int fontSize(const std::string& objectName) { return component<engine::Text>(objectName).fontSize(); }
    float worldY(const std::string& objectName) {
        engine::GameObject* object = harness.find(objectName);
        return object ? object->worldPosition().y : -1.0f;
    }
};

TEST_F(ChallengeMenuTest, EntersWithTheFixedTextsAndTheBoardsOutOfView) {
    start();
    EXPECT_EQ(harness.textOf("TitleText"), text("TitleText"));
    EXPECT_EQ(harness.textOf("KanjiLoading"), text("LoadText"));
    EXPECT_EQ(harness.textOf("KanjiyomiTitle"), text("YomiChousenTitleText"));
    EXPECT_EQ(harness.textOf("KanjiKakusuuiTitle"), text("KakusuuChousenTitleText"));
    EXPECT_EQ(harness.textOf("KanjiKakusuuButtonText"), text("StartText"));
    EXPECT_EQ(harness.textOf("KanjiyomiBestRecord"), text("NoRecordText"));
    EXPECT_EQ(harness.textOf("KanjiKakusuuWorldRecordText"), text("WorldRecordText"));
    EXPECT_TRUE(manager().m_bAnimation);
    EXPECT_GT(worldY("YomiBoard") - 200.0f, 640.0f);
    EXPECT_LT(worldY("KakusuBoard") + 200.0f, -640.0f);

    harness.stepSeconds(0.6);
    EXPECT_FALSE(manager().m_bAnimation);
    EXPECT_EQ(manager().m_nState, 0);
    EXPECT_FLOAT_EQ(worldY("Loading"), 0.0f);
    EXPECT_FLOAT_EQ(worldY("EarthImage"), 318.0f);
    EXPECT_EQ(harness.find("GPGSObject") != nullptr, true);
}

TEST_F(ChallengeMenuTest, BothLeaderboardsFillTheBoardsAndTheirFiguresGoToTheStore) {
    writeLeaderboards(score("aoi", 48213) + score("ken", 55930) + score("local", 3723456),
                      score("sora", 39877) + score("lea", 72140));
    start();
    ASSERT_TRUE(harness.stepUntil([this] { return manager().m_nState == 1; }, 8.0));

    EXPECT_EQ(harness.textOf("KanjiyomiWorldRecord"), "00:48:213");
    EXPECT_EQ(harness.textOf("KanjiyomiWorldRank"), "3");
    EXPECT_EQ(fontSize("KanjiyomiWorldRank"), 80);
    EXPECT_EQ(harness.textOf("KanjiyomiBestRecord"), "02:03:456");  // 1 h 2 min 3.456 s, hours dropped
    EXPECT_EQ(fontSize("KanjiyomiBestRecord"), 30);
    EXPECT_FLOAT_EQ(prefs().getFloat("YomiBestTime", -1.0f), 3723456.0f);
    EXPECT_EQ(prefs().getInt("YomiRank", -1), 3);

    // No entry of the player: the rank keeps the scene's text, the best keeps "no record", both keys hold 0.
    const std::string sceneRank = "\u2013";
    EXPECT_EQ(harness.textOf("KanjiKakusuuWorldRecord"), "00:39:877");
    EXPECT_EQ(harness.textOf("KanjiKakusuuWorldRank"), sceneRank);
    EXPECT_EQ(fontSize("KanjiKakusuuWorldRank"), 80);
    EXPECT_EQ(harness.textOf("KanjiKakusuuBestRecord"), text("NoRecordText"));
    EXPECT_FLOAT_EQ(prefs().getFloat("KakusuuBestTime", -1.0f), 0.0f);
    EXPECT_EQ(prefs().getInt("KakusuuRank", -1), 0);

    EXPECT_FLOAT_EQ(component<engine::Image>("ProgressBar").gameObject().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(worldY("YomiBoard"), 262.0f);
    EXPECT_FLOAT_EQ(worldY("KakusuBoard"), -230.0f);
    EXPECT_FLOAT_EQ(worldY("EarthImage"), 18.0f);
    EXPECT_FALSE(manager().m_bAnimation);
}

TEST_F(ChallengeMenuTest, EmptyLeaderboardsSayNoRecordAndStoreZeros) {
    prefs().setFloat("YomiBestTime", 5000.0f);
    startAndSettle();
    // No world record is "no record", as the own best says, never a time of zeros.
    EXPECT_EQ(harness.textOf("KanjiyomiWorldRecord"), text("NoRecordText"));
    EXPECT_EQ(harness.textOf("KanjiKakusuuWorldRecord"), text("NoRecordText"));
    EXPECT_EQ(harness.textOf("KanjiyomiBestRecord"), text("NoRecordText"));
    EXPECT_FLOAT_EQ(prefs().getFloat("YomiBestTime", -1.0f), 0.0f);
    EXPECT_EQ(prefs().getInt("YomiRank", -1), 0);
}

TEST_F(ChallengeMenuTest, AKeptUnsentTimeIsPostedAfterSignInAndShownAsTheOwnBestWhenItIsLower) {
    struct Case {
        const char* what;
        bool postFails;
    };
    for (const Case c : {Case{"posted now", false}, Case{"still not sent", true}}) {
        SCOPED_TRACE(c.what);
        GamesServices::instance().reset();
        setting("GamesPostFails", c.postFails ? "1" : "0");
        writeLeaderboards(score("aoi", 48213) + score("local", 70000), "");
        prefs().setString(CGPGSObject::kYomiUnsentKey, "61234");
        startAndSettle();

        // The kept time is the player's best either way: on the leaderboard, or on the device until it is.
        EXPECT_EQ(harness.textOf("KanjiyomiBestRecord"), "01:01:234");
        EXPECT_FLOAT_EQ(prefs().getFloat("YomiBestTime", -1.0f), 61234.0f);
        EXPECT_EQ(prefs().hasKey(CGPGSObject::kYomiUnsentKey), c.postFails);
        EXPECT_EQ(harness.textOf("KanjiyomiWorldRank"), "2");
        EXPECT_FALSE(prefs().hasKey(CGPGSObject::kKakusuuUnsentKey));
    }
    setting("GamesPostFails", "0");
}

TEST(ChallengeMenuRank, FontSizeFollowsTheNumberOfDigits) {
    const std::pair<int, int> cases[] = {{-1, 80},  {0, 80},    {9, 80},    {10, 70},   {99, 70},    {100, 55},
                                         {999, 55}, {1000, 42}, {9999, 42}, {10000, 36}, {250000, 36}};
    for (const auto& [rank, size] : cases) EXPECT_EQ(CChallengeMenuManager::RankFontSize(rank), size) << rank;
}

TEST_F(ChallengeMenuTest, TheRankFigureTakesTheSizeOfItsRank) {
    std::string many;
    for (int i = 0; i < 120; ++i) many += score("p" + std::to_string(i), 1000 + i);
    writeLeaderboards(many + score("local", 5000), "");
    startAndSettle();
    EXPECT_EQ(harness.textOf("KanjiyomiWorldRank"), "121");
    EXPECT_EQ(fontSize("KanjiyomiWorldRank"), 55);
}

TEST_F(ChallengeMenuTest, AFailedSignInOpensTheDialogWhoseButtonLeavesForTheMainMenu) {
    setting("GamesSignInFails", "1");
    start();
    harness.stepSeconds(0.6);  // the entry, then the sign-in asks
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 1);
    EXPECT_EQ(harness.textOf("DialogTitleText"), text("Message_Text"));
    EXPECT_EQ(harness.textOf("DialogNaiyouText"), text("LoginFalseText"));
    EXPECT_EQ(harness.textOf("DialogOkButtonText"), text("ModoruText"));
    EXPECT_FALSE(prefs().hasKey("YomiBestTime"));

    harness.stepSeconds(3.0);
    EXPECT_EQ(manager().m_nState, 0);  // the boards never come in
    ASSERT_TRUE(harness.tap("DialogOkButton"));
    harness.stepSeconds(0.9);
    EXPECT_EQ(lastScene(), "MainMenu");
}

TEST_F(ChallengeMenuTest, ASignInAnswerThatComesDuringTheBackPressWaitsSoTheBackButtonLeavesAndNoDialogOpens) {
    // The back button sounded while signing in; the failed sign-in answers within its 0.2 s. The press acts (the
    // menu leaves) and the answer, handed over after it, finds a leaving menu: no failure dialog over it.
    setting("GamesSignInFails", "1");
    setting("GamesAnswerDelayMs", "100");
    start();
    ASSERT_TRUE(harness.stepUntil([] { return GamesServices::instance().pendingAnswers() == 1; }, 2.0));
    harness.step(2);
    harness.clearSounds();
    ASSERT_TRUE(harness.tap("ModoruButton"));
    EXPECT_EQ(soundCount("Raw/click"), 1);
    ASSERT_TRUE(answerAll(1.0));
    harness.stepSeconds(0.2);
    EXPECT_TRUE(manager().Leaving());
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_FALSE(harness.log().contains("its action is dropped"));
    harness.stepSeconds(1.5);
    EXPECT_EQ(lastScene(), "MainMenu");
}

TEST_F(ChallengeMenuTest, AFailedLoadSaysTheLoadFailedAndLeavesTheStoredFiguresAlone) {
    prefs().setFloat("YomiBestTime", 61000.0f);
    prefs().setInt("YomiRank", 4);
    writeLeaderboards(score("local", 61000), "");
    setting("GamesLoadFails", "1");
    start();
    harness.stepSeconds(0.6);  // the entry, then the sign-in asks
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 1);
    // Signed in, the sign-in is not to blame: the dialog names the failed load.
    EXPECT_EQ(harness.textOf("DialogNaiyouText"), text("LoadFalseText"));
    EXPECT_NE(text("LoadFalseText"), text("LoginFalseText"));
    EXPECT_EQ(harness.textOf("KanjiyomiWorldRecord"), "00:00:000");  // the scene's text: never filled
    EXPECT_FLOAT_EQ(prefs().getFloat("YomiBestTime", -1.0f), 61000.0f);
    EXPECT_EQ(prefs().getInt("YomiRank", -1), 4);
    EXPECT_EQ(manager().m_nState, 0);
}

TEST_F(ChallengeMenuTest, WithoutANetworkTheDialogOpensAndTheBoardsStillComeInBehindIt) {
    harness.engine().platform().networkReachable = false;
    writeLeaderboards(score("local", 50000), score("local", 40000));
    start();
    harness.stepSeconds(0.6);
    EXPECT_EQ(dialog().m_nDialogType, 1);
    EXPECT_EQ(harness.textOf("DialogNaiyouText"), text("NetworkNotConnectText"));

    ASSERT_TRUE(harness.stepUntil([this] { return manager().m_nState == 1; }, 8.0));
    EXPECT_EQ(dialog().m_nDialogType, 1);
    EXPECT_EQ(harness.textOf("KanjiKakusuuBestRecord"), "00:40:000");
    ASSERT_TRUE(harness.tap("DialogOkButton"));
    harness.stepSeconds(0.9);
    EXPECT_EQ(lastScene(), "MainMenu");
}

// ---- answers after leaving ---------------------------------------------------------------------------------

TEST_F(ChallengeMenuTest, TheBackKeyWhileSigningInLeavesAtOnceAndTheLateAnswersChangeNothing) {
    writeLeaderboards(score("local", 50000), score("local", 40000));
    start();
    harness.stepSeconds(0.6);
    GamesServices::instance().holdAnswers(true);
    ASSERT_EQ(GamesServices::instance().pendingAnswers(), 1u);
    harness.clearSounds();
    harness.pressBack();
    harness.step();
    EXPECT_TRUE(manager().Leaving());
    EXPECT_EQ(soundCount(kClickSound), 0);

    // The sign-in answers while the menu animates out: no load starts, no dialog opens.
    GamesServices::instance().holdAnswers(false);
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.stepSeconds(0.8);
    EXPECT_EQ(lastScene(), "MainMenu");
    EXPECT_FALSE(prefs().hasKey("YomiBestTime"));
    EXPECT_FALSE(prefs().hasKey("KakusuuRank"));
}

TEST_F(ChallengeMenuTest, ALoadAnsweredAfterTheSceneChangedReachesNoScreen) {
    writeLeaderboards(score("local", 50000), score("local", 40000));
    start();
    ASSERT_TRUE(harness.stepUntil([] { return CGPGSObject::Instance().m_bLogin; }, 5.0));
    GamesServices::instance().holdAnswers(true);  // the reading load waits
    harness.pressBack();
    harness.stepSeconds(1.0);
    ASSERT_EQ(lastScene(), "MainMenu");
    ASSERT_EQ(harness.engine().activeSceneName(), "MainMenu");

    GamesServices::instance().holdAnswers(false);
    ASSERT_TRUE(answerAll());
    EXPECT_FALSE(prefs().hasKey("YomiBestTime"));
    EXPECT_EQ(harness.scenesLoaded().size(), 2u);  // ChallengeMenu, MainMenu: nothing more
}

TEST_F(ChallengeMenuTest, TheBackKeyWithADialogOpenWhileLoadingLeavesWithTheDialogStillShown) {
    harness.engine().platform().networkReachable = false;
    GamesServices::instance().holdAnswers(true);
    start();
    harness.stepSeconds(1.0);
    ASSERT_EQ(dialog().m_nDialogType, 1);
    harness.clearSounds();
    harness.pressBack();
    harness.step();
    EXPECT_TRUE(manager().Leaving());
    EXPECT_EQ(dialog().m_nDialogType, 1);
    EXPECT_EQ(soundCount(kClickSound), 0);
    // The dialog's button pressed on the way out does not start the leave again.
    ASSERT_TRUE(harness.tap("DialogOkButton"));
    harness.stepSeconds(0.8);
    EXPECT_EQ(lastScene(), "MainMenu");
    EXPECT_EQ(harness.scenesLoaded().size(), 2u);
}

} // namespace
