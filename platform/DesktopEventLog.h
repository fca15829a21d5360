#pragma once

// A text file a developer can read, one line per analytics or value event the
// SDK hands to the desktop's Java side: local time, the Java method, then its
// arguments separated by tabs (texts as JSON strings). Past kMaxBytes the file
// is renamed to "<file>.1" (replacing an older one) and a new file begins.
// Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/JniHelper.h"

class DesktopEventLog
{
  public:
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    explicit DesktopEventLog(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    // Appends one line; false (logged once per failure run) when the file cannot be written.
    bool record(const std::string& method, const std::vector<fenmo2d::JniValue>& args);

  private:
    std::string _path;
    bool _failureLogged = false;
};
