#include "challenge/ChallengeTimeText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace challenge {

std::int64_t RoundMilliseconds(double dMilliseconds) {
    if (std::isnan(dMilliseconds)) return 0;
    // 2^63 is exactly representable as a double; anything at or beyond it is held to the range.
    constexpr double kLimit = 9223372036854775808.0;
    if (dMilliseconds >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (dMilliseconds <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::llround(dMilliseconds));  // halves away from zero
}

std::string ChallengeTimeText(double dMilliseconds, const std::string& strSeparator) {
    std::int64_t total = RoundMilliseconds(dMilliseconds);
    if (total < 0) total = 0;
    const long long minutes = static_cast<long long>((total / 60000) % 60);
    const long long seconds = static_cast<long long>((total / 1000) % 60);
    const long long milliseconds = static_cast<long long>(total % 1000);
    char parts[3][8];
    std::snprintf(parts[0], sizeof parts[0], "%02lld", minutes);
    std::snprintf(parts[1], sizeof parts[1], "%02lld", seconds);
    std::snprintf(parts[2], sizeof parts[2], "%03lld", milliseconds);
    return std::string(parts[0]) + strSeparator + parts[1] + strSeparator + parts[2];
}

} // namespace challenge
