#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "base/Log.h"

namespace sprites_test {

inline std::string dataPath(const std::string& name)
{
    return std::string(PLUMORA_TEST_DATA) + "/sprites/" + name;
}

// Collects engine log lines while alive (and keeps them off stderr).
class LogCapture
{
  public:
    LogCapture()
    {
        _old = fenmo2d::setLogSink([this](const std::string& line) { lines.push_back(line); });
        fenmo2d::setLogQuiet(true);
    }
    ~LogCapture()
    {
        fenmo2d::setLogQuiet(false);
        fenmo2d::setLogSink(std::move(_old));
    }
    bool contains(const std::string& text) const
    {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    fenmo2d::LogSink _old;
};

// A GL view of 128x128 attached to a fresh director for each test.
class GLFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(fenmo2d::test::GLTestEnv::setUp(fenmo2d::Size(128.f, 128.f)), nullptr);
    }
    void TearDown() override { fenmo2d::test::GLTestEnv::tearDown(); }
};

} // namespace sprites_test
