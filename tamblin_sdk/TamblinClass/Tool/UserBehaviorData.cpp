/*
 * Collects a player's taps, moves and per-move counts in memory and turns them into three JSON
 * uploads. During a move the caller feeds the area, the move times and the counts; shootStepRecord
 * formats them as text, addLevelInfoForShootStep files that text under its level and play, and
 * sendPlayLevelInfo later sends the collected text with the level's result. The uploads share one
 * gate, uploadsOn, and one exit, send. Only the user-info reply changes stored state.
 */
#include "UserBehaviorData.h"

#include <cmath>
#include <new>

#include "NetAct.h"
#include "TamblinFile.h"
#include "TamblinNet.h"
#include "TamblinPlatform.h"
#include "TamblinSdk.h"
#include "TamblinTool.h"
#include "TamblinUserData.h"
#include "json11.hpp"

using json11::Json;

namespace {

UserBehaviorData* s_instance = nullptr;

// Comma-separated with no trailing comma: {7, -1, 0} gives "7,-1,0". The values carry no names, so
// their order at each call is part of the upload format.
std::string joined(std::initializer_list<int64_t> numbers)
{
    std::string text;
    for (int64_t n : numbers) {
        if (!text.empty()) text += ",";
        text += std::to_string(n);
    }
    return text;
}

// A float coordinate truncated toward zero; out of the int range it saturates.
int truncated(float value)
{
    // NaN fails both comparisons below, and casting it to int is undefined, so it is caught first.
    // The upper bound as a float is really 2147483648, hence >= instead of >.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

bool isOkReply(const std::string& reply)
{
    std::string error;
    const Json parsed = Json::parse(reply, error);
    // json11 returns a null value for a missing key or a non-object, so a malformed reply simply
    // counts as not OK. A status sent as the string "1" does not count either.
    return error.empty() && parsed["status"].is_number() && parsed["status"].number_value() == 1;
}

void ignoreReply(const std::string&) {}

void onUserInfoReply(const std::string& reply)
{
    TamblinFile* file = TamblinFile::getInstance();
    // Marked only after a confirmed reply, so the device info goes along with every user-info
    // upload until one is acknowledged.
    if (isOkReply(reply) && !file->isDeviceInfoSendFinished()) file->setDeviceInfoSendFinish(true);
}

} // namespace

UserBehaviorData* UserBehaviorData::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) UserBehaviorData();
    return s_instance;
}

void UserBehaviorData::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void UserBehaviorData::setStartButtonTimeMsec(int ms)
{
    // -1 means the start button has not been tapped yet. Only the first time is kept, and it also
    // ends the click count below.
    if (_startButtonTimeMsec == -1) _startButtonTimeMsec = ms;
}

void UserBehaviorData::addClickNumBeforeStartButton()
{
    if (_startButtonTimeMsec == -1) ++_clickNumBeforeStartButton;
}

void UserBehaviorData::setSkipStartAnimPosition(int position)
{
    _skipStartAnimPosition = position;
    _skipStartAnimTimeMsec =
        static_cast<int>(TamblinTool::getInstance()->getIntervalTimeMsecForStart("ClickSkipAnimTime"));
}

void UserBehaviorData::addCurMoveTimeMsecString(int ms)
{
    // Leaves a trailing comma, as in "120,340,", which shootStepRecord removes.
    _curMoveTimeMsec += std::to_string(ms) + ",";
}

void UserBehaviorData::resetCurAreaVer2()
{
    // The minimum starts high and the maximum at zero, so the first point with coordinates between
    // 0 and kAreaResetMin becomes both corners.
    _areaMin = {kAreaResetMin, kAreaResetMin};
    _areaMax = {0.f, 0.f};
}

void UserBehaviorData::setCurAreaVec2(const fenmo2d::Vec2& point)
{
    // Four separate tests without else, because the first point after a reset has to move the
    // minimum and the maximum alike.
    if (point.x < _areaMin.x) _areaMin.x = point.x;
    if (point.y < _areaMin.y) _areaMin.y = point.y;
    if (point.x > _areaMax.x) _areaMax.x = point.x;
    if (point.y > _areaMax.y) _areaMax.y = point.y;
}

void UserBehaviorData::addLevelInfoForShootStep(int level, int play, const std::string& text)
{
    // Level 7 in play 3 has the key 30007. Levels must stay below kStepRecordPlayFactor for keys
    // to be distinct. The cast makes the product 64 bits wide before it can overflow.
    _stepRecords[level + static_cast<int64_t>(play) * kStepRecordPlayFactor] += text;
}

std::string UserBehaviorData::getLevelInfoForShootStep(int level, int play)
{
    return _stepRecords[level + static_cast<int64_t>(play) * kStepRecordPlayFactor] + "@";
}

std::string UserBehaviorData::shootStepRecord(int moveMsec) const
{
    std::string moveTimes = _curMoveTimeMsec;
    if (!moveTimes.empty()) moveTimes.pop_back();
    // Records of one play are appended to each other, so all but step 1 begin with a comma. The
    // step number must therefore be raised before the first record. Step 2 taking 850 ms with
    // moves "120,340," starts ",2,850,120,340@", and the area and counts follow.
    std::string line = _curShootStepNum == 1 ? "" : ",";
    line += std::to_string(_curShootStepNum) + "," + std::to_string(moveMsec) + "," + moveTimes + "@";
    line += joined({truncated(_areaMin.x), truncated(_areaMin.y), truncated(_areaMax.x),
                    truncated(_areaMax.y), _curClickSwapNum, _curShootCollisionNum, _curShootExplodeNum,
                    _curShootDropNum, _curContinueShootNum});
    return line;
}

