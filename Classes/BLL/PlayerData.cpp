#include "PlayerData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

#include "CtlLifeCD.h"
#include "OrvUtil.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "game.h"
#include "json11.hpp"

using fenmo2d::log;
using fenmo2d::logDebug;

namespace {

constexpr const char* kKeySound = "STORAGE_KEY_SOUND";
constexpr const char* kKeyMusic = "STORAGE_KEY_MUSIC";
constexpr const char* kKeyMaxLevel = "STORAGE_KEY_MAXLEVEL";
constexpr const char* kKeyLife = "STORAGE_KEY_LIFE";
constexpr const char* kKeyLifeCDStart = "STORAGE_KEY_LIFE_CD_START_STRING";
constexpr const char* kKeyLifeCDStop = "STORAGE_KEY_LIFE_CD_STOP";
constexpr const char* kKeyBalanceDropRate = "STORAGE_KEY_BALANCE_DROP_RATE";
constexpr const char* kKeyBalanceDropRateSecond = "STORAGE_KEY_BALANCE_DROP_RATE_SECOND";
constexpr const char* kKeyBalanceLastLvId = "STORAGE_KEY_BALANCE_LASTLV_ID";
constexpr const char* kKeyBalanceLastLvResult = "STORAGE_KEY_BALANCE_LASTLV_RESULT";
constexpr const char* kKeyLeftMoveLen = "STORAGE_KEY_BALANCE_LEFTMOVE_LEN";
constexpr const char* kKeyGameTotalTimes = "STORAGE_KEY_GAME_TOTAL_TIMES";
constexpr const char* kKeySuccessTotalTimes = "STORAGE_KEY_SUCCESS_TOTAL_TIMES";
constexpr const char* kKeyFbAdsDate = "STORAGE_KEY_FBADS_DATE";
constexpr const char* kKeyFbAdsIdx = "STORAGE_KEY_FBADS_IDX";
constexpr const char* kKeyPowerFruitNum = "STORAGE_KEY_POWER_FRUIT_NUM";
constexpr const char* kKeyMaxLevelOpened = "STORAGE_KEY_MAXLEVEL_OPENED";
constexpr const char* kKeySkillScore = "STORAGE_KEY_PLAYER_SKILLSCORE";
constexpr const char* kKeySkillRecList = "STORAGE_KEY_SKILL_REC_LIST";
constexpr const char* kKeyPlayerMarked = "STORAGE_KEY_PLAYER_MARKED";
constexpr const char* kKeyLevelTypeIOS = "STORAGE_KEY_LEVELTYPE_IOS";
constexpr const char* kKeyLevelType = "NewTestLevelType";
constexpr const char* kKeyLevelRecordPrefix = "STORAGE_KEY_GAME_LEVEL";
constexpr const char* kKeyLevelEggPrefix = "STORAGE_KEY_LEVEL_EGG";
constexpr const char* kLevelCachePrefix = "_lv";

constexpr int kSecondsPerDay = 86400;
constexpr int kFbAdsIndexCount = 4;
// Skill-recorded set with levels 1 to 10 all in.
constexpr int kFirstTenLevelsRecorded = 1023;

const char* const kLeftMoveRateKeys[PlayerData::kLeftMoveRateCount] = {
    "STORAGE_KEY_LEFTMOVE_RATE1", "STORAGE_KEY_LEFTMOVE_RATE2", "STORAGE_KEY_LEFTMOVE_RATE3",
    "STORAGE_KEY_LEFTMOVE_RATE4", "STORAGE_KEY_LEFTMOVE_RATE5", "STORAGE_KEY_LEFTMOVE_RATE6",
    "STORAGE_KEY_LEFTMOVE_RATE7", "STORAGE_KEY_LEFTMOVE_RATE8", "STORAGE_KEY_LEFTMOVE_RATE9",
    "STORAGE_KEY_LEFTMOVE_RATE10"};

const char* const kBoostGuideKeys[PlayerData::kBoostGuideCount] = {
    "STORAGE_KEY_1_STEP",   "STORAGE_KEY_1_RAINBOW", "STORAGE_KEY_1_BOMB",   "STORAGE_KEY_2_FORK",
    "STORAGE_KEY_2_GLOVE",  "STORAGE_KEY_2_STRAW",   "STORAGE_KEY_2_CLOCK",  "STORAGE_KEY_2_HOR",
    "STORAGE_KEY_2_VER",    "STORAGE_KEY_2_STEP",    "STORAGE_KEY_2_CHERRY", "STORAGE_KEY_2_XCROSS",
    "STORAGE_KEY_2_ADDNUM", "STORAGE_KEY_1_HOR",     "STORAGE_KEY_1_VER",    "STORAGE_KEY_1_BOOM",
    "STORAGE_KEY_2_REROLL", "STORAGE_KEY_1_HEART"};

PlayerData* s_instance = nullptr;

fenmo2d::UserDefault* store()
{
    return fenmo2d::UserDefault::getInstance();
}

// a + b kept inside the int range: stored counters may come from a tampered file.
int addClamped(int a, int64_t b)
{
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

void dispatchLifeChange()
{
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PlayerData::kEventLifeChange);
}

std::string levelRecordText(const PlayLvMes& mes)
{
    json11::Json::object obj{
        {"id", mes.id},     {"star", mes.star},         {"score", mes.score},
        {"open", mes.open}, {"complete", mes.complete}, {"failCounter", mes.failCounter}};
    return json11::Json(std::move(obj)).dump();
}

} // namespace

