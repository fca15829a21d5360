#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"

namespace fenmo2d::test {

// Collects engine log lines while alive and keeps them off stderr; the sink
// in place before is put back on destruction.
class LogCapture
{
  public:
    LogCapture()
    {
        _old = setLogSink([this](const std::string& line) { lines.push_back(line); });
        setLogQuiet(true);
    }
    ~LogCapture()
    {
        setLogQuiet(false);
        setLogSink(std::move(_old));
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Number of lines that hold `text`.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& text) const { return count(text) > 0; }
    // Every line so far, each followed by a newline.
    std::string joined() const
    {
        std::string all;
        for (const auto& line : lines)
            all += line + "\n";
        return all;
    }
    void clear() { lines.clear(); }

    std::vector<std::string> lines;

  private:
    LogSink _old;
};

} // namespace fenmo2d::test
