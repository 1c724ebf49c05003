// What one damaged or hostile scene or template file can make is bounded and logged: nesting depth, object
// count (template copies included), templates that place themselves, particle counts.

#include "engine/Effects.h"
#include "engine/Harness.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

std::size_t countObjects(const ObjectBlueprint& blueprint) {
    std::size_t count = 1;
    for (const auto& child : blueprint.children) count += countObjects(child);
    return count;
}

std::size_t countObjects(const SceneBlueprint& scene) {
    std::size_t count = 0;
    for (const auto& root : scene.roots) count += countObjects(root);
    return count;
}

int depthOf(const ObjectBlueprint& blueprint) {
    int deepest = 0;
    for (const auto& child : blueprint.children) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A resource folder of its own, filled by the test.
class SceneFileLimitsTest : public ::testing::Test {
protected:
    SceneFileLimitsTest() : folder_(makeFolder()), harness_(folder_) { Log::setEchoToStderr(false); }
    ~SceneFileLimitsTest() override {
        Log::setEchoToStderr(true);
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder_ / path).parent_path());
        std::ofstream(folder_ / path) << text;
        Resources::clearCache();
    }
    static std::filesystem::path makeFolder() {
        static std::atomic<int> counter{0};
        auto folder = std::filesystem::temp_directory_path() /
                      ("scene-limits-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder / "Scenes");
        return folder;
    }
    std::filesystem::path folder_;
    Harness harness_;
};

TEST_F(SceneFileLimitsTest, DeepNestingIsCutAndLoggedAndTheSceneStillLoads) {
    const std::string deep = "<scene name=\"Deep\"><object name=\"Top\"/>" + repeat("<object name=\"n\">", 20000) +
                             repeat("</object>", 20000) + "</scene>";
    write("Scenes/Deep.xml", deep);
    const auto scene = SceneFile::parseScene(deep, "Scenes/Deep");
    ASSERT_TRUE(scene.has_value());
    ASSERT_EQ(scene->roots.size(), 2u);
    EXPECT_LE(depthOf(scene->roots[1]), 32);
    EXPECT_GE(depthOf(scene->roots[1]), 30) << "shallow nesting is kept";
    EXPECT_TRUE(harness_.log().contains("nested deeper"));

    ASSERT_TRUE(harness_.loadScene("Deep"));
    harness_.step(2);
    EXPECT_NE(harness_.find("Top"), nullptr);
}

TEST_F(SceneFileLimitsTest, WhatOneFileMakesIsBoundedWhateverTheTemplatesDo) {
    // 341 bytes that place themselves ten times over: without bounds, ten to the eighth copies.
    write("Prefabs/Self.xml", "<template><object name=\"Self\">" + repeat("<object name=\"c\" template=\"Prefabs/Self\"/>", 10) +
                                  "</object></template>");
    // A chain without a cycle that multiplies: 20 x 20 x 20 objects.
    write("Prefabs/A.xml", "<template><object name=\"A\">" + repeat("<object name=\"b\" template=\"Prefabs/B\"/>", 20) +
                               "</object></template>");
    write("Prefabs/B.xml", "<template><object name=\"B\">" + repeat("<object name=\"c\" template=\"Prefabs/C\"/>", 20) +
                               "</object></template>");
    write("Prefabs/C.xml", "<template><object name=\"C\">" + repeat("<object name=\"leaf\"/>", 20) + "</object></template>");
    struct Case {
        std::string name;
        std::string scene;
        std::string logged;
        std::size_t atMost;
    };
    const std::vector<Case> cases = {
        {"a template that places itself", "<object name=\"S\" template=\"Prefabs/Self\"/>", "places itself", 11},
        {"a chain that multiplies", "<object name=\"A\" template=\"Prefabs/A\"/>", "5000 objects", 5000},
        {"a flat scene of too many objects", repeat("<object name=\"o\"/>", 6000), "5000 objects", 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Resources::clearCache();
        harness_.log().clear();
        const auto scene = SceneFile::parseScene("<scene name=\"S\">" + c.scene + "</scene>", "Scenes/S");
        ASSERT_TRUE(scene.has_value());
        EXPECT_LE(countObjects(*scene), c.atMost);
        EXPECT_GT(countObjects(*scene), 0u);
        EXPECT_TRUE(harness_.log().contains(c.logged));
    }
}

TEST_F(SceneFileLimitsTest, AHugeParticleCountIsCutAndLogged) {
    write("Scenes/Sparks.xml",
          "<scene name=\"Sparks\"><object name=\"Sparks\">"
          "<component type=\"ParticleEffect\" count=\"100000000\" lifetime=\"1000\"/></object></scene>");
    ASSERT_TRUE(harness_.loadScene("Sparks"));
    EXPECT_TRUE(harness_.log().contains("count 100000000 is cut to 1000"));
    auto* effect = harness_.find("Sparks")->getComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    for (int i = 0; i < 10; ++i) {
        effect->play();
        harness_.step();
    }
    EXPECT_EQ(effect->particles().size(), ParticleEffect::kMaxAlive);
    EXPECT_TRUE(harness_.log().contains("particles at once"));
}

} // namespace
