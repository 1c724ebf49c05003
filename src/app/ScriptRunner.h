#pragma once

#include "engine/Input.h"
#include "engine/Math.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// Scripted input for the app: one command a line, "#" starts a comment.
//   tap NAME              press at the centre of the active object NAME's graphic for one frame, release on
//                         the next
//   tapat X Y             the same at a point in UI units
//   drag X1,Y1 X2,Y2 ...  press at the first point, one frame per point, release after the last
//   key escape            the back key for one frame ("key back" too)
//   wait SECONDS          idle frames covering the time at 60 frames a second
//   frames N              N idle frames
//   screenshot FILE.png   saves the last drawn frame (takes no frame)
//   echo TEXT             writes "script: TEXT" to the log once the frames before it have run (takes no frame),
//                         so whoever watches the log knows how far the run has got
//   quit                  asks the app to quit
// A line that does not parse is logged with its number and skipped; so is a tap on an object that is not
// there when its turn comes.
class ScriptRunner {
public:
    static constexpr int kFramesPerSecond = 60;

    struct Command {
        enum class Kind { Tap, TapAt, Drag, Key, Wait, Screenshot, Echo, Quit };
        Kind kind = Kind::Wait;
        std::string argument;           // the object name, the screenshot file, or the text to echo
        std::vector<engine::Vec2> points;  // tapat, drag (UI units)
        int frames = 0;                 // wait, frames
        int line = 0;
    };
    using ScreenshotHandler = std::function<bool(const std::filesystem::path&)>;

    static std::vector<Command> parse(std::string_view text, const std::string& source = "script");
    // Reads and parses a file; nothing (and a log line) when it cannot be read.
    static std::optional<ScriptRunner> fromFile(const std::filesystem::path& file);

    explicit ScriptRunner(std::vector<Command> commands);
    void setScreenshotHandler(ScreenshotHandler handler) { screenshot_ = std::move(handler); }

    // The input for the engine's next frame. Commands that take no frame (screenshots) run first, once the
    // frames before them have been drawn. After the last command: no pointer, no key.
    engine::FrameInput nextFrame(engine::Engine& engine);
    bool finished() const { return next_ >= commands_.size() && pending_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    // Runs commands until one has queued frames or the script ends.
    void advance(engine::Engine& engine);
    void queuePress(engine::Vec2 pixels);
    engine::FrameInput idle() const;

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::deque<engine::FrameInput> pending_;
    engine::Vec2 pointer_{};  // window pixels, where the pointer was last
    ScreenshotHandler screenshot_;
};

} // namespace app
