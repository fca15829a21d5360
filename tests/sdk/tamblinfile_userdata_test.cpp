/*
 * Checks that TamblinUserData answers from two kinds of state. Levels, counts and times set before
 * restart(), and the device settings given to DesktopPlatform, must still read the same after it.
 * The login and play times of the current run live in memory and must be back at their starting
 * values. Both tests fetch the instance again after restart() instead of using the old pointer.
 */
#include <string>

#include "platform_fixture.h"

namespace {

using sdk_test::JavaSideTest;

TEST_F(JavaSideTest, UserDataReadsThroughToTheStoredCountersAndTheJavaSide)
{
    // Set before the first getInstance(), as this run's version is also expected back as the first
    // version, 61 in both.
    DesktopPlatform::setSetting("app_version", "61");
    DesktopPlatform::setSetting("device_name", "Desktop test");
    DesktopPlatform::setSetting("country_code", "SE");
    TamblinUserData* data = TamblinUserData::getInstance();
    data->setCurLevel(12);
    TamblinFile::getInstance()->setMaxLevel(30);
    TamblinFile::getInstance()->addPlayNumForLevel(12);
    TamblinFile::getInstance()->setAdShowForDay(2, 9);
    TamblinFile::getInstance()->addLoginGameNum();
    TamblinFile::getInstance()->addGameTotalTimeSec(70);
    TamblinFile::getInstance()->addLevelTotalTimeSec(20);
    restart();
    data = TamblinUserData::getInstance();
    EXPECT_EQ(data->getCurLevel(), 12);
    EXPECT_EQ(data->getMaxLevel(), 30);
    EXPECT_EQ(data->getPlayNumForLevel(12), 1);
    EXPECT_EQ(data->getAdShowForDay(2), 9);
    EXPECT_EQ(data->getLoginGameNum(), 1);
    EXPECT_EQ(data->getGameTotalTimeSec(), 70);
    EXPECT_EQ(data->getLevelTotalTimeSec(), 20);
    EXPECT_EQ(data->getFirstAppVersion(), 61);
    EXPECT_EQ(data->getAppVersion(), 61);
    EXPECT_EQ(data->getRandomUUID(), TamblinFile::getInstance()->getRandomUUID());
    EXPECT_EQ(data->getFirstLaunchSec(), TamblinFile::getInstance()->getFirstLaunchSec());
    EXPECT_EQ(data->getDeviceName(), "Desktop test");
    EXPECT_EQ(data->getCountryCode(), "SE");
    EXPECT_EQ(data->getAndroidAPIVersion(), 0);
}

TEST_F(JavaSideTest, UserDataKeepsThisRunsLoginAndPlayTimeInMemory)
{
    TamblinUserData* data = TamblinUserData::getInstance();
    EXPECT_EQ(data->getCurLoginGameTimeSec(), -1);
    EXPECT_EQ(data->getCurPlayGameTimeSec(), 0);
    // Above 4294967295, so a 32-bit count of seconds would lose the value.
    data->setCurLoginGameTimeSec(5'000'000'000LL);
    data->addCurPlayGameTimeSec(36000);
    data->addCurPlayGameTimeSec(12);
    EXPECT_EQ(data->getCurLoginGameTimeSec(), 5'000'000'000LL);
    EXPECT_EQ(data->getCurPlayGameTimeSec(), 36012);
    restart();
    data = TamblinUserData::getInstance();
    EXPECT_EQ(data->getCurLoginGameTimeSec(), -1);
    EXPECT_EQ(data->getCurPlayGameTimeSec(), 0);

    EXPECT_EQ(data->getCurEnterLevelTimeSec(), -1) << "the level statistics: no level open";
    // Until a source is set the answer is -1; from then on it comes from this function, with no
    // need to fetch data again.
    TamblinUserData::setCurEnterLevelTimeSource([] { return int64_t{1'700'000'000}; });
    EXPECT_EQ(data->getCurEnterLevelTimeSec(), 1'700'000'000);
}

} // namespace
