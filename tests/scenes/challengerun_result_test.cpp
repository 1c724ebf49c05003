// The challenge's end on its real scene file: the wrong-answer line, the penalty and the total, posting the total
// to the kind's leaderboard with the retry dialog, the best time check with the rank fetch, the leaderboard
// button, leaving through the advert manager, and games-services answers that come while or after leaving.

#include "../challenge/challengerun_support.h"

#include "sdk/GamesLeaderboardFile.h"

namespace {

using namespace challengerun_tests;

struct ChallengeResultTest : ChallengeRunTest {
    // Runs a whole challenge of a kind with some wrong answers and stops right after the twentieth right one.
    void play(int mode, int wrongCount, bool signedIn = true) {
        load(mode);
        if (signedIn) signIn();
        harness.stepSeconds(6.8);
        ASSERT_TRUE(harness.stepUntil([&] { return !manager().m_IsAnimation; }, 0.5));
        finishRun(wrongCount);
    }
    // The total the result screen will compute from the frozen stopwatch.
    double expectedTotal() {
        const CChallengeManager& m = manager();
        return static_cast<double>(challenge::RoundMilliseconds(m.m_Time)) +
               1000.0 * m.PenaltySeconds() * m.m_nMachigaiCount;
    }
    bool answerAll(double maxSeconds = 5.0) {
        return harness.stepUntil([] { return GamesServices::instance().pendingAnswers() == 0; }, maxSeconds);
    }
    // The local player's score on a leaderboard; -1 without one.
    std::int64_t postedScore(const char* boardId) {
        GamesLeaderboardFile file = GamesLeaderboardFile::inDataFolder();
        file.load();
        const GamesLeaderboardPage page = file.page(boardId, 10);
        return page.playerScore ? page.playerScore->value : -1;
    }
    void writeLeaderboard(const char* boardId, const std::string& scores) {
        std::ofstream(harness.dataFolder() / GamesLeaderboardFile::kFileName)
            << "<leaderboards><leaderboard id=\"" << boardId << "\">" << scores << "</leaderboard></leaderboards>";
    }
    static std::string score(const std::string& player, long long value) {
        return "<score player=\"" + player + "\" name=\"" + player + "\" value=\"" + std::to_string(value) + "\"/>";
    }
};

TEST_F(ChallengeResultTest, StrokeCountRunWithThreeMistakesCountsUpPostsTheTotalAndIsAFirstBestTime) {
    prefs().setInt("KakusuuRank", 0);
    play(2, 3);
    const double total = expectedTotal();
    const std::string totalText = challenge::ChallengeTimeText(total);
    settleResults();

    EXPECT_EQ(textOf("ResultBottomWrongTitle"),
              text("WrongCount_Text") + " ( 3" + text("KaiText") + " X 2" + text("byouText") + " )");
    EXPECT_EQ(textOf("ResultBottomWrongText"), "00:06:000");
    EXPECT_EQ(textOf("ResultBottomTimeText"), challenge::ChallengeTimeText(manager().m_Time));
    EXPECT_DOUBLE_EQ(manager().m_TotalTime, total);
    EXPECT_EQ(textOf("ResultBottomTotalText"), totalText);
    EXPECT_EQ(soundCount(kQuizEndSound), 1);

    // No best time stored: a new best, counted from zeros to the total; the rank, none before, is fetched and
    // counts to the place the posted total took.
    EXPECT_EQ(soundCount(kLevelUpSound), 1);
    EXPECT_EQ(object("HighscoreIcon").localScale().x, 1.0f);
    EXPECT_EQ(textOf("ResultBestTimeText"), totalText);
    EXPECT_EQ(textOf("ResultLevelText"), "\u2013");  // no rank yet: a dash, as on the menu's boards, not 0
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.6);
    EXPECT_EQ(textOf("ResultLevelText"), "1");
    EXPECT_EQ(postedScore(kKakusuuBoardId), static_cast<std::int64_t>(total));
    EXPECT_EQ(postedScore(kYomiBoardId), -1);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    // The run writes no preference key: the menu copies the new figures from the leaderboard.
    EXPECT_FALSE(prefs().hasKey("KakusuuBestTime"));
}

