#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// The frame clock: seconds since the engine started. Real in the app, stepped by hand in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

class RealClock final : public Clock {
public:
    RealClock() : origin_(std::chrono::steady_clock::now()) {}
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

// The local wall clock: the present moment and the UTC offset in force at any moment.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t nowUtcSeconds() const = 0;           // seconds since 1970-01-01 UTC
    virtual std::int64_t utcOffsetSeconds(std::int64_t utcSeconds) const = 0;
    std::int64_t nowLocalSeconds() const { return nowUtcSeconds() + utcOffsetSeconds(nowUtcSeconds()); }
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t nowUtcSeconds() const override;
    std::int64_t utcOffsetSeconds(std::int64_t utcSeconds) const override;
};

// A wall clock for tests: a set moment and a fixed or computed offset.
class FixedWallClock final : public WallClock {
public:
    std::int64_t nowUtcSeconds() const override { return now_; }
    std::int64_t utcOffsetSeconds(std::int64_t utcSeconds) const override {
        return offsetAt_ ? offsetAt_(utcSeconds) : offset_;
    }
    void setNow(std::int64_t utcSeconds) { now_ = utcSeconds; }
    void setOffset(std::int64_t seconds) { offset_ = seconds; offsetAt_ = nullptr; }
    void setOffsetRule(std::function<std::int64_t(std::int64_t)> rule) { offsetAt_ = std::move(rule); }

private:
    std::int64_t now_ = 0;
    std::int64_t offset_ = 0;
    std::function<std::int64_t(std::int64_t)> offsetAt_;
};

// Random integers in [lo, hi); [a, a) gives a. The source is injectable for tests.
class Random {
public:
    using Source = std::function<int(int lo, int hi)>;
    static int range(int lo, int hi);
    static void setSource(Source source); // empty: the default generator
    static void seed(unsigned value);
};

} // namespace engine
