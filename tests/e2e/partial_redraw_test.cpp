// Drawing only what changed must give the same pixels as drawing everything: a tour of the app's screens on
// the offscreen driver, whose frames are drawn region by region as the app draws them, stops every few
// frames to compare the picture built up so with the same frame drawn whole. Frames that show a sprite
// whose own raster is still being made (a stand-in is drawn for it) are not compared.
#include "app/AppComponents.h"
#include "data/CKanjiData.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/DrawListRenderer.h"
#include "support/PractisedChild.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class PartialRedraw : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEchoToStderr(false);
        engine::sdl::Backend::Options options;
        options.offscreen = true;
        options.width = 720;
        options.height = 1280;
        backend = std::make_unique<engine::sdl::Backend>(options);
        ASSERT_TRUE(backend->ok());
        backend->install(harness.engine());
        registerAppComponents(harness.engine().registry());
        CKanjiData::InitData();
        // A child who has written every kanji and cleared every test, so every menu leads on.
        testing_support::SeedPractisedChild(harness.prefs());
    }
    void TearDown() override {
        backend.reset();
        engine::Log::setEchoToStderr(true);
    }

    engine::sdl::DrawListRenderer& renderer() {
        return static_cast<engine::sdl::DrawListRenderer&>(backend->renderer());
    }

    // Steps frames; every seventh, the picture as drawn is compared with the same frame drawn whole.
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += engine::Harness::kFrame) {
            harness.step();
            if (++frames % 7 == 0) compare();
        }
    }
    void compare() {
        if (renderer().rastersPending()) return;
        int w = 0;
        int h = 0;
        const std::vector<std::uint32_t> partial = renderer().readPixels(w, h);
        renderer().redrawAll();
        int fw = 0;
        int fh = 0;
        const std::vector<std::uint32_t> whole = renderer().readPixels(fw, fh);
        ASSERT_EQ(w, fw);
        ASSERT_EQ(h, fh);
        ASSERT_EQ(partial.size(), whole.size());
        std::size_t differ = 0;
        std::size_t first = partial.size();
        for (std::size_t i = 0; i < partial.size(); ++i)
            if (partial[i] != whole[i]) {
                if (differ++ == 0) first = i;
            }
        ++compared;
        EXPECT_EQ(differ, 0u) << harness.engine().activeSceneName() << " frame " << frames << ": " << differ
                              << " pixels differ, the first at " << first % static_cast<std::size_t>(w) << ","
                              << first / static_cast<std::size_t>(w);
    }
    void tap(const std::string& name) { ASSERT_TRUE(harness.tap(name)) << name; }

    engine::Harness harness{KANJI_RESOURCE_DIR};
    testing_support::ScopedSetting noAdverts{"AdvertNoFill", "1"};  // no full-screen advert between screens
    std::unique_ptr<engine::sdl::Backend> backend;
    int frames = 0;
    int compared = 0;
};

} // namespace

TEST_F(PartialRedraw, EveryScreenOfATourLooksAsIfDrawnWhole) {
    ASSERT_TRUE(harness.loadScene("MainMenu"));
    run(2.5);
    tap("PracticeButton");
    run(2.5);
    tap("KanjiSelectPanel1");
    run(2.5);
    // A stroke written along the writing square: a growing line, then a kept one.
    harness.drag({{-100, 300}, {-50, 250}, {0, 200}, {50, 150}, {100, 100}});
    run(1.0);
    tap("ModoruButton");
    run(2.5);
    tap("ModoruButton");
    run(2.5);
    tap("ChallengeButton");
    run(5.0);  // the spinning globe, the boards coming in
    tap("ModoruButton");
    run(2.5);
    tap("TestButton");
    run(3.0);
    EXPECT_GT(compared, 60);
}
