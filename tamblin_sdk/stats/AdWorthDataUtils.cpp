#include "AdWorthDataUtils.h"

#include <new>

#include "CompactJson.h"
#include "StatsLinks.h"
#include "base/Log.h"
#include "base/UserDefault.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace ad {

namespace {

AdWorthDataUtils* s_instance = nullptr;

// The members of a stored JSON object; none when the text is corrupt (logged).
Json::object storedObject(const char* key)
{
    const std::string text = UserDefault::getInstance()->getStringForKey(key, "{}");
    std::string err;
    const Json value = Json::parse(text, err);
    if (!err.empty() || !value.is_object()) {
        if (!value.is_null() || !err.empty())
            fenmo2d::log("AdWorthDataUtils: the stored \"%s\" is no JSON object; it starts empty", key);
        return {};
    }
    return value.object_items();
}

// The value-event counters, which land with their own unit.
struct ValueEventCounters
{
    void addUserOldTotalAdWorthNum(float)
    {
        fenmo2d::log("ad::AdWorthEventDataUtils::addUserOldTotalAdWorthNum not built yet");
    }
    void countAdshowNumForEvent() { fenmo2d::log("ad::AdWorthEventDataUtils::countAdshowNumForEvent not built yet"); }
};

ValueEventCounters& valueEventCounters()
{
    static ValueEventCounters counters;
    return counters;
}

int clampedInt(double value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

} // namespace

AdWorthDataUtils* AdWorthDataUtils::getInstance()
{
    if (s_instance) return s_instance;
    auto* utils = new (std::nothrow) AdWorthDataUtils();
    if (!utils) return nullptr;
    utils->_readLocalData();
    s_instance = utils;
    return s_instance;
}

void AdWorthDataUtils::destroyInstance()
{
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

void AdWorthDataUtils::_readLocalData()
{
    UserDefault* store = UserDefault::getInstance();
    for (const auto& [key, value] : storedObject(kKeyWorthByAdKey))
        adKeyWorthMap[key] = static_cast<float>(value.number_value());
    userTotalAdWorth = store->getFloatForKey(kKeyTotalWorth, 0.f);
    for (const auto& [key, value] : storedObject(kKeyShowsByAdKey))
        adKeyShowMap[key] = clampedInt(value.number_value());
    userTotalAdShow = store->getIntegerForKey(kKeyTotalShows, 0);
}

float AdWorthDataUtils::getUserTotalAdWorthForAdKey(const std::string& adKey)
{
    return adKeyWorthMap[adKey];
}

int AdWorthDataUtils::getUserTotalAdShowForKey(const std::string& adKey)
{
    return adKeyShowMap[adKey];
}

void AdWorthDataUtils::addUserTotalAdWorthForAdType(const std::string& adKey, float worth)
{
    UserDefault* store = UserDefault::getInstance();
    adKeyWorthMap[adKey] += worth;
    Json::object worthByKey;
    for (const auto& [key, value] : adKeyWorthMap)
        worthByKey[key] = Json(static_cast<double>(value));
    store->setStringForKey(kKeyWorthByAdKey, toCompactJson(Json(worthByKey)));
    userTotalAdWorth += worth;
    store->setFloatForKey(kKeyTotalWorth, userTotalAdWorth);
    valueEventCounters().addUserOldTotalAdWorthNum(worth);
    StatsLinks::unityPurchaseEventCountEcpm(worth);

    adKeyShowMap[adKey] += 1;
    Json::object showsByKey;
    for (const auto& [key, value] : adKeyShowMap)
        showsByKey[key] = Json(value);
    store->setStringForKey(kKeyShowsByAdKey, toCompactJson(Json(showsByKey)));
    ++userTotalAdShow;
    store->setIntegerForKey(kKeyTotalShows, userTotalAdShow);
    store->flush();
    valueEventCounters().countAdshowNumForEvent();
}

} // namespace ad