std::string convertLongToString(int64_t value)
{
    return std::to_string(static_cast<long long>(value));
}

int64_t convertStringToLong(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    long long value = std::strtoll(begin, &end, 10);
    if (end == begin) return 0;
    return static_cast<int64_t>(value);
}

PlayerData* PlayerData::getInstance()
{
    if (!s_instance) {
        s_instance = new (std::nothrow) PlayerData();
        if (s_instance) s_instance->load();
    }
    return s_instance;
}

void PlayerData::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

std::string PlayerData::levelRecordKey(int id)
{
    return kKeyLevelRecordPrefix + std::to_string(id);
}

std::string PlayerData::levelEggKey(int id)
{
    return kKeyLevelEggPrefix + std::to_string(id);
}

PlayerData::PlayerData() = default;

void PlayerData::load()
{
    fenmo2d::UserDefault* ud = store();
    _musicOn = ud->getBoolForKey(kKeyMusic, true);
    _soundOn = ud->getBoolForKey(kKeySound, true);
    _maxLevel = ud->getIntegerForKey(kKeyMaxLevel, 1);
    _life = ud->getIntegerForKey(kKeyLife, game::_powerSystemEnable ? 0 : 1);
    _lifeCD[0] = convertStringToLong(ud->getStringForKey(kKeyLifeCDStart, "0"));
    _lifeCD[1] = ud->getIntegerForKey(kKeyLifeCDStop, 0);
    for (int i = 0; i < kBoostGuideCount; ++i)
        _boostGuideShowed[i] = ud->getBoolForKey(kBoostGuideKeys[i], false);
    _balanceDropRate = ud->getFloatForKey(kKeyBalanceDropRate, 1.0f);
    _balanceDropRateSecond = ud->getFloatForKey(kKeyBalanceDropRateSecond, 1.0f);
    _balanceLastLvId = ud->getIntegerForKey(kKeyBalanceLastLvId, 0);
    _balanceLastLvResult = ud->getIntegerForKey(kKeyBalanceLastLvResult, 0);
    for (int i = 0; i < kLeftMoveRateCount; ++i)
        _leftMoveRate[i] = ud->getFloatForKey(kLeftMoveRateKeys[i], 0.0f);
    _leftMoveRateLen = ud->getIntegerForKey(kKeyLeftMoveLen, 0);
    if (_leftMoveRateLen < 0 || _leftMoveRateLen > kLeftMoveRateCount) {
        log("PlayerData: stored left-move rate count %d is outside 0 to %d; clamped", _leftMoveRateLen,
            kLeftMoveRateCount);
        _leftMoveRateLen = std::clamp(_leftMoveRateLen, 0, kLeftMoveRateCount);
    }
    _totalGameTimes = ud->getIntegerForKey(kKeyGameTotalTimes, 0);
    _totalSuccessTimes = ud->getIntegerForKey(kKeySuccessTotalTimes, 0);
    _fbAdsDate = ud->getIntegerForKey(kKeyFbAdsDate, 0);
    _fbAdsIdx = ud->getIntegerForKey(kKeyFbAdsIdx, 1);
    _powerFruitNum = ud->getIntegerForKey(kKeyPowerFruitNum, 0);
    _maxLevelOpened = ud->getBoolForKey(kKeyMaxLevelOpened, false);
    _playerSkillScore = ud->getIntegerForKey(kKeySkillScore, 0);
    _skillRecList = ud->getIntegerForKey(kKeySkillRecList, 0);
    _playerMarked = ud->getBoolForKey(kKeyPlayerMarked, false);
    _levelTypeIOS = ud->getIntegerForKey(kKeyLevelTypeIOS, 0);
    _levelType = ud->getIntegerForKey(kKeyLevelType, 0);
}

// --- lives ---

void PlayerData::storeLife()
{
    saveLife();
    dispatchLifeChange();
}

void PlayerData::saveLife()
{
    store()->setIntegerForKey(kKeyLife, _life);
    store()->flush();
}

