/*
 * Collects install sources from Facebook, the Play referrer, a Google conversion request and the
 * own server, and keeps the one with the highest priority as current. Answers become a record
 * passed to receiveAdSource, which stores and reports it, may make it current, and then tries the
 * ignore report and marks the snapshot as not uploaded. AdSourceData remembers across runs which
 * origins have answered for good, while AdSourceNetStates blocks a second request of a type still
 * in flight. The snapshot itself goes out only when sendLogs is called.
 */
#include "AdSourceUtils.h"

#include <new>
#include <utility>

#include "AdMobEvent.h"
#include "AdMobNetWork.h"
#include "AdSourceData.h"
#include "AdSourceNetStates.h"
#include "AdSourceParsers.h"
#include "AdSourcePlatformUtils.h"
#include "OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "UnityEventManager.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "stats/AdWorthLogSender.h"
#include "stats/AdWorthUtils.h"
#include "stats/CompactJson.h"
#include "stats/NumberCasts.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace adsource {

namespace {

AdSourceUtils* s_instance = nullptr;

constexpr const char* kChannelFacebook = "facebook";

AdSourceNetStates* netStates()
{
    return AdSourceNetStates::getInstance();
}

AdSourceData* data()
{
    return AdSourceData::getInstance();
}

// A reply that parses as JSON whose "status" is a number equal to 1.
bool isStatusOne(const Json& reply)
{
    // Looking up a key in a null or non-object Json yields a null value, so an unreadable reply
    // gives false here, as does a status sent as the string "1".
    const Json& status = reply["status"];
    return status.is_number() && status.number_value() == 1.0;
}

// "<prefix><user id>_<seconds>", a line of the Unity log hook.
std::string unityLogLine(const char* prefix, const std::string& userId)
{
    return prefix + userId + "_" + std::to_string(getTime());
}

// The caller gets a record it does not own: nothing here releases it, and _updateMaxPrioritySource
// takes a reference if it is to be kept. Null means no memory, so callers test the result before
// passing it on.
AdSource* makeSource(int type, std::string channel, std::string subChannelFrom,
                     std::string subChannelCreative, std::string country, std::string campaignId,
                     std::string fbDeeplink, float price)
{
    AdSource* source = AdSource::create();
    if (!source) {
        fenmo2d::log("AdSourceUtils: no memory for an install source of origin %d; dropped", type);
        return nullptr;
    }
    source->init(type, std::move(channel), std::move(subChannelFrom), std::move(subChannelCreative),
                 std::move(country), std::move(campaignId), std::move(fbDeeplink), price);
    return source;
}

// A plain function because the request takes a function pointer; it looks the singleton up when
// the answer comes instead of carrying an object pointer.
void onGoogleS2SAnswer(AdMobResponseEvent* event)
{
    if (AdSourceUtils* utils = AdSourceUtils::getInstance()) utils->googleS2SAPICallback(event);
}

} // namespace

AdSourceUtils* AdSourceUtils::getInstance()
{
    if (s_instance) return s_instance;
    auto* utils = new (std::nothrow) AdSourceUtils();
    if (!utils) return nullptr;
    if (!utils->init()) {
        utils->release();
        return nullptr;
    }
    // Set only after init succeeded, so a failed start leaves the pointer null and the next call
    // tries again from scratch.
    s_instance = utils;
    return s_instance;
}

