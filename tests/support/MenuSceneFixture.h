#pragma once

#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Ui.h"
#include "services/AdvertComponents.h"
#include "services/CTextManager.h"
#include "services/ServiceComponents.h"

#include "support/StubSceneResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// What the headless fixtures of the menu screens (main menu and browser, test menu, challenge menu) have alike:
// resources with the screen's real scenes and empty stand-ins for the scenes it leads to, an engine with the
// service and advert components and the screen's own registered as the app registers them, English as the device
// language, and the lookups of objects, components, texts, sounds and scene loads.
struct MenuSceneFixture : ::testing::Test {
    using RegisterComponents = void (*)(engine::ComponentRegistry&);

    MenuSceneFixture(const std::vector<std::string>& realScenes, const std::vector<std::string>& stubScenes,
                     const std::string& folderPrefix, RegisterComponents registerScreen)
        : resources(realScenes, stubScenes, folderPrefix), harness(resources.folder()) {
        engine::Log::setEchoToStderr(false);
        engine::ComponentRegistry& registry = harness.engine().registry();
        registerServiceComponents(registry);
        registerAdvertComponents(registry);
        registerScreen(registry);
        harness.engine().platform().deviceLanguage = "English";
    }
    ~MenuSceneFixture() override { engine::Log::setEchoToStderr(true); }

    engine::PreferenceStore& prefs() { return harness.prefs(); }

    // The text of an identifier in the active scene's group, as the screens get it.
    static std::string text(const std::string& id) { return CTextManager::Instance().GetTextObject(id); }

    // The component T of a named object; a missing one fails the test and a stand-in keeps the run from crashing.
    template <class T> T& component(const std::string& objectName) {
        engine::GameObject* object = harness.find(objectName);
        EXPECT_NE(object, nullptr) << objectName;
        T* found = object ? object->getComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << objectName;
        static T missing;
        return found ? *found : missing;
    }

    std::string lastScene() const { return harness.lastSceneLoaded(); }
    int soundCount(const std::string& path) const { return harness.soundCount(path); }

    StubSceneResources resources;
    engine::Harness harness;
};

} // namespace testing_support
