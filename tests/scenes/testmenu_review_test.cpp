// The test menu's two prompts on the real scene file: the store review request (asked once reading level 2
// can be chosen; never again after a yes; not within a day of local time after a no) and the message that
// the challenges are open, shown once when every level has a perfect score.

#include "test/testmenu_support.h"

#include "engine/Settings.h"
#include "test/CTestMenuReviewTime.h"

#include <functional>

namespace {

using testmenu_tests::kButtonSound;
using testmenu_tests::kNextStageSound;
using testmenu_tests::TestMenuTest;

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
// 2024-03-10 12:30:00 UTC: 21:30 local at UTC+9.
constexpr std::int64_t kRefusalUtc = 1710073800;

struct ReviewTest : TestMenuTest {
    ReviewTest() {
        openByPractice(140);
        bestScore(1, 1, 100);  // reading level 2 can be chosen
        harness.wallClock().setNow(kRefusalUtc);
        harness.wallClock().setOffset(9 * kHour);
    }
    bool reviewAsked() { return dialog().m_nDialogType == 2 && dialogBody() == text("ReviewOnegae_Text"); }
    // Opens the menu, lets the review dialog finish opening and answers it with the named button.
    void openAndAnswer(const char* button) {
        open();
        harness.stepSeconds(0.5);
        ASSERT_TRUE(reviewAsked());
        ASSERT_TRUE(harness.tap(button));
        harness.stepSeconds(0.5);
    }
};

TEST_F(ReviewTest, AskedAtTheLevelLoadWhenNothingIsStored) {
    ASSERT_TRUE(harness.loadScene("TestMenu"));
    harness.stepSeconds(0.55);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.clearSounds();
    harness.stepSeconds(0.1);
    EXPECT_EQ(soundCount(kButtonSound), 1);
    harness.stepSeconds(0.5);
    ASSERT_TRUE(reviewAsked());
    EXPECT_EQ(harness.textOf("DialogTitleText"), text("Message_Text"));
    EXPECT_EQ(harness.textOf("DialogYesButtonText"), text("ReviewOnegaeYesButton_Text"));
    EXPECT_EQ(harness.textOf("DialogNoButtonText"), text("ReviewOnegaeNoButton_Text"));
}

TEST_F(ReviewTest, NotAskedBeforeReadingLevelOneHasAHundred) {
    bestScore(1, 1, 90);
    openAndSettle();
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(soundCount(kButtonSound), 0);
}

TEST_F(ReviewTest, YesIsKeptWhetherOrNotTheStorePageOpensSoItIsNeverAskedTwice) {
    // A desktop without a store has nothing to open the store link with; the child's yes counts all the same.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the store page opens" : "nothing opens it");
        prefs().deleteKey("ReviewOnegai");
        harness.engine().platform().openedUrls.clear();
        harness.engine().platform().urlOpener = [opens](const std::string&) { return opens; };
        harness.log().clear();
        harness.wallClock().setNow(kRefusalUtc);
        openAndAnswer("DialogYesButton");
        const std::string package = engine::Settings::instance().getString("StorePackageIdentifier");
        ASSERT_FALSE(package.empty());
        EXPECT_EQ(harness.urlsOpened(), std::vector<std::string>{"market://details?id=" + package});
        EXPECT_EQ(prefs().getInt("ReviewOnegai", 0), 1);
        EXPECT_FALSE(prefs().hasKey("ReviewOnegaiTime"));
        EXPECT_EQ(harness.log().contains("opened address market://details?id="), opens);
        EXPECT_EQ(harness.log().contains("could not open address market://details?id="), !opens);
        EXPECT_EQ(harness.log().contains("the store page for the review did not open"), !opens);

        harness.wallClock().setNow(kRefusalUtc + 30 * kDay);
        openAndSettle();
        EXPECT_FALSE(reviewAsked());
        EXPECT_EQ(harness.urlsOpened().size(), 1u);
    }
}