void AdSourceUtils::destroyInstance()
{
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

bool AdSourceUtils::init()
{
    // Loads the current source of earlier runs and takes the reference that the destructor gives
    // back. A successful init guarantees a non-null _maxPrioritySource, which the getters and
    // ignoreS2SUser dereference without a check.
    _maxPrioritySource = data()->getMaxPrioritySource();
    if (!_maxPrioritySource) return false;
    _maxPrioritySource->retain();
    return true;
}

AdSourceUtils::~AdSourceUtils()
{
    FENMO_SAFE_RELEASE(_maxPrioritySource);
}

void AdSourceUtils::__unitTestRereadCurrentMax()
{
    AdSource* stored = data()->getMaxPrioritySource();
    if (!stored) return;
    // Taking the new reference before dropping the old one keeps the record alive even if both
    // pointers are the same object. A failed read above leaves the current source in place, so the
    // pointer stays non-null.
    stored->retain();
    FENMO_SAFE_RELEASE(_maxPrioritySource);
    _maxPrioritySource = stored;
}

// ---- the current source ----

std::string AdSourceUtils::getCurrentChannel() const
{
    return _maxPrioritySource->channel;
}

std::string AdSourceUtils::getCurrentSubChannelFrom() const
{
    return _maxPrioritySource->subChannelFrom;
}

std::string AdSourceUtils::getCurrentSubChannelCreative() const
{
    return _maxPrioritySource->subChannelCreative;
}

std::string AdSourceUtils::getCurrentCountry() const
{
    return _maxPrioritySource->country;
}

float AdSourceUtils::getCurrentPrice() const
{
    return _maxPrioritySource->price;
}

bool AdSourceUtils::_isNeedUpdateSource(const AdSource* candidate, const AdSource* current) const
{
    if (!candidate) return false;
    // A current record without an origin counts as no source at all and gives way without
    // comparing priorities.
    if (!current || current->fromType == AD_SOURCE_FROM_TYPE_NONE) return true;
    // Strictly greater: on a tie the source that came first stays current, so a repeated answer of
    // equal priority does not trigger the follow-up work of a change.
    return candidate->getPriority() > current->getPriority();
}

bool AdSourceUtils::_updateMaxPrioritySource(AdSource* candidate)
{
    if (!_isNeedUpdateSource(candidate, _maxPrioritySource)) return false;
    // The candidate is retained before the old record is released, then saved, so the member and
    // the stored current record agree when true is returned. The caller uses that result to run
    // the steps that depend on a change.
    candidate->retain();
    FENMO_SAFE_RELEASE(_maxPrioritySource);
    _maxPrioritySource = candidate;
    data()->saveMaxPrioritySource(candidate);
    return true;
}

// ---- shared pieces ----

bool AdSourceUtils::isStartGateOpen()
{
    // Compares the version first installed, not the running one. With a start version of 50, a
    // user who began on 50 takes part, while one who began on 49 stays out even after updating.
    return TamblinFile::getInstance()->getFirstVersionCode() >=
           TamblinAppConfig::getInstance()->getAdSourceStartAppVersion();
}

std::string AdSourceUtils::advertisingId()
{
    return UserDefault::getInstance()->getStringForKey(IDFATool::kKeyIdfa, "");
}

std::string AdSourceUtils::payload(const std::string& json)
{
    // The object is wrapped into a one-element array before encoding, so {"a":1} is sent as the
    // encoded form of [{"a":1}]. Encoding covers the JSON alone; the "&" and "=" around it must
    // stay plain to separate the parameters.
    return "&data=" + UrlEncodeHelper::url_encode("[" + json + "]") + "&test=1";
}

bool AdSourceUtils::isValidUnityId(const std::string& id)
{
    // Explicit character ranges keep the test independent of the locale. An empty id passes, since
    // the loop has nothing to refuse.
    if (id.size() > kMaxUnityIdBytes) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// ---- asking the origins ----

void AdSourceUtils::requestAllSource()
{
    if (!isStartGateOpen()) return;
    // Two separate checks: the stored flag says the origin has answered for good, also in an
    // earlier run, and the net state says that a request is still open in this process.
    if (!data()->isSourceRequestFinished(AD_SOURCE_FROM_TYPE_FACEBOOK_API) &&
        netStates()->isNetNeedSend(ADSOURCE_NET_TYPE_FACEBOOK_API)) {
        // SENDING is set before the Java call, so an answer delivered during that call sets DONE
        // last and is not overwritten.
        netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_FACEBOOK_API, ADSOURCE_NET_STATE_SENDING);
        AdSourcePlatformUtils::callFacebookApi();
    }
    // The two server requests check their own flags and states, which is why they are called here
    // without the tests the Java look-ups have.
    if (TamblinAppConfig::getInstance()->isRequestGoogleS2S()) callGoogleS2SAPI();
    callS2SApi();
    if (!data()->isSourceRequestFinished(AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER) &&
        netStates()->isNetNeedSend(ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API)) {
        netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API, ADSOURCE_NET_STATE_SENDING);
        AdSourcePlatformUtils::callGoogleReferrerApi();
    }
    // The broadcast has neither a net state nor a finished flag, so it is asked for on each pass
    // through the gate.
    AdSourcePlatformUtils::requestGoogleReferrerBroadcast();
}

