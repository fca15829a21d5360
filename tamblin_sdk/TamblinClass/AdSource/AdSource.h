#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "base/Ref.h"
#include "json11.hpp"

namespace adsource {

// Where an install source was learnt; each origin has a priority (a higher one wins).
enum AdSourceFromType
{
    AD_SOURCE_FROM_TYPE_FACEBOOK_API = 0,    // the Facebook install-referrer answer of the Java side
    AD_SOURCE_FROM_TYPE_S2S = 1,             // the reply of the publisher's own attribution server
    AD_SOURCE_FROM_TYPE_RESERVED = 2,        // never made; keeps its priority and its block of the log upload
    AD_SOURCE_FROM_TYPE_GOOGLE_REFERRER = 3, // the Play install referrer (referrer API and install broadcast)
    AD_SOURCE_FROM_TYPE_GOOGLE_S2S = 4,      // the Google app-conversion answer
    AD_SOURCE_FROM_TYPE_NONE = 99,           // not filled
};

// The scheme and the host that start every Facebook deferred deep link the
// app is given (the host is the one the app's deep links are registered with).
constexpr const char* FB_DEEPLINK_PREFIX = "orvgame://fbdeferred";

// One install source: channel, sub-channel ("from"), creative, country,
// campaign, price and the Facebook deep link, with the origin it came from.
// Texts that come from outside are held to kMaxTextBytes (the deep link to
// kMaxDeeplinkBytes), cut on a UTF-8 character boundary, so that no record
// can grow a stored value or an upload without bound.
class AdSource : public fenmo2d::Ref
{
  public:
    static constexpr size_t kMaxTextBytes = 256;
    static constexpr size_t kMaxDeeplinkBytes = 2048;
    // The deep link handed to the analytics layer is at most this long.
    static constexpr size_t kProcessedDeeplinkBytes = 100;

    FENMO_CREATE_FUNC(AdSource)

    ~AdSource() override = default;

    // An empty record: origin 99, empty texts, price 0.
    bool init();
    void init(int type, std::string channel, std::string subChannelFrom, std::string subChannelCreative,
              std::string country, std::string campaignId, std::string fbDeeplink, float price);

    // The priority of an origin; 0 for values outside 0 to 4.
    static int getPriorityByFromType(int type);
    // 3 for the channel "facebook" from origin 2 or 3; otherwise the origin's priority.
    int getPriority() const;

    // The eight members "c", "ch", "cmpid", "fbdl", "ft", "p", "scc", "scf".
    json11::Json::object toJson() const;
    // An empty object changes nothing. Otherwise "ft", "ch", "scf", "scc", "c"
    // and "p" must all be there with their types, else nothing changes and
    // false is returned; "cmpid" and "fbdl" are read when present.
    bool initWithJsonObject(const json11::Json::object& object);

    // The deep link shortened to at most kProcessedDeeplinkBytes: the prefix,
    // then the creative, then the "pid" piece are removed while it is longer,
    // and last it is cut to 99 bytes (on a character boundary).
    std::string getProcessedFbDeeplink() const;

    int fromType = AD_SOURCE_FROM_TYPE_NONE;
    std::string channel;
    std::string subChannelFrom;
    std::string subChannelCreative;
    std::string country;
    std::string campaignId;
    float price = 0.f;
    std::string fbDeeplink;
};

} // namespace adsource