bool UserBehaviorData::uploadsOn() const
{
    return TamblinSdk::getInstance()->isUserBehaviorData() && _gameLevelType == kUploadLevelType;
}

int UserBehaviorData::secondDayMark(int64_t now, int64_t firstLaunchSec)
{
    TamblinFile* file = TamblinFile::getInstance();
    const int stored = file->getIs2DayLoginUser();
    // -2 stands for undecided; any other stored value is final.
    if (stored != -2) return stored;
    // Compares UTC day numbers, not elapsed time: a first launch at second 86399 and a login at
    // 86400 are already one day apart.
    const int64_t days = now / 86400 - firstLaunchSec / 86400;
    if (days == 1) {
        file->setIs2DayLoginUser(1);
        return 1;
    }
    if (days > 1) {
        file->setIs2DayLoginUser(0);
        return 0;
    }
    // Still the install day, or the clock was set back: answers 0 without storing it, so a later
    // login can still decide.
    return 0;
}

void UserBehaviorData::send(int kind, const std::string& json, const char* logFormat,
                            void (*onReply)(const std::string& reply))
{
    TamblinTool::AdLog(logFormat, json.c_str());
    // The suffix is added after scrambling, so it stays readable as a separate parameter.
    const std::string payload = TamblinTool::getInstance()->encrypt(json) + "&test=1";
    TamblinNet::getInstance()->sendHttp(static_cast<NET_ACT>(kind), payload, onReply, kRetries,
                                        kRetryDelaySec);
}

void UserBehaviorData::sendUserInfo()
{
    if (!uploadsOn()) return;
    TamblinFile* file = TamblinFile::getInstance();
    TamblinUserData* user = TamblinUserData::getInstance();
    TamblinTool* tool = TamblinTool::getInstance();
    const int64_t firstLaunch = file->getFirstLaunchSec();
    const int64_t now = tool->getCurTimeSec();
    Json::object object{
        {"createTime", static_cast<double>(firstLaunch)},
        {"uuid", file->getRandomUUID()},
        {"packname", TamblinPlatform::getPackageName()},
        {"firstVersion", user->getFirstAppVersion()},
    };
    if (!file->isDeviceInfoSendFinished())
        object["deviceInfo"] = TamblinPlatform::getDeviceName() + "," +
                               TamblinPlatform::getDeviceResolution() + "," +
                               TamblinPlatform::getAndroidVersion() + "," + tool->getCurrentLanguageCode() +
                               "," + TamblinPlatform::getCountryCode();
    // Building this list can also store the second-day mark, before the upload has succeeded.
    object["usInfo"] =
        joined({now, user->getLoginGameNum(), now - firstLaunch, user->getGameTotalTimeSec(),
                user->getLevelTotalTimeSec(), file->getMaxLevel(), secondDayMark(now, firstLaunch)});
    send(NET_ACT_BEHAVIOR_USER_INFO, Json(object).dump(), "UserBehaviorData登入数据:%s", onUserInfoReply);
}

void UserBehaviorData::sendGameOutInfo(bool start)
{
    if (!uploadsOn()) return;
    TamblinFile* file = TamblinFile::getInstance();
    if (start) {
        // Returning here leaves the sends unarmed. Once armed they stay so for the life of the
        // instance, even when the player passes kMaxLevelForGameOut during the run.
        if (file->getMaxLevel() > kMaxLevelForGameOut) return;
        _gameOutArmed = true;
    } else if (!_gameOutArmed) {
        return;
    }
    TamblinUserData* user = TamblinUserData::getInstance();
    const Json::object object{
        {"createTime", static_cast<double>(user->getCurLoginGameTimeSec())},
        {"uuid", file->getRandomUUID()},
        {"packname", TamblinPlatform::getPackageName()},
        {"loginId", user->getLoginGameNum()},
        {"loginInfo", joined({_startButtonTimeMsec, _clickNumBeforeStartButton, _skipStartAnimPosition,
                              _skipStartAnimTimeMsec, user->getCurPlayGameTimeSec()})},
    };
    send(NET_ACT_BEHAVIOR_GAME_OUT, Json(object).dump(), "UserBehaviorData游戏外数据:%s", ignoreReply);
}

void UserBehaviorData::sendPlayLevelInfo()
{
    if (!uploadsOn()) return;
    TamblinUserData* user = TamblinUserData::getInstance();
    const int level = user->getCurLevel();
    const int64_t enterTime = user->getCurEnterLevelTimeSec();
    // The entry time is -1 while no level is open, so this has to be called before the level
    // statistics close the level.
    if (level >= kPlayLevelBelow || enterTime == -1) return;
    const int play = user->getPlayNumForLevel(level);
    // The step records end with "@", which separates them from the result: a play without records
    // gives "@1,95,3,20,4" for a win in 95 seconds with 3 stars, 20 bubbles shot and 4 remaining.
    const std::string info =
        getLevelInfoForShootStep(level, play) + joined({_curGameState, _curPlayLevelTimeSec, _curLevelStar,
                                                        _curShootBubbleNum, _curRemainShootBubbleNum});
    const Json::object object{
        {"createTime", static_cast<double>(enterTime)},
        {"uuid", TamblinFile::getInstance()->getRandomUUID()},
        {"packname", TamblinPlatform::getPackageName()},
        {"lvId", level},
        {"playId", play},
        {"loginId", user->getLoginGameNum()},
        {"lvInfo", info},
    };
    send(NET_ACT_BEHAVIOR_PLAY_LEVEL, Json(object).dump(), "UserBehaviorData游戏内数据:%s", ignoreReply);
}
