// The challenge's time text and the rounding of times to whole milliseconds.

#include "challenge/ChallengeTimeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TimeCase {
    double milliseconds;
    const char* text;
};

class ChallengeTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ChallengeTimeTextTest, ShowsMinutesWithinTheHourSecondsAndMilliseconds) {
    EXPECT_EQ(challenge::ChallengeTimeText(GetParam().milliseconds), GetParam().text) << GetParam().milliseconds;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChallengeTimeTextTest,
    ::testing::Values(TimeCase{0.0, "00:00:000"}, TimeCase{83456.0, "01:23:456"},
                      // Hours are dropped: 1 h 2 min 3.456 s.
                      TimeCase{3723456.0, "02:03:456"}, TimeCase{3599999.0, "59:59:999"},
                      TimeCase{3600000.0, "00:00:000"},
                      // Halves round away from zero, also where they carry into the seconds and minutes.
                      TimeCase{12345.5, "00:12:346"}, TimeCase{12345.4, "00:12:345"},
                      TimeCase{59999.5, "01:00:000"}, TimeCase{0.5, "00:00:001"}, TimeCase{0.49, "00:00:000"},
                      // Values no stored time should hold show as zero rather than as nonsense.
                      TimeCase{-1500.0, "00:00:000"}, TimeCase{std::nan(""), "00:00:000"}));

TEST(ChallengeTimeText, TheStopwatchSeparatorGoesBetweenTheThreeParts) {
    EXPECT_EQ(challenge::ChallengeTimeText(83456.0, " : "), "01 : 23 : 456");
}

TEST(RoundMilliseconds, RoundsHalvesAwayFromZeroAndHoldsTheRange) {
    EXPECT_EQ(challenge::RoundMilliseconds(12345.5), 12346);
    EXPECT_EQ(challenge::RoundMilliseconds(12345.4), 12345);
    EXPECT_EQ(challenge::RoundMilliseconds(-2.5), -3);
    EXPECT_EQ(challenge::RoundMilliseconds(std::nan("")), 0);
    EXPECT_EQ(challenge::RoundMilliseconds(std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(challenge::RoundMilliseconds(1e30), std::numeric_limits<std::int64_t>::max());
}

} // namespace
