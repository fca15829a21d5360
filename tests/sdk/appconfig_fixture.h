#pragma once

// A process of the SDK over a package folder and a writable folder of its own
// per test; restart() drops the singletons and the settings store without a
// further write, as a killed and restarted program would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinServerConfig.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

namespace sdk_test {

// The repository's packaged resources (the folder holding assets/).
inline std::string resourcesBase()
{
    return std::string(PLUMORA_TEST_DATA) + "/../../Resources/";
}

class SdkProcessTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/sdk/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "pkg/assets");
        std::filesystem::create_directories(dir + "writable");
        // A settings store that an earlier test opened elsewhere would outlive its folder.
        fenmo2d::UserDefault::destroyInstance();
        usePackage(dir + "pkg/");
    }

    void TearDown() override
    {
        dropProcess();
        TamblinAppConfig::setAppVersionSource(nullptr);
        TamblinServerConfig::setHooks({});
        fenmo2d::FileUtils::destroyInstance();
    }

    void usePackage(const std::string& base)
    {
        auto* files = fenmo2d::FileUtils::getInstance();
        files->setPackageBaseDir(base);
        files->setWritablePath(dir + "writable/");
    }

    // Writes assets/<name> of the test's own package.
    void writeAsset(const std::string& name, const std::string& text)
    {
        std::ofstream(dir + "pkg/assets/" + name, std::ios::binary) << text;
        fenmo2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    void dropProcess()
    {
        TamblinServerConfig::destroyInstance();
        TamblinAppConfig::destroyInstance();
        fenmo2d::UserDefault::destroyInstance();
    }

    std::string dir;
};

} // namespace sdk_test
