#pragma once

#include "challenge/CChallengeMenuManager.h"
#include "challenge/CGPGSObject.h"
#include "challenge/ChallengeMenuComponents.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"
#include "engine/Ui.h"
#include "sdk/GamesServices.h"
#include "services/AdvertComponents.h"
#include "services/CCommonDialgoBox.h"
#include "services/CTextManager.h"
#include "services/ServiceComponents.h"

#include "support/StubSceneResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace challenge_tests {

constexpr const char* kYomiBoardId = "leaderboard-kanji-reading-challenge";
constexpr const char* kKakusuuBoardId = "leaderboard-kanji-stroke-count-challenge";

// The app's real resources with the real "ChallengeMenu" scene, and empty stand-ins for the scenes it leads to
// ("Challenge", "MainMenu"), so that a test sees the load request without running those screens.
class ChallengeResources : public testing_support::StubSceneResources {
public:
    ChallengeResources() : StubSceneResources({"ChallengeMenu"}, {"Challenge", "MainMenu"}, "kanji-challenge-") {}
};

// A headless engine with the app's component types, a games-services client without queued answers, and
// helpers to fill the local leaderboard file.
struct ChallengeSceneTest : ::testing::Test {
    ChallengeSceneTest() : harness(resources.folder()) {
        engine::Log::setEchoToStderr(false);
        GamesServices::instance().reset();
        // A service that takes its time, so that the loading screen and the presses refused during it are seen.
        setting("GamesAnswerDelayMs", "600");
        engine::ComponentRegistry& registry = harness.engine().registry();
        registerServiceComponents(registry);
        registerAdvertComponents(registry);
        registerChallengeMenuComponents(registry);
        harness.engine().platform().deviceLanguage = "English";
    }
    ~ChallengeSceneTest() override {
        GamesServices::instance().reset();
        setting("GamesAnswerDelayMs", std::to_string(GamesServices::kDefaultAnswerDelayMs));
        engine::Log::setEchoToStderr(true);
    }

    engine::PreferenceStore& prefs() { return harness.prefs(); }
    static void setting(const std::string& key, const std::string& value) { engine::Settings::instance().set(key, value); }

    // Writes the leaderboard file: each board a list of (player, name, value) rows as XML <score> elements.
    void writeLeaderboards(const std::string& yomiScores, const std::string& kakusuuScores) {
        std::ofstream(harness.dataFolder() / "leaderboards.xml")
            << "<leaderboards><leaderboard id=\"" << kYomiBoardId << "\">" << yomiScores
            << "</leaderboard><leaderboard id=\"" << kKakusuuBoardId << "\">" << kakusuuScores
            << "</leaderboard></leaderboards>";
    }
    static std::string score(const std::string& player, long long value) {
        return "<score player=\"" + player + "\" name=\"" + player + "\" value=\"" + std::to_string(value) + "\"/>";
    }

    // Steps until the client has no answer left to give (or the time runs out).
    bool answerAll(double maxSeconds = 10.0) {
        return harness.stepUntil([] { return GamesServices::instance().pendingAnswers() == 0; }, maxSeconds);
    }

    template <class T> T& component(const std::string& objectName) {
        engine::GameObject* object = harness.find(objectName);
        EXPECT_NE(object, nullptr) << objectName;
        T* found = object ? object->getComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << objectName;
        // A missing object has failed the test already; a stand-in keeps the rest of the run from crashing.
        static T missing;
        return found ? *found : missing;
    }

    std::string lastScene() const { return harness.lastSceneLoaded(); }

    int soundCount(const std::string& path) const { return harness.soundCount(path); }

    ChallengeResources resources;
    engine::Harness harness;
};

} // namespace challenge_tests
