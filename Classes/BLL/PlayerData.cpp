/*
 * Keeps the player's saved state in memory and writes changes through to the key-value store.
 * getInstance makes the single object and load fills its fields, from which most getters then
 * answer. A setter changes its field, hands the new value to a put method and ends with commit.
 * Both write and commit look at _batchDepth: at zero the store is changed and flushed at once,
 * above zero the change waits in _pending until the outermost SaveBatch ends. Level records are
 * loaded on demand into _levelCache.
 */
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

// These strings are the saved format: after a change to one, load no longer finds the old value
// and takes the default.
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

// Entry i is the key of _leftMoveRate[i], so the order here is the age order of the saved window.
const char* const kLeftMoveRateKeys[PlayerData::kLeftMoveRateCount] = {
    "STORAGE_KEY_LEFTMOVE_RATE1", "STORAGE_KEY_LEFTMOVE_RATE2", "STORAGE_KEY_LEFTMOVE_RATE3",
    "STORAGE_KEY_LEFTMOVE_RATE4", "STORAGE_KEY_LEFTMOVE_RATE5", "STORAGE_KEY_LEFTMOVE_RATE6",
    "STORAGE_KEY_LEFTMOVE_RATE7", "STORAGE_KEY_LEFTMOVE_RATE8", "STORAGE_KEY_LEFTMOVE_RATE9",
    "STORAGE_KEY_LEFTMOVE_RATE10"};

// The position is the guide number callers pass in; reordering the list would attach saved flags
// to other guides.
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
    // Adding in 64 bits avoids signed overflow: INT_MAX plus 1 stays INT_MAX instead of being
    // undefined.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

void dispatchLifeChange()
{
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PlayerData::kEventLifeChange);
}

std::string levelRecordText(const PlayLvMes& mes)
{
    // getLevelMes reads these same field names back, so both places must change together.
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
    // strtoll leaves end at the start when it finds no digits. Trailing text is ignored, so "12ab"
    // gives 12, and a number too large for 64 bits gives the nearest limit.
    if (end == begin) return 0;
    return static_cast<int64_t>(value);
}

PlayerData* PlayerData::getInstance()
{
    if (!s_instance) {
        // A failed allocation gives null instead of throwing, which is why SaveBatch checks its
        // pointer.
        s_instance = new (std::nothrow) PlayerData();
        if (s_instance) s_instance->load();
    }
    return s_instance;
}

void PlayerData::destroyInstance()
{
    // Frees the cached level records too, so pointers from getLevelMes end here.
    delete s_instance;
    s_instance = nullptr;
}

PlayerData::SaveBatch::SaveBatch() : _player(PlayerData::getInstance())
{
    // A nested batch only raises the depth; its writes join the same queue.
    if (_player) ++_player->_batchDepth;
}

PlayerData::SaveBatch::~SaveBatch()
{
    // Closing an inner batch takes the depth from 2 to 1 and returns; only the step to 0 goes on
    // to write.
    if (!_player || --_player->_batchDepth > 0) return;
    fenmo2d::UserDefault* ud = store();
    // Replayed in the order of the calls, so a key written twice ends with its last value.
    for (const auto& apply : _player->_pending)
        apply(ud);
    _player->_pending.clear();
    ud->flush();
}

void PlayerData::write(std::function<void(fenmo2d::UserDefault*)> apply)
{
    // The put methods capture key and value by copy, so a queued write does not depend on the
    // caller's strings still existing.
    if (_batchDepth > 0)
        _pending.push_back(std::move(apply));
    else
        apply(store());
}

void PlayerData::putBool(const std::string& key, bool value)
{
    write([key, value](fenmo2d::UserDefault* ud) { ud->setBoolForKey(key, value); });
}

void PlayerData::putInt(const std::string& key, int value)
{
    write([key, value](fenmo2d::UserDefault* ud) { ud->setIntegerForKey(key, value); });
}

void PlayerData::putFloat(const std::string& key, float value)
{
    write([key, value](fenmo2d::UserDefault* ud) { ud->setFloatForKey(key, value); });
}

