#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The development log. Lines go to stderr and to any installed sink, so tests can read them.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Installs a sink that sees every line; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Silences the stderr echo (tests that expect errors keep their output readable).
    static void setEchoToStderr(bool echo);
};

// Collects log lines while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

} // namespace engine
