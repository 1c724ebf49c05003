// The app's start-up pieces that need no window: command-line options and scripted input.
#include "app/AppOptions.h"
#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::AppOptions;
using app::ScriptRunner;
using Kind = ScriptRunner::Command::Kind;

// ---- options ----------------------------------------------------------------------------------------------

TEST(AppOptions, ReadsEveryOption) {
    const auto parsed = AppOptions::parse({"--resources", "/r", "--data-dir", "/d", "--lang", "ko", "--size", "540x960",
                                           "--script", "s.script", "--frames", "12", "--scene", "Test", "--font",
                                           "/f.ttf", "--offscreen"},
                                          "/default");
    ASSERT_EQ(parsed.error, "");
    const AppOptions& o = parsed.options;
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.language, "ko");
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.script, "s.script");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.scene, "Test");
    EXPECT_EQ(o.font, "/f.ttf");
    EXPECT_TRUE(o.offscreen);
    EXPECT_FALSE(o.help);
}

TEST(AppOptions, DefaultsWithoutArguments) {
    const auto parsed = AppOptions::parse({}, "/default");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.resources, "/default");
    EXPECT_EQ(parsed.options.width, 720);
    EXPECT_EQ(parsed.options.height, 1280);
    EXPECT_EQ(parsed.options.frames, 0);
    EXPECT_TRUE(parsed.options.script.empty());
}

TEST(AppOptions, BadArgumentsAreErrors) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--size", "720"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "720x1280px"}, "--size wants WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames wants a positive whole number"},
        {{"--frames", "ten"}, "--frames wants a positive whole number"},
        {{"--script"}, "--script needs a value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const auto& c : cases) {
        const auto parsed = AppOptions::parse(c.args, "/default");
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.args.front() << ": " << parsed.error;
    }
}

TEST(AppOptions, DeviceLanguageFromCodeOrName) {
    const struct {
        const char* given;
        const char* language;
    } cases[] = {
        {"ja", "Japanese"},
        {"pt-BR", "Portuguese"},
        {"Korean", "Korean"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh-Hans-CN", "ChineseSimplified"},
        {"zh", "Chinese"},
        // Desktop locales that name a Chinese language by a three-letter code.
        {"cmn_TW.UTF-8", "ChineseTraditional"},
        {"yue_HK.UTF-8", "ChineseTraditional"},
        {"hak_TW.UTF-8", "ChineseTraditional"},
        {"cmn_CN.UTF-8", "ChineseSimplified"},
        {"zho", "Chinese"},
        {"fil_PH.UTF-8", "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::deviceLanguage(c.given), c.language) << c.given;
}

// ---- script parsing -------------------------------------------------------------------------------------

TEST(ScriptParse, ReadsEachCommand) {
    const auto commands = ScriptRunner::parse("# a comment\n"
                                              "tap Start Button   # names may hold spaces\n"
                                              "tapat -10.5 20\n"
                                              "drag 0,0 10,-10 20,5\n"
                                              "\n"
                                              "key escape\n"
                                              "wait 0.5\n"
                                              "frames 3\n"
                                              "screenshot out/shot.png\n"
                                              "echo writing 1 done  \n"
                                              "quit\n");
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands[0].kind, Kind::Tap);
    EXPECT_EQ(commands[0].argument, "Start Button");
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].kind, Kind::TapAt);
    EXPECT_EQ(commands[1].points, (std::vector<engine::Vec2>{{-10.5f, 20.0f}}));
    EXPECT_EQ(commands[2].kind, Kind::Drag);
    EXPECT_EQ(commands[2].points, (std::vector<engine::Vec2>{{0, 0}, {10, -10}, {20, 5}}));
    EXPECT_EQ(commands[3].kind, Kind::Key);
    EXPECT_EQ(commands[4].kind, Kind::Wait);
    EXPECT_EQ(commands[4].frames, 30);
    EXPECT_EQ(commands[5].frames, 3);
    EXPECT_EQ(commands[6].kind, Kind::Screenshot);
    EXPECT_EQ(commands[6].argument, "out/shot.png");
    EXPECT_EQ(commands[7].kind, Kind::Echo);
    EXPECT_EQ(commands[7].argument, "writing 1 done");
    EXPECT_EQ(commands[8].kind, Kind::Quit);
}

