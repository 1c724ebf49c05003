#pragma once

#include "engine/Input.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
class Renderer;
}

namespace engine::sdl {

// Everything the engine needs from SDL in one piece: the window and its renderer, the text measurer, the
// audio output, the address opener, input and frame pacing. This header includes no SDL header, so the
// app can use it.
class Backend {
public:
    struct Options {
        std::string title = "Kanji Study";
        int width = 720;
        int height = 1280;
        bool fitDisplay = false;         // see Window: the largest 9:16 size that fits the display
        bool offscreen = false;          // see Window: also chosen when there is no display
        std::filesystem::path fontFile;  // empty: Noto Sans CJK through fontconfig
    };

    explicit Backend(const Options& options);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Whether a window and renderer were made; without them the app cannot run.
    bool ok() const;
    bool offscreen() const;
    bool fontAvailable() const;

    // Installs the renderer, text measurer, audio output and address opener, and the window size. When the
    // backend goes, the current engine gets headless stand-ins back.
    void install(Engine& engine);
    // Reads pending events into the next frame's input; a resize updates the engine's screen size.
    FrameInput pollEvents(Engine& engine);
    void waitForNextFrame(int framesPerSecond);
    // Saves the last drawn frame as PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::filesystem::path& file);
    int framesPresented() const;
    // The renderer installed in the engine (to draw a list by hand: benchmarks, tools).
    Renderer& renderer();

private:
    // The window's drawable size, as the engine's screen size (nothing when the window reports none).
    void takeScreenSize(Engine& engine);
    struct Parts;
    std::unique_ptr<Parts> parts_;
    bool installed_ = false;
};

} // namespace engine::sdl
