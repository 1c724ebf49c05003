#pragma once

#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "menu/MenuComponents.h"
#include "services/AdvertComponents.h"
#include "services/CCommonDialgoBox.h"
#include "services/CTextManager.h"
#include "services/ServiceComponents.h"

#include "support/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace menu_tests {

// A headless engine on the real "MainMenu" and "KanjiSelect" scenes, with empty stand-ins for the scenes the
// menus lead to, so that a test sees the load request of "WritePractice", "TestMenu" or "ChallengeMenu" without
// running those screens.
struct MenuSceneTest : testing_support::MenuSceneFixture {
    MenuSceneTest()
        : MenuSceneFixture({"MainMenu", "KanjiSelect"}, {"WritePractice", "TestMenu", "ChallengeMenu"}, "kanji-menu-",
                           registerMenuComponents) {}

    // Practice counts of 3 (unlocked) for the first kanji in identifier order.
    void unlockKanji(int count) {
        for (int i = 0; i < count; ++i) prefs().setInt("KanjiId_" + std::to_string(4001 + i) + "_Renshu", 3);
    }

    float scaleX(const std::string& objectName) {
        engine::GameObject* object = harness.find(objectName);
        EXPECT_NE(object, nullptr) << objectName;
        return object ? object->localScale().x : -1.0f;
    }

};

} // namespace menu_tests