void PlayerData::setLife(int n)
{
    _life = n;
    storeLife();
}

void PlayerData::addLife(int n)
{
    _life = std::clamp(addClamped(_life, n), 0, kMaxLife);
    storeLife();
}

void PlayerData::addLifeToFull()
{
    _life = kMaxLife;
    storeLife();
}

void PlayerData::reduceLife(int n)
{
    if (n == 1 && _life > 0) setMaxLevelOpened(true);
    _life = std::clamp(addClamped(_life, -static_cast<int64_t>(n)), 0, kMaxLife);
    logDebug("---reduce life: %d", _life);
    storeLife();
    CtlLifeCD::getInstance()->start();
}

void PlayerData::setLifeCD()
{
    if (_lifeCD[0] < 0) logDebug("-----------------cd start : %lld", static_cast<long long>(_lifeCD[0]));
    store()->setStringForKey(kKeyLifeCDStart, convertLongToString(_lifeCD[0]));
    store()->setIntegerForKey(kKeyLifeCDStop, static_cast<int>(_lifeCD[1]));
    store()->flush();
}

// --- levels ---

void PlayerData::updateMaxLevel()
{
    setMaxLevelOpened(false);
    _maxLevel = addClamped(_maxLevel, 1);
    store()->setIntegerForKey(kKeyMaxLevel, _maxLevel);
    store()->flush();
}

void PlayerData::setMaxLevelOpened(bool opened)
{
    _maxLevelOpened = opened;
    store()->setBoolForKey(kKeyMaxLevelOpened, opened);
    store()->flush();
}

PlayLvMes* PlayerData::getLevelMes(int id)
{
    const std::string cacheKey = kLevelCachePrefix + std::to_string(id);
    auto it = _levelCache.find(cacheKey);
    if (it == _levelCache.end()) {
        const std::string key = levelRecordKey(id);
        const std::string text = store()->getStringForKey(key, "");
        auto mes = std::make_unique<PlayLvMes>();
        mes->id = id;
        if (text.empty()) {
            mes->open = (id == 1);
        } else {
            std::string err;
            json11::Json doc = json11::Json::parse(text, err);
            if (!err.empty())
                log("PlayerData: record of level %d is not JSON (%s); read as empty", id, err.c_str());
            mes->star = doc["star"].int_value();
            mes->score = doc["score"].int_value();
            mes->open = doc["open"].bool_value();
            mes->complete = doc["complete"].bool_value();
            mes->failCounter = doc["failCounter"].int_value();
        }
        store()->setStringForKey(key, levelRecordText(*mes));
        store()->flush();
        it = _levelCache.emplace(cacheKey, std::move(mes)).first;
    }
    if (_maxLevel >= id) it->second->open = true;
    return it->second.get();
}

void PlayerData::saveLevelMes(int id)
{
    auto it = _levelCache.find(kLevelCachePrefix + std::to_string(id));
    if (it == _levelCache.end()) return;
    store()->setStringForKey(levelRecordKey(id), levelRecordText(*it->second));
    store()->flush();
}

bool PlayerData::getLvEggShow(int id) const
{
    return store()->getBoolForKey(levelEggKey(id), false);
}

void PlayerData::setLvEggShow(int id)
{
    store()->setBoolForKey(levelEggKey(id), true);
    store()->flush();
}

// --- drop-rate balancing ---

void PlayerData::updateBalanceDropRate(float rate)
{
    _balanceDropRate = rate;
    store()->setFloatForKey(kKeyBalanceDropRate, rate);
    store()->flush();
}

void PlayerData::updateBalanceDropRateSecond(float rate)
{
    _balanceDropRateSecond = rate;
    store()->setFloatForKey(kKeyBalanceDropRateSecond, rate);
    store()->flush();
}

void PlayerData::getBalanceLastLv(int* id, int* result) const
{
    if (id) *id = _balanceLastLvId;
    if (result) *result = _balanceLastLvResult;
}

void PlayerData::setBalanceLastLv(int id, int result)
{
    _balanceLastLvId = id;
    _balanceLastLvResult = result;
    store()->setIntegerForKey(kKeyBalanceLastLvId, id);
    store()->setIntegerForKey(kKeyBalanceLastLvResult, result);
    store()->flush();
}

void PlayerData::addOneLeftMoveRate(float rate)
{
    fenmo2d::UserDefault* ud = store();
    if (_leftMoveRateLen < kLeftMoveRateCount) {
        _leftMoveRate[_leftMoveRateLen] = rate;
        ud->setFloatForKey(kLeftMoveRateKeys[_leftMoveRateLen], rate);
        ++_leftMoveRateLen;
        ud->setIntegerForKey(kKeyLeftMoveLen, _leftMoveRateLen);
    } else {
        std::copy(_leftMoveRate + 1, _leftMoveRate + kLeftMoveRateCount, _leftMoveRate);
        _leftMoveRate[kLeftMoveRateCount - 1] = rate;
        for (int i = 0; i < kLeftMoveRateCount; ++i)
            ud->setFloatForKey(kLeftMoveRateKeys[i], _leftMoveRate[i]);
    }
    ud->flush();
}