TEST_F(ReviewTest, NoStoresTheUtcMomentInTheStoredForm) {
    openAndAnswer("DialogNoButton");
    const std::string stored = prefs().getString("ReviewOnegaiTime", "");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front(), '-');
    std::string problem;
    EXPECT_EQ(CTestMenuReviewTime::FromStoredText(stored, problem),
              CTestMenuReviewTime::TicksFromUnixSeconds(kRefusalUtc));
    EXPECT_EQ(prefs().getInt("ReviewOnegai", 0), 0);
    EXPECT_TRUE(harness.urlsOpened().empty());
}

struct LaterOpening {
    const char* name;
    std::function<std::int64_t(std::int64_t)> offsetAt;  // the zone's UTC offset at a UTC moment
    std::int64_t secondsLater;                           // UTC time from the refusal to the opening
    bool asked;
};

struct ReviewWaitTest : ReviewTest, ::testing::WithParamInterface<LaterOpening> {};

TEST_P(ReviewWaitTest, ARefusalWaitsOneWholeDayOfLocalTime) {
    const LaterOpening& c = GetParam();
    harness.wallClock().setOffsetRule(c.offsetAt);
    openAndAnswer("DialogNoButton");

    harness.wallClock().setNow(kRefusalUtc + c.secondsLater);
    openAndSettle();
    EXPECT_EQ(reviewAsked(), c.asked);
    EXPECT_EQ(manager().m_nYomiSelectLevel, 2);  // the level load went on either way
}

std::int64_t Tokyo(std::int64_t) { return 9 * kHour; }
// Summer time ends an hour after the refusal: local clocks go back from UTC+2 to UTC+1.
std::int64_t SummerTimeEnds(std::int64_t utc) { return utc < kRefusalUtc + kHour ? 2 * kHour : kHour; }
std::int64_t SummerTimeStarts(std::int64_t utc) { return utc < kRefusalUtc + kHour ? kHour : 2 * kHour; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewWaitTest,
    ::testing::Values(LaterOpening{"AMinuteShortOfADay", Tokyo, kDay - 60, false},
                      LaterOpening{"ExactlyADay", Tokyo, kDay, true},
                      LaterOpening{"DaysLater", Tokyo, 5 * kDay, true},
                      LaterOpening{"ClockSetBackBeforeTheRefusal", Tokyo, -kHour, false},
                      LaterOpening{"OffsetShrinksWaitLongerAtADay", SummerTimeEnds, kDay + 59 * 60, false},
                      LaterOpening{"OffsetShrinksAskedAtADayAndAnHour", SummerTimeEnds, kDay + kHour, true},
                      LaterOpening{"OffsetGrowsAskedAfterTwentyThreeHours", SummerTimeStarts, kDay - kHour, true},
                      LaterOpening{"OffsetGrowsNotBefore", SummerTimeStarts, kDay - kHour - 60, false}),
    [](const ::testing::TestParamInfo<LaterOpening>& param) { return std::string(param.param.name); });

TEST_F(ReviewTest, ClosedWithTheBackKeyNothingIsStoredAndItAsksAgainAtOnce) {
    open();
    harness.stepSeconds(0.5);
    ASSERT_TRUE(reviewAsked());
    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_FALSE(prefs().hasKey("ReviewOnegaiTime"));
    EXPECT_EQ(prefs().getInt("ReviewOnegai", 0), 0);

    open();
    harness.stepSeconds(0.5);
    EXPECT_TRUE(reviewAsked());
}

struct StoredValue {
    const char* name;
    std::string text;
    bool asked;
    const char* logged;
};

struct ReviewStoredValueTest : ReviewTest, ::testing::WithParamInterface<StoredValue> {};

