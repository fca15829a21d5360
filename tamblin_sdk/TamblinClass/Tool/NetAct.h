#pragma once

#include <cstddef>
#include <string>

// The request kinds of the SDK. Each kind fixes its gateway, the path and the
// fixed query head, the method, the reply rule and the client that sends it;
// the callers append their request text (GET) or send it as the body (POST).
enum NET_ACT
{
    NET_ACT_HOUSE_AD_REQUEST = 0,
    NET_ACT_HOUSE_AD_SHOW = 1,
    NET_ACT_HOUSE_AD_CLICK = 2,
    NET_ACT_HOUSE_AD_CLICK_TRACK = 3,
    NET_ACT_BEHAVIOR_USER_INFO = 4,
    NET_ACT_BEHAVIOR_GAME_OUT = 5,
    NET_ACT_BEHAVIOR_PLAY_LEVEL = 6,
    NET_ACT_SERVER_CONFIG = 7,
    NET_ACT_AD_POSITION_SHOW = 8,
    NET_ACT_AD_POSITION_SHOW_DAY = 9,
    NET_ACT_GAME_FRAME = 10,
    NET_ACT_LEVEL_INFO = 11,
    NET_ACT_LEVEL_REPLAY = 12,
    NET_ACT_GT_STATISTICS = 13,
    NET_ACT_AD_VIP_USER = 14,
    NET_ACT_S2S_SOURCE = 15,
    NET_ACT_S2S_IGNORE_USER = 16,
    NET_ACT_AD_SOURCE_LOGS = 17,
    NET_ACT_GT_USER_DATA = 18,
    NET_ACT_GT_PROPS = 19,
    NET_ACT_GT_PURCHASE = 20,
    NET_ACT_RETAINED_SERVER_TIME = 21,
    NET_ACT_RETAINED_EVERYDAY = 22,
    NET_ACT_RETAINED_REPORT_GET = 23,
    NET_ACT_RETAINED_REPORT = 24,
    // 25 is not used.
    NET_ACT_GT_NETWORK_CHECK = 26,
};

// The publisher's gateways; each one's host is a setting.
enum class NetGateway
{
    AD_PUSH,
    AD_TRACKING,
    GENERAL,
    AD_ACCOUNT,
    SELF_PUSH,
    RETAINED,
    STATISTICS,
    // Services asked directly, outside the request kinds: the user-track
    // service (eCPM tables), the log server (its port is 8981 unless the
    // setting names one), the public time and IP service, and the
    // app-conversion interface.
    USER_TRACK,
    LOG_SERVER,
    TIME_SERVICE,
    CONVERSION,
    // The Unity Ads secondary-conversion endpoint.
    UNITY_ADS,
    COUNT
};

// The client that sends a kind.
enum class NetClient
{
    TAMBLIN_NET,
    GAME_TOOL_NET
};

// One kind's endpoint and reply rule.
struct NetActEndpoint
{
    NetClient client;
    NetGateway gateway;
    bool post;
    // Path and fixed query, after the host.
    const char* path;
    // The reply must be JSON whose "status" reads as the integer 1.
    bool needsStatus;
    // The reply arrives gzip-compressed and is inflated before anything else.
    bool gzipReply;
};

// The endpoint of a kind; null for 25 and any value outside 0 to 26.
const NetActEndpoint* netActEndpoint(int kind);

// The most a kind's reply may hold: the bytes received, and the text the
// stream of a gzip kind inflates to. A reply past either fails (logged).
struct NetReplyLimits
{
    size_t maxBodyBytes;
    size_t maxInflatedBytes; // 0 for a kind whose reply is not inflated
};
NetReplyLimits netActReplyLimits(int kind);

// The gateway hosts. A host setting is a base URL: "https://name[:port]" (the
// certificate and host name are checked), or "http://..." where plain HTTP is
// meant, such as the loopback gateway; a setting without a scheme is taken as
// HTTPS. Unset hosts are empty, and a kind of an unset gateway has no URL.
// Main thread only.
class NetGatewayHosts
{
  public:
    // False (logged, setting unchanged) for a scheme other than http or https
    // or a base without a host.
    static bool setHost(NetGateway gateway, const std::string& base);
    // Every gateway on one host, as the loopback gateway serves them all.
    static bool setAllHosts(const std::string& base);
    // The normalised base ("" when unset).
    static const std::string& getHost(NetGateway gateway);
    // Tests only: every host unset.
    static void clear();

    // The kind's URL for a client: host + path and fixed query; empty when the
    // kind is unknown, sent by the other client, or its gateway host is unset.
    static std::string urlFor(int kind, NetClient client);
};
