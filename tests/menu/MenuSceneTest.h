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

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace menu_tests {

// The app's real resources, with the scenes the menus lead to replaced by empty stand-ins, so that a test sees
// the load request of "WritePractice", "TestMenu" or "ChallengeMenu" without running those screens.
class MenuResources {
public:
    MenuResources() {
        static std::atomic<int> counter{0};
        const std::filesystem::path real = KANJI_RESOURCE_DIR;
        folder_ = std::filesystem::temp_directory_path() /
                  ("kanji-menu-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Scenes");
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "Scenes")
                std::filesystem::create_symlink(entry.path(), folder_ / entry.path().filename());
        for (const char* scene : {"MainMenu", "KanjiSelect"})
            std::filesystem::create_symlink(real / "Scenes" / (std::string(scene) + ".xml"),
                                            folder_ / "Scenes" / (std::string(scene) + ".xml"));
        for (const char* scene : {"WritePractice", "TestMenu", "ChallengeMenu"})
            std::ofstream(folder_ / "Scenes" / (std::string(scene) + ".xml"))
                << "<?xml version=\"1.0\"?><scene name=\"" << scene << "\"></scene>\n";
    }
    ~MenuResources() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    MenuResources(const MenuResources&) = delete;
    MenuResources& operator=(const MenuResources&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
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

    std::string lastScene() const {
        const auto& history = harness.scenesLoaded();
        return history.empty() ? std::string() : history.back();
    }

    int soundCount(const std::string& path) const {
        int count = 0;
        for (const auto& sound : harness.soundsPlayed()) count += sound == path ? 1 : 0;
        return count;
    }

    MenuResources resources;
    engine::Harness harness;
};

} // namespace menu_tests
