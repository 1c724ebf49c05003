#include "engine/Log.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}

} // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    const std::string line(message);
    std::vector<Sink> sinks;
    bool echo = false;
    {
        std::lock_guard lock(state().mutex);
        echo = state().echo;
        for (auto& entry : state().sinks) sinks.push_back(entry.second);
    }
    if (echo) std::cerr << prefix(level) << line << '\n';
    for (auto& sink : sinks) sink(level, line);
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    const int id = state().nextId++;
    state().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    std::erase_if(state().sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setEchoToStderr(bool echo) {
    std::lock_guard lock(state().mutex);
    state().echo = echo;
}

LogCapture::LogCapture()
    : id_(Log::addSink([this](LogLevel, const std::string& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace engine