TEST_F(ChallengeResultTest, OnlyATotalBelowTheStoredBestIsANewBestAndOnlyThenTheRankIsFetched) {
    struct Case {
        const char* what;
        double bestAboveTotal;  // the stored best minus the total, in milliseconds
        bool newBest;
    };
    for (const Case c : {Case{"equal", 0.0, false}, Case{"slower", -500.0, false}, Case{"1 ms below", 1.0, true}}) {
        SCOPED_TRACE(c.what);
        GamesServices::instance().reset();
        writeLeaderboard(kYomiBoardId, score("aoi", 1000) + score("ken", 2000));
        prefs().setInt("YomiRank", 9);
        play(1, 0);
        const double total = expectedTotal();
        const double best = total + c.bestAboveTotal;
        manager().m_BestTime = best;  // as if the menu had stored it
        harness.clearSounds();
        settleResults();
        ASSERT_TRUE(answerAll());
        harness.stepSeconds(0.6);

        EXPECT_EQ(textOf("ResultBottomWrongText"), "00:00:000");
        EXPECT_EQ(textOf("ResultBottomTotalText"), challenge::ChallengeTimeText(total));
        EXPECT_EQ(soundCount(kLevelUpSound), c.newBest ? 1 : 0);
        EXPECT_EQ(object("HighscoreIcon").localScale().x, c.newBest ? 1.0f : 0.0f);
        EXPECT_EQ(textOf("ResultBestTimeText"), challenge::ChallengeTimeText(c.newBest ? total : best));
        // The rank counts from the stored one to the leaderboard's, which has counted the post by then.
        EXPECT_EQ(textOf("ResultLevelText"), c.newBest ? "3" : "9");
        EXPECT_EQ(postedScore(kYomiBoardId), static_cast<std::int64_t>(total));
    }
}

TEST_F(ChallengeResultTest, AFailedPostOffersRetriesUntilOneSucceedsAndTheBackKeyOnlyClosesTheDialog) {
    setting("GamesPostFails", "1");
    play(1, 1);
    settleResults();
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(textOf("DialogNaiyouText"), text("PostRecordFalseText"));
    EXPECT_EQ(textOf("DialogYesButtonText"), text("RetryText"));
    EXPECT_EQ(textOf("DialogNoButtonText"), text("CloseText"));

    // Presses on the result screen wait while the dialog is open.
    ASSERT_TRUE(harness.tap("RankingButton"));
    harness.stepSeconds(0.25);
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);

    // The back key closes it without retrying and leaves the result screen as it was.
    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);
    EXPECT_EQ(harness.engine().activeSceneName(), "Challenge");
    EXPECT_EQ(manager().m_nScreenNumber, CChallengeManager::ScreenIsResult);

    // Each Yes posts again: a failure opens the dialog again, a success is followed by no dialog.
    manager().PostRecord(true);
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    ASSERT_TRUE(harness.tap("DialogYesButton"));
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(postedScore(kYomiBoardId), -1);

    setting("GamesPostFails", "0");
    ASSERT_TRUE(harness.tap("DialogYesButton"));
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(postedScore(kYomiBoardId), static_cast<std::int64_t>(manager().m_TotalTime));
}

TEST_F(ChallengeResultTest, AGivenUpPostKeepsTheTotalToBePostedLaterAndASentOneClearsIt) {
    setting("GamesPostFails", "1");
    play(1, 0);
    settleResults();
    ASSERT_TRUE(answerAll());
    harness.stepSeconds(0.5);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    const std::string total = std::to_string(static_cast<std::int64_t>(manager().m_TotalTime));
    ASSERT_TRUE(harness.tap("DialogNoButton"));  // gives up
    harness.stepSeconds(0.5);
    EXPECT_EQ(prefs().getString(CGPGSObject::kYomiUnsentKey), total);
    EXPECT_EQ(postedScore(kYomiBoardId), -1);

    // A slower total does not replace the kept one; a post of the kept one, once it goes through, clears it.
    manager().m_TotalTime += 5000.0;
    manager().PostRecord(true);
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(prefs().getString(CGPGSObject::kYomiUnsentKey), total);
    harness.pressBack();
    harness.stepSeconds(0.5);
    setting("GamesPostFails", "0");
    CGPGSObject::Instance().PostUnsentTimes();
    ASSERT_TRUE(answerAll());
    EXPECT_FALSE(prefs().hasKey(CGPGSObject::kYomiUnsentKey));
    EXPECT_EQ(std::to_string(postedScore(kYomiBoardId)), total);
}

