/*
 * Sends conversion events and reports the outcome through a plain function callback. Once the
 * advertising id is there, the single reporter stores the event in _pending under a new number,
 * and that number ties the asynchronous time replies to their event. The time reply supplies the
 * timestamp of the conversion URL. An entry leaves _pending when its conversion request is handed
 * over or when a step before that fails. Reading the conversion reply is static and uses no
 * reporter state.
 */
#include "AdMobNetWork.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "OrvGoogleAnalytics.h"
#include "S2SCountryCodes.h"
#include "TamblinClass/Tool/IDFATool.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/TamblinUserData.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Log.h"
#include "json11.hpp"
#include "stats/CompactJson.h"
#include "stats/HttpRequestSet.h"
#include "stats/NumberCasts.h"

using json11::Json;

namespace {

AdMobNetWork* s_instance = nullptr;

std::string decimal(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so it fits.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

// Waits for the advertising id, then hands the event to the reporter; an event whose id never comes is dropped.
void sendWhenIdKnown(const std::string& devToken, const std::string& linkId, AdMobResultCallback callback,
                     int type, const std::string& customName, bool hasName, float param1)
{
    const std::string appVersion = decimal(TamblinUserData::getInstance()->getFirstAppVersion());
    const std::string osVersion = decimal(TamblinPlatform::getAndroidAPIVersion());
    // The handler captures copies, because the id may come after this function has returned and
    // the caller's strings are gone.
    IDFATool::getInstance()->getIdfa([=](const std::string& advertisingId) {
        if (advertisingId.empty()) {
            fenmo2d::log("AdMobNetWork: no advertising id came; the conversion event of type %d is dropped", type);
            return;
        }
        // A null name makes the request use the name of its type. The flag keeps an empty custom
        // name apart from no name at all: the first is passed on as it is.
        AdMobRequestEvent event(type, hasName ? customName.c_str() : nullptr);
        event.SetEventParam1Float(param1);
        AdMobNetWork::getInstance(devToken, linkId)
            ->SendAdMobEvent(event, appVersion, osVersion, advertisingId, callback);
    });
}

std::string enc(const std::string& value)
{
    return UrlEncodeHelper::url_encode(value);
}

} // namespace

void SendFirstOpenEvent(const std::string& devToken, const std::string& linkId, AdMobResultCallback callback)
{
    sendWhenIdKnown(devToken, linkId, callback, S2SEVENT_TYPE_FIRST_OPEN, {}, false, 0.f);
}

void SendGoogleEvent(const std::string& devToken, const std::string& linkId, AdMobResultCallback callback,
                     int eventType)
{
    sendWhenIdKnown(devToken, linkId, callback, eventType, {}, false, 0.f);
}

void SendGoogleEventInAppPurchase(const std::string& devToken, const std::string& linkId,
                                  AdMobResultCallback callback, float value)
{
    // Of the entry points only this one passes an amount; conversionUrl writes it for the in-app
    // purchase type alone.
    sendWhenIdKnown(devToken, linkId, callback, S2SEVENT_TYPE_IN_APP_PURCHASE, {}, false, value);
}

void SendCustomEvent(const std::string& devToken, const std::string& linkId, const std::string& eventName,
                     AdMobResultCallback callback)
{
    sendWhenIdKnown(devToken, linkId, callback, S2SEVENT_TYPE_CUSTOM, eventName, true, 0.f);
}

int split_nonempty(std::vector<std::string>& out, const std::string& text, const std::string& delimiters)
{
    if (text.empty() || delimiters.empty()) return 0;
    int count = 0;
    size_t start = 0;
    // Start may equal the size after a trailing delimiter. For "a_" split at "_", the first round
    // adds "a" and sets start to 2; the second finds no cut, adds nothing and leaves the loop, so
    // the count is 1.
    while (start <= text.size()) {
        const size_t cut = text.find_first_of(delimiters, start);
        const size_t end = cut == std::string::npos ? text.size() : cut;
        // Two delimiters in a row give end equal to start, so "a__b" yields "a" and "b" with no
        // empty piece between them.
        if (end > start) {
            out.push_back(text.substr(start, end - start));
            ++count;
        }
        if (cut == std::string::npos) break;
        start = cut + 1;
    }
    return count;
}

// ---- the reporter ----

AdMobNetWork::AdMobNetWork(std::string devToken, std::string linkId)
    : _devToken(std::move(devToken)), _linkId(std::move(linkId)), _requests(std::make_unique<HttpRequestSet>())
{
}

// Defined here and not in the header, where HttpRequestSet is only declared: the unique_ptr needs
// the full type to delete it.
AdMobNetWork::~AdMobNetWork() = default;

AdMobNetWork* AdMobNetWork::getInstance(const std::string& devToken, const std::string& linkId)
{
    if (!s_instance) s_instance = new (std::nothrow) AdMobNetWork(devToken, linkId);
    return s_instance;
}

void AdMobNetWork::destroyInstance()
{
    delete s_instance;
    // With the pointer cleared, the next getInstance builds a new reporter, which takes the token
    // and link id passed then and numbers its requests from 1 again.
    s_instance = nullptr;
}

void AdMobNetWork::SendAdMobEvent(const AdMobRequestEvent& event, const std::string& appVersion,
                                  const std::string& osVersion, const std::string& advertisingId,
                                  AdMobResultCallback callback)
{
    const int requestNumber = ++_requestCounter;
    // The entry must be stored before the look-up starts, since the later steps find the event by
    // its number and stop when it is not there.
    _pending.emplace(requestNumber, Pending{event, callback});
    // These three are held once for the reporter, not per event; conversionUrl reads the values
    // set last.
    _appVersion = appVersion;
    _osVersion = osVersion;
    _advertisingId = advertisingId;
    GetUnixTimeAndIP(requestNumber);
}

void AdMobNetWork::GetUnixTimeAndIP(int requestNumber)
{
    _requests->get(HttpRequestSet::base(NetGateway::TIME_SERVICE) + kTimePath,
                   [this, requestNumber](const HttpRequestSet::Reply& reply) {
                       if (reply.ok()) {
                           PaseTimeSeverData(reply.body, 0, requestNumber);
                           return;
                       }
                       // Only a failed request leads here. A first reply that arrives but does not
                       // parse ends the event without asking the fall-back server.
                       _requests->get(HttpRequestSet::base(NetGateway::AD_TRACKING) + kTimeFallbackPath,
                                      [this, requestNumber](const HttpRequestSet::Reply& fallback) {
                                          if (fallback.ok())
                                              PaseTimeSeverData(fallback.body, 1, requestNumber);
                                          else
                                              fail(requestNumber, "[err 5]: ip time");
                                      });
                   });
}

void AdMobNetWork::PaseTimeSeverData(const std::string& body, int source, int requestNumber)
{
    std::string err;
    const Json reply = Json::parse(body, err);
    if (!err.empty()) {
        // The event ends here too: the caller hears of it.
        fail(requestNumber, "[err 8]: ip time reply");
        return;
    }
    // The two servers name their members differently, so the source picks the keys. A member that
    // is missing or of another type does not stop the event: the address becomes empty and the
    // time 0, which gives the timestamp 0.123456.
    const Json& address = reply[source == 0 ? "client_ip" : "ip"];
    const Json& time = reply[source == 0 ? "unixtime" : "time"];
    const std::string ip = address.is_string() ? address.string_value() : std::string();
    const int serverTime = time.is_number() ? time.int_value() : 0;
    // Runs before the pending check, so the analytics layer gets the address and time of a parsed
    // reply even when the event is already gone.
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onGotIPAndServerTime(ip, serverTime);

    auto pending = _pending.find(requestNumber);
    if (pending == _pending.end()) return;
    const std::string url = conversionUrl(requestNumber, serverTime);
    if (url.size() > kMaxUrlBytes) {
        fenmo2d::log("AdMobNetWork: the conversion URL of request %d has %zu bytes, past %zu; not sent",
                     requestNumber, url.size(), kMaxUrlBytes);
        fail(requestNumber, "[err 9]: url too long");
        return;
    }
    // The callback goes by value, which matters because SendS2SRequest erases the entry this
    // iterator points to.
    SendS2SRequest(url, pending->second.callback, requestNumber);
}

std::string AdMobNetWork::conversionUrl(int requestNumber, int serverTime) const
{
    auto pending = _pending.find(requestNumber);
    if (pending == _pending.end()) return {};
    const AdMobRequestEvent& event = pending->second.event;
    std::string url = HttpRequestSet::base(NetGateway::CONVERSION) + kConversionPath;
    url += "?dev_token=" + enc(_devToken) + "&link_id=" + enc(_linkId);
    if (event.GetEventType() == S2SEVENT_TYPE_CUSTOM)
        url += "&&app_event_type=custom&app_event_name=" + enc(event.GetEventName());
    else
        url += "&app_event_type=" + enc(event.GetEventName());
    // The app version fills both app_version and sdk_version. The timestamp is the server time
    // with a fixed fraction: 1700000000 becomes 1700000000.123456.
    url += "&rdid=" + enc(_advertisingId) + "&id_type=" + enc(_idType) + "&lat=0&app_version=" + enc(_appVersion) +
           "&os_version=" + enc(_osVersion) + "&sdk_version=" + enc(_appVersion) + "&timestamp=" +
           decimal(serverTime) + ".123456";
    if (event.GetEventType() == S2SEVENT_TYPE_IN_APP_PURCHASE) {
        // The largest float has 39 digits before the point; with a sign, the point and four
        // decimals that is 45 characters, so the text is not cut. An amount of 0.99 is written as
        // 0.9900.
        char value[64];
        std::snprintf(value, sizeof(value), "%0.4f", static_cast<double>(event.GetEventParam1Float()));
        url += std::string("&value=") + value + "&currency_code=USD";
    }
    return url;
}

void AdMobNetWork::SendS2SRequest(const std::string& url, AdMobResultCallback callback, int requestNumber)
{
    // The data travels in the URL and the body stays empty. The handler captures the callback
    // alone, so it needs neither the pending entry nor the reporter.
    _requests->post(url, "", {}, [callback](const HttpRequestSet::Reply& reply) {
        const Result result = readConversionReply(reply.received, reply.ok(), reply.body);
        TamblinTool::AdLog("AdMobNetWork: conversion result %d", result.type);
        if (!callback) return;
        AdMobResponseEvent event(result.channel.c_str(), result.subchannel.c_str(), result.material.c_str(),
                                 result.country.c_str(), result.price, result.type);
        if (!result.errorMsg.empty()) event.SetErrorMsg(result.errorMsg);
        callback(&event);
    });
    // Handed to the client: the pending event is done.
    _pending.erase(requestNumber);
}

void AdMobNetWork::fail(int requestNumber, const std::string& message)
{
    auto pending = _pending.find(requestNumber);
    // A number that is already finished is ignored, so a second failure of the same event cannot
    // call its callback again.
    if (pending == _pending.end()) return;
    const AdMobResultCallback callback = pending->second.callback;
    // Erased before the callback runs: a callback that sends another event or reads pendingCount
    // finds this one already gone.
    _pending.erase(pending);
    TamblinTool::AdLog("AdMobNetWork: request %d failed: %s", requestNumber, message.c_str());
    if (!callback) return;
    AdMobResponseEvent event("", "", "", "", 0.f, S2SRESULT_TYPE_ERROR);
    event.SetErrorMsg(message);
    callback(&event);
}

// ---- the reply ----

AdMobNetWork::Result AdMobNetWork::readConversionReply(bool received, bool ok, const std::string& body)
{
    // Starts as an error with price 0, so the failing branches only fill in the message; just the
    // attributed and not-attributed branches change the type.
    Result result;
    if (!received || !ok) {
        result.errorMsg = "[err 4]:" + (received ? body : std::string());
        return result;
    }
    std::string err;
    const Json reply = Json::parse(body, err);
    if (!err.empty()) {
        result.errorMsg = "[err 3]: no Response data";
        return result;
    }
    const Json& events = reply["ad_events"];
    if (!events.is_array()) {
        result.errorMsg = "[err 7]:" + body;
        return result;
    }
    if (events.array_items().empty()) {
        const Json& errors = reply["errors"];
        const bool noErrors = !errors.is_array() || errors.array_items().empty();
        const Json& attributed = reply["attributed"];
        // An empty event list means "not attributed" only when the server says so plainly.
        // {"ad_events":[],"attributed":false} gives that result; with an entry in "errors", or
        // without the boolean, it becomes error 6 with the body attached.
        if (noErrors && attributed.is_bool() && !attributed.bool_value()) {
            result.type = S2SRESULT_TYPE_NOT_ATTRIBUTED;
        } else {
            result.errorMsg = "[err 6]:" + body;
        }
        return result;
    }
    const Json& first = events[0];
    if (!first.is_object()) {
        result.errorMsg = "[err 1]:" + body;
        return result;
    }
    // A 64-bit value takes at most 20 characters and the terminator. An id that is missing or no
    // number reads as 0.
    char customer[32];
    std::snprintf(customer, sizeof(customer), "%lld", clampToInt64(first["external_customer_id"].number_value()));
    const std::string campaign = first["campaign_name"].string_value();
    std::string country;
    float price = 0.f;
    if (decodeCampaignName(campaign, country, price)) {
        result.type = S2SRESULT_TYPE_ATTRIBUTED;
        result.channel = kChannel;
        result.subchannel = campaign;
        result.material = customer;
        result.country = country;
        result.price = price;
    } else if (!campaign.empty()) {
        // A name that cannot be decoded still counts as attributed: the whole name becomes the
        // sub-channel, while material and country stay empty and the price stays 0.
        result.type = S2SRESULT_TYPE_ATTRIBUTED;
        result.channel = kChannel;
        result.subchannel = campaign;
    } else {
        result.errorMsg = "[err 2]:";
    }
    return result;
}

bool AdMobNetWork::decodeCampaignName(const std::string& name, std::string& country, float& price)
{
    std::vector<std::string> byUnderscore, byAt, byAmpersand;
    if (split_nonempty(byUnderscore, name, "_") != 8) return false;
    if (split_nonempty(byAt, name, "@") != 3) return false;
    if (split_nonempty(byAmpersand, name, "&") != 3) return false;
    // The first character is not part of the country name. Pieces are never empty, so substr(1)
    // stays in range and at worst gives an empty name.
    country = countryCodeOfName(byUnderscore[0].substr(1));
    // strtod gives 0 for a piece that does not start with a number, so such a name still decodes,
    // with price 0.
    const float first = narrowToFloat(std::strtod(byAt[1].c_str(), nullptr));
    const float second = narrowToFloat(std::strtod(byAmpersand[1].c_str(), nullptr));
    price = first * second;
    return true;
}

std::string AdMobNetWork::countryCodeOfName(const std::string& name)
{
    // The match is exact, including case. An unlisted country does not make the campaign name
    // undecodable; the result just has no country.
    for (const S2SCountryCode& row : S2S_COUNTRY_CODES)
        if (name == row.name) return row.code;
    return {};
}