TEST_P(ReviewStoredValueTest, AValueThisMenuDidNotWriteIsLoggedAndTheMenuStillLoads) {
    const StoredValue& c = GetParam();
    prefs().setString("ReviewOnegaiTime", c.text);
    open();
    harness.stepSeconds(0.5);
    EXPECT_EQ(reviewAsked(), c.asked);
    EXPECT_TRUE(harness.log().contains(c.logged)) << c.logged;
    harness.stepSeconds(0.5);
    EXPECT_EQ(manager().m_nYomiSelectLevel, 2);
    EXPECT_EQ(harness.textOf("KanjiYomiLockStateCount"), "1/3");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewStoredValueTest,
    ::testing::Values(
        StoredValue{"NotANumber", "yesterday", true, "treated as no refusal"},
        StoredValue{"TrailingText", CTestMenuReviewTime::ToStoredText(0) + "x", true, "treated as no refusal"},
        StoredValue{"TooLarge", "-99999999999999999999", true, "treated as no refusal"},
        StoredValue{"Bit63Clear", "1234567", true, "treated as no refusal"},
        StoredValue{"Bit62Set", "-1", true, "treated as no refusal"},
        StoredValue{"FarInTheFuture",
                    CTestMenuReviewTime::ToStoredText(CTestMenuReviewTime::TicksFromUnixSeconds(kRefusalUtc + 400 * kDay)),
                    false, "ahead of the clock"}),
    [](const ::testing::TestParamInfo<StoredValue>& param) { return std::string(param.param.name); });

struct ChallengeMessageTest : TestMenuTest {
    ChallengeMessageTest() {
        allCleared();
        prefs().setInt("ReviewOnegai", 1);
    }
    bool messageShown() { return dialog().m_nDialogType == 1 && dialogBody() == text("challengedekimasu_Text"); }
};

TEST_F(ChallengeMessageTest, ShownOnce0Point8SecondsAfterTheLoadUntilConfirmed) {
    open();
    harness.stepSeconds(0.7);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    harness.clearSounds();
    harness.stepSeconds(0.1);
    EXPECT_EQ(soundCount(kNextStageSound), 1);
    harness.stepSeconds(0.5);
    ASSERT_TRUE(messageShown());
    EXPECT_EQ(harness.textOf("DialogOkButtonText"), text("Close_Text"));
    ASSERT_TRUE(harness.tap("DialogOkButton"));
    EXPECT_EQ(prefs().getInt("ChallengeModeOkMessageShow", 0), 1);

    open();
    harness.stepSeconds(1.5);
    EXPECT_EQ(dialog().m_nDialogType, 0);
}

TEST_F(ChallengeMessageTest, ClosedWithTheBackKeyItComesAgainAtTheNextOpening) {
    open();
    harness.stepSeconds(1.3);
    ASSERT_TRUE(messageShown());
    harness.pressBack();
    harness.stepSeconds(0.5);
    EXPECT_EQ(prefs().getInt("ChallengeModeOkMessageShow", 0), 0);
    EXPECT_EQ(lastScene(), "TestMenu");

    open();
    harness.stepSeconds(1.3);
    EXPECT_TRUE(messageShown());
}

TEST_F(ChallengeMessageTest, NotShownWithOneLevelShortOfAHundred) {
    bestScore(3, 2, 90);
    open();
    harness.stepSeconds(1.5);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(soundCount(kNextStageSound), 0);
}

TEST_F(ChallengeMessageTest, SkippedForThisVisitWhileTheReviewRequestIsOpen) {
    prefs().setInt("ReviewOnegai", 0);
    open();
    harness.stepSeconds(1.5);
    ASSERT_EQ(dialog().m_nDialogType, 2);
    EXPECT_EQ(soundCount(kNextStageSound), 0);
    ASSERT_TRUE(harness.tap("DialogNoButton"));
    harness.stepSeconds(2.0);
    EXPECT_EQ(dialog().m_nDialogType, 0);
    EXPECT_EQ(prefs().getInt("ChallengeModeOkMessageShow", 0), 0);
}

} // namespace
