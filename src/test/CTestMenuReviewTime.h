#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The stored form of the moment the user last refused the review request ("ReviewOnegaiTime"): the decimal
// text of a signed 64-bit value whose bit 63 is set, bit 62 clear, and whose bits 0 to 61 count the UTC
// moment in ticks of 100 ns since 0001-01-01 00:00:00. With bit 63 set the value is negative, so the text
// always begins with "-".
class CTestMenuReviewTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 864'000'000'000;
    // 1970-01-01 00:00:00 counted from 0001-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // 9999-12-31 23:59:59.9999999, the last moment the calendar of the stored form holds.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    static std::int64_t TicksFromUnixSeconds(std::int64_t unixSeconds);
    // The stored text of a UTC moment in ticks (0 to kMaxTicks).
    static std::string ToStoredText(std::int64_t utcTicks);
    // The UTC ticks held by a stored text; nothing, with the reason in problem, when the text is not a
    // decimal 64-bit value of the stored form or gives no valid date.
    static std::optional<std::int64_t> FromStoredText(const std::string& text, std::string& problem);
};