void PlayerData::putString(const std::string& key, const std::string& value)
{
    write([key, value](fenmo2d::UserDefault* ud) { ud->setStringForKey(key, value); });
}

void PlayerData::commit()
{
    // Inside a batch this does nothing, since the closing batch flushes once for all its writes.
    if (_batchDepth == 0) store()->flush();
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
    // Kept as text because milliseconds since 1970 do not fit a 32-bit integer.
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
    // addOneLeftMoveRate uses this count as an array index, so it must be in range before anything
    // else runs: -3 becomes 0 and 25 becomes 10.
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
    // Listeners run after the save call. In an open batch the event still goes out at once, while
    // the stored value follows later; getLife already gives the new count.
    saveLife();
    dispatchLifeChange();
}

void PlayerData::saveLife()
{
    putInt(kKeyLife, _life);
    commit();
}

void PlayerData::setLife(int n)
{
    // Not limited to kMaxLife; a larger count stands until addLife, addLifeToFull or reduceLife
    // brings it back into range.
    _life = n;
    storeLife();
}

void PlayerData::addLife(int n)
{
    // With 4 lives, adding 3 makes 7, which is cut to 5. A negative n stops at 0.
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
    // Must look at the count before the subtraction: spending the last life, from 1 to 0, still
    // marks the level as opened.
    if (n == 1 && _life > 0) setMaxLevelOpened(true);
    // n is widened before it is negated, because negating INT_MIN as an int would overflow.
    _life = std::clamp(addClamped(_life, -static_cast<int64_t>(n)), 0, kMaxLife);
    logDebug("---reduce life: %d", _life);
    storeLife();
    // Comes last so that the clock starts with the reduced count already in place.
    CtlLifeCD::getInstance()->start();
}

void PlayerData::setLifeCD()
{
    if (_lifeCD[0] < 0) logDebug("-----------------cd start : %lld", static_cast<long long>(_lifeCD[0]));
    // getLifeCD hands out the array itself, so changes made through that pointer reach the store
    // only when this method runs.
    putString(kKeyLifeCDStart, convertLongToString(_lifeCD[0]));
    putInt(kKeyLifeCDStop, static_cast<int>(_lifeCD[1]));
    commit();
}

// --- levels ---

void PlayerData::updateMaxLevel()
{
    // The flag speaks of the old highest level, so it is cleared for the new one. This call
    // commits by itself; a surrounding batch joins it with the raised level in one flush.
    setMaxLevelOpened(false);
    _maxLevel = addClamped(_maxLevel, 1);
    putInt(kKeyMaxLevel, _maxLevel);
    commit();
}

void PlayerData::setMaxLevelOpened(bool opened)
{
    _maxLevelOpened = opened;
    putBool(kKeyMaxLevelOpened, opened);
    commit();
}

PlayLvMes* PlayerData::getLevelMes(int id)
{
    const std::string cacheKey = kLevelCachePrefix + std::to_string(id);
    auto it = _levelCache.find(cacheKey);
    // Only the first request for a level reads the store; later ones share the cached record,
    // including changes not yet saved.
    if (it == _levelCache.end()) {
        const std::string key = levelRecordKey(id);
        const std::string text = store()->getStringForKey(key, "");
        auto mes = std::make_unique<PlayLvMes>();
        mes->id = id;
        if (text.empty()) {
            // Without a saved record only level 1 starts open; the check against _maxLevel below
            // may open others.
            mes->open = (id == 1);
        } else {
            std::string err;
            // After a parse error doc is a JSON null, whose fields read as 0 and false, so the
            // record keeps its id and is otherwise empty. Missing or wrongly typed fields read the
            // same way.
            json11::Json doc = json11::Json::parse(text, err);
            if (!err.empty())
                log("PlayerData: record of level %d is not JSON (%s); read as empty", id, err.c_str());
            mes->star = doc["star"].int_value();
            mes->score = doc["score"].int_value();
            mes->open = doc["open"].bool_value();
            mes->complete = doc["complete"].bool_value();
            mes->failCounter = doc["failCounter"].int_value();
        }
        // Reading writes nothing: a record never saved re-derives its defaults on the next read.
        it = _levelCache.emplace(cacheKey, std::move(mes)).first;
    }
    // Done on every call, not just on loading, because _maxLevel can rise after a record was
    // cached. With _maxLevel at 7, level 7 is open and level 8 keeps its own flag. The change
    // stays in memory until saveLevelMes.
    if (_maxLevel >= id) it->second->open = true;
    // The map owns each record through a unique_ptr, so its address does not move as more levels
    // are added.
    return it->second.get();
}

