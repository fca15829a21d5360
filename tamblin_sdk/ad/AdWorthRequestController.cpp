/*
 * Gets floor prices over HTTP and spreads them over two places: the ad value table behind
 * AdWorthUtils, keyed by ad key, and a map that is saved as JSON text in the settings store. A
 * level start passes the level and time gate, a GET goes out, and the reply body is decoded,
 * parsed and handed first to the three per-format prices, then to the per-unit ones. A negative
 * price means none throughout, and the setters drop it. The saved text is read back into the map
 * when the singleton is built; it does not refill the value table.
 */
#include "AdWorthRequestController.h"

#include <new>
#include <vector>

#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "ad/AdPoolItem.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "stats/AdWorthUtils.h"
#include "stats/CompactJson.h"
#include "stats/HttpRequestSet.h"
#include "stats/NumberCasts.h"

using json11::Json;

namespace ad {

namespace {

// Built by getInstance and freed only by destroyInstance.
AdWorthRequestController* s_instance = nullptr;

// A member that is missing or not a number is no price.
float priceOf(const Json& value)
{
    // The fallback is negative, so the sign checks further on skip it and an earlier price stays.
    // A reply of {"banner": 1.5} gives 1.5, -999 and -999: only the banner price is written.
    return value.is_number() ? narrowToFloat(value.number_value()) : AdWorthRequestController::kNoPrice;
}

// The item lists of the banner, interstitial and video controllers, in that order.
std::vector<fenmo2d::Vector<AdPoolItem*>> allItemLists()
{
    AdUtils* facade = AdUtils::shared();
    // Three lists come back even when a controller is missing; its list is just empty.
    // setDataFromServer pairs them with suffixes and prices by index, so the order must not
    // change.
    std::vector<fenmo2d::Vector<AdPoolItem*>> lists(3);
    if (facade->getBanner()) lists[0] = facade->getBanner()->getAllPoolMap();
    if (facade->getInterstitial()) lists[1] = facade->getInterstitial()->getAllPoolMap();
    if (facade->getVideo()) lists[2] = facade->getVideo()->getAllPoolMap();
    return lists;
}

} // namespace

AdWorthRequestController* AdWorthRequestController::getInstance()
{
    // A failed allocation returns null, and the next call tries again. The saved map is loaded
    // before anyone gets the pointer.
    if (!s_instance) {
        s_instance = new (std::nothrow) AdWorthRequestController();
        if (s_instance) s_instance->readAdEcpmMap();
    }
    return s_instance;
}

void AdWorthRequestController::destroyInstance()
{
    delete s_instance;
    // With the pointer cleared, a later getInstance builds a new controller that reads the saved
    // map again and starts with fresh request limits.
    s_instance = nullptr;
}

AdWorthRequestController::AdWorthRequestController() : _requests(std::make_unique<HttpRequestSet>()) {}

// Defined here because the header only forward-declares HttpRequestSet, and unique_ptr needs the
// complete type to delete it.
AdWorthRequestController::~AdWorthRequestController() = default;

void AdWorthRequestController::onLevelStart(int level)
{
    if (!isCanRequest(level)) return;
    // Level and time are noted before sending, so the attempt counts, not the reply: a failed
    // request also uses up the spacing.
    _lastRequestLevel = level;
    _lastRequestTime = TamblinTool::getInstance()->getCurTimeSec();
    sendRequestForEcpm(kPlatform);
}

bool AdWorthRequestController::isCanRequest(int level) const
{
    // The country goes into the query: only a real code is sent.
    if (!AdWorthUtils::isCountryCode(AdWorthUtils::getInstance()->country)) return false;
    if (TamblinTool::getInstance()->getCurTimeSec() - _lastRequestTime <= kMinSpacingSec) return false;
    // Level 0 stands for no request yet. After a request at level 12, level 16 is refused and 17
    // passes; a lower level gives a negative difference and is refused too.
    return _lastRequestLevel <= 0 || level - _lastRequestLevel >= kMinLevelStep;
}

// Does not check the limits itself; onLevelStart does that before calling.
void AdWorthRequestController::sendRequestForEcpm(const std::string& platform)
{
    const std::string base = HttpRequestSet::base(NetGateway::USER_TRACK);
    if (base.empty()) {
        fenmo2d::log("AdWorthRequestController: the user-track host is not set; no floor-price request");
        return;
    }
    const std::string url = base + kPath + "?country=" + UrlEncodeHelper::url_encode(AdWorthUtils::getInstance()->country) +
                            "&packagename=" + UrlEncodeHelper::url_encode(TamblinPlatform::getPackageName());
    fenmo2d::log("smaato banner ecpm http : %s", url.c_str());
    // The url and platform are captured by value because the reply can arrive after this method
    // has returned. A failed reply leaves the map and the table as they were.
    _requests->get(url, [this, url, platform](const HttpRequestSet::Reply& reply) {
        if (!reply.ok()) {
            TamblinTool::AdLog("AdWorthRequestController:HTTP smaato banner get error : %s", url.c_str());
            return;
        }
        onReplyBody(platform, reply.body);
    });
}

void AdWorthRequestController::onReplyBody(const std::string& platform, const std::string& body)
{
    const std::string text = base64DecodeOnly(body);
    // The decoder returns an empty text both for bad input and for an empty body, so the body's
    // own size tells them apart: bad input is ignored, an empty body goes on to clear the prices.
    if (text.empty() && !body.empty()) {
        fenmo2d::log("AdWorthRequestController: a floor-price reply of %zu bytes is not base64; ignored", body.size());
        return;
    }
    TamblinTool::AdLog("AdWorthRequestController:HTTP smaato banner get return : %s", text.c_str());
    if (text.empty()) {
        _checkPlatformAdIsExist();
        return;
    }
    std::string err;
    const Json reply = Json::parse(text, err);
    if (!err.empty() || !reply.is_object()) return;
    // The per-format prices go first so that a per-unit price for the same ad key overwrites them
    // in the value table.
    setDataFromServer(platform, priceOf(reply["banner"]), priceOf(reply["inter"]), priceOf(reply["video"]));
    if (!reply["floor_prices"].is_null()) _parseAdFloor(reply["floor_prices"]);
}

void AdWorthRequestController::setDataFromServer(const std::string& platform, float banner, float inter, float video)
{
    const std::vector<fenmo2d::Vector<AdPoolItem*>> lists = allItemLists();
    const char* suffixes[] = {"_banner", "_inter", "_video"};
    const float prices[] = {banner, inter, video};
    for (size_t i = 0; i < 3; ++i) {
        // Zero counts as a price. For "smaato" with 0.8, -999 and 2.5, the map gets smaato_banner
        // and smaato_video, while smaato_inter keeps what it had.
        if (prices[i] < 0.f) continue;
        _setAdEcpmMapValue(platform + suffixes[i], prices[i]);
        setEcpmDataByID(lists[i], platform, prices[i]);
    }
    saveAdEcpmMap();
}

void AdWorthRequestController::setEcpmDataByID(const fenmo2d::Vector<AdPoolItem*>& items, const std::string& platform,
                                               float price)
{
    for (AdPoolItem* item : items) {
        if (item->getPoolName() != platform) continue;
        if (!item->getAdKey().empty()) AdWorthUtils::getInstance()->setEcpmForAdKey(item->getAdKey(), price);
        // The search ends at the first pool name that matches, even when that item has no ad key;
        // later items of the same pool are not touched.
        return;
    }
}

void AdWorthRequestController::_setEcpmDataByID(const std::string& adKey, float price)
{
    if (!adKey.empty() && price >= 0.f) AdWorthUtils::getInstance()->setEcpmForAdKey(adKey, price);
}

void AdWorthRequestController::_setAdEcpmMapValue(const std::string& key, float price)
{
    if (price >= 0.f) _floorMap[key] = price;
}

void AdWorthRequestController::_checkPlatformAdIsExist()
{
    // Writes kNoPrice straight to the table: _setEcpmDataByID would drop it as negative.
    for (const fenmo2d::Vector<AdPoolItem*>& items : allItemLists())
        for (AdPoolItem* item : items)
            if ((item->getPoolName() == "smaato" || item->getPoolName() == "pangle") && !item->getAdKey().empty())
                AdWorthUtils::getInstance()->setEcpmForAdKey(item->getAdKey(), kNoPrice);
    _floorMap.clear();
}

void AdWorthRequestController::_parseAdFloor(const Json& floorPrices)
{
    // The per-unit prices add to the three just stored; units they don't name keep theirs.
    for (const char* group : {"banners", "inters", "videos"}) {
        // A group that is missing or not an object yields no entries. With {"a1": 0.5, "a2": "x"},
        // a1 reaches both the map and the table, while a2 becomes -999 and both setters drop it.
        for (const auto& [adKey, value] : floorPrices[group].object_items()) {
            const float price = priceOf(value);
            _setAdEcpmMapValue(adKey, price);
            _setEcpmDataByID(adKey, price);
        }
    }
    saveAdEcpmMap();
}

void AdWorthRequestController::saveAdEcpmMap() const
{
    Json::object object;
    for (const auto& [key, price] : _floorMap)
        object[key] = Json(static_cast<double>(price));
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    // The whole map replaces the stored text, so a key no longer in the map is gone from the store
    // as well.
    store->setStringForKey(kSaveKey, toCompactJson(Json(object)));
    store->flush();
}

void AdWorthRequestController::readAdEcpmMap()
{
    _floorMap.clear();
    const std::string text = fenmo2d::UserDefault::getInstance()->getStringForKey(kSaveKey, "");
    if (text.empty()) return;
    std::string err;
    const Json stored = Json::parse(text, err);
    if (!err.empty() || !stored.is_object()) {
        fenmo2d::log("AdWorthRequestController: the stored floor prices do not parse; none are kept");
        return;
    }
    // An entry that is not a number is left out alone; the others are still read.
    for (const auto& [key, value] : stored.object_items())
        if (value.is_number()) _floorMap[key] = narrowToFloat(value.number_value());
}

std::string AdWorthRequestController::base64DecodeOnly(const std::string& text)
{
    std::vector<unsigned char> bytes;
    if (!fenmo2d::base64Decode(text, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

} // namespace ad
