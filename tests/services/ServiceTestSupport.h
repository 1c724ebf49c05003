#pragma once

#include "engine/Harness.h"
#include "engine/Resources.h"
#include "services/ServiceComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace service_tests {

inline const std::filesystem::path kRealResources = KANJI_RESOURCE_DIR;
inline const std::filesystem::path kFixtures = std::filesystem::path(KANJI_SOURCE_DIR) / "tests/services/fixtures";

// A resource folder for one test: the app's real sounds, sprites and templates (linked), with the fixture
// scenes and texts (copied, so a test may rewrite a text file).
class FixtureResources {
public:
    FixtureResources() {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("kanji-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        for (const char* sub : {"Raw", "Object", "Prefabs"}) {
            std::filesystem::create_directories(folder_ / sub);
            for (const auto& file : std::filesystem::directory_iterator(kRealResources / sub))
                std::filesystem::create_symlink(file.path(), folder_ / sub / file.path().filename());
        }
        std::filesystem::create_symlink(kRealResources / "settings.xml", folder_ / "settings.xml");
        for (const char* sub : {"Scenes", "Text", "Prefabs"}) {
            std::filesystem::create_directories(folder_ / sub);
            if (!std::filesystem::exists(kFixtures / sub)) continue;
            for (const auto& file : std::filesystem::directory_iterator(kFixtures / sub)) {
                const auto target = folder_ / sub / file.path().filename();
                std::filesystem::remove(target);  // a link to a real file is replaced, never written through
                std::filesystem::copy_file(file.path(), target);
            }
        }
    }
    ~FixtureResources() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    FixtureResources(const FixtureResources&) = delete;
    FixtureResources& operator=(const FixtureResources&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Replaces a text resource, e.g. "english".
    void writeText(const std::string& language, const std::string& xml) const {
        const auto target = folder_ / "Text" / (language + ".xml");
        std::filesystem::remove(target);
        std::ofstream(target, std::ios::binary) << xml;
        engine::Resources::clearCache();
    }
    void removeText(const std::string& language) const {
        std::filesystem::remove(folder_ / "Text" / (language + ".xml"));
        engine::Resources::clearCache();
    }

private:
    std::filesystem::path folder_;
};

// A headless engine on the fixture resources with the service components registered.
struct ServiceTest : ::testing::Test {
    ServiceTest() : harness(resources.folder()) {
        engine::Log::setEchoToStderr(false);
        registerServiceComponents(harness.engine().registry());
    }
    ~ServiceTest() override { engine::Log::setEchoToStderr(true); }

    // Objects of a name among all loaded objects, inactive ones included.
    static int countObjects(const std::string& name) {
        int count = 0;
        for (auto* object : engine::Engine::get().allObjects(true))
            if (object->name() == name) ++count;
        return count;
    }

    FixtureResources resources;
    engine::Harness harness;
};

} // namespace service_tests
