/*
 * Keeps the ad unit prices for the player's country and uses them to price and report each ad
 * show. _init first settles the country through _readCountry, then fills ecpmMap from the saved or
 * packaged table and bidderDefaultEcpmMap from the package. Network replies feed the same state: a
 * new country found by IP is stored and runs _init again, and a table reply is merged into ecpmMap
 * and saved for later starts. hasDisplayPlacement takes the price from getEcpmForAdKey and hands
 * it to the totals, to analytics and to the Firebase event.
 */
#include "AdWorthUtils.h"

#include <cfloat>
#include <new>

#include "AdMediationLink.h"
#include "AdWorthDataUtils.h"
#include "AdWorthLogSender.h"
#include "AdWorthStatistic.h"
#include "CompactJson.h"
#include "HttpRequestSet.h"
#include "NumberCasts.h"
#include "TamblinClass/AdSource/AdSourceUtils.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace ad {

namespace {

AdWorthUtils* s_instance = nullptr;

// The members of a JSON object text; none when it does not parse or is no object.
Json::object objectMembers(const std::string& text)
{
    const Json value = parseJsonOrNull(text);
    return value.is_object() ? value.object_items() : Json::object{};
}

// json11 reads a value that is not a number as 0, so such an entry stays in the table with the
// price 0 instead of being dropped.
std::map<std::string, float> numbersOf(const Json::object& members)
{
    std::map<std::string, float> out;
    for (const auto& [key, value] : members)
        out[key] = narrowToFloat(value.number_value());
    return out;
}

// The packaged table file's members, read from the package only (never from the writable folder).
Json::object packagedTable()
{
    return objectMembers(fenmo2d::FileUtils::getInstance()->getStringFromFile(AdWorthUtils::kAssetFile));
}

} // namespace

AdWorthUtils::AdWorthUtils() : _requests(std::make_unique<HttpRequestSet>()) {}

AdWorthUtils::~AdWorthUtils() = default;

AdWorthUtils* AdWorthUtils::getInstance()
{
    if (s_instance) return s_instance;
    auto* utils = new (std::nothrow) AdWorthUtils();
    if (!utils) return nullptr;
    // Set before _init, which calls into other singletons: a getInstance call made from there
    // finds this object, its tables perhaps still unfilled, instead of building a second one.
    s_instance = utils;
    utils->_init();
    return s_instance;
}

void AdWorthUtils::destroyInstance()
{
    AdWorthUtils* utils = s_instance;
    s_instance = nullptr;
    if (utils) utils->release();
}

