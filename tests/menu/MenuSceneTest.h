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

#include "support/StubSceneResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace menu_tests {

// The app's real resources, with the scenes the menus lead to replaced by empty stand-ins, so that a test sees
// the load request of "WritePractice", "TestMenu" or "ChallengeMenu" without running those screens.
class MenuResources : public testing_support::StubSceneResources {
public:
    MenuResources()
        : StubSceneResources({"MainMenu", "KanjiSelect"}, {"WritePractice", "TestMenu", "ChallengeMenu"}, "kanji-menu-") {}
};

// A headless engine with the app's component types registered as the app registers them.
struct MenuSceneTest : ::testing::Test {
    MenuSceneTest() : harness(resources.folder()) {
        engine::Log::setEchoToStderr(false);
        engine::ComponentRegistry& registry = harness.engine().registry();
        registerServiceComponents(registry);
        registerAdvertComponents(registry);
        registerMenuComponents(registry);
        harness.engine().platform().deviceLanguage = "English";
    }
    ~MenuSceneTest() override { engine::Log::setEchoToStderr(true); }

    engine::PreferenceStore& prefs() { return harness.prefs(); }

    // Practice counts of 3 (unlocked) for the first kanji in identifier order.
    void unlockKanji(int count) {
        for (int i = 0; i < count; ++i) prefs().setInt("KanjiId_" + std::to_string(4001 + i) + "_Renshu", 3);
    }

    // The text of an identifier in the active scene's group, as the screens get it.
    static std::string text(const std::string& id) { return CTextManager::Instance().GetTextObject(id); }

    template <class T> T& component(const std::string& objectName) {
        engine::GameObject* object = harness.find(objectName);
        EXPECT_NE(object, nullptr) << objectName;
        T* found = object ? object->getComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    float scaleX(const std::string& objectName) {
        engine::GameObject* object = harness.find(objectName);
        EXPECT_NE(object, nullptr) << objectName;
        return object ? object->localScale().x : -1.0f;
    }

    std::string lastScene() const { return harness.lastSceneLoaded(); }

    int soundCount(const std::string& path) const { return harness.soundCount(path); }

    MenuResources resources;
    engine::Harness harness;
};

} // namespace menu_tests
