// The games-services client stand-in (its leaderboard file, its answers in later frames, its failure settings,
// its leaderboard screen) and the app's wrapper CGPGSObject on top of it.

#include "ChallengeSceneTest.h"

#include "sdk/GamesLeaderboardFile.h"
#include "services/CTextManager.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using challenge_tests::ChallengeSceneTest;
using challenge_tests::kKakusuuBoardId;
using challenge_tests::kYomiBoardId;

// ---- the leaderboard file ---------------------------------------------------------------------------------

struct LeaderboardFileTest : ChallengeSceneTest {
    std::filesystem::path path() const { return harness.dataFolder() / GamesLeaderboardFile::kFileName; }
    void write(const std::string& text) { std::ofstream(path()) << text; }
};

TEST_F(LeaderboardFileTest, RanksLowerScoresFirstWithTiesSharingARankAndFindsThePlayerOutsideTheTopRows) {
    writeLeaderboards(score("a", 5000) + score("b", 3000) + score("c", 5000) + score("d", 7000) + score("local", 9000),
                      "");
    GamesLeaderboardFile file(path());
    file.load();
    const GamesLeaderboardPage page = file.page(kYomiBoardId, 3);

    EXPECT_TRUE(page.ok);
    EXPECT_EQ(page.leaderboardId, kYomiBoardId);
    ASSERT_EQ(page.topScores.size(), 3u);
    EXPECT_EQ(page.topScores[0].playerId, "b");
    EXPECT_EQ(page.topScores[0].rank, 1);
    EXPECT_EQ(page.topScores[1].playerId, "a");  // equal values keep their file order and share rank 2
    EXPECT_EQ(page.topScores[1].rank, 2);
    EXPECT_EQ(page.topScores[2].rank, 2);
    ASSERT_TRUE(page.playerScore.has_value());
    EXPECT_EQ(page.playerScore->rank, 5);
    EXPECT_EQ(page.playerScore->value, 9000);
    EXPECT_TRUE(page.playerScore->isLocalPlayer);

    const GamesLeaderboardPage empty = file.page(kKakusuuBoardId, 5);
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.topScores.empty());
    EXPECT_FALSE(empty.playerScore.has_value());
}

TEST_F(LeaderboardFileTest, KeepsEachPlayersBestScoreAndSavesWithoutLeavingATemporaryFile) {
    GamesLeaderboardFile file(path());
    file.load();
    EXPECT_TRUE(file.submit(kYomiBoardId, "local", "You", 80000));
    EXPECT_FALSE(file.submit(kYomiBoardId, "local", "You", 90000));  // slower: the stored best stays
    EXPECT_TRUE(file.submit(kYomiBoardId, "local", "You", 70000));
    ASSERT_TRUE(file.save());
    EXPECT_FALSE(std::filesystem::exists(path().string() + ".tmp"));

    GamesLeaderboardFile reread(path());
    reread.load();
    const GamesLeaderboardPage page = reread.page(kYomiBoardId, 5);
    ASSERT_EQ(page.topScores.size(), 1u);
    EXPECT_EQ(page.topScores[0].value, 70000);
}

TEST_F(LeaderboardFileTest, AFileNamingAPlayerTwiceKeepsThatPlayersBetterTimeInEitherOrder) {
    struct Case {
        const char* what;
        std::string scores;
    };
    for (const Case& c : {Case{"better first", score("local", 70000) + score("b", 75000) + score("local", 90000)},
                          Case{"better last", score("local", 90000) + score("b", 75000) + score("local", 70000)}}) {
        SCOPED_TRACE(c.what);
        writeLeaderboards(c.scores, "");
        GamesLeaderboardFile file(path());
        file.load();
        const GamesLeaderboardPage page = file.page(kYomiBoardId, 5);
        ASSERT_EQ(page.topScores.size(), 2u) << "one row per player";
        ASSERT_TRUE(page.playerScore.has_value());
        EXPECT_EQ(page.playerScore->value, 70000);
        EXPECT_EQ(page.playerScore->rank, 1);
    }
}

// What lies beside the file under a name that starts with the file's own name and the tag.
std::vector<std::filesystem::path> besideWith(const std::filesystem::path& file, const std::string& tag) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(file.filename().string() + tag, 0) == 0) found.push_back(entry.path());
    return found;
}

TEST_F(LeaderboardFileTest, ADamagedFileIsKeptAsideAndReadAsEmpty) {
    write("<leaderboards><leaderboard id=\"x\"><score player=\"a\" value=\"1\"");
    GamesLeaderboardFile file(path());
    file.load();
    EXPECT_TRUE(file.page("x", 5).topScores.empty());
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_EQ(besideWith(path(), ".damaged-").size(), 1u);
    EXPECT_TRUE(harness.log().contains("damaged"));

    // The next save starts a fresh file; the damaged one stays where it was put.
    file.submit("x", "local", "You", 10);
    ASSERT_TRUE(file.save());
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_EQ(besideWith(path(), ".damaged-").size(), 1u);
}

