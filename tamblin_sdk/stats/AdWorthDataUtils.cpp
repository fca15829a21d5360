/*
 * Keeps the lifetime ad shows and worth in memory and rewrites them to UserDefault with each
 * recorded show. The first getInstance loads the two per-key maps, each stored as one JSON object,
 * and the two totals. A show then updates memory, stores the worth, passes it to the value-event
 * counters and the Unity sum, and stores the show count before a single flush.
 */
#include "AdWorthDataUtils.h"

#include <new>

#include "AdWorthEventDataUtils.h"
#include "CompactJson.h"
#include "NumberCasts.h"
#include "TamblinClass/AdSource/UnityEventManager.h"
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
        // A stored JSON null starts empty without a log line; a parse error or another JSON type
        // is logged.
        if (!value.is_null() || !err.empty())
            fenmo2d::log("AdWorthDataUtils: the stored \"%s\" is no JSON object; it starts empty", key);
        return {};
    }
    return value.object_items();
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
    // json11 gives 0 for an entry that is not a number, so one bad entry does not stop the others
    // from loading.
    for (const auto& [key, value] : storedObject(kKeyWorthByAdKey))
        adKeyWorthMap[key] = narrowToFloat(value.number_value());
    userTotalAdWorth = store->getFloatForKey(kKeyTotalWorth, 0.f);
    for (const auto& [key, value] : storedObject(kKeyShowsByAdKey))
        adKeyShowMap[key] = clampToInt(value.number_value());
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
    // A new key starts at 0 through operator[]. With 12 stored and a show worth 3.5, the entry
    // becomes 15.5, and the whole map is written again.
    adKeyWorthMap[adKey] += worth;
    Json::object worthByKey;
    for (const auto& [key, value] : adKeyWorthMap)
        worthByKey[key] = Json(static_cast<double>(value));
    store->setStringForKey(kKeyWorthByAdKey, toCompactJson(Json(worthByKey)));
    userTotalAdWorth += worth;
    store->setFloatForKey(kKeyTotalWorth, userTotalAdWorth);
    AdWorthEventDataUtils::getInstance()->addUserOldTotalAdWorthNum(worth);
    if (UnityEventManager* unity = UnityEventManager::GetUnityEventManager())
        unity->UnityPurchaseEventCountEcpm(worth);

    adKeyShowMap[adKey] += 1;
    Json::object showsByKey;
    for (const auto& [key, value] : adKeyShowMap)
        showsByKey[key] = Json(value);
    store->setStringForKey(kKeyShowsByAdKey, toCompactJson(Json(showsByKey)));
    ++userTotalAdShow;
    store->setIntegerForKey(kKeyTotalShows, userTotalAdShow);
    store->flush();
    // This check reads the interstitial counts of AdWorthStatistic, not the maps above, so adKey
    // has no influence on it.
    AdWorthEventDataUtils::getInstance()->countAdshowNumForEvent();
}

} // namespace ad