void PlayerData::saveLevelMes(int id)
{
    auto it = _levelCache.find(kLevelCachePrefix + std::to_string(id));
    if (it == _levelCache.end()) return;
    // The text is made now, even in a batch; fields changed after this call need another save.
    putString(levelRecordKey(id), levelRecordText(*it->second));
    commit();
}

bool PlayerData::getLvEggShow(int id) const
{
    return store()->getBoolForKey(levelEggKey(id), false);
}

void PlayerData::setLvEggShow(int id)
{
    putBool(levelEggKey(id), true);
    commit();
}

// --- drop-rate balancing ---

void PlayerData::updateBalanceDropRate(float rate)
{
    _balanceDropRate = rate;
    putFloat(kKeyBalanceDropRate, rate);
    commit();
}

void PlayerData::updateBalanceDropRateSecond(float rate)
{
    _balanceDropRateSecond = rate;
    putFloat(kKeyBalanceDropRateSecond, rate);
    commit();
}

void PlayerData::getBalanceLastLv(int* id, int* result) const
{
    // Either pointer may be null when the caller wants just one of the values.
    if (id) *id = _balanceLastLvId;
    if (result) *result = _balanceLastLvResult;
}

void PlayerData::setBalanceLastLv(int id, int result)
{
    _balanceLastLvId = id;
    _balanceLastLvResult = result;
    putInt(kKeyBalanceLastLvId, id);
    putInt(kKeyBalanceLastLvResult, result);
    commit();
}

void PlayerData::addOneLeftMoveRate(float rate)
{
    // While the window fills, the count is also the next free index: with 3 rates stored, the new
    // one goes to index 3 and the count becomes 4.
    if (_leftMoveRateLen < kLeftMoveRateCount) {
        _leftMoveRate[_leftMoveRateLen] = rate;
        putFloat(kLeftMoveRateKeys[_leftMoveRateLen], rate);
        ++_leftMoveRateLen;
        putInt(kKeyLeftMoveLen, _leftMoveRateLen);
    } else {
        // Moves entries 1 to 9 down to 0 to 8, dropping the oldest. std::copy allows this overlap
        // because the destination starts before the source.
        std::copy(_leftMoveRate + 1, _leftMoveRate + kLeftMoveRateCount, _leftMoveRate);
        _leftMoveRate[kLeftMoveRateCount - 1] = rate;
        // Every entry has moved, so all ten keys are rewritten; the count stays at 10 and needs no
        // write.
        for (int i = 0; i < kLeftMoveRateCount; ++i)
            putFloat(kLeftMoveRateKeys[i], _leftMoveRate[i]);
    }
    commit();
}

// --- counters, flags and settings ---

void PlayerData::setSoundEnabled(bool on)
{
    _soundOn = on;
    putBool(kKeySound, on);
    commit();
}

void PlayerData::setMusicEnabled(bool on)
{
    _musicOn = on;
    putBool(kKeyMusic, on);
    commit();
}

void PlayerData::updatePowerFruitNum(int n)
{
    // n replaces the stored number; it is not added to it.
    _powerFruitNum = n;
    putInt(kKeyPowerFruitNum, n);
    commit();
}

void PlayerData::updateTotalGameTimes()
{
    // Stops at INT_MAX instead of wrapping to a negative count.
    _totalGameTimes = addClamped(_totalGameTimes, 1);
    putInt(kKeyGameTotalTimes, _totalGameTimes);
    commit();
}