// ---- the Java side's answers ----

void AdSourceUtils::platformCallback_onFacebookApiGot(std::string text)
{
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_FACEBOOK_API, ADSOURCE_NET_STATE_DONE);
    // Set before the text is looked at: having no deep link is a final answer too, and Facebook is
    // not asked again on later starts.
    data()->setSourceReuestFinished(AD_SOURCE_FROM_TYPE_FACEBOOK_API);
    if (text.empty() || text == "null") return;
    std::string from, creative, country, campaign, deeplink;
    float price = 0.f;
    parseFacebookApiReferrer(text, from, creative, country, price, campaign, deeplink);
    // The channel is fixed by the origin. Fields the parser did not fill keep the empty strings
    // and the zero price set above.
    AdSource* source = makeSource(AD_SOURCE_FROM_TYPE_FACEBOOK_API, kChannelFacebook, from, creative, country,
                                  campaign, deeplink, price);
    if (source) receiveAdSource("facebook_api", source);
}

// Shared by the referrer API and the broadcast, which save under the same origin, so the later
// answer replaces the stored record of the earlier one. The api text only tells the reports which
// way it came.
void AdSourceUtils::onGoogleReferrerGot(const std::string& referrer, const char* api)
{
    const std::string channel = parseGoogleReferrerApi(referrer);
    std::string from, creative, country, campaign, deeplink;
    float price = 0.f;
    // The channel can also be "facebook" because utm_source says so; without the deep-link prefix
    // the parser then changes nothing and the fields stay empty.
    if (channel == kChannelFacebook)
        parseFacebookApiReferrer(referrer, from, creative, country, price, campaign, deeplink);
    AdSource* source = makeSource(AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER, channel, from, creative, country,
                                  campaign, deeplink, price);
    if (source) receiveAdSource(api, source);
}

void AdSourceUtils::platformCallback_onGoogleReferrerApiGot(std::string referrer)
{
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API, ADSOURCE_NET_STATE_DONE);
    // Only the API answer ends this origin's request. The broadcast callback below leaves the flag
    // and the net state alone, so a broadcast does not stop the API from being asked.
    data()->setSourceReuestFinished(AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER);
    onGoogleReferrerGot(referrer, "google_ref_api");
}

void AdSourceUtils::platformCallback_onGoogleReferrerBroadcastGot(std::string referrer)
{
    onGoogleReferrerGot(referrer, "broadcast");
}

// ---- Google app conversion ----

void AdSourceUtils::callGoogleS2SAPI()
{
    // The limit counts answers received, not requests sent, and the counter lives in this object,
    // so a new process starts again from its initial value.
    if (_googleS2SAnswerCount >= kMaxGoogleS2SAnswers) return;
    if (!netStates()->isNetNeedSend(ADSOURCE_NET_TYPE_GOOGLE_S2S)) return;
    if (data()->isSourceRequestFinished(AD_SOURCE_FROM_TYPE_GOOGLE_S2S)) return;
    TamblinAppConfig* config = TamblinAppConfig::getInstance();
    const std::string token = config->getGoogleS2SDeviceToken();
    const std::string linkId = config->getGoogleS2SLinkId();
    // Marked as in flight before sending, so that an answer arriving at once can still move the
    // state on.
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_GOOGLE_S2S, ADSOURCE_NET_STATE_SENDING);
    SendFirstOpenEvent(token, linkId, &onGoogleS2SAnswer);
}

