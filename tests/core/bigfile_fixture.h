#pragma once

// Shared set-up of the resource-store tests: a fresh file utilities instance,
// the package name answered by the Java bridge, captured log lines, and small
// packages written at test time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BigFile.h"
#include "LogCapture.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/JniHelper.h"

namespace store_test {

namespace fs = std::filesystem;

inline void writeFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string enciphered(const std::string& key, std::string bytes)
{
    BigFile::crypt(key, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size()));
    return bytes;
}

inline std::string text(const fenmo2d::Data& d)
{
    return std::string(reinterpret_cast<const char*>(d.getBytes()), d.getSize());
}

class StoreTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        out = std::string(PLUMORA_TEST_OUT) + "/store/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(out);
        fs::create_directories(out);
        files = fenmo2d::FileUtils::getInstance();
        files->setWritablePath(out + "writable");
        files->createDirectory(out + "writable");
    }
    void TearDown() override
    {
        BigFile::resetForTesting();
        fenmo2d::FileUtils::destroyInstance();
        fenmo2d::JniHelper::unregisterStaticMethod(BigFile::kUtilsClass, "getPackageName",
                                                   "()Ljava/lang/String;");
    }

    // The Java side answers getPackageName with this name.
    void answerPackageName(const std::string& name)
    {
        fenmo2d::JniHelper::registerStaticMethod(
            BigFile::kUtilsClass, "getPackageName", "()Ljava/lang/String;",
            [name](const std::vector<fenmo2d::JniValue>&) { return fenmo2d::JniValue(name); });
    }

    // A package under out/<name>/ whose manifest is the given text enciphered
    // with key; the package base directory is pointed at it.
    std::string makePackage(const std::string& name, const std::string& manifest, const std::string& key)
    {
        std::string base = out + name + "/";
        writeFile(base + "assets/" + BigFile::kManifestName, enciphered(key, manifest));
        files->setPackageBaseDir(base);
        return base;
    }

    bool logged(const std::string& part) const
    {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fenmo2d::FileUtils* files = nullptr;
    std::string out;
};

} // namespace store_test
