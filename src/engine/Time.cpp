#include "engine/Time.h"

#include <ctime>
#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

Random::Source& customSource() {
    static Random::Source source;
    return source;
}

} // namespace

std::int64_t SystemWallClock::nowUtcSeconds() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t SystemWallClock::utcOffsetSeconds(std::int64_t utcSeconds) const {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    if (customSource()) {
        const int value = customSource()(lo, hi);
        return value < lo || value >= hi ? lo : value;
    }
    std::uniform_int_distribution<int> distribution(lo, hi - 1);
    return distribution(generator());
}

void Random::setSource(Source source) { customSource() = std::move(source); }

void Random::seed(unsigned value) { generator().seed(value); }

} // namespace engine
