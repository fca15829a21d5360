#pragma once

#include <functional>
#include <string>

namespace fenmo2d {

// The engine log (printf style). Lines go to stderr and to the optional sink,
// which tests use to assert on logged errors.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink that receives every line (without the trailing newline); returns the previous one.
LogSink setLogSink(LogSink sink);
// Silences the stderr copy (the sink still receives lines).
void setLogQuiet(bool quiet);

} // namespace fenmo2d

// The assertion convention: a failed check writes "%s function:%s line:%d" and the code goes on.
#define FENMO_ASSERT(cond)                                                                                   \
    do {                                                                                                     \
        if (!(cond)) ::fenmo2d::log("%s function:%s line:%d", __FILE__, __func__, __LINE__);                 \
    } while (0)
