#include "app/ScriptRunner.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace {

bool parseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && std::isfinite(out);
}

bool parsePoint(std::string_view text, engine::Vec2& out) {
    const auto comma = text.find(',');
    return comma != std::string_view::npos && parseFloat(text.substr(0, comma), out.x) &&
           parseFloat(text.substr(comma + 1), out.y);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The centre of an object's graphic (its position when it has none), in UI units.
engine::Vec2 centreOf(const engine::GameObject& object) {
    if (auto* graphic = object.getComponent<engine::Graphic>()) {
        const engine::Vec2 size = graphic->size();
        const engine::Vec2 pivot = graphic->pivot();
        return object.localToWorld({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
    }
    return object.worldPosition().xy();
}

} // namespace

std::vector<ScriptRunner::Command> ScriptRunner::parse(std::string_view text, const std::string& source) {
    std::vector<Command> commands;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto w = words(line);
        if (w.empty()) continue;
        const std::string where = source + ":" + std::to_string(number) + ": ";
        Command c;
        c.line = number;
        const std::string& verb = w[0];
        std::string problem;
        if (verb == "tap") {
            c.kind = Command::Kind::Tap;
            // An object name may hold spaces: everything after the verb.
            if (w.size() > 1) {
                const auto start = line.find(w[1], line.find("tap") + 3);
                c.argument = line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
            }
        } else if (verb == "tapat") {
            c.kind = Command::Kind::TapAt;
            engine::Vec2 p;
            if (w.size() != 3 || !parseFloat(w[1], p.x) || !parseFloat(w[2], p.y))
                problem = "tapat wants two numbers: X Y";
            c.points = {p};
        } else if (verb == "drag") {
            c.kind = Command::Kind::Drag;
            for (std::size_t i = 1; i < w.size() && problem.empty(); ++i) {
                engine::Vec2 p;
                if (!parsePoint(w[i], p)) problem = "drag wants points as X,Y, not " + w[i];
                c.points.push_back(p);
            }
            if (problem.empty() && c.points.empty()) problem = "drag wants at least one point";
        } else if (verb == "key") {
            c.kind = Command::Kind::Key;
            if (w.size() != 2 || (w[1] != "escape" && w[1] != "back")) problem = "the only key is escape";
        } else if (verb == "wait" || verb == "frames") {
            c.kind = Command::Kind::Wait;
            float amount = 0.0f;
            // Waiting frames are queued, so a wait is held to an hour.
            const float limit = verb == "wait" ? 3600.0f : 3600.0f * static_cast<float>(kFramesPerSecond);
            if (w.size() != 2 || !parseFloat(w[1], amount) || amount < 0.0f || amount > limit)
                problem = verb + " wants one number from 0 up to an hour";
            else if (verb == "wait")
                c.frames = static_cast<int>(std::lround(amount * kFramesPerSecond));
            else if (amount != std::floor(amount))
                problem = "frames wants a whole number";
            else
                c.frames = static_cast<int>(amount);
        } else if (verb == "screenshot") {
            c.kind = Command::Kind::Screenshot;
            if (w.size() != 2) problem = "screenshot wants one file name";
            else c.argument = w[1];
        } else if (verb == "echo") {
            c.kind = Command::Kind::Echo;
            const auto start = line.find_first_not_of(" \t", line.find("echo") + 4);
            if (start != std::string::npos) c.argument = line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
        } else if (verb == "quit") {
            c.kind = Command::Kind::Quit;
        } else {
            problem = "unknown command " + verb;
        }
        if (c.kind == Command::Kind::Tap && c.argument.empty()) problem = "tap wants an object name";
        if (!problem.empty()) {
            engine::Log::warning(where + problem + "; line skipped");
            continue;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

std::optional<ScriptRunner> ScriptRunner::fromFile(const std::filesystem::path& file) {
    // A folder opens like a file but reads as nothing, which would pass for an empty script.
    std::error_code error;
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        engine::Log::error("script: " + file.string() + " is not a file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::error("script: cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        engine::Log::error("script: cannot read " + file.string());
        return std::nullopt;
    }
    return ScriptRunner(parse(text.str(), file.filename().string()));
}

ScriptRunner::ScriptRunner(std::vector<Command> commands) : commands_(std::move(commands)) {}

engine::FrameInput ScriptRunner::idle() const {
    engine::FrameInput input;
    input.pointerPosition = pointer_;
    return input;
}

void ScriptRunner::queuePress(engine::Vec2 pixels) {
    engine::FrameInput down;
    down.pointerDown = true;
    down.pointerPosition = pixels;
    pending_.push_back(down);
}

void ScriptRunner::advance(engine::Engine& engine) {
    while (pending_.empty() && next_ < commands_.size()) {
        const Command& c = commands_[next_];
        if (c.kind == Command::Kind::Screenshot && engine.frameCount() == 0) {
            // Nothing drawn yet: one frame first.
            pending_.push_back(idle());
            return;
        }
        ++next_;
        switch (c.kind) {
        case Command::Kind::Tap:
        case Command::Kind::TapAt: {
            engine::Vec2 world;
            if (c.kind == Command::Kind::Tap) {
                const engine::GameObject* object = engine.find(c.argument);
                if (!object) {
                    engine::Log::warning("script:" + std::to_string(c.line) + ": no active object named " +
                                         c.argument + "; tap skipped");
                    break;
                }
                world = centreOf(*object);
            } else {
                world = c.points.front();
            }
            const engine::Vec2 pixels = engine.worldToScreen(world);
            queuePress(pixels);
            pointer_ = pixels;
            pending_.push_back(idle());
            break;
        }
        case Command::Kind::Drag:
            for (const auto& p : c.points) queuePress(engine.worldToScreen(p));
            pointer_ = pending_.back().pointerPosition;
            pending_.push_back(idle());
            break;
        case Command::Kind::Key: {
            engine::FrameInput key = idle();
            key.backKeyPressed = true;
            pending_.push_back(key);
            break;
        }
        case Command::Kind::Wait:
            for (int i = 0; i < c.frames; ++i) pending_.push_back(idle());
            break;
        case Command::Kind::Screenshot:
            if (!screenshot_)
                engine::Log::warning("script:" + std::to_string(c.line) + ": no screenshots here; skipped");
            else
                screenshot_(c.argument);
            break;
        case Command::Kind::Echo:
            engine::Log::info("script: " + c.argument);
            break;
        case Command::Kind::Quit: {
            engine::FrameInput quit = idle();
            quit.quitRequested = true;
            pending_.push_back(quit);
            break;
        }
        }
    }
}

engine::FrameInput ScriptRunner::nextFrame(engine::Engine& engine) {
    advance(engine);
    if (pending_.empty()) return idle();
    engine::FrameInput input = pending_.front();
    pending_.pop_front();
    return input;
}

} // namespace app
