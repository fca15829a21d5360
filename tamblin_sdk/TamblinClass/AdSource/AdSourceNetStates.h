#pragma once

#include <map>

#include "base/Ref.h"

namespace adsource {

// The requests of install-source attribution.
enum ADSOURCE_NET_TYPE
{
    ADSOURCE_NET_TYPE_GOOGLE_REFERRER_API = 0, // Play referrer API (Java side)
    ADSOURCE_NET_TYPE_FACEBOOK_API = 1,        // Facebook install referrer (Java side)
    ADSOURCE_NET_TYPE_S2S = 2,                 // own attribution server, request kind 15
    ADSOURCE_NET_TYPE_IGNORE_S2S_USER = 3,     // ignore report, request kind 16
    ADSOURCE_NET_TYPE_LOGS = 4,                // attribution log upload, request kind 17
    ADSOURCE_NET_TYPE_GOOGLE_S2S = 5,          // Google first-open conversion
};

enum ADSOURCE_NET_STATE
{
    ADSOURCE_NET_STATE_IDLE = 0,
    ADSOURCE_NET_STATE_DONE = 1,
    ADSOURCE_NET_STATE_SENDING = 2,
    ADSOURCE_NET_STATE_FAILED = 3,
};

// The state of each attribution request in this process; only SENDING blocks
// a new request of its type. A type left SENDING for kSendingTimeoutSec (a
// Java request never answered, a reply that ended nothing) goes to FAILED, so
// that the next trigger asks again; the time-out runs on the engine's
// scheduler and is longer than the HTTP client's resends and time-outs take.
// Main thread only.
class AdSourceNetStates : public fenmo2d::Ref
{
  public:
    static constexpr float kSendingTimeoutSec = 600.f;
    static constexpr int kTypeCount = 6;

    static AdSourceNetStates* getInstance();
    // Tests only: drops the singleton and its time-outs.
    static void destroyInstance();

    // False only while the type is SENDING.
    bool isNetNeedSend(int type) const;
    void onNetStateChanged(int type, int state);
    // The type's state; IDLE for a type never entered.
    int getNetState(int type) const;

    ~AdSourceNetStates() override;

  private:
    AdSourceNetStates() = default;
    void _init();
    void onSendingTimedOut(int type);

    std::map<int, int> _netStates;
};

} // namespace adsource
