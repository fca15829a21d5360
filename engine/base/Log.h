#pragma once

#include <functional>
#include <string>

namespace fenmo2d {

// How much a log line matters, most important first.
enum class LogLevel
{
    Error,
    Warning,
    Info,
    Debug
};

// The engine log (printf style). A line goes to stderr when its level is the
// shown level or a more important one (Info by default), and to the optional
// sink whatever its level: tests assert on logged lines through it.
void log(const char* format, ...) __attribute__((format(printf, 1, 2))); // Info
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The least important level still written to stderr.
void setLogLevel(LogLevel shown);
LogLevel getLogLevel();
// "error", "warning", "info" or "debug" (in any case); false for anything else.
bool parseLogLevel(const std::string& name, LogLevel* level);

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink that receives every line (without the trailing newline); returns the previous one.
LogSink setLogSink(LogSink sink);
// Silences the stderr copy (the sink still receives lines).
void setLogQuiet(bool quiet);

} // namespace fenmo2d

// The assertion convention: a failed check writes "%s function:%s line:%d" and the code goes on.
#define FENMO_ASSERT(cond)                                                                                   \
    do {                                                                                                     \
        if (!(cond)) ::fenmo2d::logError("%s function:%s line:%d", __FILE__, __func__, __LINE__);            \
    } while (0)
