#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform_fixture.h"

namespace {

using fenmo2d::JniHelper;
using sdk_test::JavaSideTest;

constexpr double kLaunch = 1'700'000'123.0;

class TamblinFileTest : public JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        setNow(kLaunch);
    }

    void setNow(double seconds)
    {
        fenmo2d::Clock::setWallClock([seconds] { return seconds; });
    }

    static TamblinFile* file() { return TamblinFile::getInstance(); }
    static DesktopSdkStore& store() { return DesktopSdkPlatform::store(); }
    static int stored(const std::string& key) { return store().getInt(key, INT_MIN); }

    // Calls of getIntForKey for one key so far.
    static int readsOf(const std::string& key)
    {
        int n = 0;
        for (const std::string& line : javaCalls())
            if (line.rfind("getIntForKey(Ljava/lang/String;I)I(\"" + key + "\"", 0) == 0) ++n;
        return n;
    }
};

TEST_F(TamblinFileTest, FirstLaunchValuesAndTheRandomIdSurviveARestart)
{
    EXPECT_TRUE(file()->isFirstLaunchGame());
    EXPECT_EQ(file()->getFirstLaunchSec(), 1'700'000'123);
    EXPECT_EQ(file()->getFirstLaunchMin(), 1'700'000'123 / 60);
    const std::string id = file()->getRandomUUID();
    EXPECT_EQ(id.size(), 50u);
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << id;
    // The whole first run counts as the first launch.
    EXPECT_TRUE(file()->isFirstLaunchGame());
    EXPECT_EQ(file()->getRandomUUID(), id);

    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        setNow(kLaunch + 86400.0 * run);
        restart();
        EXPECT_FALSE(file()->isFirstLaunchGame());
        EXPECT_EQ(file()->getFirstLaunchSec(), 1'700'000'123);
        EXPECT_EQ(file()->getFirstLaunchMin(), 1'700'000'123 / 60);
        EXPECT_EQ(file()->getRandomUUID(), id);
    }
    EXPECT_EQ(store().getString("RandomUUID"), id);
    EXPECT_EQ(stored("isNewUser_1"), 1);
}

TEST_F(TamblinFileTest, CountersLandUnderTheirKeysAndSurviveARestart)
{
    using Op = std::function<void(TamblinFile*)>;
    using Get = std::function<int(TamblinFile*)>;
    struct Case
    {
        const char* key;
        Op add; // called twice
        Get get;
        int expected;
    };
    const Case cases[] = {
        {"TamblinLoginGameNum", [](TamblinFile* f) { f->addLoginGameNum(); },
         [](TamblinFile* f) { return f->getLoginGameNum(); }, 2},
        {"TamblinGameTotalTimeSec", [](TamblinFile* f) { f->addGameTotalTimeSec(300); },
         [](TamblinFile* f) { return f->getGameTotalTimeSec(); }, 600},
        {"TamblinLevelTotalTimeSec", [](TamblinFile* f) { f->addLevelTotalTimeSec(45); },
         [](TamblinFile* f) { return f->getLevelTotalTimeSec(); }, 90},
        {"TamblinCurrentLevel", [](TamblinFile* f) { f->setCurLevel(f->getCurLevel() + 4); },
         [](TamblinFile* f) { return f->getCurLevel(); }, 8},
        {"mLSN", [](TamblinFile* f) { f->aLSN(); }, [](TamblinFile* f) { return f->gLSN(); }, 2},
        {"mLFN", [](TamblinFile* f) { f->aLFN(); }, [](TamblinFile* f) { return f->gLFN(); }, 2},
        {"mASSN", [](TamblinFile* f) { f->aASSN(); }, [](TamblinFile* f) { return f->gASSN(); }, 2},
        {"TotalAdShowNum", [](TamblinFile* f) { f->addTotalAdShowNum(); },
         [](TamblinFile* f) { return f->getTotalAdShowNum(); }, 2},
        {"TotalInterstitialAdClickNum", [](TamblinFile* f) { f->addTotalInterstitialAdClickNum(); },
         [](TamblinFile* f) { return f->getTotalInterstitialAdClickNum(); }, 2},
        {"TotalInterstitialAdClickNum0", [](TamblinFile* f) { f->addTotalInterstitialAdClickNum_admob(); },
         [](TamblinFile* f) { return f->getTotalInterstitialAdClickNum_admob(); }, 2},
        {"TotalInterstitialAdClickNum1", [](TamblinFile* f) { f->addTotalInterstitialAdClickNum_facebook(); },
         [](TamblinFile* f) { return f->getTotalInterstitialAdClickNum_facebook(); }, 2},
        {"TotalInterstitialAdValidClickNum", [](TamblinFile* f) { f->addTotalInterstitialAdValidClickNum(); },
         [](TamblinFile* f) { return f->getTotalInterstitialAdValidClickNum(); }, 2},
        {"TotalInterstitialAdValidClickNum0",
         [](TamblinFile* f) { f->addTotalInterstitialAdValidClickNum_admob(); },
         [](TamblinFile* f) { return f->getTotalInterstitialAdValidClickNum_admob(); }, 2},
        {"TotalInterstitialAdValidClickNum1",
         [](TamblinFile* f) { f->addTotalInterstitialAdValidClickNum_facebook(); },
         [](TamblinFile* f) { return f->getTotalInterstitialAdValidClickNum_facebook(); }, 2},
        {"TotalBannerAdClickNum", [](TamblinFile* f) { f->addTotalBannerAdClickNum(); },
         [](TamblinFile* f) { return f->getTotalBannerAdClickNum(); }, 2},
        {"LastAdShowDay", [](TamblinFile* f) { f->setLastSendAdShowDay(f->getLastSendAdShowDay() + 3); },
         [](TamblinFile* f) { return f->getLastSendAdShowDay(); }, 6},
        {"PlayNumForLevel:7", [](TamblinFile* f) { f->addPlayNumForLevel(7); },
         [](TamblinFile* f) { return f->getPlayNumForLevel(7); }, 2},
        {"7levelFailNum", [](TamblinFile* f) { f->addLevelFailNum(7); },
         [](TamblinFile* f) { return f->getLevelFailNum(7); }, 2},
        {"7levelQuitNum", [](TamblinFile* f) { f->addLevelQuitNum(7); },
         [](TamblinFile* f) { return f->getLevelQuitNum(7); }, 2},
        {"7LevelAdClick", [](TamblinFile* f) { f->setLevelAdClick(7, f->getLevelAdClick(7) + 5); },
         [](TamblinFile* f) { return f->getLevelAdClick(7); }, 10},
        {"7IsLevelAdClickSend", [](TamblinFile* f) { f->setLevelAdClickSendFinished(7); },
         [](TamblinFile* f) { return f->getLevelAdClickSend(7); }, 1},
        {"AdDayShowNum3", [](TamblinFile* f) { f->setAdShowForDay(3, f->getAdShowForDay(3) + 2); },
         [](TamblinFile* f) { return f->getAdShowForDay(3); }, 4},
        {"TamblinServerConfigAdVersion",
         [](TamblinFile* f) { f->setServerConfigAdVersion(f->getServerConfigAdVersion() + 11); },
         [](TamblinFile* f) { return f->getServerConfigAdVersion(); }, 22},
        {"isSendDeviceInfoFinished",
         [](TamblinFile* f) { f->setDeviceInfoSendFinish_levelStatistics(false); },
         [](TamblinFile* f) { return int(f->isDeviceInfoSendFinished_levelStatistics()); }, 1},
        {"isLevelStatisticsUserState", [](TamblinFile* f) { f->setLevelStatisticsUser(true); },
         [](TamblinFile* f) { return f->getLevelStatisticsUserState(); }, 1},
        {"IsGTStatisticsUserState", [](TamblinFile* f) { f->setGTStatisticsUser(false); },
         [](TamblinFile* f) { return f->getGTStatisticsUserState(); }, 0},
        {"IsGT2StatisticsUserState", [](TamblinFile* f) { f->setGT2StatisticsUser(true); },
         [](TamblinFile* f) { return f->getGT2StatisticsUserState(); }, 1},
        {"Is2DayLoginUser", [](TamblinFile* f) { f->setIs2DayLoginUser(f->getIs2DayLoginUser() + 1); },
         [](TamblinFile* f) { return f->getIs2DayLoginUser(); }, 0},
        {"PrivacyPromptState", [](TamblinFile* f) { f->setPrivacyPromptState(2); },
         [](TamblinFile* f) { return f->getPrivacyPromptState(); }, 2},
        {"IsEUCountryState", [](TamblinFile* f) { f->setIsEUCountryState(0); },
         [](TamblinFile* f) { return f->getIsEUCountryState(); }, 0},
        {"UserBehaviorIsDeviceInfoSendFinished", [](TamblinFile* f) { f->setDeviceInfoSendFinish(true); },
         [](TamblinFile* f) { return int(f->isDeviceInfoSendFinished()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.add(file());
        c.add(file());
        EXPECT_EQ(c.get(file()), c.expected);
        EXPECT_EQ(stored(c.key), c.expected);
        restart();
        EXPECT_EQ(c.get(file()), c.expected);
    }
}

TEST_F(TamblinFileTest, FreshStoreReadsTheDefaultsOfTheKeys)
{
    EXPECT_EQ(file()->getLevelStatisticsUserState(), -1);
    EXPECT_EQ(file()->getGTStatisticsUserState(), -1);
    EXPECT_EQ(file()->getGT2StatisticsUserState(), -1);
    EXPECT_EQ(file()->getPrivacyPromptState(), -1);
    EXPECT_EQ(file()->getIsEUCountryState(), -1);
    EXPECT_EQ(file()->getIs2DayLoginUser(), -2);
    EXPECT_EQ(file()->getMaxLevel(), 0);
    EXPECT_EQ(file()->getPlayNumForLevel(1), 0);
    EXPECT_FALSE(file()->getAdVipUserSend());
    EXPECT_FALSE(file()->isSendScreenRecordFinished(4));
    EXPECT_FALSE(file()->isDeviceInfoSendFinished());
    EXPECT_FALSE(file()->isDeviceInfoSendFinished_levelStatistics());
    EXPECT_EQ(file()->getDeviceId(), "");
    EXPECT_EQ(file()->getIpCountryCode(), "");
    EXPECT_EQ(file()->getServerConfig(), "");
    EXPECT_EQ(file()->getAdPackageSet(), "");
    EXPECT_EQ(file()->getAdDataArrayString("114"), "");
}

TEST_F(TamblinFileTest, MaxLevelOnlyRises)
{
    struct Case
    {
        std::vector<int> levels;
        int expected;
    };
    const Case cases[] = {
        {{9, 5}, 9}, {{5, 9}, 9}, {{3, 3}, 3}, {{-4}, 0}, {{0}, 0}, {{1630, 1629, 1}, 1630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        store().setInt("CurMaxLevel", 0);
        restart();
        for (int level : c.levels)
            file()->setMaxLevel(level);
        EXPECT_EQ(file()->getMaxLevel(), c.expected);
        restart();
        EXPECT_EQ(file()->getMaxLevel(), c.expected);
    }
}

TEST_F(TamblinFileTest, HeldValuesAreReadOnceUnlessTheyReadAsMinusOne)
{
    // Read once, then held: another writer's change shows only after a restart.
    EXPECT_EQ(file()->gLSN(), 0);
    store().setInt("mLSN", 40);
    EXPECT_EQ(file()->gLSN(), 0);
    file()->aLSN();
    EXPECT_EQ(stored("mLSN"), 1);
    store().setInt("mLSN", 40);
    restart();
    EXPECT_EQ(file()->gLSN(), 40);

    // A state not drawn yet is read again on every call.
    EXPECT_EQ(file()->getLevelStatisticsUserState(), -1);
    EXPECT_EQ(file()->getLevelStatisticsUserState(), -1);
    store().setInt("isLevelStatisticsUserState", 1);
    EXPECT_EQ(file()->getLevelStatisticsUserState(), 1);
    EXPECT_EQ(readsOf("isLevelStatisticsUserState"), 3);
    EXPECT_EQ(file()->getLevelStatisticsUserState(), 1);
    EXPECT_EQ(readsOf("isLevelStatisticsUserState"), 3);

    // Per-level values are read on every call.
    EXPECT_EQ(file()->getLevelFailNum(2), 0);
    store().setInt("2levelFailNum", 6);
    EXPECT_EQ(file()->getLevelFailNum(2), 6);

    // Flags are held once true.
    EXPECT_FALSE(file()->getAdVipUserSend());
    store().setBool("isAdVipUserSend", true);
    EXPECT_TRUE(file()->getAdVipUserSend());
    store().setBool("isAdVipUserSend", false);
    EXPECT_TRUE(file()->getAdVipUserSend());
}

TEST_F(TamblinFileTest, FlagSettersStoreWhatTheyHold)
{
    file()->setDeviceInfoSendFinish(true);
    EXPECT_EQ(stored("UserBehaviorIsDeviceInfoSendFinished"), 1);
    file()->setDeviceInfoSendFinish(false);
    EXPECT_FALSE(file()->isDeviceInfoSendFinished());
    EXPECT_EQ(stored("UserBehaviorIsDeviceInfoSendFinished"), 0);
    // Only a stored 1 counts.
    store().setInt("UserBehaviorIsDeviceInfoSendFinished", 2);
    EXPECT_FALSE(file()->isDeviceInfoSendFinished());

    file()->setAdVipUserSend();
    EXPECT_TRUE(store().getBool("isAdVipUserSend"));
    file()->setSendScreenRecordFinished(4);
    EXPECT_TRUE(file()->isSendScreenRecordFinished(4));
    EXPECT_TRUE(store().getBool("4SendScreenRecordFinished"));
    EXPECT_FALSE(file()->isSendScreenRecordFinished(5));
}

TEST_F(TamblinFileTest, FirstVersionCodeIsTheVersionOfTheFirstRun)
{
    DesktopPlatform::setSetting("app_version", "57");
    EXPECT_EQ(file()->getFirstVersionCode(), 57);
    DesktopPlatform::setSetting("app_version", "60");
    restart();
    EXPECT_EQ(file()->getFirstVersionCode(), 57);
    EXPECT_EQ(stored("StatisticsFirstVersionCode"), 57);
    file()->saveFirstVersionCode();
    EXPECT_EQ(file()->getFirstVersionCode(), 60);
}

TEST_F(TamblinFileTest, ServerConfigurationIsKeptPerAppVersion)
{
    DesktopPlatform::setSetting("app_version", "57");
    file()->setServerConfig("{\"v\":57}");
    EXPECT_EQ(store().getString("TamblinServerConfig57"), "{\"v\":57}");
    DesktopPlatform::setSetting("app_version", "58");
    EXPECT_EQ(file()->getServerConfig(), "");
    file()->setServerConfig("{\"v\":58}");
    DesktopPlatform::setSetting("app_version", "57");
    EXPECT_EQ(file()->getServerConfig(), "{\"v\":57}");
}

TEST_F(TamblinFileTest, PlaysPerLevelAreCountedPerLevel)
{
    for (int i = 0; i < 3; ++i)
        file()->addPlayNumForLevel(7);
    file()->addPlayNumForLevel(8);
    EXPECT_EQ(file()->getPlayNumForLevel(7), 3);
    EXPECT_EQ(file()->getPlayNumForLevel(8), 1);
    EXPECT_EQ(file()->getPlayNumForLevel(9), 0);
    EXPECT_EQ(stored("PlayNumForLevel:7"), 3);
    EXPECT_EQ(stored("PlayNumForLevel:8"), 1);
    // A level still at 0 in memory is read again.
    store().setInt("PlayNumForLevel:9", 5);
    EXPECT_EQ(file()->getPlayNumForLevel(9), 5);
}

TEST_F(TamblinFileTest, LevelEventsOfDifferentTriplesKeepApart)
{
    // (1, 12, 3) and (11, 2, 3) joined give the same digits 1123.
    EXPECT_TRUE(file()->getFirstLevelState(1, 12, 3));
    EXPECT_TRUE(file()->getFirstLevelState(11, 2, 3));
    file()->setFirstLevelState(1, 12, 3);
    EXPECT_FALSE(file()->getFirstLevelState(1, 12, 3));
    EXPECT_TRUE(file()->getFirstLevelState(11, 2, 3));
    file()->setFirstLevelState(-1, 0, 2);
    EXPECT_TRUE(file()->getFirstLevelState(-10, 2, 0));
    restart();
    EXPECT_FALSE(file()->getFirstLevelState(1, 12, 3));
    EXPECT_TRUE(file()->getFirstLevelState(11, 2, 3));
    EXPECT_FALSE(file()->getFirstLevelState(-1, 0, 2));
    EXPECT_EQ(store().getInt("1123", -5), -5);
}

TEST_F(TamblinFileTest, AnOlderInstallsJoinedLevelEventKeysAreReadOnceAndKept)
{
    store().setInt("1123", 99);
    store().setInt("456", 99);
    restart();
    // Both triples of the shared key were possibly reported: both stay reported.
    EXPECT_FALSE(file()->getFirstLevelState(1, 12, 3));
    EXPECT_FALSE(file()->getFirstLevelState(11, 2, 3));
    EXPECT_FALSE(file()->getFirstLevelState(4, 5, 6));
    EXPECT_TRUE(file()->getFirstLevelState(7, 8, 9));
    const int joinedReads = readsOf("1123") + readsOf("789");
    EXPECT_EQ(joinedReads, 3);
    // From now on only the own keys are read.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(file()->getFirstLevelState(11, 2, 3));
        EXPECT_TRUE(file()->getFirstLevelState(7, 8, 9));
    }
    EXPECT_EQ(readsOf("1123") + readsOf("789"), joinedReads);
    restart();
    JniHelper::clearCallLog();
    EXPECT_FALSE(file()->getFirstLevelState(1, 12, 3));
    EXPECT_EQ(readsOf("1123"), 0);
}

TEST_F(TamblinFileTest, CountersStopAtTheLargestInt)
{
    store().setInt("TamblinGameTotalTimeSec", INT_MAX - 10);
    store().setInt("5levelFailNum", INT_MAX);
    restart();
    file()->addGameTotalTimeSec(36000);
    EXPECT_EQ(file()->getGameTotalTimeSec(), INT_MAX);
    file()->addLevelFailNum(5);
    EXPECT_EQ(file()->getLevelFailNum(5), INT_MAX);
}

TEST_F(TamblinFileTest, WithoutTheJavaSideReadsGiveTheirDefaultsAndTheRunStillHasItsValues)
{
    // Found once, so their loss is named again.
    TamblinPlatform::setIntForKey("probe", 1);
    TamblinPlatform::getIntForKey("probe", 0);
    JniHelper::clearRegistry();
    EXPECT_EQ(file()->getLevelStatisticsUserState(), -1);
    EXPECT_EQ(file()->getIs2DayLoginUser(), -2);
    EXPECT_EQ(file()->gLSN(), 0);
    EXPECT_FALSE(file()->getAdVipUserSend());
    EXPECT_EQ(file()->getDeviceId(), "");
    EXPECT_TRUE(file()->isFirstLaunchGame());
    EXPECT_TRUE(file()->getFirstLevelState(1, 2, 3));
    EXPECT_EQ(file()->getFirstLaunchSec(), 1'700'000'123);
    setNow(kLaunch + 500);
    EXPECT_EQ(file()->getFirstLaunchSec(), 1'700'000'123);
    const std::string id = file()->getRandomUUID();
    EXPECT_EQ(id.size(), 50u);
    EXPECT_EQ(file()->getRandomUUID(), id);
    file()->aLSN();
    EXPECT_EQ(file()->gLSN(), 1);
    // Each missing method is named once however often it is called.
    EXPECT_EQ(count("method getIntForKey, signature (Ljava/lang/String;I)I"), 1) << joined();
    EXPECT_EQ(count("method setIntForKey, signature (Ljava/lang/String;I)V"), 1) << joined();
}

} // namespace
