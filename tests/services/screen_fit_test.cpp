#include "ServiceTestSupport.h"

#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

struct ScreenFitTest : service_tests::ServiceTest {};

} // namespace

TEST_F(ScreenFitTest, OnlyScreensTallerThanTwiceTheirWidthChangeTheCanvasMatch) {
    struct Case {
        int width;
        int height;
        const char* scene;
        float match;  // the fixture scenes set 1
    };
    const Case cases[] = {
        {1080, 2160, "MainMenu", 1.0f},      {1080, 2160, "WritePractice", 1.0f},
        {1080, 2161, "WritePractice", 0.5f}, {1080, 2340, "WritePractice", 0.5f},
        {1080, 2340, "MainMenu", 0.0f},      {720, 1280, "MainMenu", 1.0f},
        {0, 2340, "MainMenu", 1.0f},         {-1080, 2340, "MainMenu", 1.0f},
        {1080, 0, "MainMenu", 1.0f},         {1080, 2340, "NoCanvas", -1.0f},
    };
    for (const auto& c : cases) {
        harness.engine().platform().screenWidth = c.width;
        harness.engine().platform().screenHeight = c.height;
        ASSERT_TRUE(harness.loadScene(c.scene));
        harness.step();  // the scene starts
        const engine::GameObject* canvas = harness.find("Canvas");
        if (c.match < 0.0f) {
            EXPECT_EQ(canvas, nullptr);
            continue;
        }
        ASSERT_NE(canvas, nullptr);
        EXPECT_FLOAT_EQ(canvas->getComponent<engine::CanvasScaler>()->matchWidthOrHeight(), c.match)
            << c.width << " x " << c.height << " " << c.scene;
    }
}

TEST_F(ScreenFitTest, AWindowThatChangesShapeIsFittedAgain) {
    auto& platform = harness.engine().platform();
    platform.screenWidth = 1080;
    platform.screenHeight = 2340;
    ASSERT_TRUE(harness.loadScene("MainMenu"));
    harness.step();
    auto* scaler = harness.find("Canvas")->getComponent<engine::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.0f);
    const struct {
        int width;
        int height;
        float match;
    } resizes[] = {{1080, 1920, 1.0f}, {1080, 2400, 0.0f}, {1280, 720, 1.0f}};
    for (const auto& r : resizes) {
        platform.screenWidth = r.width;
        platform.screenHeight = r.height;
        harness.step();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), r.match) << r.width << " x " << r.height;
    }
}
