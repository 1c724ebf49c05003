#pragma once

// A headless challenge run on the real "Challenge" scene: a temporary resource folder with the app's resources
// and a stub "ChallengeMenu" scene, the chosen kind in the store, the random source of the test-run tests
// (queued values first, then a seeded sequence), the games-services stand-in reset (optionally signed in), and
// helpers that answer the question on screen.

#include "../services/advert_support.h"
#include "../test/testrun_support.h"

#include "challenge/CChallengeButtonScript.h"
#include "challenge/CChallengeManager.h"
#include "challenge/CGPGSObject.h"
#include "challenge/ChallengeMenuComponents.h"
#include "challenge/ChallengeRunComponents.h"
#include "challenge/ChallengeTimeText.h"
#include "engine/Settings.h"
#include "sdk/GamesServices.h"

#include "support/ScopedSetting.h"

namespace challengerun_tests {

using testrun_tests::kClickSound;
using testrun_tests::kLevelUpSound;
using testrun_tests::kOkSound;
using testrun_tests::kQuizEndSound;
using testrun_tests::kQuizStartSound;
using testrun_tests::kWrongSound;

inline constexpr const char* kYomiBoardId = "leaderboard-kanji-reading-challenge";
inline constexpr const char* kKakusuuBoardId = "leaderboard-kanji-stroke-count-challenge";

// The app's resources with "ChallengeMenu" replaced by an empty scene, so a test sees its load without running it.
class ChallengeRunResources : public testrun_tests::RunSceneResources {
public:
    ChallengeRunResources() : RunSceneResources("Challenge", "ChallengeMenu", "kanji-challengerun-") {}
};

struct ChallengeRunTest : ::testing::Test, testrun_tests::RunSceneLookups<ChallengeRunTest> {
    ChallengeRunTest() : harness(resources.folder()) {
        engine::Log::setEchoToStderr(false);
        AdvertSdk::instance().reset();
        AdvertSdk::instance().setManualAnswers(true);
        GamesServices::instance().reset();
        engine::ComponentRegistry& registry = harness.engine().registry();
        registerServiceComponents(registry);
        registerAdvertComponents(registry);
        registerChallengeMenuComponents(registry);
        registerChallengeRunComponents(registry);
        harness.engine().platform().deviceLanguage = "English";
        random = testrun_tests::InstallScriptedRandom();
    }
    ~ChallengeRunTest() override {
        engine::Random::setSource({});
        GamesServices::instance().reset();
        AdvertSdk::instance().reset();
        for (const char* key : {"GamesPostFails", "GamesLoadFails"}) setting(key, "0");
        engine::Log::setEchoToStderr(true);
    }

    static void setting(const std::string& key, const std::string& value) {
        engine::Settings::instance().set(key, value);
    }

    // Loads the scene and runs its first frame (the start).
    void load(int mode) {
        prefs().setInt("ChallengeMode", mode);
        ASSERT_TRUE(harness.loadScene("Challenge"));
        harness.step();
    }
    // Signs the local player in through the wrapper, as the challenge menu did before the run.
    void signIn() {
        bool answered = false;
        CGPGSObject::Instance().LoginStart([&answered](bool) { answered = true; });
        ASSERT_TRUE(harness.stepUntil([&] { return answered; }, 3.0));
        ASSERT_TRUE(CGPGSObject::Instance().m_bLogin);
    }
    // Loads the scene and steps to the moment question 0 takes presses (count-down over at 6.5 s, 0.4 s in).
    void startToFirstQuestion(int mode) {
        load(mode);
        harness.stepSeconds(6.8);
        harness.stepUntil([&] { return !manager().m_IsAnimation; }, 0.5);
        ASSERT_EQ(manager().m_nScreenNumber, CChallengeManager::ScreenIsTest);
        ASSERT_FALSE(manager().m_IsAnimation);
    }

    CChallengeManager& manager() {
        engine::GameObject* found = harness.find("ChallengeManager");
        EXPECT_NE(found, nullptr) << "the run has gone";
        // A missing run has failed the test already; a stand-in keeps the rest of it from crashing.
        static CChallengeManager missing;
        auto* run = found ? found->getComponent<CChallengeManager>() : nullptr;
        return run ? *run : missing;
    }
    // Fills the scene's pending full-screen advert and waits (in real time) for the loaded event to arrive.
    void fillInterstitial() {
        AdvertSdk::instance().answerLoads(AdvertKind::Interstitial, true);
        EXPECT_TRUE(advert_support::waitUntil([] { return AdvertSdk::instance().pendingEvents() == 0; }));
    }
    // Closes the full-screen advert as its close button does and waits (in real time) for the SDK's event thread
    // to deliver the closed event; the advert manager changes the scene in its next frame.
    void closeAdvertAndSettle() {
        AdvertSdk::instance().closeInterstitial();
        EXPECT_TRUE(advert_support::waitUntil([] { return AdvertSdk::instance().pendingEvents() == 0; }));
        harness.step(2);
    }

    // The grid of the run's kind.
    engine::GameObject& grid() {
        return object("Level" + std::to_string(manager().m_nTestLevelNumber) + "Selecter");
    }
    // The answer a choice button gives, as the button script reads it.
    int answerOf(const engine::GameObject& button) {
        const std::size_t child = manager().m_nTestModeNumber == 2 ? 0 : 1;
        return std::stoi(button.child(child)->getComponent<engine::Text>()->text());
    }
    // The right answer of the question on screen: its table position, or its stroke count.
    int rightAnswer() {
        CChallengeManager& m = manager();
        const int p = m.m_nKanjiNumberList[static_cast<std::size_t>(m.m_nQustionCount)] - 4001;
        return m.m_nTestModeNumber == 2 ? table()->m_nKakusu[static_cast<std::size_t>(p)] : p;
    }
    // Presses a choice and steps until the screen takes presses again (0.2 s press, 0.1 s for the next question).
    void answer(bool right) {
        ASSERT_TRUE(harness.tap(choiceName(right)));
        harness.stepSeconds(right ? 0.35 : 0.25);
    }
    // Twenty right answers, with the given number of wrong presses before the first one.
    void finishRun(int wrongCount) {
        for (int i = 0; i < wrongCount; ++i) answer(false);
        for (int i = 0; i < CChallengeManager::QUESTIONCOUNT; ++i) answer(true);
        ASSERT_EQ(manager().m_nQustionCount, CChallengeManager::QUESTIONCOUNT);
    }
    // After the twentieth answer: steps until the result screen has counted up and checked the best time.
    void settleResults() {
        harness.stepSeconds(0.4 + 2.0 + 0.65 + 1.2 + 0.6);
        ASSERT_EQ(manager().m_nScreenNumber, CChallengeManager::ScreenIsResult);
        ASSERT_FALSE(manager().m_IsAnimation);
    }

    ChallengeRunResources resources;
    engine::Harness harness;
    // A service that takes its time, so that what a run shows while a post is on its way is seen.
    testing_support::ScopedSetting answerDelay{"GamesAnswerDelayMs", "600"};
    std::shared_ptr<testrun_tests::ScriptedRandom> random;
};

} // namespace challengerun_tests
