#pragma once
// The one log of the program. Plain English lines at three levels go to stderr (warnings and
// errors unless the console level is lowered) and, once a file is attached, to the log file in
// the data folder. Tests attach a sink and read what was said.
//
// A warning or error repeated word for word is written once to the console and the file, then
// counted: "... and 9 more like it" follows at powers of ten and when the log is flushed, so one
// bad value read every frame cannot fill the disk. The sink sees every line.
// The file rotates while the program runs: past its cap it becomes the old log and a new one is
// begun.
//
// Messages follow the form "Class::Method: what failed: why (value)". Secrets never reach a
// message: pass the name of a setting, never its value.

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

enum class LogLevel : uint8_t { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    template <class... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to this file (the data folder's log). An empty path detaches.
    // Once the file passes `maxBytes` (0: never) it is renamed to `oldPath` (replacing it) and a
    // new file is begun. A path that is not a regular file (a FIFO, a folder) is not attached.
    static void AttachFile(const std::string& path, int64_t maxBytes = 0, const std::string& oldPath = {});
    // Writes a line to the attached file only (no level, no console, no sink).
    static void WriteFileLine(std::string_view text);
    // Writes the counts of folded repeats that are still pending.
    static void Flush();
    // Replaces the extra sink (tests). Returns the previous one so a scope can restore it.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped from stderr (they still reach the file and the sink).
    static void SetConsoleLevel(LogLevel level);
};

// Collects log lines for the lifetime of a scope; tests read them with Lines() or Contains().
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line at `level` or above contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level = LogLevel::Info) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

} // namespace hr
