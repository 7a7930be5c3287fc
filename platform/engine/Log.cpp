/*
 * Writes log lines to stderr, an optional file and an optional sink, folding repeated warnings and
 * errors into counts. Log::Write hands the line to the sink, looks its text up in the repeat table
 * and passes what should appear to PrintLine, which also swaps a full file for a new one. All
 * state lives in one LogState; the public Log methods take its mutex, and the helpers that receive
 * a LogState& rely on the caller holding it.
 */
#include "platform/engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace hr {
namespace {

// The HTTP worker may log from its thread, so the log's state sits behind one mutex.
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    std::FILE* file = nullptr;
    std::string filePath;
    std::string oldFilePath;
    int64_t fileBytes = 0;
    int64_t maxFileBytes = 0;
    LogLevel consoleLevel = LogLevel::Info;
    // Warnings and errors seen so far, by text: how many repeats are not written yet.
    struct Repeat {
        LogLevel level;
        // Counts the first occurrence too, so the number of repeats is seen - 1.
        uint64_t seen = 0;
        uint64_t unwritten = 0;
    };
    std::unordered_map<std::string, Repeat> repeats;
};

// Distinct repeated texts remembered; past this the oldest counts are written and forgotten.
constexpr size_t kMaxRepeatTexts = 512;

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


// Opens `path` for appending, refusing what is not a regular file; null (with `why`) otherwise.
std::FILE* OpenLogFile(const std::string& path, std::string& why, int64_t& size) {
    // O_NONBLOCK: a FIFO in the log's place must not hold the start until someone reads it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the answer holds for the very file that will
    // be written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return nullptr;
    }
    // Non-blocking mode was only wanted for the open; writes go back to blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        // The message is taken before close(), which may change errno.
        why = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // Appending continues an existing file, so its present size counts towards the limit.
    size = static_cast<int64_t>(st.st_size);
    return file;
}

void CloseFile(LogState& s) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

void PrintLine(LogState& s, LogLevel level, std::string_view text, bool console) {
    if (console && level >= s.consoleLevel)
        fmt::print(stderr, "[{}] {}\n", LevelName(level), text);
    if (!s.file)
        return;
    const std::string line = fmt::format("[{}] {}\n", LevelName(level), text);
    std::fputs(line.c_str(), s.file);
    // Flushed per line so that a crash does not lose text held in the stdio buffer.
    std::fflush(s.file);
    s.fileBytes += static_cast<int64_t>(line.size());
    // Checked after the write, so a file can pass the limit by its last line. A limit of 0 or
    // less, or an empty old path, turns the swap off.
    if (s.maxFileBytes > 0 && s.fileBytes > s.maxFileBytes && !s.oldFilePath.empty()) {
        CloseFile(s);
        // rename() replaces an earlier old log. Failures here go straight to stderr, because
        // Log::Write would lock the mutex already held.
        if (std::rename(s.filePath.c_str(), s.oldFilePath.c_str()) != 0)
            fmt::print(stderr, "[warning] Log: cannot move the full log '{}' aside: {}\n", s.filePath,
                       std::strerror(errno));
        std::string why;
        s.file = OpenLogFile(s.filePath, why, s.fileBytes);
        if (!s.file)
            fmt::print(stderr, "[warning] Log: cannot begin a new log '{}': {}; logging to stderr only\n",
                       s.filePath, why);
    }
}

std::string MoreLikeIt(std::string_view text, uint64_t count) {
    return fmt::format("{} ... and {} more like it", text, count);
}

// Only unwritten is reset; seen keeps counting, so the next report still falls on a power of ten.
void FlushRepeats(LogState& s) {
    for (auto& [text, repeat] : s.repeats)
        if (repeat.unwritten > 0) {
            PrintLine(s, repeat.level, MoreLikeIt(text, repeat.unwritten), true);
            repeat.unwritten = 0;
        }
}

// 10, 100, 1000, ...
bool IsPowerOfTen(uint64_t n) {
    if (n < 10)
        return false;
    // Strips trailing zeros: 100 ends at 1 and passes, 120 stops at 12 and fails.
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The sink gets every line, repeats included, before any folding. It runs under the mutex, so
    // it must not call back into Log.
    if (s.sink)
        s.sink(LogLine{level, std::string(text)});
    if (level < LogLevel::Warning) {
        PrintLine(s, level, text, true);
        return;
    }
    auto it = s.repeats.find(std::string(text));
    if (it == s.repeats.end()) {
        if (s.repeats.size() >= kMaxRepeatTexts) {
            // The pending counts are written before the table is emptied. A forgotten text that
            // comes again is printed in full as new.
            FlushRepeats(s);
            s.repeats.clear();
        }
        s.repeats.emplace(std::string(text), LogState::Repeat{level, 1, 0});
        PrintLine(s, level, text, true);
        return;
    }
    LogState::Repeat& repeat = it->second;
    ++repeat.seen;
    ++repeat.unwritten;
    // The repeats so far are said at 10, 100, 1000, ... so a long run still shows the flood.
    if (IsPowerOfTen(repeat.seen - 1)) {
        // The count covers repeats since the last report: the 11th occurrence says 10 more, the
        // 101st says 90 more.
        PrintLine(s, level, MoreLikeIt(text, repeat.unwritten), true);
        repeat.unwritten = 0;
    }
}

// Bypasses the sink, the console and the repeat table. The bytes are counted here, and the size
// check comes with the next PrintLine.
void Log::WriteFileLine(std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.file)
        return;
    const std::string line = fmt::format("{}\n", text);
    std::fputs(line.c_str(), s.file);
    std::fflush(s.file);
    s.fileBytes += static_cast<int64_t>(line.size());
}

void Log::Flush() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeats(s);
}

void Log::AttachFile(const std::string& path, int64_t maxBytes, const std::string& oldPath) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Pending counts belong to the old file, so they are written before it closes. An empty path
    // then just detaches the file.
    FlushRepeats(s);
    CloseFile(s);
    s.filePath = path;
    s.oldFilePath = oldPath;
    s.maxFileBytes = maxBytes;
    s.fileBytes = 0;
    if (path.empty())
        return;
    std::string why;
    s.file = OpenLogFile(path, why, s.fileBytes);
    if (!s.file)
        fmt::print(stderr, "[warning] Log::AttachFile: cannot open '{}': {}; logging to stderr only\n", path, why);
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // After the swap the parameter holds the previous sink, which goes back to the caller for
    // restoring.
    std::swap(s.sink, sink);
    return sink;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay at its address while installed. The previous
    // sink gets no lines meanwhile, and nested captures must end in reverse order.
    previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    // The level is a minimum: asking for Warning also matches an Error line.
    for (const LogLine& line : lines_)
        if (line.level >= level && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace hr
