#pragma once

#include "sdk/AdvertSdk.h"

#include "engine/Harness.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace advert_support {

inline const std::filesystem::path kFixtures =
    std::filesystem::path(KANJI_SOURCE_DIR) / "tests/services/fixtures/advert";

// Polls for something the SDK's event thread brings about: steps the harness a frame at a time
// and gives the other thread room between frames, up to a generous bound in real time.
template <class Pred> bool stepUntil(engine::Harness& harness, Pred condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.step();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// The same, without stepping frames (for states that the next frame would move on from).
template <class Pred> bool waitUntil(Pred condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// A harness on the advert fixtures with the SDK in scripted mode: loads wait for answerLoads.
class ScriptedAdverts {
public:
    ScriptedAdverts() : harness(kFixtures) {
        sdk().reset();
        sdk().setManualAnswers(true);
    }
    ~ScriptedAdverts() { sdk().reset(); }
    ScriptedAdverts(const ScriptedAdverts&) = delete;
    ScriptedAdverts& operator=(const ScriptedAdverts&) = delete;

    static AdvertSdk& sdk() { return AdvertSdk::instance(); }
    bool onScreen(const std::string& name) const { return harness.find(name) != nullptr; }

    engine::Harness harness;
};

} // namespace advert_support
