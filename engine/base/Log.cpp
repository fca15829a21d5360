/*
 * Formats printf-style messages once and hands the finished line to stderr, to the installed sink,
 * or to both. The public functions differ only in the level they pass to write(), which decides on
 * stderr from the quiet flag and the shown level. Those two are atomics, while the sink and the
 * output itself are guarded by one recursive mutex.
 */
#include "base/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace fenmo2d {

namespace {
// A function-local static is built on first use, so a sink can be installed or a line logged
// during static initialisation.
LogSink& sink()
{
    static LogSink s;
    return s;
}
std::atomic<bool> quietFlag{false};
std::atomic<LogLevel> shownLevel{LogLevel::Info};
// Worker threads (HTTP, image decoding) log too.
std::recursive_mutex& logMutex()
{
    // Recursive because write() calls the sink with the lock held: a sink that logs again on the
    // same thread re-enters instead of deadlocking.
    static std::recursive_mutex m;
    return m;
}

void write(LogLevel level, const char* format, va_list args)
{
    // Lower enum values matter more. With Warning (1) shown, Error (0) and Warning (1) pass, while
    // Info (2) and Debug (3) do not.
    const bool shown = !quietFlag && level <= shownLevel.load();
    {
        std::lock_guard<std::recursive_mutex> lock(logMutex());
        // Skips the formatting when nobody would receive the line. The lock is dropped again while
        // formatting, so the sink is tested once more before it is called.
        if (!shown && !sink()) return;
    }
    va_list copy;
    // Measuring consumes a va_list, so it works on a copy and leaves args for the real formatting
    // pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra byte for the terminator, which is left out of the line. An empty or failed
        // format gives an empty line, which is still delivered.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    if (shown) std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}
} // namespace

// Expands to declarations, so it fits once per function body, and it expects the last named
// parameter to be called format.
#define FENMO_LOG_AT(level)                                                                                  \
    va_list args;                                                                                            \
    va_start(args, format);                                                                                  \
    write(level, format, args);                                                                              \
    va_end(args)

void log(const char* format, ...)
{
    FENMO_LOG_AT(LogLevel::Info);
}

void logError(const char* format, ...)
{
    FENMO_LOG_AT(LogLevel::Error);
}

void logWarning(const char* format, ...)
{
    FENMO_LOG_AT(LogLevel::Warning);
}

void logDebug(const char* format, ...)
{
    FENMO_LOG_AT(LogLevel::Debug);
}

#undef FENMO_LOG_AT

void setLogLevel(LogLevel shown)
{
    shownLevel = shown;
}

LogLevel getLogLevel()
{
    return shownLevel;
}

bool parseLogLevel(const std::string& name, LogLevel* level)
{
    std::string lower = name;
    // tolower() needs a non-negative value, hence the unsigned char parameter for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, LogLevel> kNames[] = {{"error", LogLevel::Error},
                                                              {"warning", LogLevel::Warning},
                                                              {"info", LogLevel::Info},
                                                              {"debug", LogLevel::Debug}};
    for (const auto& [text, value] : kNames) {
        if (lower == text) {
            // The result pointer may be null to test a name only, and it is not written when the
            // name is unknown.
            if (level) *level = value;
            return true;
        }
    }
    return false;
}

LogSink setLogSink(LogSink s)
{
    // Waits for a line being delivered on another thread, so the swap never happens in the middle
    // of a sink call. Passing an empty function removes the sink.
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogQuiet(bool quiet)
{
    quietFlag = quiet;
}

} // namespace fenmo2d
