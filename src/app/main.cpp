// kanji-study: opens the window, loads the first scene and runs the frame loop until the app quits.

#include "app/AppComponents.h"
#include "app/AppOptions.h"
#include "app/ScriptRunner.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/sdl/Backend.h"
#include "engine/sdl/MessageBox.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifndef KANJI_DEFAULT_RESOURCE_DIR
#define KANJI_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace {

// The exit status of an instance that found its data folder taken by another running one.
constexpr int kExitFolderInUse = 3;

std::string firstScene(const app::AppOptions& options) {
    if (!options.scene.empty()) return options.scene;
    std::error_code error;
    return std::filesystem::exists(engine::Paths::resourceFolder() / "Scenes" / "MainMenu.xml", error) ? "MainMenu"
                                                                                                       : "Sample";
}

int run(const app::AppOptions& options) {
    using engine::Log;
    engine::Engine& engine = engine::Engine::reset();

    std::error_code error;
    if (!std::filesystem::is_directory(options.resources, error)) {
        Log::error("no resource folder at " + options.resources.string() + " (give one with --resources DIR)");
        return 1;
    }
    engine::Paths::setResourceFolder(options.resources);
    engine::Resources::clearCache();
    if (!options.dataDir.empty()) engine::Paths::setDataFolder(options.dataDir);
    engine::Paths::ensureDataFolder();
    // One instance per data folder, taken before anything in it is read, moved or written; held until exit.
    const engine::DataFolderLock lock(engine::Paths::dataFolder());
    if (lock.state() == engine::DataFolderLock::State::HeldByOther) {
        const std::string message = "Another copy of the app is already running with the data folder " +
                                    engine::Paths::dataFolder().string() + " (" + lock.problem() +
                                    "). This copy stops, so that neither loses progress.";
        Log::error(message);
        if (!options.offscreen && options.script.empty()) engine::sdl::showErrorMessage("kanji-study", message);
        return kExitFolderInUse;
    }
    if (lock.state() == engine::DataFolderLock::State::Unlockable)
        Log::warning("the data folder cannot be locked (" + lock.problem() +
                     "); a second copy of the app on it would not be stopped");
    // After both folders are known: a settings.xml in the data folder overrides the shipped one.
    engine::Settings::instance().reload();
    auto preferences = std::make_shared<engine::PreferenceStore>(engine::Paths::dataFolder() / "preferences.xml");
    preferences->load();
    engine.setPreferences(preferences);
    engine.platform().deviceLanguage = app::deviceLanguage(options.language);
    Log::info("device language: " + engine.platform().deviceLanguage);

    std::optional<app::ScriptRunner> script;
    if (!options.script.empty()) {
        script = app::ScriptRunner::fromFile(options.script);
        if (!script) return 1;
    }

    engine::sdl::Backend::Options backendOptions;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    backendOptions.fitDisplay = !options.sizeGiven;
    backendOptions.offscreen = options.offscreen;
    backendOptions.fontFile = options.font;
    engine::sdl::Backend backend(backendOptions);
    if (!backend.ok()) {
        Log::error("no window and no renderer: the app cannot run");
        return 1;
    }
    backend.install(engine);
    registerAppComponents(engine.registry());

    // Scripted runs step a fixed 1/60 s per frame, so a script does the same on a fast or a slow machine.
    std::shared_ptr<engine::ManualClock> manualClock;
    if (script) {
        manualClock = std::make_shared<engine::ManualClock>();
        engine.setClock(manualClock);
        script->setScreenshotHandler([&backend](const std::filesystem::path& file) {
            return backend.saveScreenshot(file);
        });
    }

    const std::string scene = firstScene(options);
    if (!engine.loadSceneNow(scene)) {
        Log::error("the first scene " + scene + " does not load; quitting");
        return 1;
    }
    if (!script) engine.setClock(std::make_shared<engine::RealClock>());  // time starts with the first frame

    // Offscreen, nobody watches: scripted frames run as fast as they can.
    const bool paced = !(script && backend.offscreen());
    long frames = 0;
    while (!engine.quitRequested()) {
        engine::FrameInput input = backend.pollEvents(engine);
        if (script && !script->finished()) {
            const bool closed = input.quitRequested;
            input = script->nextFrame(engine);  // real input waits while the script runs
            input.quitRequested = input.quitRequested || closed;
        }
        if (manualClock) manualClock->advance(1.0 / app::ScriptRunner::kFramesPerSecond);
        engine.step(input);
        ++frames;
        if (!engine.quitRequested()) {
            if (options.frames > 0 && frames >= options.frames) {
                Log::info("quitting after " + std::to_string(frames) + " frames");
                engine.quit();
            } else if (script && script->finished() && backend.offscreen() && options.frames == 0) {
                Log::info("script finished without quit; quitting (no window to hand over to)");
                engine.quit();
            }
        }
        if (paced) backend.waitForNextFrame(engine.platform().targetFrameRate);
    }
    Log::info("quit after " + std::to_string(frames) + " frames");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = app::AppOptions::parse(args, KANJI_DEFAULT_RESOURCE_DIR);
    if (!parsed.error.empty()) {
        std::cerr << "kanji-study: " << parsed.error << "\n" << app::AppOptions::usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::AppOptions::usage();
        return 0;
    }
    return run(parsed.options);
}
