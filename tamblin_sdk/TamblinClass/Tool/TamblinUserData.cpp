/*
 * Answers questions about the user by forwarding them to the unit that keeps the value: stored
 * counters to TamblinFile, device facts to TamblinPlatform, the language to TamblinTool, the
 * level's entry time to TamblinLevelStatistics. The object itself holds only the login time and
 * the seconds played in this run, so dropping it loses those two and leaves the stored counters
 * alone. A replaceable source, kept outside the instance, can answer for the entry time.
 */
#include "TamblinUserData.h"

#include <climits>
#include <new>
#include <utility>

#include "TamblinFile.h"
#include "TamblinPlatform.h"
#include "TamblinTool.h"
#include "base/Log.h"
#include "stats/TamblinLevelStatistics.h"

namespace {

TamblinUserData* s_instance = nullptr;

// The static sits inside the function, so it is built on first use and a source may be set before
// this file's other statics exist. It also survives destroyInstance.
TamblinUserData::EnterLevelTimeSource& enterLevelTimeSource()
{
    static TamblinUserData::EnterLevelTimeSource source;
    return source;
}

} // namespace

void TamblinUserData::setCurEnterLevelTimeSource(EnterLevelTimeSource source)
{
    enterLevelTimeSource() = std::move(source);
}

TamblinUserData* TamblinUserData::getInstance()
{
    // When memory runs out, new yields null instead of throwing, so the caller gets null and the
    // next call tries again.
    if (!s_instance) s_instance = new (std::nothrow) TamblinUserData();
    return s_instance;
}

void TamblinUserData::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void TamblinUserData::addCurPlayGameTimeSec(int seconds)
{
    // Added in 64 bits because an int sum could overflow, which is undefined: 2147483647 + 5 gives
    // 2147483652 and is stored as 2147483647.
    const long long sum = static_cast<long long>(_curPlayGameTimeSec) + seconds;
    _curPlayGameTimeSec = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

int TamblinUserData::getCurLevel()
{
    return TamblinFile::getInstance()->getCurLevel();
}

void TamblinUserData::setCurLevel(int level)
{
    TamblinFile::getInstance()->setCurLevel(level);
}

int TamblinUserData::getMaxLevel()
{
    return TamblinFile::getInstance()->getMaxLevel();
}

int TamblinUserData::getLoginGameNum()
{
    return TamblinFile::getInstance()->getLoginGameNum();
}

int TamblinUserData::getFirstLaunchSec()
{
    return TamblinFile::getInstance()->getFirstLaunchSec();
}

int TamblinUserData::getGameTotalTimeSec()
{
    return TamblinFile::getInstance()->getGameTotalTimeSec();
}

int TamblinUserData::getLevelTotalTimeSec()
{
    return TamblinFile::getInstance()->getLevelTotalTimeSec();
}

int TamblinUserData::getPlayNumForLevel(int level)
{
    return TamblinFile::getInstance()->getPlayNumForLevel(level);
}

int TamblinUserData::getAdShowForDay(int day)
{
    return TamblinFile::getInstance()->getAdShowForDay(day);
}

std::string TamblinUserData::getRandomUUID()
{
    return TamblinFile::getInstance()->getRandomUUID();
}

int TamblinUserData::getFirstAppVersion()
{
    return TamblinFile::getInstance()->getFirstVersionCode();
}

std::string TamblinUserData::getDeviceName()
{
    return TamblinPlatform::getDeviceName();
}

std::string TamblinUserData::getDeviceResolution()
{
    return TamblinPlatform::getDeviceResolution();
}

int TamblinUserData::getAndroidAPIVersion()
{
    return TamblinPlatform::getAndroidAPIVersion();
}

std::string TamblinUserData::getAndroidVersion()
{
    return TamblinPlatform::getAndroidVersion();
}

std::string TamblinUserData::getCountryCode()
{
    return TamblinPlatform::getCountryCode();
}

int TamblinUserData::getAppVersion()
{
    return TamblinPlatform::getAppVersion();
}

std::string TamblinUserData::getCurrentLanguageCode()
{
    return TamblinTool::getInstance()->getCurrentLanguageCode();
}

int64_t TamblinUserData::getCurEnterLevelTimeSec()
{
    // An empty std::function tests false, and calling it would throw. Setting an empty source
    // therefore hands the question back to the level statistics.
    if (enterLevelTimeSource()) return enterLevelTimeSource()();
    return TamblinLevelStatistics::getInstance()->getCurEnterLevelTimeSec();
}
