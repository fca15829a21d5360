#include "GTDataUser.h"

#include <new>

#include "AdWorthStatistic.h"
#include "CompactJson.h"
#include "GTDataDay.h"
#include "NumberCasts.h"
#include "TamblinClass/Tool/DeviceIdUtils.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "json11.hpp"

namespace gtuser2 {

namespace {

constexpr const char* kCustomIntKeys[] = {"customInt1", "customInt2", "customInt3", "customInt4",
                                          "customInt5"};

std::string mapString(const std::map<int, int>& map)
{
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) out += "|";
        out += format("%d:%d", key, value);
    }
    return out;
}

// "key:value|..." into the map; the first entry of a key wins.
void readMap(const std::string& text, std::map<int, int>& map)
{
    for (const std::string& piece : split1(text, "|")) {
        if (piece.empty()) continue;
        const std::vector<std::string> parts = split1(piece, ":");
        if (parts.size() >= 2) map.emplace(string2Int(parts[0]), string2Int(parts[1]));
    }
}

int intOf(const json11::Json& value)
{
    return clampToInt(value.number_value());
}

} // namespace

GTDataUser* GTDataUser::create()
{
    auto* user = new (std::nothrow) GTDataUser();
    if (user) user->autorelease();
    return user;
}

GTDataUser::~GTDataUser()
{
    clearSlots();
}

void GTDataUser::clearSlots()
{
    for (GTDataDay*& day : _days) {
        if (day) day->release();
        day = nullptr;
    }
}

GTDataDay* GTDataUser::daySlot(int index) const
{
    if (index < 0 || index >= kDaySlots) return nullptr;
    return _days[static_cast<size_t>(index)];
}

void GTDataUser::setDaySlot(int index, GTDataDay* day)
{
    if (index < 0 || index >= kDaySlots) return;
    GTDataDay*& slot = _days[static_cast<size_t>(index)];
    if (day) day->retain();
    if (slot) slot->release();
    slot = day;
}

void GTDataUser::init()
{
    TamblinUserData* user = TamblinUserData::getInstance();
    languageCode = user->getCurrentLanguageCode();
    packageName = TamblinPlatform::getPackageName();
    firstAppVersion = user->getFirstAppVersion();
    appVersion = TamblinPlatform::getAppVersion();
    deviceName = TamblinPlatform::getDeviceName();
    screenResolution = TamblinPlatform::getDeviceResolution();
    androidVersion = TamblinPlatform::getAndroidVersion();
    maxLevel = user->getMaxLevel();
    totalPlaySeconds = totalUseCount = totalAdShow = firstPayLv = totalPayCount = gemCount = totalCostGem = 0;
    totalPay = 0.f;
    customInt = {};
    props.clear();
    customInts.clear();
    dbg.clear();
    loadAllLocalData();
}

void GTDataUser::startNewUser()
{
    clearSlots();
    submitCounts = {};
    firstLoginTime = getTime();
    deviceId = DeviceIdUtils::getDeviceId();
    randomUUID = TamblinFile::getInstance()->getRandomUUID();
}

void GTDataUser::loadAllLocalData()
{
    const std::string text = fenmo2d::UserDefault::getInstance()->getStringForKey(kStoreKey);
    if (text.empty()) {
        startNewUser();
        return;
    }
    TamblinTool::Log("readed data = %s", text.c_str());
    const json11::Json stored = parseJsonOrNull(text);
    if (!stored.is_object() || !stored["firstLoginTime"].is_number() ||
        intOf(stored["firstLoginTime"]) <= 0) {
        fenmo2d::log("GTDataUser: the stored user record (%zu bytes) does not read; a new record begins",
                     text.size());
        startNewUser();
        return;
    }

    clearSlots();
    for (int i = 0; i < kDaySlots; ++i) {
        const std::string line = stored[std::to_string(i)].string_value();
        if (!line.empty()) setDaySlot(i, GTDataDay::create(line));
    }
    const std::vector<std::string> submit = split1(stored["submit"].string_value(), ",");
    submitCounts = {};
    if (submit.size() == static_cast<size_t>(kDaySlots)) {
        for (size_t i = 0; i < submit.size(); ++i)
            submitCounts[i] = string2Int(submit[i]);
    }
    firstLoginTime = intOf(stored["firstLoginTime"]);
    totalPlaySeconds = intOf(stored["totalMin"]);
    totalUseCount = intOf(stored["totalUseCount"]);
    totalAdShow = intOf(stored["totalAdShow"]);
    firstPayLv = intOf(stored["firstPayLv"]);
    totalPayCount = intOf(stored["totalPayCount"]);
    totalCostGem = intOf(stored["totalCostGem"]);
    gemCount = intOf(stored["gemCount"]);
    for (size_t i = 0; i < customInt.size(); ++i)
        customInt[i] = intOf(stored[kCustomIntKeys[i]]);
    totalPay = narrowToFloat(stored["totalPay"].number_value());
    dbg = stored["dbg"].string_value();
    readMap(stored["props"].string_value(), props);
    readMap(stored["customInts"].string_value(), customInts);
    deviceId = DeviceIdUtils::getDeviceId();
    randomUUID = TamblinFile::getInstance()->getRandomUUID();
    TamblinTool::Log("read saved device id : %s", deviceId.c_str());
}

std::string GTDataUser::getPropsString() const
{
    return mapString(props);
}

std::string GTDataUser::getCustomIntsString()
{
    _fillCustomIntDicWithAdWorthDatas();
    return mapString(customInts);
}

void GTDataUser::_fillCustomIntDicWithAdWorthDatas()
{
    ad::AdWorthStatistic* statistic = ad::AdWorthStatistic::getInstance();
    const std::vector<int> summary = statistic->summaryValues();
    for (size_t i = 0; i < summary.size(); ++i)
        customInts[kFirstAdWorthKey + static_cast<int>(i)] = summary[i];
    for (const auto& [key, value] : statistic->statisticMap())
        customInts[key] = value;
}

std::string GTDataUser::toJsonString()
{
    json11::Json::object object;
    for (int i = 0; i < kDaySlots; ++i)
        if (const GTDataDay* day = _days[static_cast<size_t>(i)])
            object[std::to_string(i)] = day->toJsonString();
    std::string submit;
    for (size_t i = 0; i < submitCounts.size(); ++i) {
        if (i) submit += ",";
        submit += std::to_string(submitCounts[i]);
    }
    object["submit"] = submit;
    object["firstLoginTime"] = firstLoginTime;
    object["totalMin"] = totalPlaySeconds;
    object["totalUseCount"] = totalUseCount;
    object["totalAdShow"] = totalAdShow;
    object["firstPayLv"] = firstPayLv;
    object["totalPayCount"] = totalPayCount;
    object["totalCostGem"] = totalCostGem;
    object["gemCount"] = gemCount;
    for (size_t i = 0; i < customInt.size(); ++i)
        object[kCustomIntKeys[i]] = customInt[i];
    object["totalPay"] = static_cast<double>(totalPay);
    object["deviceId"] = deviceId;
    object["randomUUID"] = randomUUID;
    object["dbg"] = dbg;
    object["props"] = getPropsString();
    object["customInts"] = getCustomIntsString();
    return toCompactJson(json11::Json(object));
}

} // namespace gtuser2