void AdSourceUtils::googleS2SAPICallback(AdMobResponseEvent* event)
{
    // A null event counts as an answer too, so failing requests also use up the limit.
    ++_googleS2SAnswerCount;
    if (event) {
        switch (event->GetResultType()) {
        case S2SRESULT_TYPE_ATTRIBUTED: {
            // Attributed and not attributed are both final and set the stored flag. Other results
            // leave it unset, so the origin is asked again on a later trigger until the answer
            // limit is reached.
            data()->setSourceReuestFinished(AD_SOURCE_FROM_TYPE_GOOGLE_S2S);
            AdSource* source =
                makeSource(AD_SOURCE_FROM_TYPE_GOOGLE_S2S, event->GetChannel(), event->GetSubchannel(),
                           event->GetMaterial(), event->GetCountry(), "", "", event->GetPrice());
            if (source) receiveAdSource("google_s2s_api", source);
            break;
        }
        case S2SRESULT_TYPE_NOT_ATTRIBUTED:
            data()->setSourceReuestFinished(AD_SOURCE_FROM_TYPE_GOOGLE_S2S);
            break;
        default:
            break;
        }
    }
    // DONE ends the in-flight state whatever the result; whether a new request is allowed then
    // depends on the stored flag and the answer count.
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_GOOGLE_S2S, ADSOURCE_NET_STATE_DONE);
}

// ---- the own attribution server ----

void AdSourceUtils::callS2SApi()
{
    if (data()->isSourceRequestFinished(AD_SOURCE_FROM_TYPE_S2S)) return;
    if (!netStates()->isNetNeedSend(ADSOURCE_NET_TYPE_S2S)) return;
    const std::string idfa = advertisingId();
    // Without an advertising id nothing is marked, so a later call can still send the request.
    if (idfa.empty()) return;
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onGotUserIDFA(idfa);
    const std::string userId = TamblinFile::getInstance()->getRandomUUID();
    const Json::object request{
        {"ia", Json(idfa)}, {"pn", Json(TamblinPlatform::getPackageName())}, {"ud", Json(userId)}};
    UnityEventManager::UnityS2SSendLog(unityLogLine("adsourceS2S_RequestStart_", userId));
    data()->addAndSaveLog("callS2SApi_start");
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_S2S, ADSOURCE_NET_STATE_SENDING);
    // The reply comes after this function has returned, so the user id is captured by value and
    // the coordinator is looked up again rather than captured.
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_S2S_SOURCE, payload(toCompactJson(Json(request))),
        [userId](const std::string& text) {
            if (AdSourceUtils* utils = AdSourceUtils::getInstance()) utils->onS2SReply(text, userId);
        },
        kRetries, kRetryDelaySec);
}

