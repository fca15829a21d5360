#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLTestEnv.h"
#include "LogCapture.h"
#include "base/Log.h"

namespace sprites_test {

inline std::string dataPath(const std::string& name)
{
    return std::string(PLUMORA_TEST_DATA) + "/sprites/" + name;
}

using LogCapture = fenmo2d::test::LogCapture;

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