void PlayerData::updateTotalSuccessTimes()
{
    _totalSuccessTimes = addClamped(_totalSuccessTimes, 1);
    putInt(kKeySuccessTotalTimes, _totalSuccessTimes);
    commit();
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
    // Guards both the flag array and the key table, which share this index. An unknown number is
    // logged and nothing is stored.
    if (i < 0 || i >= kBoostGuideCount) {
        log("PlayerData: booster guide %d does not exist", i);
        return;
    }
    _boostGuideShowed[i] = true;
    putBool(kBoostGuideKeys[i], true);
    commit();
}

void PlayerData::setPlayerMarked(bool marked)
{
    _playerMarked = marked;
    putBool(kKeyPlayerMarked, marked);
    commit();
}

int PlayerData::getFBADSindex()
{
    // Integer division gives whole days since 1970: 172799 seconds is day 1 and 172800 is day 2.
    const int day = static_cast<int>(fenmo2d::Clock::time() / kSecondsPerDay);
    // Any difference counts, so a clock set back also moves the index, and several missed days
    // move it by one step only. On a new installation the date is 0 and the index 1, so the first
    // call normally answers 2.
    if (day != _fbAdsDate) {
        _fbAdsDate = day;
        // Goes from 3 to 4, and from 4 back to 1.
        _fbAdsIdx = _fbAdsIdx < kFbAdsIndexCount ? _fbAdsIdx + 1 : 1;
        putInt(kKeyFbAdsDate, _fbAdsDate);
        putInt(kKeyFbAdsIdx, _fbAdsIdx);
        commit();
    }
    // Covers an out-of-range index from the store when the day has not changed: a stored 9 is
    // answered as 4.
    _fbAdsIdx = std::clamp(_fbAdsIdx, 1, kFbAdsIndexCount);
    return _fbAdsIdx;
}

void PlayerData::addPlayerSkillScore(int n)
{
    // n may be negative; the sum is held to the int range, not to zero.
    _playerSkillScore = addClamped(_playerSkillScore, n);
    putInt(kKeySkillScore, _playerSkillScore);
    commit();
}

bool PlayerData::isPlayerSkillRecord(int g) const
{
    // Levels without a bit count as already recorded. The check also keeps the shift valid, as g =
    // 0 would shift by -1.
    if (g <= 0 || g > kMaxSkillRecordLevel) return true;
    // Level g is bit g - 1: a list of 5, binary 101, holds levels 1 and 3.
    return (static_cast<unsigned>(_skillRecList) >> (g - 1)) & 1u;
}

void PlayerData::setPlayerSkillRecord(int g)
{
    if (g <= 0 || g > kMaxSkillRecordLevel) return;
    // Level 31 uses bit 30, so the sign bit is never set here. Recording a level twice changes
    // nothing.
    _skillRecList = static_cast<int>(static_cast<unsigned>(_skillRecList) | (1u << (g - 1)));
    putInt(kKeySkillRecList, _skillRecList);
    commit();
}

bool PlayerData::isAllPlayerSkillRecord() const
{
    return _skillRecList == kFirstTenLevelsRecorded;
}

int PlayerData::chooseLevelType(int& slot, const char* key, bool iosLog)
{
    // 0, the default from load, means no group has been drawn. slot refers to the member itself,
    // so the drawn group is kept in memory as well as stored, and later calls return it.
    if (slot < 1) {
        if (!iosLog) logDebug("[LEVELTYPE] No level type");
        slot = OrvUtil::randomInt(1, kLevelTypeCount);
        putInt(key, slot);
        commit();
    }
    if (iosLog)
        logDebug("---------LEVEL TYPE is: %d", slot);
    else
        logDebug("[LEVELTYPE]LEVEL TYPE is: %d", slot);
    return slot;
}

int PlayerData::getLevelTypeAndroid()
{
    // Each slot is drawn separately, so this group and the one from getLevelTypeIOS can differ.
    return chooseLevelType(_levelType, kKeyLevelType, false);
}

int PlayerData::getLevelTypeIOS()
{
    return chooseLevelType(_levelTypeIOS, kKeyLevelTypeIOS, true);
}
