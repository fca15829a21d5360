#pragma once

// Shared set-up of the globals, helpers and localisation tests: captured log
// lines and a package base directory for the file utilities.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "platform/FileUtils.h"

namespace core_test {

// The repository's packaged resources (the folder holding assets/).
inline std::string resourcesBase()
{
    return std::string(PLUMORA_TEST_DATA) + "/../../Resources/";
}
// A fixture package under tests/data/core/<name>/ (the folder holding assets/).
inline std::string fixtureBase(const std::string& name)
{
    return std::string(PLUMORA_TEST_DATA) + "/core/" + name + "/";
}

class LoggedTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void TearDown() override
    {
        fenmo2d::AutoreleasePool::getInstance()->clear();
        fenmo2d::FileUtils::destroyInstance();
    }

    void usePackage(const std::string& base) { fenmo2d::FileUtils::getInstance()->setPackageBaseDir(base); }

    int countLogged(const std::string& part) const { return count(part); }
};

} // namespace core_test
