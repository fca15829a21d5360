#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace fenmo2d {

namespace {
LogSink& sink()
{
    static LogSink s;
    return s;
}
bool quietFlag = false;
// Worker threads (HTTP, image decoding) log too.
std::recursive_mutex& logMutex()
{
    static std::recursive_mutex m;
    return m;
}
} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    if (!quietFlag) std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}

LogSink setLogSink(LogSink s)
{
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
