#pragma once

#include <cstdint>
#include <string>

// The challenge's times: milliseconds as a double in memory, whole milliseconds as a 64-bit score.
namespace challenge {

// Rounds to a whole millisecond, halves away from zero. A value that is not a number counts as 0; values
// beyond the 64-bit range are held to it.
std::int64_t RoundMilliseconds(double dMilliseconds);

// The time as minutes within the hour, seconds and milliseconds, "mm:ss:mmm" with leading zeros
// (1 h 2 min 3.456 s shows as 02:03:456). The separator goes between the three parts (the running
// stopwatch uses " : "). A negative time shows as zero.
std::string ChallengeTimeText(double dMilliseconds, const std::string& strSeparator = ":");

} // namespace challenge
