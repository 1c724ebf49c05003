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

#include "support/MenuSceneFixture.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace challenge_tests {

constexpr const char* kYomiBoardId = "leaderboard-kanji-reading-challenge";
constexpr const char* kKakusuuBoardId = "leaderboard-kanji-stroke-count-challenge";

// A headless engine on the real "ChallengeMenu" scene, with empty stand-ins for the scenes it leads to
// ("Challenge", "MainMenu"), a games-services client without queued answers, and helpers to fill the local
// leaderboard file.
struct ChallengeSceneTest : testing_support::MenuSceneFixture {
    ChallengeSceneTest()
        : MenuSceneFixture({"ChallengeMenu"}, {"Challenge", "MainMenu"}, "kanji-challenge-",
                           registerChallengeMenuComponents) {
        GamesServices::instance().reset();
    }
    ~ChallengeSceneTest() override { GamesServices::instance().reset(); }

    static void setting(const std::string& key, const std::string& value) { engine::Settings::instance().set(key, value); }

    // A service that takes its time, so that the loading screen and the presses refused during it are seen.
    testing_support::ScopedSetting answerDelay{"GamesAnswerDelayMs", "600"};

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
};

// The challenge menu started on its scene, with its manager and dialog at hand.
struct ChallengeMenuTest : ChallengeSceneTest {
    void start() {
        ASSERT_TRUE(harness.loadScene("ChallengeMenu"));
        harness.step();
    }
    // Started, signed in, both boards loaded and in.
    void startAndSettle() {
        start();
        ASSERT_TRUE(harness.stepUntil([this] { return manager().m_nState == 1; }, 8.0));
    }
    CChallengeMenuManager& manager() { return component<CChallengeMenuManager>("ChallengeMenuManager"); }
    CCommonDialgoBox& dialog() { return component<CCommonDialgoBox>("CommonDialogBox"); }
};

} // namespace challenge_tests