TEST_F(ChallengeResultTest, APostedTotalIsKeptOnDiskUntilTheServiceConfirmsItSoAQuitBeforeTheAnswerKeepsIt) {
    play(1, 0);
    setting("GamesAnswerDelayMs", "30000");  // a slow service, from the post on
    settleResults();
    ASSERT_GT(GamesServices::instance().pendingAnswers(), 0u) << "the post is still on its way";
    const std::string total = std::to_string(static_cast<std::int64_t>(manager().m_TotalTime));
    EXPECT_EQ(prefs().getString(CGPGSObject::kYomiUnsentKey), total);
    // Already on disk: a kill now keeps it as well as a quit.
    ASSERT_TRUE(prefs().waitForSaves());
    engine::PreferenceStore disk(prefs().file());
    disk.load();
    EXPECT_EQ(disk.getString(CGPGSObject::kYomiUnsentKey), total);
    EXPECT_EQ(postedScore(kYomiBoardId), -1);

    // The confirmation clears it.
    ASSERT_TRUE(answerAll(40.0));
    EXPECT_EQ(std::to_string(postedScore(kYomiBoardId)), total);
    EXPECT_FALSE(prefs().hasKey(CGPGSObject::kYomiUnsentKey));
}

TEST_F(ChallengeResultTest, LeavingDuringTheCountUpAnnouncesNoBestTimeAndFetchesNoRank) {
    play(1, 0);
    manager().m_BestTime = 99999999.0;  // a slower best before: this total would be a new best with a rank fetch
    fillInterstitial();                 // the advert keeps the scene on while it shows
    GamesServices::instance().holdAnswers(true);
    harness.clearSounds();
    ASSERT_TRUE(harness.stepUntil([&] { return manager().m_nScreenNumber == CChallengeManager::ScreenIsResult &&
                                               !manager().m_IsAnimation; }, 4.0));
    ASSERT_TRUE(harness.tap("MainModoruButton"));  // the total is still counting up
    harness.stepSeconds(1.5);
    ASSERT_TRUE(AdvertSdk::instance().screenState().interstitial);
    EXPECT_TRUE(manager().Leaving());
    EXPECT_EQ(soundCount(kLevelUpSound), 0);
    EXPECT_EQ(object("HighscoreIcon").localScale().x, 0.0f);
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 1u);  // the post only
}

TEST_F(ChallengeResultTest, WithoutSignInNothingIsPostedAndTheRankingButtonDoesNothing) {
    play(2, 0, false);
    settleResults();
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);
    harness.stepSeconds(1.0);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(postedScore(kKakusuuBoardId), -1);
    ASSERT_TRUE(harness.tap("RankingButton"));
    harness.stepSeconds(0.25);
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);
    EXPECT_FALSE(GamesServices::instance().leaderboardShown());
}

TEST_F(ChallengeResultTest, TheRankingButtonOpensTheLeaderboardOfTheRunsKind) {
    play(2, 0);
    settleResults();
    ASSERT_TRUE(harness.tap("RankingButton"));
    harness.stepSeconds(0.25);
    ASSERT_TRUE(answerAll());
    harness.step();
    EXPECT_TRUE(GamesServices::instance().leaderboardShown());
    EXPECT_EQ(GamesServices::instance().shownLeaderboardId(), kKakusuuBoardId);

    // The leaderboard screen is over the result screen: the back key closes it, and only it.
    harness.pressBack();
    harness.stepSeconds(0.6);
    EXPECT_FALSE(GamesServices::instance().leaderboardShown());
    EXPECT_FALSE(manager().Leaving());
    EXPECT_FALSE(AdvertSdk::instance().screenState().interstitial);
    harness.pressBack();
    harness.step();
    EXPECT_TRUE(manager().Leaving());
}

