// The stored form of the last review refusal: the decimal text of a signed 64-bit value with bit 63 set and
// the UTC moment in 100 ns ticks since 0001-01-01 in bits 0 to 61.

#include "test/CTestMenuReviewTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using T = CTestMenuReviewTime;

TEST(TestMenuReviewTime, KnownMomentsAndRoundTrip) {
    EXPECT_EQ(T::ToStoredText(0), std::to_string(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(T::TicksFromUnixSeconds(0), 621355968000000000);
    EXPECT_EQ(T::ToStoredText(T::TicksFromUnixSeconds(0)), "-8602016068854775808");
    for (const std::int64_t ticks : {std::int64_t{0}, T::TicksFromUnixSeconds(1710073800), T::kMaxTicks}) {
        std::string problem;
        EXPECT_EQ(T::FromStoredText(T::ToStoredText(ticks), problem), ticks) << problem;
    }
}

TEST(TestMenuReviewTime, RejectsTextsOfAnyOtherForm) {
    for (const std::string text : {"", "-", "abc", " -8602016068854775808", "-8602016068854775808 ", "+5", "0x10",
                                   "12345", "-1", "-99999999999999999999", "9223372036854775808"}) {
        std::string problem;
        EXPECT_EQ(T::FromStoredText(text, problem), std::nullopt) << '"' << text << '"';
        EXPECT_FALSE(problem.empty());
    }
    // Bits 0 to 61 beyond the year 9999.
    std::string problem;
    const auto beyond = static_cast<std::int64_t>((std::uint64_t{1} << 63) | std::uint64_t(T::kMaxTicks + 1));
    EXPECT_EQ(T::FromStoredText(std::to_string(beyond), problem), std::nullopt);
}

} // namespace
