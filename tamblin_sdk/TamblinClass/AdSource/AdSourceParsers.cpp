/*
 * Picks named values out of referrer and deep-link texts by plain substring search and maps a
 * referrer to a channel name. The channel rules and the Facebook reader share readUrlParam and the
 * same link prefix, so both recognise a Facebook link by the same test.
 */
#include "AdSourceParsers.h"

#include <cmath>
#include <cstdlib>

#include "AdSource.h"
#include "stats/NumberCasts.h"

namespace adsource {

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool holds(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

std::string readUrlParam(const std::string& text, const std::string& name)
{
    const std::string key = name + "=";
    if (text.size() < key.size()) return {};
    const size_t at = text.find(key);
    if (at == std::string::npos) return {};
    // For "a=1&pid=x&b=2" and "pid" the key is found at 4, the value starts at 8 and ends before
    // the "&" at 9, giving "x".
    const size_t start = at + key.size();
    const size_t end = text.find('&', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

float readPriceText(const std::string& text)
{
    const float price = narrowToFloat(std::strtod(text.c_str(), nullptr));
    return std::isfinite(price) ? price : 0.f;
}

std::string parseGoogleReferrerBoradcast(const std::string& referrer)
{
    if (referrer.empty()) return {};
    std::string source = readUrlParam(referrer, "utm_source");
    // A non-empty utm_source wins over the markers below, even in a text that begins with the
    // Facebook prefix.
    if (!source.empty()) return source;
    if (startsWith(referrer, FB_DEEPLINK_PREFIX)) return "facebook";
    if (holds(referrer, "mat_click_id")) return "mat_click_id";
    if (holds(referrer, "adsplayload=CAE")) return "adsplayload";
    if (holds(referrer, "campaigntype=a&network=")) return "campaigntype=a";
    if (holds(referrer, "pcampaignid=inline|youtubeads")) return "youtubeads";
    if (startsWith(referrer, "gclid")) return "gclid";
    return {};
}

std::string parseGoogleReferrerApi(const std::string& referrer)
{
    return parseGoogleReferrerBoradcast(std::string(referrer));
}

void parseFacebookApiReferrer(std::string deeplink, std::string& subChannelFrom,
                              std::string& subChannelCreative, std::string& country, float& price,
                              std::string& campaignId, std::string& fbDeeplink)
{
    // The outputs stay untouched here, so callers set their defaults, the price above all,
    // beforehand.
    if (!startsWith(deeplink, FB_DEEPLINK_PREFIX)) return;
    // One marker decides both names: a link with "creative_name" has its price read from "ecpm",
    // even if it also holds "price".
    const bool newerForm = holds(deeplink, "creative_name");
    subChannelFrom = readUrlParam(deeplink, "pid");
    subChannelCreative = readUrlParam(deeplink, newerForm ? "creative_name" : "video");
    country = readUrlParam(deeplink, "country");
    const std::string priceText = readUrlParam(deeplink, newerForm ? "ecpm" : "price");
    price = readPriceText(priceText);
    campaignId = readUrlParam(deeplink, "campaign_id");
    if (newerForm) fbDeeplink = deeplink;
}

} // namespace adsource