// Sorts a reply into three results: BAD when it is no JSON with status 1, WRONG_LENGTH when the
// status is fine but the data has neither 9 nor 6 entries, and GOOD otherwise. Only a GOOD reply
// has its fields filled.
AdSourceUtils::S2SReply AdSourceUtils::readS2SReply(const std::string& text)
{
    S2SReply reply;
    const Json json = parseJsonOrNull(text);
    if (!isStatusOne(json)) return reply;
    // A missing or non-array "data" reads as an empty array, so it ends up as WRONG_LENGTH with 0
    // entries.
    const Json::array& items = json["data"].array_items();
    reply.entries = items.size();
    if (items.size() != 9 && items.size() != 6) {
        reply.status = S2SReply::WRONG_LENGTH;
        return reply;
    }
    // An entry that is not a JSON string reads as "". A price sent as the number 1.5 therefore
    // becomes 0, while the string "1.5" becomes 1.5.
    auto entry = [&items](size_t i) { return items[i].string_value(); };
    reply.status = S2SReply::GOOD;
    reply.channel = entry(0);
    reply.subChannelFrom = entry(1);
    if (items.size() == 9) {
        reply.subChannelCreative = entry(2);
        reply.country = entry(3);
        reply.price = readPriceText(entry(4));
        reply.campaignId = entry(5);
        reply.gamerId = entry(6);
        reply.gameId = entry(7);
        reply.installTime = string2Int(entry(8));
    } else {
        // The short form leaves out creative, country and price, so the last four entries move
        // down by three: the campaign id is entry 2 here and entry 5 in the long form. The
        // left-out fields keep their defaults.
        reply.campaignId = entry(2);
        reply.gamerId = entry(3);
        reply.gameId = entry(4);
        reply.installTime = string2Int(entry(5));
    }
    return reply;
}

void AdSourceUtils::onS2SReply(const std::string& text, const std::string& userId)
{
    const S2SReply reply = readS2SReply(text);
    if (reply.status == S2SReply::BAD) {
        // FAILED frees the type at once, and with the stored flag still unset the next trigger
        // asks again.
        netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_S2S, ADSOURCE_NET_STATE_FAILED);
        UnityEventManager::UnityS2SSendLog(unityLogLine("adsourceS2S_Response_Error_", userId));
        return;
    }
    if (reply.status == S2SReply::WRONG_LENGTH) {
        // The type stays in flight until its time-out ends it as failed.
        fenmo2d::log("AdSourceUtils: the attribution reply has %zu data entries, neither 9 nor 6",
                     reply.entries);
        UnityEventManager::UnityS2SSendLog(unityLogLine("adsourceS2S_Response_JsonLenError_", userId));
        return;
    }
    // An empty channel means there is no source to take in, but the install time and ids below are
    // still handled and the request still counts as finished.
    if (!reply.channel.empty()) {
        AdSource* source =
            makeSource(AD_SOURCE_FROM_TYPE_S2S, reply.channel, reply.subChannelFrom, reply.subChannelCreative,
                       reply.country, reply.campaignId, "", reply.price);
        if (source) receiveAdSource("s2s", source);
    }
    UserDefault::getInstance()->setIntegerForKey(UnityEventManager::kKeyInstallTime, reply.installTime);
    UserDefault::getInstance()->flush();
    UnityEventManager* unity = UnityEventManager::GetUnityEventManager();
    // The three ids are stored together or not at all, so one malformed id keeps the stored set
    // from being mixed with parts of a new one.
    if (isValidUnityId(reply.campaignId) && isValidUnityId(reply.gamerId) && isValidUnityId(reply.gameId)) {
        if (unity) unity->SaveActData(reply.campaignId, reply.gamerId, reply.gameId);
    } else {
        fenmo2d::log("AdSourceUtils: the attribution reply's Unity ids are not ids; the stored ones stay");
    }
    UnityEventManager::UnityS2SSendLog(unityLogLine(
        reply.entries == 9 ? "adsourceS2S_Response_OKSaveID9_" : "adsourceS2S_Response_OKSaveID6_", userId));
    // Runs after the install time and ids are stored, so anything it reads from there is already
    // the new value.
    if (unity) unity->SendSessionEventByAuto();
    data()->addAndSaveLog("callS2SApi_finish", text);
    // Reached by a GOOD reply alone, and after its data has been taken in, so an earlier exit
    // leaves the origin open for another request.
    data()->setSourceReuestFinished(AD_SOURCE_FROM_TYPE_S2S);
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_S2S, ADSOURCE_NET_STATE_DONE);
}

// ---- taking in a source ----