TEST_F(ChallengeResultTest, ARunLongerThanAnHourShowsMinutesWithinTheHourAndPostsEveryMillisecond) {
    load(1);
    signIn();
    harness.stepSeconds(6.8);
    ASSERT_TRUE(harness.stepUntil([&] { return !manager().m_IsAnimation; }, 0.5));
    harness.clock().advance(3600.0);
    finishRun(0);
    const double total = expectedTotal();
    ASSERT_GT(total, 3600000.0);
    settleResults();
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(textOf("ResultBottomTotalText"), challenge::ChallengeTimeText(total));
    EXPECT_EQ(textOf("ResultBottomTotalText").substr(0, 2), "00");
    EXPECT_EQ(postedScore(kYomiBoardId), static_cast<std::int64_t>(total));
}

struct LeaveCase {
    const char* how;  // "MainModoruButton", "ModoruButton" or "back"
};

struct ChallengeLeaveTest : ChallengeResultTest, ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ChallengeLeaveTest, LeavingTheResultScreenHidesTheBannerAndAsksTheAdvertManagerOnce) {
    play(1, 0);
    settleResults();
    ASSERT_TRUE(answerAll());
    fillInterstitial();
    const std::string how = GetParam().how;
    if (how == "back") {
        harness.pressBack();
        harness.step();
    } else {
        ASSERT_TRUE(harness.tap(how));
        harness.stepSeconds(0.2);
    }
    harness.tap("MainModoruButton");  // refused: the screen is already leaving
    harness.pressBack();
    harness.stepSeconds(0.6);
    EXPECT_FALSE(AdvertSdk::instance().screenState().banner);
    EXPECT_TRUE(AdvertSdk::instance().screenState().interstitial);
    EXPECT_EQ(harness.engine().activeSceneName(), "Challenge");
    closeAdvertAndSettle();
    EXPECT_EQ(harness.engine().activeSceneName(), "ChallengeMenu");
    EXPECT_EQ(std::count(harness.scenesLoaded().begin(), harness.scenesLoaded().end(), "ChallengeMenu"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ChallengeLeaveTest,
                         ::testing::Values(LeaveCase{"MainModoruButton"}, LeaveCase{"ModoruButton"},
                                           LeaveCase{"back"}));

struct ChallengeLateAnswerTest : ChallengeResultTest, ::testing::WithParamInterface<bool> {};

TEST_P(ChallengeLateAnswerTest, APostOrRankAnswerThatComesWhileOrAfterLeavingHasNoEffect) {
    const bool afterTheSceneChange = GetParam();
    setting("GamesPostFails", "1");
    load(1);
    signIn();
    manager().m_BestTime = 99999999.0;  // a best time before: the new one also fetches the rank
    harness.stepSeconds(6.8);
    ASSERT_TRUE(harness.stepUntil([&] { return !manager().m_IsAnimation; }, 0.5));
    finishRun(0);
    GamesServices::instance().holdAnswers(true);
    settleResults();
    ASSERT_EQ(GamesServices::instance().pendingAnswers(), 2u);  // the post and the rank fetch
    const std::string rankBefore = textOf("ResultLevelText");

    ASSERT_TRUE(harness.tap("MainModoruButton"));
    harness.stepSeconds(0.25);
    if (afterTheSceneChange) {
        ASSERT_TRUE(harness.stepUntil([&] { return harness.engine().activeSceneName() == "ChallengeMenu"; }, 2.0));
    }
    harness.log().clear();
    GamesServices::instance().holdAnswers(false);
    ASSERT_TRUE(answerAll());
    harness.step(2);
    EXPECT_TRUE(harness.log().contains("dropped"));
    if (!afterTheSceneChange) {
        // The failed post opens no retry dialog and the rank does not count on a screen that is leaving.
        EXPECT_EQ(dialog().m_nDialogType, 0);
        EXPECT_EQ(textOf("ResultLevelText"), rankBefore);
        ASSERT_TRUE(harness.stepUntil([&] { return harness.engine().activeSceneName() == "ChallengeMenu"; }, 2.0));
    }
    harness.step(2);
    EXPECT_EQ(harness.find("CommonDialogBox"), nullptr);
    EXPECT_EQ(std::count(harness.scenesLoaded().begin(), harness.scenesLoaded().end(), "ChallengeMenu"), 1);
}

INSTANTIATE_TEST_SUITE_P(When, ChallengeLateAnswerTest, ::testing::Values(false, true));

}  // namespace
