/*
 * Follows a setting from its sources to the Java-style call that asks for it.
 * DesktopPlatform::install() takes an optional ini path and makes getPackageName answerable
 * through JniHelper, and the tests then ask for the name directly and through that call. Settings
 * and the method registry outlive a test object, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopPlatform.h"
#include "LogCapture.h"
#include "base/Log.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniMethodInfo;

namespace {

constexpr const char* kNativeUtils = "org/fenmo2dx/cpp/NativeUtils";
constexpr const char* kPackageEnv = "PLUMORA_PACKAGE_NAME";

class DesktopPlatformTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        JniHelper::clearRegistry();
        // The variable wins over the ini file, so a value left in the developer's shell would
        // change the expected names.
        unsetenv(kPackageEnv);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override
    {
        unsetenv(kPackageEnv);
        DesktopPlatform::resetSettings();
        JniHelper::clearRegistry();
    }

    std::string writeIni(const std::string& name, const std::string& text)
    {
        std::string path = _dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is handed on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The package name as the system's start-up asks for it.
    static std::string askPackageName()
    {
        JniMethodInfo t;
        if (!JniHelper::getStaticMethodInfo(t, kNativeUtils, "getPackageName", "()Ljava/lang/String;"))
            return "<missing>";
        jstring s = t.env->CallStaticObjectMethod(t.classID, t.methodID);
        std::string name = JniHelper::jstring2string(s);
        // Both the string and the class are local references, and liveLocalRefCount() reaches zero
        // only if both are released.
        t.env->DeleteLocalRef(s);
        t.env->DeleteLocalRef(t.classID);
        return name;
    }

    std::string _dir = std::string(PLUMORA_TEST_OUT) + "/platform";
};

TEST_F(DesktopPlatformTest, PackageNameAnswersTheSetting)
{
    struct Case
    {
        const char* name;
        const char* env; // null: unset
        const char* ini; // null: no file
        const char* expected;
    };
    const Case cases[] = {
        {"default", nullptr, nullptr, "com.plumora.candy"},
        {"environment", "com.example.env", nullptr, "com.example.env"},
        {"ini file", nullptr, "# desktop\n[app]\npackage_name = com.example.ini\n", "com.example.ini"},
        {"environment beats the file", "com.example.env", "package_name=com.example.ini\n",
         "com.example.env"},
        {"missing file keeps the default", nullptr, "", "com.plumora.candy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JniHelper::clearRegistry();
        if (c.env)
            setenv(kPackageEnv, c.env, 1);
        else
            unsetenv(kPackageEnv);
        std::string path;
        // Text gives a real file, a non-null but empty text gives a path where nothing exists, and
        // null leaves the path empty.
        if (c.ini && *c.ini)
            path = writeIni("desktop.ini", c.ini);
        else if (c.ini)
            path = _dir + "/no-such-desktop.ini";
        DesktopPlatform::install(path);
        EXPECT_EQ(DesktopPlatform::setting("package_name"), c.expected);
        EXPECT_EQ(askPackageName(), c.expected);
        EXPECT_EQ(JniHelper::callStaticStringMethod(kNativeUtils, "getPackageName"), c.expected);
    }
}

TEST_F(DesktopPlatformTest, HandlerReadsTheSettingAtCallTime)
{
    DesktopPlatform::install();
    // Set after install(), so a handler that had copied the name while being installed would still
    // answer the default.
    DesktopPlatform::setSetting("package_name", "com.example.later");
    EXPECT_EQ(askPackageName(), "com.example.later");
    EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
}

TEST_F(DesktopPlatformTest, BadSettingsFilesAreLoggedAndSkipped)
{
    lines.clear();
    EXPECT_FALSE(DesktopPlatform::loadSettingsFile(_dir + "/absent.ini"));
    EXPECT_EQ(lines.size(), 1u);

    lines.clear();
    // The first two lines are malformed and give the two log lines expected below. The comment and
    // the valid colour line are silent, and the load still succeeds.
    std::string path = writeIni("partial.ini", "no equals sign\n= no key\n; comment\ncolour = red\n");
    EXPECT_TRUE(DesktopPlatform::loadSettingsFile(path));
    EXPECT_EQ(DesktopPlatform::setting("colour"), "red");
    EXPECT_EQ(DesktopPlatform::setting("package_name"), "com.plumora.candy");
    EXPECT_EQ(lines.size(), 2u);

    // One byte over the limit. The content would otherwise be a single harmless comment line, so
    // the refusal can come only from the size.
    std::string big = writeIni("big.ini", std::string(DesktopPlatform::kMaxSettingsFileBytes + 1, '#'));
    EXPECT_FALSE(DesktopPlatform::loadSettingsFile(big));
    EXPECT_EQ(DesktopPlatform::setting("unknown"), "");
}

} // namespace