TEST(ScriptParse, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    const struct {
        std::string line;
        std::string log;
    } cases[] = {
        {"jump 3", "unknown command jump"},
        {"tap", "tap wants an object name"},
        {"tapat 1", "tapat wants two numbers"},
        {"tapat 1 y", "tapat wants two numbers"},
        {"drag 1,2 3", "drag wants points as X,Y, not 3"},
        {"drag", "drag wants at least one point"},
        {"key enter", "the only key is escape"},
        {"wait -1", "wait wants one number"},
        {"wait 3601", "wait wants one number from 0 up to an hour"},
        {"frames 1.5", "frames wants a whole number"},
        {"screenshot", "screenshot wants one file name"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        const auto commands = ScriptRunner::parse("quit\n" + c.line + "\n", "test.script");
        EXPECT_EQ(commands.size(), 1u) << c.line;
        EXPECT_TRUE(log.contains("test.script:2: " + c.log)) << c.line;
    }
}

// ---- running a script -----------------------------------------------------------------------------------

// The engine stepped with a script's frames, as the app does, on the 720 x 1280 canvas at UI scale 1.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEchoToStderr(false);
        engine::Engine& e = engine::Engine::reset();
        auto& button = e.createObject("Button");
        button.setLocalPosition({100.0f, 200.0f, 0.0f});
        auto& image = button.addComponent<engine::Image>();
        image.setSize({100.0f, 50.0f});
        image.setPivot({0.0f, 0.0f});  // the graphic's centre lies 50, 25 from the object's position
    }
    void TearDown() override { engine::Log::setEchoToStderr(true); }

    // Every frame's input until the script ends; screenshots record the frame count they were taken at.
    std::vector<engine::FrameInput> run(const std::string& text) {
        ScriptRunner runner(ScriptRunner::parse(text));
        runner.setScreenshotHandler([this](const std::filesystem::path& file) {
            shots.push_back(file.string() + "@" + std::to_string(engine::Engine::get().frameCount()));
            return true;
        });
        std::vector<engine::FrameInput> frames;
        while (!runner.finished() && frames.size() < 1000) {
            frames.push_back(runner.nextFrame(engine::Engine::get()));
            engine::Engine::get().step(frames.back());
        }
        return frames;
    }
    std::vector<std::string> shots;
    engine::LogCapture log;
};

TEST_F(ScriptRun, TapPressesAtTheGraphicCentreForOneFrame) {
    const auto frames = run("tap Button\n");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].pointerDown);
    EXPECT_EQ(frames[0].pointerPosition, (engine::Vec2{360.0f + 150.0f, 640.0f - 225.0f}));
    EXPECT_FALSE(frames[1].pointerDown);
    EXPECT_EQ(frames[1].pointerPosition, frames[0].pointerPosition);
}

TEST_F(ScriptRun, DragHoldsOneFramePerPointThenReleases) {
    const auto frames = run("drag 0,0 10,10 20,0\n");
    ASSERT_EQ(frames.size(), 4u);
    const engine::Vec2 expected[] = {{360, 640}, {370, 630}, {380, 640}, {380, 640}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].pointerDown, i < 3) << i;
        EXPECT_EQ(frames[i].pointerPosition, expected[i]) << i;
    }
}

TEST_F(ScriptRun, KeyWaitAndQuitFrames) {
    const auto frames = run("key escape\nwait 0.1\nframes 2\nquit\n");
    ASSERT_EQ(frames.size(), 1u + 6u + 2u + 1u);
    EXPECT_TRUE(frames[0].backKeyPressed);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_FALSE(frames[i].backKeyPressed) << i;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_FALSE(frames[i].quitRequested) << i;
    EXPECT_TRUE(frames.back().quitRequested);
    EXPECT_TRUE(engine::Engine::get().quitRequested());
}

TEST_F(ScriptRun, ScreenshotsComeAfterTheFramesBeforeThemAreDrawn) {
    run("screenshot first.png\nframes 3\nscreenshot second.png\n");
    // Nothing is drawn before the first frame, so the first screenshot waits for one.
    EXPECT_EQ(shots, (std::vector<std::string>{"first.png@1", "second.png@4"}));
}

TEST_F(ScriptRun, MissingObjectIsLoggedAndTheScriptGoesOn) {
    const auto frames = run("tap Nobody\nkey escape\n");
    EXPECT_TRUE(log.contains("no active object named Nobody"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].backKeyPressed);
    EXPECT_FALSE(frames[0].pointerDown);
}

} // namespace
