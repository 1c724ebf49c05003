#pragma once

// A headless test run on the real "Test" scene: a temporary resource folder with the app's resources and a stub
// "TestMenu" scene, a preference store with unlocked kanji and the chosen kind and level, a random source that
// gives queued values first and then a seeded sequence, and helpers that answer the question on screen.

#include "data/CKanjiData.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "sdk/AdvertSdk.h"
#include "services/AdvertComponents.h"
#include "services/CCommonDialgoBox.h"
#include "services/CTextManager.h"
#include "services/ServiceComponents.h"
#include "test/CTestButtonScript.h"
#include "test/CTestManager.h"
#include "test/TestRunComponents.h"
#include "run_scene_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace testrun_tests {

inline constexpr const char* kClickSound = "Raw/click";
inline constexpr const char* kOkSound = "Raw/ok";
inline constexpr const char* kWrongSound = "Raw/wrong";
inline constexpr const char* kQuizStartSound = "Raw/quiz_start";
inline constexpr const char* kQuizEndSound = "Raw/quiz_end";
inline constexpr const char* kLevelUpSound = "Raw/level_up";
inline constexpr const char* kNextStageSound = "Raw/next_stage";

// The app's resources with "TestMenu" replaced by an empty scene, so a test sees its load without running it.
class TestRunResources : public RunSceneResources {
public:
    TestRunResources() : RunSceneResources("Test", "TestMenu", "kanji-testrun-") {}
};

struct TestRunTest : ::testing::Test, RunSceneLookups<TestRunTest> {
    TestRunTest() : harness(resources.folder()) {
        engine::Log::setEchoToStderr(false);
        AdvertSdk::instance().reset();
        AdvertSdk::instance().setManualAnswers(true);
        engine::ComponentRegistry& registry = harness.engine().registry();
        registerServiceComponents(registry);
        registerAdvertComponents(registry);
        registerTestRunComponents(registry);
        harness.engine().platform().deviceLanguage = "English";
        random = InstallScriptedRandom();
    }
    ~TestRunTest() override {
        engine::Random::setSource({});
        AdvertSdk::instance().reset();
        engine::Log::setEchoToStderr(true);
    }

    // Unlock flags of 1 for the given identifiers.
    void unlock(const std::vector<int>& ids) {
        for (int id : ids) prefs().setInt("KanjiId_" + std::to_string(id), 1);
    }
    // The first count identifiers, 4001 on.
    static std::vector<int> firstIds(int count) {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) ids.push_back(4001 + i);
        return ids;
    }
    void choose(int mode, int level) {
        prefs().setInt("TestMode", mode);
        prefs().setInt("TestLevel", level);
    }

    // Loads the scene and runs its first frame (the start).
    void load() {
        ASSERT_TRUE(harness.loadScene("Test"));
        harness.step();
    }
    // Loads the scene and steps to the moment question 0 takes presses (count-down over at 6.5 s, 0.4 s in).
    void startToFirstQuestion() {
        load();
        harness.stepSeconds(6.8);
        harness.stepUntil([&] { return !manager().m_IsAnimation; }, 0.5);
        ASSERT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsTest);
        ASSERT_FALSE(manager().m_IsAnimation);
    }

    CTestManager& manager() {
        engine::GameObject* object = harness.find("TestManager");
        EXPECT_NE(object, nullptr);
        return *object->getComponent<CTestManager>();
    }
    // How many of the keys a run writes exist: the asked and wrong counts of every kanji and the seven best scores.
    int runKeysPresent() {
        int count = 0;
        for (int id = 4001; id <= 4202; ++id)
            for (const char* suffix : {"_Shutudai", "_Machigai"})
                count += prefs().hasKey("KanjiId_" + std::to_string(id) + suffix) ? 1 : 0;
        for (int mode = 1; mode <= 3; ++mode)
            for (int level = 1; level <= 3; ++level) {
                const std::string key = CTestManager::BestScoreKey(mode, level);
                if (!key.empty()) count += prefs().hasKey(key) ? 1 : 0;
            }
        return count;
    }

    // The grid of the run's level and its buttons.
    engine::GameObject& grid() {
        return object("Level" + std::to_string(manager().m_nTestLevelNumber) + "Selecter");
    }
    // The answer a choice button gives, as the button script reads it.
    int answerOf(const engine::GameObject& button) {
        const std::size_t child = manager().m_nTestModeNumber == 3 ? 0 : 1;
        return std::stoi(button.child(child)->getComponent<engine::Text>()->text());
    }
    // The right answer of the question on screen: its table position, or its stroke count.
    int rightAnswer() {
        CTestManager& m = manager();
        const int p = m.m_nKanjiNumberList[static_cast<std::size_t>(m.m_nQustionCount)] - 4001;
        return m.m_nTestModeNumber == 3 ? table()->m_nKakusu[static_cast<std::size_t>(p)] : p;
    }
    // Presses a choice and steps until the next question takes presses (or, after the tenth, for a moment).
    void answer(bool right) {
        ASSERT_TRUE(harness.tap(choiceName(right)));
        harness.stepSeconds(1.05);
    }
    // Answers all ten with the given number right (the first ones), then waits for the result screen to settle.
    void runWithScore(int rightCount) {
        for (int i = 0; i < 10; ++i) answer(i < rightCount);
        harness.stepSeconds(2.7);
        ASSERT_EQ(manager().m_nScreenNumber, CTestManager::ScreenIsResult);
    }

    TestRunResources resources;
    engine::Harness harness;
    std::shared_ptr<ScriptedRandom> random;
};

} // namespace testrun_tests
