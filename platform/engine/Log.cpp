#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace hr {
namespace {

// The HTTP worker may log from its thread, so the log's state sits behind one mutex.
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;   // the only mutable static of the log: constructed on first use
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel)
        fmt::print(stderr, "[{}] {}\n", LevelName(level), text);
    if (s.file) {
        fmt::print(s.file, "[{}] {}\n", LevelName(level), text);
        std::fflush(s.file);
    }
    if (s.sink)
        s.sink(LogLine{level, std::string(text)});
}

void Log::AttachFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty())
        return;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file)
        fmt::print(stderr, "[warning] Log::AttachFile: cannot open '{}'; logging to stderr only\n", path);
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::swap(s.sink, sink);
    return sink;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (const LogLine& line : lines_)
        if (line.level >= level && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace hr
