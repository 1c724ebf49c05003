#pragma once

#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "services/AdvertComponents.h"
#include "services/CCommonDialgoBox.h"
#include "services/CTextManager.h"
#include "services/ServiceComponents.h"
#include "test/CTestMenuManager.h"
#include "test/TestMenuComponents.h"

#include "support/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testmenu_tests {

inline constexpr const char* kButtonSound = "Raw/buttonsound";
inline constexpr const char* kClickSound = "Raw/click";
inline constexpr const char* kKiraSound = "Raw/kira_1";
inline constexpr const char* kNextStageSound = "Raw/next_stage";

// A headless engine running the real test menu, with empty stand-ins for the scenes it leads to, so that a test
// sees the load request of "Test" or "MainMenu" without running those screens.
struct TestMenuTest : testing_support::MenuSceneFixture {
    TestMenuTest()
        : MenuSceneFixture({"TestMenu"}, {"Test", "MainMenu"}, "kanji-testmenu-", registerTestMenuComponents) {}

    // The flags the main menu writes for an unlock count.
    void openByPractice(int unlocked) {
        if (unlocked >= 60)
            for (const char* key : {"KanjiYomiTestLevel1", "KanjiBushuTestLevel1", "KanjiKakusuuTestLevel1"})
                prefs().setInt(key, 1);
        if (unlocked >= 140)
            for (const char* key : {"KanjiYomiTestLevel2", "KanjiBushuTestLevel2", "KanjiKakusuuTestLevel2"})
                prefs().setInt(key, 1);
        if (unlocked >= 202) prefs().setInt("KanjiYomiTestLevel3", 1);
    }
    void bestScore(int mode, int level, int score) {
        prefs().setInt(CTestMenuManager::BestScoreKey(mode, level), score);
    }
    // Every level open and passed with 100.
    void allCleared() {
        openByPractice(202);
        for (int level = 1; level <= 3; ++level) bestScore(1, level, 100);
        for (int mode = 2; mode <= 3; ++mode)
            for (int level = 1; level <= 2; ++level) bestScore(mode, level, 100);
    }

    // Loads the menu and runs to just after the level load (the in-animation takes 0.6 s).
    void open() {
        ASSERT_TRUE(harness.loadScene("TestMenu"));
        harness.stepSeconds(0.65);
    }
    // Loads the menu and lets the stars, badges, gauges and any dialog come to rest (before the 0.8 s message).
    void openAndSettle() {
        open();
        harness.stepSeconds(0.7);
    }

    CTestMenuManager& manager() { return component<CTestMenuManager>("TestMenuManager"); }
    CCommonDialgoBox& dialog() { return component<CCommonDialgoBox>("CommonDialogBox"); }
    std::string dialogBody() { return harness.textOf("DialogNaiyouText"); }

    engine::GameObject& object(const std::string& name) {
        engine::GameObject* found = harness.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string spriteOf(const std::string& objectName) {
        auto& image = component<engine::Image>(objectName);
        return image.sprite() ? image.sprite()->path : std::string();
    }
};

} // namespace testmenu_tests