void AdSourceUtils::receiveAdSource(const std::string& api, AdSource* source)
{
    // The common end of the paths that produce a source. The order matters: ignoreS2SUser reads
    // the own server's record from the store and compares against the current source, so saving
    // and the priority update must come first.
    if (!source || !isStartGateOpen()) return;
    data()->saveAdSource(source);
    // Both reports get each source that passes the gate, including one that does not become
    // current.
    ad::AdWorthLogSender::getInstance()->onAdSourceGot(api, source->channel, source->subChannelFrom,
                                                       source->subChannelCreative, source->country,
                                                       source->price, "");
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onAdSourceGot(
        api, source->channel, source->subChannelFrom, source->subChannelCreative, source->country,
        source->price, source->campaignId, source->getProcessedFbDeeplink());
    if (_updateMaxPrioritySource(source)) {
        const std::string& country = source->country;
        if (!country.empty()) {
            // The worth table follows the current source alone, and a text that is no country code
            // must not reach the refresh.
            if (ad::AdWorthUtils::isCountryCode(country))
                ad::AdWorthUtils::getInstance()->refreshOnCountryChanged(country);
            else
                fenmo2d::log(
                    "AdSourceUtils: the new source's country is no country code; the worth table stays");
        }
        AdSourcePlatformUtils::sendUserRetain();
    }
    ignoreS2SUser();
    // The stored records may differ from the last upload now, so the next sendLogs call has
    // something to send.
    data()->setLogSynched(false);
    // The retention report goes again with the new attribution (resetSendDay, then handSendRequest).
    TamblinPlatform::handSendReturnRequest();
}

// ---- the ignore report ----

void AdSourceUtils::ignoreS2SUser()
{
    if (data()->isIgnoreS2SRequestSent()) return;
    if (!netStates()->isNetNeedSend(ADSOURCE_NET_TYPE_IGNORE_S2S_USER)) return;
    // The own server is told to ignore this user only when a strictly stronger source is current;
    // an equal priority sends nothing. As this runs after each source taken in, it does not matter
    // which of the two arrived first.
    if (_maxPrioritySource->getPriority() <= AdSource::getPriorityByFromType(AD_SOURCE_FROM_TYPE_S2S)) return;
    const AdSource* own = data()->getSource(AD_SOURCE_FROM_TYPE_S2S);
    // An origin with nothing stored gives an empty record, so the empty channel is what shows that
    // the own server named no source.
    if (!own || own->channel.empty()) return;
    const std::string idfa = advertisingId();
    if (idfa.empty()) return;
    const Json::object request{
        {"cn", Json(own->channel)}, {"ia", Json(idfa)}, {"pn", Json(TamblinPlatform::getPackageName())}};
    data()->addAndSaveLog("ignoreS2SUser_start");
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_IGNORE_S2S_USER, ADSOURCE_NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_S2S_IGNORE_USER, payload(toCompactJson(Json(request))),
        [](const std::string& text) {
            if (AdSourceUtils* utils = AdSourceUtils::getInstance()) utils->onIgnoreS2SReply(text);
        },
        kRetries, kRetryDelaySec);
}

void AdSourceUtils::onIgnoreS2SReply(const std::string& text)
{
    // The reply is put in the trail before it is judged, so refused replies are recorded as well.
    data()->addAndSaveLog("ignoreS2SUser_finish", text);
    if (isStatusOne(parseJsonOrNull(text))) {
        // Stored only when the server confirms, which makes the report final. After any other
        // reply the next source taken in can send it again.
        data()->onIgnoreS2SRequestSent();
        netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_IGNORE_S2S_USER, ADSOURCE_NET_STATE_DONE);
        return;
    }
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_IGNORE_S2S_USER, ADSOURCE_NET_STATE_FAILED);
}

// ---- the snapshot upload ----

