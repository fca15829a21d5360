/*
 * Holds one install source, ranks it by origin and converts it to and from JSON. The
 * eight-argument init is where texts are cut to their limits, and initWithJsonObject goes through
 * it, so loaded records obey the same limits as new ones; direct writes to the public fields do
 * not. toJson and initWithJsonObject share the short member names, so a key must change in both,
 * and records already stored under the old key would no longer load fully.
 */
#include "AdSource.h"

#include <utility>

#include "TamblinClass/Tool/StringFileUtils.h"
#include "stats/NumberCasts.h"

using json11::Json;

namespace adsource {

namespace {

constexpr const char* kChannelFacebook = "facebook";

// The value of a member of the given type; false when it is missing or of another type.
bool member(const Json::object& object, const char* key, Json::Type type, Json& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->second.type() != type) return false;
    out = it->second;
    return true;
}

} // namespace

bool AdSource::init()
{
    // The other fields of a new record are already empty through their member initialisers.
    fromType = AD_SOURCE_FROM_TYPE_NONE;
    return true;
}

void AdSource::init(int type, std::string channel_, std::string subChannelFrom_,
                    std::string subChannelCreative_, std::string country_, std::string campaignId_,
                    std::string fbDeeplink_, float price_)
{
    fromType = type;
    channel = utf8Prefix(channel_, kMaxTextBytes);
    subChannelFrom = utf8Prefix(subChannelFrom_, kMaxTextBytes);
    subChannelCreative = utf8Prefix(subChannelCreative_, kMaxTextBytes);
    country = utf8Prefix(country_, kMaxTextBytes);
    campaignId = utf8Prefix(campaignId_, kMaxTextBytes);
    fbDeeplink = utf8Prefix(fbDeeplink_, kMaxDeeplinkBytes);
    price = price_;
}

int AdSource::getPriorityByFromType(int type)
{
    switch (type) {
    case AD_SOURCE_FROM_TYPE_FACEBOOK_API:
        return 3;
    case AD_SOURCE_FROM_TYPE_S2S:
        return 2;
    case AD_SOURCE_FROM_TYPE_RESERVED:
    case AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER:
        return 1;
    case AD_SOURCE_FROM_TYPE_GOOGLE_S2S:
        return 4;
    default:
        return 0;
    }
}

int AdSource::getPriority() const
{
    // Lifts such a record from 1 to 3, level with the Facebook API origin and above S2S at 2.
    if (channel == kChannelFacebook &&
        (fromType == AD_SOURCE_FROM_TYPE_RESERVED || fromType == AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER))
        return 3;
    return getPriorityByFromType(fromType);
}

Json::object AdSource::toJson() const
{
    return Json::object{
        {"ft", Json(fromType)},        {"ch", Json(channel)},
        {"scf", Json(subChannelFrom)}, {"scc", Json(subChannelCreative)},
        {"c", Json(country)},          {"p", Json(static_cast<double>(price))},
        {"cmpid", Json(campaignId)},   {"fbdl", Json(fbDeeplink)},
    };
}

bool AdSource::initWithJsonObject(const Json::object& object)
{
    if (object.empty()) return true;
    Json ft, ch, scf, scc, c, p;
    // Everything required is checked before init writes a field, which is why a refused object
    // leaves the record as it was.
    if (!member(object, "ft", Json::NUMBER, ft) || !member(object, "ch", Json::STRING, ch) ||
        !member(object, "scf", Json::STRING, scf) || !member(object, "scc", Json::STRING, scc) ||
        !member(object, "c", Json::STRING, c) || !member(object, "p", Json::NUMBER, p))
        return false;
    Json cmpid, fbdl;
    const bool hasCampaign = member(object, "cmpid", Json::STRING, cmpid);
    const bool hasDeeplink = member(object, "fbdl", Json::STRING, fbdl);
    // An optional member that is missing or of another type keeps the current value. init takes
    // its texts by value, so handing it the record's own fields is fine.
    init(clampToInt(ft.number_value()), ch.string_value(), scf.string_value(), scc.string_value(),
         c.string_value(), hasCampaign ? cmpid.string_value() : campaignId,
         hasDeeplink ? fbdl.string_value() : fbDeeplink, narrowToFloat(p.number_value()));
    return true;
}

std::string AdSource::getProcessedFbDeeplink() const
{
    std::string link = fbDeeplink;
    const bool newerForm = link.find("creative_name") != std::string::npos;
    // The length is tested again before each removal, so no more is lost than needed. A 115-byte
    // link without its 20-byte prefix has 95 bytes and keeps the rest; one of 130 bytes still has
    // 110 and goes on to lose its creative.
    if (link.size() > kProcessedDeeplinkBytes) link = deleteSubString(link, FB_DEEPLINK_PREFIX);
    if (link.size() > kProcessedDeeplinkBytes)
        link = deleteSubString(link, (newerForm ? "&creative_name=" : "&video=") + subChannelCreative);
    if (link.size() > kProcessedDeeplinkBytes) link = deleteSubString(link, "pid=" + subChannelFrom);
    if (link.size() > kProcessedDeeplinkBytes) link = utf8Prefix(link, kProcessedDeeplinkBytes - 1);
    return link;
}

} // namespace adsource
