/*
 * Turns one Java call into one tab-separated line and appends it to the log, moving a full file
 * aside first. The file is opened and closed for each event, so nothing stays buffered between
 * calls.
 */
#include "DesktopEventLog.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include "base/Clock.h"
#include "base/Log.h"
#include "json11.hpp"

namespace {

std::string renderArgument(const fenmo2d::JniValue& value)
{
    if (value.kind() != fenmo2d::JniValue::Kind::String) return value.render();
    // Escapes quotes, backslashes and control characters, so one event stays on one line.
    return json11::Json(value.asString()).dump();
}

} // namespace

bool DesktopEventLog::record(const std::string& method, const std::vector<fenmo2d::JniValue>& args)
{
    std::string line =
        fenmo2d::Clock::formatTime("%Y-%m-%d %H:%M:%S", fenmo2d::Clock::localTime(fenmo2d::Clock::time()));
    line += '\t' + method;
    for (const fenmo2d::JniValue& arg : args)
        line += '\t' + renderArgument(arg);
    line += '\n';

    struct stat st;
    // The new line counts too: at 4194300 bytes a 10-byte line starts a new file. A missing file
    // fails stat and is created below.
    if (::stat(_path.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) + line.size() > kMaxBytes) {
        const std::string older = _path + ".1";
        if (std::rename(_path.c_str(), older.c_str()) != 0)
            fenmo2d::logWarning("DesktopEventLog: cannot move %s aside; it keeps growing", _path.c_str());
    }
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    out << line;
    // Closed before the test, because a full disk may show only when the buffer is flushed.
    out.close();
    if (!out) {
        if (!_failureLogged)
            fenmo2d::logWarning("DesktopEventLog: cannot write %s; events are not recorded", _path.c_str());
        _failureLogged = true;
        return false;
    }
    _failureLogged = false;
    return true;
}
