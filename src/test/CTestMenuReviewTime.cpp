#include "test/CTestMenuReviewTime.h"

#include <charconv>
#include <system_error>

namespace {

constexpr std::uint64_t kBit63 = std::uint64_t{1} << 63;
constexpr std::uint64_t kBit62 = std::uint64_t{1} << 62;
constexpr std::uint64_t kTickBits = kBit62 - 1;

} // namespace

std::int64_t CTestMenuReviewTime::TicksFromUnixSeconds(std::int64_t unixSeconds) {
    return unixSeconds * kTicksPerSecond + kUnixEpochTicks;
}

std::string CTestMenuReviewTime::ToStoredText(std::int64_t utcTicks) {
    const std::uint64_t bits = (static_cast<std::uint64_t>(utcTicks) & kTickBits) | kBit63;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> CTestMenuReviewTime::FromStoredText(const std::string& text, std::string& problem) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty()) {
        problem = "not a decimal 64-bit number";
        return std::nullopt;
    }
    const auto bits = static_cast<std::uint64_t>(value);
    if ((bits & kBit63) == 0 || (bits & kBit62) != 0) {
        problem = "not of the stored form (bit 63 set, bit 62 clear)";
        return std::nullopt;
    }
    const auto ticks = static_cast<std::int64_t>(bits & kTickBits);
    if (ticks > kMaxTicks) {
        problem = "beyond the last date of the calendar";
        return std::nullopt;
    }
    return ticks;
}
