/*
 * Keeps the SDK's counters, flags, ids and server texts in the key-value store of TamblinPlatform,
 * so that they outlast a run. Many integers go through a CachedInt, which get fills from the store
 * on first use and set writes to memory and store together. Values per level, day or placement
 * build their key from that number or name, and apart from the play counts they are read from the
 * store each time. House-ad texts are encrypted on the way in and decrypted on the way out. Memory
 * copies do not notice a write made directly to the store, so a cached value has to be changed
 * through its own setter.
 */
#include "TamblinFile.h"

#include <climits>
#include <cstdint>
#include <new>

#include "TamblinPlatform.h"
#include "TamblinTool.h"
#include "TamblinUserData.h"
#include "base/Clock.h"
#include "json11.hpp"

namespace {

TamblinFile* s_instance = nullptr;

// These names, like the key builders below, are the link to data saved by earlier runs. Changing
// one makes the value already on a device unreachable, and it then reads as missing.
constexpr const char* kKeyServerConfigAdVersion = "TamblinServerConfigAdVersion";
constexpr const char* kKeyServerConfigPrefix = "TamblinServerConfig";
constexpr const char* kKeyAdPackageSet = "TamblinAdPackageSet";
constexpr const char* kKeyAdDataArraySuffix = "TamblinAdDataArrayString";
constexpr const char* kKeyDeviceId = "UserDeviceId";
constexpr const char* kKeyRandomUUID = "RandomUUID";
constexpr const char* kKeyIpCountry = "returnCountry";
constexpr const char* kKeyAdVipUserSend = "isAdVipUserSend";
constexpr const char* kKeyBehaviorDeviceInfoSent = "UserBehaviorIsDeviceInfoSendFinished";

int saturatingAdd(int value, int n)
{
    // The sum is made in 64 bits because int overflow is undefined. 2147483647 plus 1 gives
    // 2147483648 here and is returned as 2147483647, so a full counter stays at its end instead of
    // turning negative.
    const int64_t sum = static_cast<int64_t>(value) + n;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

std::string levelKey(int level, const char* suffix)
{
    // The number comes first: level 12 with "levelFailNum" gives "12levelFailNum". Suffixes must
    // therefore differ between the values that use this builder, or they would share an entry.
    return std::to_string(level) + suffix;
}

std::string playNumKey(int level)
{
    return "PlayNumForLevel:" + std::to_string(level);
}

std::string adDayShowKey(int day)
{
    return "AdDayShowNum" + std::to_string(day);
}

// The key of a level event: the three numbers with separators.
std::string firstLevelStateKey(int a, int b, int c)
{
    return std::to_string(a) + "_" + std::to_string(b) + "_" + std::to_string(c);
}

// The older key, the three numbers joined ("%d%d%d"), which several triples share.
std::string joinedFirstLevelStateKey(int a, int b, int c)
{
    return std::to_string(a) + std::to_string(b) + std::to_string(c);
}

} // namespace

TamblinFile* TamblinFile::getInstance()
{
    if (!s_instance) {
        // Creating the instance also seeds the engine's random numbers with the current second.
        // Once the instance exists, further calls leave the sequence alone.
        fenmo2d::engineSrand(static_cast<unsigned int>(fenmo2d::Clock::time()));
        s_instance = new (std::nothrow) TamblinFile();
    }
    return s_instance;
}

void TamblinFile::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// ---- store forwarders ----

void TamblinFile::setPlatformIntForKey(const std::string& key, int value)
{
    TamblinPlatform::setIntForKey(key, value);
}

int TamblinFile::getPlatformIntForKey(const std::string& key, int defaultValue)
{
    return TamblinPlatform::getIntForKey(key, defaultValue);
}

void TamblinFile::setPlatformStringForKey(const std::string& key, const std::string& value)
{
    TamblinPlatform::setStringForKey(key, value);
}

std::string TamblinFile::getPlatformStringForKey(const std::string& key)
{
    return TamblinPlatform::getStringForKey(key);
}

void TamblinFile::setPlatformBoolForKey(const std::string& key, bool value)
{
    TamblinPlatform::setBoolForKey(key, value);
}

bool TamblinFile::getPlatformBoolForKey(const std::string& key)
{
    return TamblinPlatform::getBoolForKey(key);
}

// ---- memory copies ----

int TamblinFile::get(CachedInt& c)
{
    // -1 marks a copy that has not been loaded, so a value that really is -1 is fetched from the
    // store again at each call.
    if (c.value == -1) c.value = getPlatformIntForKey(c.key, c.defaultValue);
    return c.value;
}

void TamblinFile::set(CachedInt& c, int value)
{
    // Memory and store change together, so a later get in this run and the first get of the next
    // run agree.
    c.value = value;
    setPlatformIntForKey(c.key, value);
}

// Goes through get so that the stored count is loaded before the addition: with 7 in the store and
// -1 in memory, adding 1 stores 8 and not 0.
void TamblinFile::add(CachedInt& c, int n)
{
    set(c, saturatingAdd(get(c), n));
}

// For counters without a memory copy: each step reads the store and writes it back.
void TamblinFile::addStored(const std::string& key)
{
    setPlatformIntForKey(key, saturatingAdd(getPlatformIntForKey(key), 1));
}

int TamblinFile::nowSec()
{
    return static_cast<int>(fenmo2d::Clock::time());
}

// ---- first launch ----

int TamblinFile::getFirstLaunchMin()
{
    // 0 counts as "not recorded", so the first call that finds it fixes the time, and the recorded
    // moment is that of the call. Reading the member afterwards is correct because both get and
    // the save leave the final value there.
    if (get(_firstLaunchMin) == 0) saveCurTimeToFirstLaunchMin();
    return _firstLaunchMin.value;
}

void TamblinFile::setFirstLaunchMin(int minute)
{
    set(_firstLaunchMin, minute);
}

// Overwrites whatever was recorded, since the check for an existing time is in getFirstLaunchMin.
// The division drops the seconds: 119 gives minute 1.
void TamblinFile::saveCurTimeToFirstLaunchMin()
{
    set(_firstLaunchMin, static_cast<int>(fenmo2d::Clock::time() / 60));
}

int TamblinFile::getFirstLaunchSec()
{
    // Recorded separately from the minute, at the first call that needs it. The constructor of
    // ServerSendController makes this call, so creating that throttle can be what fixes the
    // first-launch second.
    if (get(_firstLaunchSec) == 0) saveCurTimeToFirstLaunchSec();
    return _firstLaunchSec.value;
}

void TamblinFile::setFirstLaunchSec(int second)
{
    set(_firstLaunchSec, second);
}

void TamblinFile::saveCurTimeToFirstLaunchSec()
{
    set(_firstLaunchSec, nowSec());
}

bool TamblinFile::isFirstLaunchGame()
{
    // Loads by hand because set would put the 1 into memory as well, and a second call in the same
    // run would then answer false. First run: store 0, memory 0, store becomes 1, answer true
    // throughout. Next run: memory loads 1, answer false.
    if (_newUser.value == -1) {
        _newUser.value = getPlatformIntForKey(_newUser.key, 0);
        // The store remembers the launch; memory keeps 0 so the whole run counts as the first.
        if (_newUser.value == 0) setPlatformIntForKey(_newUser.key, 1);
    }
    return _newUser.value == 0;
}

int TamblinFile::getFirstVersionCode()
{
    // Records the version running at the first call that finds 0. If the platform reports 0 as
    // well, the value stays 0 and the next call tries again.
    if (get(_firstVersionCode) == 0) saveFirstVersionCode();
    return _firstVersionCode.value;
}

void TamblinFile::saveFirstVersionCode()
{
    set(_firstVersionCode, TamblinPlatform::getAppVersion());
}

// ---- launches and play time ----

void TamblinFile::addLoginGameNum()
{
    add(_loginGameNum, 1);
}

int TamblinFile::getLoginGameNum()
{
    return get(_loginGameNum);
}

void TamblinFile::addGameTotalTimeSec(int seconds)
{
    add(_gameTotalTime, seconds);
}

int TamblinFile::getGameTotalTimeSec()
{
    return get(_gameTotalTime);
}

void TamblinFile::addLevelTotalTimeSec(int seconds)
{
    add(_levelTotalTime, seconds);
}

int TamblinFile::getLevelTotalTimeSec()
{
    return get(_levelTotalTime);
}

// ---- levels ----

void TamblinFile::setCurLevel(int level)
{
    set(_curLevel, level);
}

int TamblinFile::getCurLevel()
{
    return get(_curLevel);
}

void TamblinFile::setMaxLevel(int level)
{
    // The stored level can only rise through this method: after 12, a call with 9 changes nothing.
    // setCurLevel has no such check and takes lower levels too.
    if (getMaxLevel() < level) set(_maxLevel, level);
}

int TamblinFile::getMaxLevel()
{
    return get(_maxLevel);
}

void TamblinFile::addPlayNumForLevel(int level)
{
    // getPlayNumForLevel brings the stored count into the map first, so counting goes on from
    // earlier runs and not from 0.
    const int plays = saturatingAdd(getPlayNumForLevel(level), 1);
    _playNumForLevel[level] = plays;
    setPlatformIntForKey(playNumKey(level), plays);
}

int TamblinFile::getPlayNumForLevel(int level)
{
    // The index operator creates a missing entry with 0, and 0 doubles as "not loaded". A level
    // never played therefore asks the store at each call, while a played one is answered from the
    // map.
    int& plays = _playNumForLevel[level];
    if (plays == 0) plays = getPlatformIntForKey(playNumKey(level), 0);
    return plays;
}

void TamblinFile::aLSN()
{
    add(_lsn, 1);
}

int TamblinFile::gLSN()
{
    return get(_lsn);
}

void TamblinFile::aLFN()
{
    add(_lfn, 1);
}

int TamblinFile::gLFN()
{
    return get(_lfn);
}

void TamblinFile::aASSN()
{
    add(_assn, 1);
}

int TamblinFile::gASSN()
{
    return get(_assn);
}

void TamblinFile::addLevelFailNum(int level)
{
    addStored(levelKey(level, "levelFailNum"));
}

int TamblinFile::getLevelFailNum(int level)
{
    return getPlatformIntForKey(levelKey(level, "levelFailNum"));
}

void TamblinFile::addLevelQuitNum(int level)
{
    addStored(levelKey(level, "levelQuitNum"));
}

int TamblinFile::getLevelQuitNum(int level)
{
    return getPlatformIntForKey(levelKey(level, "levelQuitNum"));
}

bool TamblinFile::getFirstLevelState(int a, int b, int c)
{
    // The separators keep triples apart: (1, 12, 3) and (11, 2, 3) give "1_12_3" and "11_2_3", but
    // share the joined key "1123".
    const std::string key = firstLevelStateKey(a, b, c);
    int state = getPlatformIntForKey(key, -1);
    if (state == -1) {
        // Never read under its own key: take what the joined key holds, once.
        state = getPlatformIntForKey(joinedFirstLevelStateKey(a, b, c), 0);
        // Written even when the state is 0, so the next read finds an entry and no longer falls
        // back to the joined key, which another triple may also have used.
        setPlatformIntForKey(key, state);
    }
    // True means the state is still 0, so the answer is about an event that has not been recorded
    // yet.
    return state == 0;
}

void TamblinFile::setFirstLevelState(int a, int b, int c)
{
    setPlatformIntForKey(firstLevelStateKey(a, b, c), kFirstLevelStateDone);
}

void TamblinFile::setLevelAdClick(int level, int count)
{
    // Replaces the stored count and does not add to it, so a caller that counts clicks reads
    // getLevelAdClick first and passes the new total.
    setPlatformIntForKey(levelKey(level, "LevelAdClick"), count);
}

int TamblinFile::getLevelAdClick(int level)
{
    return getPlatformIntForKey(levelKey(level, "LevelAdClick"));
}

void TamblinFile::setLevelAdClickSendFinished(int level)
{
    // The sent mark has an entry of its own. Storing a new click count for the level does not
    // clear it.
    setPlatformIntForKey(levelKey(level, "IsLevelAdClickSend"), 1);
}

int TamblinFile::getLevelAdClickSend(int level)
{
    return getPlatformIntForKey(levelKey(level, "IsLevelAdClickSend"));
}

void TamblinFile::setSendScreenRecordFinished(int n)
{
    setPlatformBoolForKey(levelKey(n, "SendScreenRecordFinished"), true);
}

bool TamblinFile::isSendScreenRecordFinished(int n)
{
    return getPlatformBoolForKey(levelKey(n, "SendScreenRecordFinished"));
}

// ---- ad counts ----

void TamblinFile::addTotalAdShowNum()
{
    add(_totalAdShow, 1);
}

int TamblinFile::getTotalAdShowNum()
{
    return get(_totalAdShow);
}

void TamblinFile::addTotalInterstitialAdClickNum()
{
    add(_interstitialClick, 1);
}

int TamblinFile::getTotalInterstitialAdClickNum()
{
    return get(_interstitialClick);
}

// Raises this network's count alone. The total kept by addTotalInterstitialAdClickNum does not
// follow, so an event that belongs in both needs both calls.
void TamblinFile::addTotalInterstitialAdClickNum_admob()
{
    add(_interstitialClickAdmob, 1);
}

int TamblinFile::getTotalInterstitialAdClickNum_admob()
{
    return get(_interstitialClickAdmob);
}

void TamblinFile::addTotalInterstitialAdClickNum_facebook()
{
    add(_interstitialClickFacebook, 1);
}

int TamblinFile::getTotalInterstitialAdClickNum_facebook()
{
    return get(_interstitialClickFacebook);
}

// Valid clicks are a separate counter as well: nothing is checked here, and the caller decides
// what counts as valid and whether the plain click count rises too.
void TamblinFile::addTotalInterstitialAdValidClickNum()
{
    add(_interstitialValidClick, 1);
}

int TamblinFile::getTotalInterstitialAdValidClickNum()
{
    return get(_interstitialValidClick);
}

void TamblinFile::addTotalInterstitialAdValidClickNum_admob()
{
    add(_interstitialValidClickAdmob, 1);
}

int TamblinFile::getTotalInterstitialAdValidClickNum_admob()
{
    return get(_interstitialValidClickAdmob);
}

void TamblinFile::addTotalInterstitialAdValidClickNum_facebook()
{
    add(_interstitialValidClickFacebook, 1);
}

int TamblinFile::getTotalInterstitialAdValidClickNum_facebook()
{
    return get(_interstitialValidClickFacebook);
}

void TamblinFile::addTotalBannerAdClickNum()
{
    add(_bannerClick, 1);
}

int TamblinFile::getTotalBannerAdClickNum()
{
    return get(_bannerClick);
}

// Stores the given count under a key with the day in it, so day 3 is "AdDayShowNum3" and a new day
// starts its own entry without touching the earlier ones.
void TamblinFile::setAdShowForDay(int day, int count)
{
    setPlatformIntForKey(adDayShowKey(day), count);
}

int TamblinFile::getAdShowForDay(int day)
{
    return getPlatformIntForKey(adDayShowKey(day));
}

void TamblinFile::setLastSendAdShowDay(int day)
{
    set(_lastAdShowDay, day);
}

int TamblinFile::getLastSendAdShowDay()
{
    return get(_lastAdShowDay);
}

void TamblinFile::setAdVipUserSend()
{
    // Goes one way: the call takes no argument and stores true, in memory for this run and in the
    // store for the next.
    _adVipUserSend = true;
    setPlatformBoolForKey(kKeyAdVipUserSend, true);
}

bool TamblinFile::getAdVipUserSend()
{
    // While memory says false the store is asked at each call; once it has said true, memory
    // answers alone.
    if (!_adVipUserSend) _adVipUserSend = getPlatformBoolForKey(kKeyAdVipUserSend);
    return _adVipUserSend;
}

// ---- statistics states ----

void TamblinFile::setDeviceInfoSendFinish_levelStatistics(bool)
{
    set(_deviceInfoSentLevelStatistics, 1);
}

bool TamblinFile::isDeviceInfoSendFinished_levelStatistics()
{
    return get(_deviceInfoSentLevelStatistics) != 0;
}

void TamblinFile::setDeviceInfoSendFinish(bool flag)
{
    // Unlike setAdVipUserSend this can be taken back: false writes 0, so the getter, which asks
    // the store again while memory is false, keeps answering false.
    _behaviorDeviceInfoSent = flag;
    setPlatformIntForKey(kKeyBehaviorDeviceInfoSent, flag ? 1 : 0);
}

bool TamblinFile::isDeviceInfoSendFinished()
{
    if (!_behaviorDeviceInfoSent)
        _behaviorDeviceInfoSent = getPlatformIntForKey(kKeyBehaviorDeviceInfoSent) == 1;
    return _behaviorDeviceInfoSent;
}

void TamblinFile::setLevelStatisticsUser(bool user)
{
    set(_levelStatisticsUser, user ? 1 : 0);
}

// Gives 1 or 0 once setLevelStatisticsUser has run on this install, and until then the default of
// its CachedInt. The two GT states below work the same way.
int TamblinFile::getLevelStatisticsUserState()
{
    return get(_levelStatisticsUser);
}

void TamblinFile::setGTStatisticsUser(bool user)
{
    set(_gtStatisticsUser, user ? 1 : 0);
}

int TamblinFile::getGTStatisticsUserState()
{
    return get(_gtStatisticsUser);
}

void TamblinFile::setGT2StatisticsUser(bool user)
{
    set(_gt2StatisticsUser, user ? 1 : 0);
}

int TamblinFile::getGT2StatisticsUserState()
{
    return get(_gt2StatisticsUser);
}

void TamblinFile::setIs2DayLoginUser(int value)
{
    set(_twoDayLoginUser, value);
}

int TamblinFile::getIs2DayLoginUser()
{
    return get(_twoDayLoginUser);
}

void TamblinFile::setPrivacyPromptState(int state)
{
    set(_privacyPromptState, state);
}

int TamblinFile::getPrivacyPromptState()
{
    return get(_privacyPromptState);
}

void TamblinFile::setIsEUCountryState(int state)
{
    set(_euCountryState, state);
}

int TamblinFile::getIsEUCountryState()
{
    return get(_euCountryState);
}

// ---- server configuration ----

void TamblinFile::setServerConfigAdVersion(int version)
{
    // This key carries no app version, so the number stays readable after an app update, whereas
    // the text of setServerConfig is kept per version.
    setPlatformIntForKey(kKeyServerConfigAdVersion, version);
}

int TamblinFile::getServerConfigAdVersion()
{
    return getPlatformIntForKey(kKeyServerConfigAdVersion);
}

void TamblinFile::setServerConfig(const std::string& text)
{
    // The app version is part of the key: version 12 uses "TamblinServerConfig12" and does not see
    // a text saved under 11. getServerConfig must build the same key, so change both together.
    setPlatformStringForKey(
        kKeyServerConfigPrefix + std::to_string(TamblinUserData::getInstance()->getAppVersion()), text);
}

std::string TamblinFile::getServerConfig()
{
    return getPlatformStringForKey(kKeyServerConfigPrefix +
                                   std::to_string(TamblinUserData::getInstance()->getAppVersion()));
}

// ---- house ads ----

void TamblinFile::setAdPackageSet(const std::string& text)
{
    // The store holds the encrypted form, so read this entry through getAdPackageSet; a direct
    // read of the key gives text that is not JSON.
    setPlatformStringForKey(kKeyAdPackageSet, TamblinTool::getInstance()->encrypt(text));
}

std::string TamblinFile::getAdPackageSet()
{
    return TamblinTool::getInstance()->decrypt(getPlatformStringForKey(kKeyAdPackageSet));
}

void TamblinFile::addAdPackage(const std::string& package)
{
    std::string error;
    const json11::Json set = json11::Json::parse(getAdPackageSet(), error);
    json11::Json::array items;
    // An empty store text does not parse, and neither that nor JSON other than an array stops the
    // call: items stays empty and the set starts again with this package alone.
    if (error.empty() && set.is_array()) {
        for (const json11::Json& item : set.array_items()) {
            // A package already in the set ends the call before anything is written, so the list
            // holds no duplicates from here: adding "b" to ["a"] stores both names, and adding it
            // again changes nothing.
            if (item.string_value() == package) return;
        }
        items = set.array_items();
    }
    items.emplace_back(package);
    setAdPackageSet(json11::Json(items).dump());
}

void TamblinFile::setAdDataArrayString(const std::string& placement, const std::string& text)
{
    // The placement goes in front of a fixed suffix, giving one entry per placement.
    // getAdDataArrayString has to build the same key and undo the encryption.
    setPlatformStringForKey(placement + kKeyAdDataArraySuffix, TamblinTool::getInstance()->encrypt(text));
}

std::string TamblinFile::getAdDataArrayString(const std::string& placement)
{
    return TamblinTool::getInstance()->decrypt(getPlatformStringForKey(placement + kKeyAdDataArraySuffix));
}

// ---- ids ----

void TamblinFile::setDeviceId(const std::string& id)
{
    _deviceId = id;
    setPlatformStringForKey(kKeyDeviceId, id);
}

std::string TamblinFile::getDeviceId()
{
    // An empty member means "not loaded", so until an id is set each call asks the store, and an
    // id set by an earlier run is picked up here.
    if (_deviceId.empty()) _deviceId = getPlatformStringForKey(kKeyDeviceId);
    return _deviceId;
}

std::string TamblinFile::getRandomUUID()
{
    if (_randomUUID.empty()) _randomUUID = getPlatformStringForKey(kKeyRandomUUID);
    // Reached only when neither memory nor store has an id. The new one is stored at once, since
    // otherwise each run would make up another and the install would not keep one identity.
    if (_randomUUID.empty()) {
        _randomUUID = TamblinTool::getInstance()->randomString(kRandomUUIDLength);
        setPlatformStringForKey(kKeyRandomUUID, _randomUUID);
    }
    return _randomUUID;
}

std::string TamblinFile::getIpCountryCode()
{
    // Keeps no memory copy, so a country written to this key during the run shows at the next
    // call.
    return getPlatformStringForKey(kKeyIpCountry);
}