// --- counters, flags and settings ---

void PlayerData::setSoundEnabled(bool on)
{
    _soundOn = on;
    store()->setBoolForKey(kKeySound, on);
    store()->flush();
}

void PlayerData::setMusicEnabled(bool on)
{
    _musicOn = on;
    store()->setBoolForKey(kKeyMusic, on);
    store()->flush();
}

void PlayerData::updatePowerFruitNum(int n)
{
    _powerFruitNum = n;
    store()->setIntegerForKey(kKeyPowerFruitNum, n);
    store()->flush();
}

void PlayerData::updateTotalGameTimes()
{
    _totalGameTimes = addClamped(_totalGameTimes, 1);
    store()->setIntegerForKey(kKeyGameTotalTimes, _totalGameTimes);
    store()->flush();
}

void PlayerData::updateTotalSuccessTimes()
{
    _totalSuccessTimes = addClamped(_totalSuccessTimes, 1);
    store()->setIntegerForKey(kKeySuccessTotalTimes, _totalSuccessTimes);
    store()->flush();
}

bool PlayerData::getBoostGuideShowed(int i) const
{
    if (i < 0 || i >= kBoostGuideCount) {
        log("PlayerData: booster guide %d does not exist", i);
        return false;
    }
    return _boostGuideShowed[i];
}

void PlayerData::setBoostGuideShowed(int i)
{
    if (i < 0 || i >= kBoostGuideCount) {
        log("PlayerData: booster guide %d does not exist", i);
        return;
    }
    _boostGuideShowed[i] = true;
    store()->setBoolForKey(kBoostGuideKeys[i], true);
    store()->flush();
}

void PlayerData::setPlayerMarked(bool marked)
{
    _playerMarked = marked;
    store()->setBoolForKey(kKeyPlayerMarked, marked);
    store()->flush();
}

int PlayerData::getFBADSindex()
{
    const int day = static_cast<int>(fenmo2d::Clock::time() / kSecondsPerDay);
    if (day != _fbAdsDate) {
        _fbAdsDate = day;
        _fbAdsIdx = _fbAdsIdx < kFbAdsIndexCount ? _fbAdsIdx + 1 : 1;
        store()->setIntegerForKey(kKeyFbAdsDate, _fbAdsDate);
        store()->setIntegerForKey(kKeyFbAdsIdx, _fbAdsIdx);
        store()->flush();
    }
    _fbAdsIdx = std::clamp(_fbAdsIdx, 1, kFbAdsIndexCount);
    return _fbAdsIdx;
}

void PlayerData::addPlayerSkillScore(int n)
{
    _playerSkillScore = addClamped(_playerSkillScore, n);
    store()->setIntegerForKey(kKeySkillScore, _playerSkillScore);
    store()->flush();
}

bool PlayerData::isPlayerSkillRecord(int g) const
{
    if (g <= 0 || g > kMaxSkillRecordLevel) return true;
    return (static_cast<unsigned>(_skillRecList) >> (g - 1)) & 1u;
}

void PlayerData::setPlayerSkillRecord(int g)
{
    if (g <= 0 || g > kMaxSkillRecordLevel) return;
    _skillRecList = static_cast<int>(static_cast<unsigned>(_skillRecList) | (1u << (g - 1)));
    store()->setIntegerForKey(kKeySkillRecList, _skillRecList);
    store()->flush();
}

bool PlayerData::isAllPlayerSkillRecord() const
{
    return _skillRecList == kFirstTenLevelsRecorded;
}

int PlayerData::chooseLevelType(int& slot, const char* key, bool iosLog)
{
    if (slot < 1) {
        if (!iosLog) logDebug("[LEVELTYPE] No level type");
        slot = OrvUtil::randomInt(1, kLevelTypeCount);
        store()->setIntegerForKey(key, slot);
        store()->flush();
    }
    if (iosLog)
        logDebug("---------LEVEL TYPE is: %d", slot);
    else
        logDebug("[LEVELTYPE]LEVEL TYPE is: %d", slot);
    return slot;
}

int PlayerData::getLevelTypeAndroid()
{
    return chooseLevelType(_levelType, kKeyLevelType, false);
}

int PlayerData::getLevelTypeIOS()
{
    return chooseLevelType(_levelTypeIOS, kKeyLevelTypeIOS, true);
}
