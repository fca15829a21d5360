#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

using namespace fenmo2d;
namespace fs = std::filesystem;

namespace {

class FilesUserDefault : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        dir = std::string(PLUMORA_TEST_OUT) + "/files_ud/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        fs::remove_all(dir);
        fs::create_directories(dir);
        FileUtils::getInstance()->setWritablePath(dir);
    }
    void TearDown() override
    {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    UserDefault* restart()
    {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool logged(const std::string& part) const
    {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir;
};

TEST_F(FilesUserDefault, ValuesSurviveARestartAfterFlush)
{
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(UserDefault::getFilePath(), dir + "UserDefault.json");
    ud->setBoolForKey("user.privacy_policy_checked", false);
    ud->setIntegerForKey("TamblinAppConfig_adSourceFirstSaveVersion_no1", -1);
    ud->setIntegerForKey("max", INT_MAX);
    ud->setFloatForKey("STORAGE_KEY_BALANCE_DROP_RATE", 0.1f);
    ud->setDoubleForKey("d", 1.0 / 3.0);
    const std::string json = "{\"a\":[1,2],\"t\":\"\xE4\xB8\xAD\"}\n\ttab";
    ud->setStringForKey("AdWorthRequestController_SaveKey_AdEcpmMap", json);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(ud->getFlushCount(), 1u);

    ud = restart();
    EXPECT_EQ(ud->getFlushCount(), 0u);
    EXPECT_FALSE(ud->getBoolForKey("user.privacy_policy_checked", true));
    EXPECT_EQ(ud->getIntegerForKey("TamblinAppConfig_adSourceFirstSaveVersion_no1", 5), -1);
    EXPECT_EQ(ud->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(ud->getFloatForKey("STORAGE_KEY_BALANCE_DROP_RATE"), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_EQ(ud->getStringForKey("AdWorthRequestController_SaveKey_AdEcpmMap"), json);
    EXPECT_TRUE(lines.empty());
}

TEST_F(FilesUserDefault, DefaultsAndConversionsBetweenKinds)
{
    UserDefault* ud = UserDefault::getInstance();
    struct Case
    {
        const char* key;
        bool b;
        int i;
        float f;
        std::string s;
    };
    ud->setStringForKey("numText", "12");
    ud->setIntegerForKey("int", 7);
    ud->setBoolForKey("flag", true);
    ud->setFloatForKey("half", 2.5f);
    const Case cases[] = {
        {"missing", true, -1, 9.5f, "dflt"}, // defaults come back
        {"numText", true, 12, 12.0f, "12"},  {"int", true, 7, 7.0f, "7"},
        {"flag", true, 1, 1.0f, "true"},     {"half", true, 2, 2.5f, "2.5"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after restart" : ""));
            EXPECT_EQ(ud->getBoolForKey(c.key, true), c.b);
            EXPECT_EQ(ud->getIntegerForKey(c.key, -1), c.i);
            EXPECT_EQ(ud->getFloatForKey(c.key, 9.5f), c.f);
            EXPECT_EQ(ud->getStringForKey(c.key, "dflt"), c.s);
        }
        ASSERT_TRUE(ud->flush());
        ud = restart();
    }
    EXPECT_EQ(ud->getIntegerForKey("missing"), 0);
    EXPECT_EQ(ud->getStringForKey("missing"), "");
    EXPECT_FALSE(ud->getBoolForKey("missing"));
}

TEST_F(FilesUserDefault, SettersWaitForFlushAndDeleteIsStored)
{
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("lives", 5);
    ud->setIntegerForKey("gone", 1);
    EXPECT_FALSE(fs::exists(UserDefault::getFilePath())); // nothing written before flush
    ASSERT_TRUE(ud->flush());

    ud->setIntegerForKey("lives", 4); // not flushed: lost on restart
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("lives"), 5);

    ud->deleteValueForKey("gone");
    EXPECT_EQ(ud->getIntegerForKey("gone", -3), -3);
    ASSERT_TRUE(ud->flush());
    ud = restart();
    EXPECT_EQ(ud->getIntegerForKey("gone", -3), -3);
    EXPECT_EQ(ud->getIntegerForKey("lives"), 5);

    // Every call is counted, also one with nothing to write.
    ud->flush();
    ud->flush();
    EXPECT_EQ(ud->getFlushCount(), 2u);
    // The atomic write leaves only the store itself behind.
    EXPECT_EQ(entries(), std::vector<std::string>{"UserDefault.json"});
}

TEST_F(FilesUserDefault, DamagedStoreIsKeptAsideAndTheStoreStartsEmpty)
{
    struct Case
    {
        const char* what;
        std::string contents;
    };
    const Case cases[] = {
        {"truncated", "{\n\t\"lives\": 5,\n\t\"name\": \"ab"},
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::destroyInstance();
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        std::ofstream(UserDefault::getFilePath(), std::ios::binary) << c.contents;

        UserDefault* ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getIntegerForKey("lives", -1), -1);
        EXPECT_TRUE(logged("damaged"));
        std::vector<std::string> names = entries();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("UserDefault.json.damaged-", 0), 0u) << names[0];
        std::ifstream kept(dir + names[0], std::ios::binary);
        std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptText, c.contents);

        // The store works again from empty.
        ud->setIntegerForKey("lives", 3);
        ASSERT_TRUE(ud->flush());
        EXPECT_EQ(restart()->getIntegerForKey("lives"), 3);
    }
}

TEST_F(FilesUserDefault, FailedFlushKeepsValuesInMemory)
{
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "v");
    // A directory where the store file should be makes the rename fail.
    fs::create_directories(UserDefault::getFilePath() + "/blocker");
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(logged("flush"));
    EXPECT_EQ(ud->getStringForKey("k"), "v");
    fs::remove_all(UserDefault::getFilePath());
    EXPECT_TRUE(ud->flush()); // still dirty, so written now
    EXPECT_EQ(restart()->getStringForKey("k"), "v");
}

} // namespace