// A file that cannot be read is not damaged: it stays where it is, and a save moves it aside rather than
// writing over the scores it may hold.
TEST_F(LeaderboardFileTest, AnUnreadableFileIsLeftInPlaceAndNeverWrittenOver) {
    std::filesystem::create_directories(path() / "scores");  // opens, but every read fails
    GamesLeaderboardFile file(path());
    file.load();
    EXPECT_TRUE(harness.log().contains("cannot be read"));
    EXPECT_FALSE(harness.log().contains("damaged"));
    EXPECT_TRUE(std::filesystem::exists(path() / "scores"));
    EXPECT_TRUE(besideWith(path(), ".damaged-").empty());

    file.submit(kYomiBoardId, "local", "You", 42);
    ASSERT_TRUE(file.save());
    const auto kept = besideWith(path(), ".unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(kept[0] / "scores"));
    GamesLeaderboardFile reread(path());
    reread.load();
    EXPECT_EQ(reread.page(kYomiBoardId, 5).topScores.at(0).value, 42);
}

// A save interrupted after its temporary file was written whole but before the rename loses nothing.
TEST_F(LeaderboardFileTest, AWholeTemporaryFileLeftByAnInterruptedSaveIsUsed) {
    writeLeaderboards(score("local", 9000), "");
    GamesLeaderboardFile newer(path().string() + ".scratch");
    newer.submit(kYomiBoardId, "local", "You", 7000);
    ASSERT_TRUE(newer.save());
    std::filesystem::rename(path().string() + ".scratch", path().string() + ".tmp");

    GamesLeaderboardFile file(path());
    file.load();
    EXPECT_EQ(file.page(kYomiBoardId, 5).topScores.at(0).value, 7000);
    EXPECT_FALSE(std::filesystem::exists(path().string() + ".tmp"));
    GamesLeaderboardFile reread(path());
    reread.load();
    EXPECT_EQ(reread.page(kYomiBoardId, 5).topScores.at(0).value, 7000);
}

TEST_F(LeaderboardFileTest, ScoresWithoutAPlayerOrAWholeValueOfZeroOrMoreAreSkipped) {
    writeLeaderboards("<score name=\"x\" value=\"10\"/>" + score("neg", -5) +
                          "<score player=\"txt\" value=\"12abc\"/><score player=\"none\"/>" + score("ok", 42),
                      "");
    GamesLeaderboardFile file(path());
    file.load();
    const GamesLeaderboardPage page = file.page(kYomiBoardId, 10);
    ASSERT_EQ(page.topScores.size(), 1u);
    EXPECT_EQ(page.topScores[0].playerId, "ok");
    EXPECT_TRUE(harness.log().contains("skipped"));
}

// ---- the client -------------------------------------------------------------------------------------------

struct GamesClientTest : ChallengeSceneTest {
    GamesServices& client = GamesServices::instance();
    GamesClientTest() { client.activate(); }
    void signIn() {
        client.signIn([](bool) {});
        ASSERT_TRUE(answerAll());
        ASSERT_TRUE(client.signedIn());
    }
};

TEST_F(GamesClientTest, AnswersComeInALaterFrameNeverInsideTheCall) {
    setting("GamesAnswerDelayMs", "0");
    std::optional<bool> answer;
    client.signIn([&](bool success) { answer = success; });
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(client.pendingAnswers(), 1u);
    harness.step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
}

TEST_F(GamesClientTest, HeldAnswersWaitInOrderUntilReleased) {
    client.holdAnswers(true);
    std::vector<int> order;
    client.signIn([&](bool) { order.push_back(1); });
    client.loadTopScores(kYomiBoardId, 5, [&](const GamesLeaderboardPage&) { order.push_back(2); });
    harness.stepSeconds(3.0);
    EXPECT_TRUE(order.empty());
    client.holdAnswers(false);
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(GamesClientTest, SettingsMakeSignInPostingAndLoadingFail) {
    setting("GamesSignInFails", "1");
    std::optional<bool> signedIn;
    client.signIn([&](bool success) { signedIn = success; });
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(signedIn, false);

    setting("GamesSignInFails", "0");
    signIn();
    setting("GamesPostFails", "1");
    setting("GamesLoadFails", "1");
    std::optional<bool> posted;
    std::optional<GamesLeaderboardPage> page;
    client.submitScore(kYomiBoardId, 1000, [&](bool success) { posted = success; });
    client.loadTopScores(kYomiBoardId, 5, [&](const GamesLeaderboardPage& p) { page = p; });
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(posted, false);
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(page->ok);
    EXPECT_EQ(page->leaderboardId, kYomiBoardId);  // a failed page still names what was asked for
    EXPECT_FALSE(std::filesystem::exists(harness.dataFolder() / GamesLeaderboardFile::kFileName));
}

TEST_F(GamesClientTest, TheLeaderboardScreenListsTheTopScoresAndClosesWithItsButton) {
    writeLeaderboards(score("aoi", 48213) + score("local", 83456), "");
    signIn();
    GamesLeaderboardLook look;
    look.title = "Board";
    look.scoreText = [](std::int64_t value) { return "<" + std::to_string(value) + ">"; };
    client.setLeaderboardLook(look);
    client.showLeaderboard(kYomiBoardId);
    EXPECT_FALSE(client.leaderboardShown());
    ASSERT_TRUE(answerAll());
    ASSERT_TRUE(client.leaderboardShown());
    EXPECT_EQ(client.shownLeaderboardId(), kYomiBoardId);

    engine::GameObject* first = harness.find("GamesLeaderboardRow1");
    engine::GameObject* second = harness.find("GamesLeaderboardRow2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->child(1)->getComponent<engine::Text>()->text(), "aoi");
    EXPECT_EQ(first->child(2)->getComponent<engine::Text>()->text(), "<48213>");  // the look's format
    EXPECT_EQ(harness.textOf("GamesLeaderboardTitle"), "Board");
    EXPECT_EQ(second->child(0)->getComponent<engine::Text>()->text(), "2");
    EXPECT_EQ(harness.find("GamesLeaderboardRow3"), nullptr);

    // A press beside the panel lands on the backdrop, not on the app beneath; the close button closes.
    EXPECT_EQ(harness.engine().hitTest({0.0f, -600.0f})->name(), "GamesLeaderboardScreen");
    ASSERT_TRUE(harness.tap("GamesLeaderboardClose"));
    EXPECT_FALSE(client.leaderboardShown());
}

// ---- the wrapper ------------------------------------------------------------------------------------------

struct WrapperTest : ChallengeSceneTest {
    CGPGSObject& wrapper() { return CGPGSObject::Instance(); }
    // Creates the wrapper, lets it start and signs in.
    void signIn() {
        CGPGSObject& w = wrapper();
        harness.step();
        std::optional<bool> answer;
        w.LoginStart([&](bool b) { answer = b; });
        ASSERT_TRUE(answerAll());
        ASSERT_EQ(answer, true);
    }
    struct Rank {
        bool bYomi;
        std::int64_t world;
        int rank;
        std::int64_t own;
    };
    // One GetWorldRankData answered: the values, or nothing when the failure callback answered.
    std::optional<Rank> load(bool bYomi, std::optional<bool>* failure = nullptr) {
        std::optional<Rank> result;
        std::optional<bool> failed;
        wrapper().GetWorldRankData(
            bYomi, [&](bool y, std::int64_t w, int r, std::int64_t o) { result = Rank{y, w, r, o}; },
            [&](bool b) { failed = b; });
        EXPECT_TRUE(answerAll());
        if (failure) *failure = failed;
        return result;
    }
};

TEST_F(WrapperTest, InstanceMakesOnePersistentGPGSObjectThatStartsWithTheLeaderboardSettings) {
    CGPGSObject& first = wrapper();
    EXPECT_EQ(&wrapper(), &first);
    EXPECT_TRUE(GamesServices::instance().activated());
    EXPECT_FALSE(first.m_bLogin);
    EXPECT_TRUE(first.m_strYomiID.empty());  // until the wrapper starts
    harness.step();
    EXPECT_EQ(first.m_strYomiID, kYomiBoardId);
    EXPECT_EQ(first.m_strKakusuuID, kKakusuuBoardId);

    ASSERT_TRUE(harness.loadScene("Challenge"));
    harness.step();
    EXPECT_EQ(&wrapper(), &first);
    int objects = 0;
    for (auto* object : harness.engine().allObjects(true)) objects += object->name() == "GPGSObject" ? 1 : 0;
    EXPECT_EQ(objects, 1);
}

TEST_F(WrapperTest, TheLeaderboardScreenShowsTimesAsTheAppDoesAndSpeaksTheAppsLanguage) {
    CTextManager::Instance().setLanguage(CTextManager::LanguageNumberFor("Japanese"));
    writeLeaderboards(score("aoi", 90067), "");
    signIn();
    wrapper().ShowLeaderBoard(true);
    ASSERT_TRUE(answerAll());
    ASSERT_TRUE(GamesServices::instance().leaderboardShown());
    engine::GameObject* first = harness.find("GamesLeaderboardRow1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->child(2)->getComponent<engine::Text>()->text(), "01:30:067");  // as on the app's screens
    EXPECT_EQ(harness.textOf("GamesLeaderboardTitle"), "ランキング");
    GamesServices::instance().closeLeaderboard();

    wrapper().ShowLeaderBoard(false);  // the stroke-count board holds no time
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(harness.textOf("GamesLeaderboardEmpty"), "まだ きろくが ありません。");
    CTextManager::Instance().setLanguage(CTextManager::LanguageNumberFor("English"));
}

TEST_F(WrapperTest, EverySignInAnswersAnewAndAFailedOneSignsOut) {
    signIn();
    signIn();
    setting("GamesSignInFails", "1");
    std::optional<bool> answer;
    wrapper().LoginStart([&](bool b) { answer = b; });
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(wrapper().m_bLogin);
}

TEST_F(WrapperTest, PostTimeRoundsHalvesAwayFromZeroAndKeepsTheBestScore) {
    signIn();
    std::vector<bool> answers;
    wrapper().PostTime(true, 12345.5, [&](bool b) { answers.push_back(b); });
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(load(true)->own, 12346);
    wrapper().PostTime(true, 12345.4, [&](bool b) { answers.push_back(b); });
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(load(true)->own, 12345);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    // A time that is no number would stand as a world record of 0: it is not posted.
    wrapper().PostTime(true, std::nan(""), [&](bool b) { answers.push_back(b); });
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);
    EXPECT_EQ(load(true)->own, 12345);

    setting("GamesPostFails", "1");
    wrapper().PostTime(false, 20000.0, [&](bool b) { answers.push_back(b); });
    ASSERT_TRUE(answerAll());
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
}

TEST_F(WrapperTest, NotSignedInNothingIsPostedOrLoadedAndOnlyTheLoadAnswersAtOnce) {
    CGPGSObject& w = wrapper();
    harness.step();
    bool posted = false;
    w.PostTime(true, 1000.0, [&](bool) { posted = true; });
    w.ShowLeaderBoard(true);
    std::optional<bool> failed;
    bool loaded = false;
    w.GetWorldRankData(
        true, [&](bool, std::int64_t, int, std::int64_t) { loaded = true; }, [&](bool b) { failed = b; });
    EXPECT_EQ(failed, false);  // before GetWorldRankData returned
    EXPECT_EQ(GamesServices::instance().pendingAnswers(), 0u);
    harness.stepSeconds(2.0);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(GamesServices::instance().leaderboardShown());
    // The time is not lost: it waits on the device for the next sign-in.
    EXPECT_EQ(CGPGSObject::UnsentScore(true), 1000);
    EXPECT_EQ(CGPGSObject::UnsentScore(false), 0);
}

TEST_F(WrapperTest, AStoredUnsentTimeThatIsNoTimeIsDroppedWithALogLine) {
    for (const char* stored : {"abc", "-5", "0", "12x"}) {
        SCOPED_TRACE(stored);
        harness.prefs().setString(CGPGSObject::kKakusuuUnsentKey, stored);
        EXPECT_EQ(CGPGSObject::UnsentScore(false), 0);
        EXPECT_FALSE(harness.prefs().hasKey(CGPGSObject::kKakusuuUnsentKey));
    }
    EXPECT_TRUE(harness.log().contains("is not a time; it is dropped"));
}

TEST_F(WrapperTest, ALoadReadsWorldRecordRankAndOwnRecordAndTheKindFromThePage) {
    writeLeaderboards(score("aoi", 48213) + score("local", 83456) + score("ken", 55930),
                      "");  // fewer than five scores; the stroke-count board is empty
    signIn();
    const auto yomi = load(true);
    ASSERT_TRUE(yomi.has_value());
    EXPECT_TRUE(yomi->bYomi);
    EXPECT_EQ(yomi->world, 48213);
    EXPECT_EQ(yomi->rank, 3);
    EXPECT_EQ(yomi->own, 83456);

    const auto kakusuu = load(false);
    ASSERT_TRUE(kakusuu.has_value());
    EXPECT_FALSE(kakusuu->bYomi);
    EXPECT_EQ(kakusuu->world, 0);
    EXPECT_EQ(kakusuu->rank, 0);
    EXPECT_EQ(kakusuu->own, 0);
}

TEST_F(WrapperTest, ALoadThatFailsInTheClientAnswersThroughTheFailureCallback) {
    writeLeaderboards(score("aoi", 48213), "");
    signIn();
    setting("GamesLoadFails", "1");
    std::optional<bool> failed;
    EXPECT_FALSE(load(true, &failed).has_value());
    EXPECT_EQ(failed, false);
}

TEST_F(WrapperTest, ShowLeaderBoardOpensTheKindsScreenWhileSignedIn) {
    signIn();
    wrapper().ShowLeaderBoard(false);
    ASSERT_TRUE(answerAll());
    EXPECT_TRUE(GamesServices::instance().leaderboardShown());
    EXPECT_EQ(GamesServices::instance().shownLeaderboardId(), kKakusuuBoardId);
}

} // namespace