void AdSourceUtils::sendLogs()
{
    if (data()->isLogSynched()) return;
    if (!netStates()->isNetNeedSend(ADSOURCE_NET_TYPE_LOGS)) {
        // The running upload carries an older snapshot; this note keeps its confirmation from
        // marking newer data as uploaded.
        _logsChangedWhileSending = true;
        return;
    }
    const std::string idfa = advertisingId();
    if (idfa.empty()) return;
    const int serverDate = clampToInt(
        static_cast<double>(TamblinPlatform::getLongForKey(AdSourcePlatformUtils::kKeyServerDate, 0)));
    // Zero stands for no date stored yet. The date is requested and this call ends; it does not
    // wait, so the upload needs a later sendLogs call.
    if (serverDate == 0) {
        AdSourcePlatformUtils::requestServerDate();
        return;
    }
    auto price = [](float value) { return Json(static_cast<double>(value)); };
    const AdSource* current = _maxPrioritySource;
    // An origin that has never answered yields the empty record, so its places in the array are
    // still filled.
    const AdSource* facebook = data()->getSource(AD_SOURCE_FROM_TYPE_FACEBOOK_API);
    const AdSource* own = data()->getSource(AD_SOURCE_FROM_TYPE_S2S);
    const AdSource* reserved = data()->getSource(AD_SOURCE_FROM_TYPE_RESERVED);
    const AdSource* referrer = data()->getSource(AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER);
    if (!facebook || !own || !reserved || !referrer) return;
    // The entries have no names, so their position is their meaning. The four empty strings take
    // indices 8 to 11, which puts the Facebook fields at 12 and the own server's channel at 16;
    // removing or adding one would shift what follows. Only the current source and the own server
    // also send a channel.
    const Json::array entries{
        Json(serverDate),
        Json(TamblinFile::getInstance()->getRandomUUID()),
        Json(idfa),
        Json(current->channel),
        Json(current->subChannelFrom),
        Json(current->subChannelCreative),
        Json(current->country),
        price(current->price),
        Json(""),
        Json(""),
        Json(""),
        Json(""),
        Json(facebook->subChannelFrom),
        Json(facebook->subChannelCreative),
        Json(facebook->country),
        price(facebook->price),
        Json(own->channel),
        Json(own->subChannelFrom),
        Json(own->subChannelCreative),
        Json(own->country),
        price(own->price),
        Json(reserved->subChannelFrom),
        Json(reserved->subChannelCreative),
        Json(reserved->country),
        price(reserved->price),
        Json(referrer->subChannelFrom),
        Json(referrer->subChannelCreative),
        Json(referrer->country),
        price(referrer->price),
        Json(""),
    };
    const Json::object snapshot{{"i", Json(entries)}, {"p", Json(TamblinPlatform::getPackageName())}};
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_LOGS, ADSOURCE_NET_STATE_SENDING);
    GameToolNet::getInstance()->sendHttp(
        NET_ACT_AD_SOURCE_LOGS, payload(toCompactJson(Json(snapshot))),
        [](const std::string& text) {
            if (AdSourceUtils* utils = AdSourceUtils::getInstance()) utils->onLogsReply(text);
        },
        kRetries, kRetryDelaySec);
}

void AdSourceUtils::onLogsReply(const std::string& text)
{
    if (!isStatusOne(parseJsonOrNull(text))) {
        // The log stays marked as not synched, so the next sendLogs call builds and sends a fresh
        // snapshot.
        netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_LOGS, ADSOURCE_NET_STATE_FAILED);
        return;
    }
    netStates()->onNetStateChanged(ADSOURCE_NET_TYPE_LOGS, ADSOURCE_NET_STATE_DONE);
    // A sendLogs call came in during the upload, so the confirmed snapshot may be out of date. The
    // synched flag stays off and the note is cleared, which lets the next call upload the present
    // data.
    if (_logsChangedWhileSending) {
        _logsChangedWhileSending = false;
        return;
    }
    data()->setLogSynched(true);
}

} // namespace adsource