// Plain ASCII ranges keep the locale out of the test. "US" passes; "US" followed by a line break
// has an allowed length of 3 but fails on the last character. Case is kept, so "us" and "US" count
// as different countries.
bool AdWorthUtils::isCountryCode(const std::string& code)
{
    if (code.size() < kMinCountryLength || code.size() > kMaxCountryLength) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// ---- initialisation ----

void AdWorthUtils::_init()
{
    if (!TamblinAppConfig::getInstance()->isUseAdSdk()) return;
    _readCountry();
    // Without a country the tables stay as they were, and the IP look-up started by _readCountry
    // runs _init again if it brings one. Leaving here also keeps the app version unrecorded, so an
    // update is still noticed on that later run.
    if (country.empty()) return;

    const Json::object saved =
        objectMembers(UserDefault::getInstance()->getStringForKey(kKeySavedTable, "{}"));
    const Json::object asset = packagedTable();
    const Json::object builtIn = asset.count("countries") ? asset.at("countries")[country].object_items()
                                                          : Json::object{};
    ecpmMap = numbersOf(saved.empty() ? builtIn : saved);

    // A saved table replaces the packaged one as a whole. After an app update the packaged entries
    // it lacks are added, and emplace keeps the saved prices: saved {A: 2} with packaged {A: 1, B:
    // 3} gives {A: 2, B: 3}.
    if (_isAppVersonUpdate()) {
        for (const auto& [key, value] : numbersOf(builtIn))
            ecpmMap.emplace(key, value);
    }

    // Emptied first, so a country without bidder defaults does not keep those of the country
    // before.
    bidderDefaultEcpmMap.clear();
    auto bidder = asset.find("bidder_default");
    if (bidder != asset.end() && bidder->second.object_items().count(country))
        bidderDefaultEcpmMap = numbersOf(bidder->second[country].object_items());
}

// Asking also records the current version, so a second call under the same version answers false.
// The default of -1 makes a first run count as an update for a version of 0 or more.
bool AdWorthUtils::_isAppVersonUpdate()
{
    UserDefault* store = UserDefault::getInstance();
    const int last = store->getIntegerForKey(kKeyLastVersion, -1);
    const int current = TamblinPlatform::getAppVersion();
    store->setIntegerForKey(kKeyLastVersion, current);
    store->flush();
    return last < current;
}

// Takes the first candidate that is a valid code and differs from the current country, the install
// source coming before the stored codes. Skipping the current code keeps a repeated _init from
// announcing the same country again. When no candidate qualifies, the IP service is asked, even if
// a country is already set.
void AdWorthUtils::_readCountry()
{
    UserDefault* store = UserDefault::getInstance();
    const adsource::AdSourceUtils* source = adsource::AdSourceUtils::getInstance();
    const std::string candidates[] = {source ? source->getCountryCode() : std::string(),
                                      store->getStringForKey(kKeyCountryIp, ""),
                                      store->getStringForKey(kKeyCountryCache2, ""),
                                      store->getStringForKey(kKeyCountryCache3, "")};
    for (const std::string& code : candidates) {
        if (code.empty() || code == country) continue;
        if (!isCountryCode(code)) {
            fenmo2d::log("AdWorthUtils: \"%s\" is no country code; passed over", code.c_str());
            continue;
        }
        _onCountryReallyChanged(code);
        return;
    }
    _getCountryFromIp1();
}

void AdWorthUtils::_onCountryReallyChanged(const std::string& code)
{
    // Set first, because readEcpmFromServer puts the member in its request and does nothing while
    // it is empty.
    country = code;
    AdWorthLogSender::getInstance()->onAdWorthCountryGot(code);
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onAdWorthCountryGot(code);
    readEcpmFromServer();
}

void AdWorthUtils::_getCountryFromIp1()
{
    const std::string base = HttpRequestSet::base(NetGateway::AD_ACCOUNT);
    if (base.empty()) {
        fenmo2d::log("AdWorthUtils: the ads-account host is not set; no country look-up");
        return;
    }
    _requests->get(base + kCountryPath, [this](const HttpRequestSet::Reply& reply) {
        if (!reply.ok()) return;
        const std::string& body = reply.body;
        if (!isCountryCode(body)) {
            TamblinTool::AdLog("AdWorthUtils: the country reply of %zu bytes is no country code", body.size());
            return;
        }
        // Stored before the refresh, because refreshOnCountryChanged ignores its argument and the
        // new code reaches _readCountry through the settings. On a first start without any code, a
        // reply of "US" is saved here, read back as a candidate and then used to load the tables.
        UserDefault::getInstance()->setStringForKey(kKeyCountryIp, body);
        UserDefault::getInstance()->flush();
        if (body != country) refreshOnCountryChanged(body);
    });
}

void AdWorthUtils::refreshOnCountryChanged(const std::string&)
{
    _init();
}

// ---- the table ----

void AdWorthUtils::readEcpmFromServer()
{
    if (country.empty()) return;
    const std::string base = HttpRequestSet::base(NetGateway::USER_TRACK);
    if (base.empty()) {
        fenmo2d::log("AdWorthUtils: the user-track host is not set; no eCPM table request");
        return;
    }
    const std::string url = base + kEcpmPath + "?packagename=" +
                            UrlEncodeHelper::url_encode(TamblinPlatform::getPackageName()) +
                            "&country=" + UrlEncodeHelper::url_encode(country);
    _requests->get(url, [this](const HttpRequestSet::Reply& reply) {
        if (reply.ok()) _onTableReply(reply.body);
    });
}

// Lays the reply over the held table: its prices win, and entries it does not name stay, among
// them those set through setEcpmForAdKey. A reply that does not parse changes nothing.
void AdWorthUtils::_onTableReply(const std::string& body)
{
    std::string err;
    const Json reply = Json::parse(body, err);
    if (!err.empty()) {
        TamblinTool::AdLog("AdWorthUtils: the eCPM table reply does not parse");
        return;
    }
    std::map<std::string, float> table;
    // Groups in ascending name order: a later group overwrites an earlier one's value.
    for (const auto& group : reply.object_items())
        for (const auto& [key, value] : group.second.object_items())
            table[key] = narrowToFloat(value.number_value());
    for (const auto& [key, value] : ecpmMap)
        table.emplace(key, value);
    if (table.empty()) return;
    ecpmMap = std::move(table);
    _saveTable();
}

void AdWorthUtils::_saveTable()
{
    Json::object object;
    for (const auto& [key, value] : ecpmMap)
        object[key] = Json(static_cast<double>(value));
    UserDefault::getInstance()->setStringForKey(kKeySavedTable, toCompactJson(Json(object)));
    UserDefault::getInstance()->flush();
}

// Each call writes and flushes the whole table, and the value outlives this run because _init
// prefers the saved table. An exact entry also hides one stored under the text after the key's
// first "_".
void AdWorthUtils::setEcpmForAdKey(const std::string& adKey, float value)
{
    ecpmMap[adKey] = value;
    _saveTable();
}

// A pointer lets callers tell a stored 0 from a missing entry; do not keep it, since _init and
// _onTableReply replace ecpmMap. Key "a_b_c" is looked up as it stands, then as "b_c", but not as
// "c".
const float* AdWorthUtils::_tableEntry(const std::string& adKey) const
{
    auto it = ecpmMap.find(adKey);
    if (it != ecpmMap.end()) return &it->second;
    const size_t underscore = adKey.find('_');
    if (underscore == std::string::npos) return nullptr;
    it = ecpmMap.find(adKey.substr(underscore + 1));
    return it != ecpmMap.end() ? &it->second : nullptr;
}

float AdWorthUtils::getEcpmForAdKey(const std::string& adKey) const
{
    if (auto bidder = AdMediationLink::bidder(adKey)) return bidder->statisticPrice;
    const float* entry = _tableEntry(adKey);
    return entry ? *entry : 0.f;
}

float AdWorthUtils::getBidderDefaultEcpm(const std::string& adKey) const
{
    if (!AdMediationLink::bidder(adKey)) return 0.f;
    auto it = bidderDefaultEcpmMap.find(adKey);
    return it != bidderDefaultEcpmMap.end() ? it->second : 0.f;
}

std::string AdWorthUtils::getAdKeyPriceLessThanBidder(const std::string& adKey)
{
    const auto bidder = AdMediationLink::bidder(adKey);
    if (!bidder) return adKey;
    int showType = AdMediationLink::kShowNone;
    switch (bidder->adapterAdType) {
    case 109:
    case 110:
        showType = AdMediationLink::kShowInterstitial;
        break;
    case 309:
        showType = AdMediationLink::kShowVideo;
        break;
    case 403:
        showType = AdMediationLink::kShowBanner;
        break;
    default:
        return adKey;
    }
    float best = FLT_MAX;
    std::string answer = adKey;
    for (const std::string& candidate : AdMediationLink::poolAdKeys(showType)) {
        const float* ecpm = _tableEntry(candidate);
        if (!ecpm) continue;
        // Measured against bidPrice, not the statisticPrice that getEcpmForAdKey returns. A bid of
        // 5 against 3, 4.5, 5 and 6 gives 2, 0.5, 0 and -1, so the 4.5 unit wins. Among equal
        // prices the first in pool order stays.
        const float d = bidder->bidPrice - *ecpm;
        if (d > 0.f && d < best) {
            best = d;
            answer = candidate;
        }
    }
    return answer;
}

// ---- one ad show ----

void AdWorthUtils::hasDisplayPlacement(const std::string& adKey, int adType, const std::string& platformName)
{
    // Looked up once, so the totals, analytics and the Firebase event carry the same figure for
    // this show.
    const float ecpm = getEcpmForAdKey(adKey);
    AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType(adKey, ecpm);
    const std::string lessKey = getAdKeyPriceLessThanBidder(adKey);
    const std::string timing = getAdShowTimingString(adKey);
    // Stays empty for a unit that is no Facebook bidder. Analytics receives it either way, while
    // an empty one is not posted.
    std::string fbCpm;
    const auto bidder = AdMediationLink::bidder(adKey);
    if (bidder && AdMediationLink::isAdTypeFacebookAd(bidder->adapterAdType)) {
        fbCpm = bidder->facebookEncryptedCpm;
        if (!fbCpm.empty() && fbCpm[0] != '\0') _sendFacebookEncrptedCPMToOrvServer(fbCpm);
    }
    orvAnalytics::OrvGoogleAnalytics* analytics = orvAnalytics::OrvGoogleAnalytics::getInstance();
    analytics->onAdShow(adKey, ecpm, adType, platformName, lessKey, timing, fbCpm);
    analytics->setPrice(ecpm);
    _sendFirebaseGoogleAROTestEvent(adKey, adType, ecpm, timing);
}

std::string AdWorthUtils::getAdShowTimingString(const std::string& adKey)
{
    int kind = AdWorthStatistic::getInstance()->adInterstitialAdWorthType(adKey, false);
    // A key outside the configured units can still belong to a bidder, whose adapter type then
    // supplies the kind. With neither, the kind is kShowNone and the answer "Unknown".
    if (kind != AdMediationLink::kShowBanner && kind != AdMediationLink::kShowInterstitial &&
        kind != AdMediationLink::kShowVideo) {
        const auto bidder = AdMediationLink::bidder(adKey);
        kind = bidder ? AdMediationLink::getAdShowTypeByAdType(bidder->adapterAdType) : AdMediationLink::kShowNone;
    }
    switch (kind) {
    case AdMediationLink::kShowBanner:
        return "banner";
    case AdMediationLink::kShowInterstitial:
    case AdMediationLink::kShowVideo:
        return AdMediationLink::currentShowingPageName(kind);
    default:
        return "Unknown";
    }
}

void AdWorthUtils::_sendFacebookEncrptedCPMToOrvServer(const std::string& cpm)
{
    const std::string base = HttpRequestSet::baseWithDefaultPort(NetGateway::LOG_SERVER, kLogServerPort);
    if (base.empty()) {
        fenmo2d::log("AdWorthUtils: the log server's host is not set; the encrypted CPM is not posted");
        return;
    }
    const Json body(Json::object{{"cpm", Json(cpm)},
                                 {"local_time", Json(static_cast<double>(fenmo2d::Clock::time()))},
                                 {"pkg", Json(TamblinPlatform::getPackageName())},
                                 {"uuid", Json(TamblinFile::getInstance()->getRandomUUID())}});
    // The reply is read and dropped.
    _requests->post(base + kFacebookCpmPath, toCompactJson(body), {"Content-Type: application/json"}, nullptr);
}

void AdWorthUtils::_sendFirebaseGoogleAROTestEvent(const std::string& adKey, int adType, float ecpm,
                                                   const std::string& timing)
{
    if (!TamblinAppConfig::getInstance()->isTestOpen("isSendGoogleAROTestFirebaseEvent")) return;
    // A unit without extra text still sends its event, with an empty string in that place.
    const std::string extra = AdMediationLink::adapterExtraText(adKey).value_or("");
    TamblinPlatform::sendFirebaseOnAdShowEvent(extra, AdMediationLink::getAdshowTypeString(adType), timing, ecpm);
}

} // namespace ad
