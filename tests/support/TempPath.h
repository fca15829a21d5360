#pragma once

#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fenmo2d::test {

// A path under the test temporary folder that no other test process uses at
// the same time (programs of several checkouts may run at once).
inline std::string tempPath(const std::string& name)
{
    return ::testing::TempDir() + "p" + std::to_string(::getpid()) + "_" + name;
}

} // namespace fenmo2d::test
