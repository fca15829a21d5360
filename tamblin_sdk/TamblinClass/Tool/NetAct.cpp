#include "NetAct.h"

#include <array>
#include <cctype>

#include "base/Log.h"

namespace {

using C = NetClient;
using G = NetGateway;

constexpr C kNet = C::TAMBLIN_NET;
constexpr C kTool = C::GAME_TOOL_NET;
constexpr bool kGet = false;
constexpr bool kPost = true;

// Indexed by kind; a null path marks a value that is not a kind.
constexpr std::array<NetActEndpoint, 27> kEndpoints = {{
    {kNet, G::AD_PUSH, kGet, "/newPush/www/wwwroot/gateway.php?act=106&data=", true, false},
    {kNet, G::AD_PUSH, kGet, "/newPush/www/wwwroot/gateway.php?act=105&data=", true, false},
    {kNet, G::AD_PUSH, kGet, "/newPush/www/wwwroot/gateway.php?act=105&data=", true, false},
    {kNet, G::AD_TRACKING, kGet, "/adtrack/www/wwwroot/push/tracking.php?", true, false},
    {kNet, G::GENERAL, kGet, "/other/www/wwwroot/gateway.php?act=501&data=", false, false},
    {kNet, G::GENERAL, kGet, "/other/www/wwwroot/gateway.php?act=502&data=", false, false},
    {kNet, G::GENERAL, kGet, "/other/www/wwwroot/gateway.php?act=503&data=", false, false},
    {kNet, G::AD_ACCOUNT, kGet, "/adsaccount/www/gateway.php?act=105&data=", false, false},
    {kNet, G::GENERAL, kGet, "/other/www/wwwroot/testAdPos.php?", false, false},
    {kNet, G::GENERAL, kGet, "/other/www/wwwroot/testAdPosDay.php?", false, false},
    {kNet, G::SELF_PUSH, kGet, "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php?act=203&data=[", false,
     false},
    {kNet, G::SELF_PUSH, kPost, "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php", false, false},
    {kNet, G::SELF_PUSH, kPost, "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php", false, false},
    {kTool, G::STATISTICS, kGet, "/statistics/www/wwwroot/gateway.php?act=109&data=", true, true},
    {kNet, G::GENERAL, kGet, "/other/www/wwwroot/gateway.php?act=301&data=", false, false},
    {kTool, G::AD_TRACKING, kGet, "/adtrack/www/wwwroot/gateway.php?act=114", false, false},
    {kTool, G::AD_TRACKING, kGet, "/adtrack/www/wwwroot/gateway.php?act=112", false, false},
    {kTool, G::RETAINED, kGet, "/remain/www/wwwroot/gateway.php?act=307", false, false},
    {kTool, G::STATISTICS, kGet, "/statistics/www/wwwroot/gateway.php?act=113&data=", true, true},
    {kTool, G::STATISTICS, kGet, "/statistics/www/wwwroot/gateway.php?act=111&data=", false, true},
    {kTool, G::STATISTICS, kGet, "/statistics/www/wwwroot/gateway.php?act=114&data=", false, true},
    {kNet, G::RETAINED, kGet, "/remain/www/wwwroot/gateway.php?act=303&data=1&test=1", false, false},
    {kNet, G::RETAINED, kGet, "/remain/www/wwwroot/gateway.php?act=305&data=[", false, false},
    {kNet, G::RETAINED, kGet, "/remain/www/wwwroot/gateway.php?act=304&data=", true, false},
    {kNet, G::RETAINED, kPost, "/remain/www/wwwroot/gateway.php", false, false},
    {kNet, G::GENERAL, kGet, nullptr, false, false},
    {kTool, G::STATISTICS, kGet, "/statistics/www/wwwroot/gateway.php?act=115&data=", false, true},
}};

std::array<std::string, static_cast<size_t>(NetGateway::COUNT)>& hosts()
{
    static std::array<std::string, static_cast<size_t>(NetGateway::COUNT)> values;
    return values;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// "scheme://host[:port]" with the scheme in lower case and no trailing slash;
// empty when the base is not an http or https location.
std::string normalisedBase(const std::string& base)
{
    std::string scheme = "https://";
    std::string rest = base;
    if (startsWithNoCase(base, "https://")) {
        rest = base.substr(8);
    } else if (startsWithNoCase(base, "http://")) {
        scheme = "http://";
        rest = base.substr(7);
    } else if (base.find("://") != std::string::npos) {
        return "";
    }
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.empty() || rest.find_first_of("/?#@ \t\r\n") != std::string::npos) return "";
    return scheme + rest;
}

} // namespace

const NetActEndpoint* netActEndpoint(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kEndpoints.size())) return nullptr;
    const NetActEndpoint& endpoint = kEndpoints[static_cast<size_t>(kind)];
    return endpoint.path ? &endpoint : nullptr;
}

NetReplyLimits netActReplyLimits(int kind)
{
    constexpr size_t kMiB = 1024 * 1024;
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    if (endpoint && endpoint->gzipReply) return {1 * kMiB, 4 * kMiB};
    // A house-ad list and the configuration are the largest replies; the rest are short answers.
    if (kind == NET_ACT_HOUSE_AD_REQUEST || kind == NET_ACT_SERVER_CONFIG) return {4 * kMiB, 0};
    return {1 * kMiB, 0};
}

bool NetGatewayHosts::setHost(NetGateway gateway, const std::string& base)
{
    if (gateway == NetGateway::COUNT) return false;
    std::string normalised = normalisedBase(base);
    if (normalised.empty()) {
        fenmo2d::log("NetGatewayHosts: \"%s\" is not an http or https host; the setting is unchanged",
                     base.c_str());
        return false;
    }
    hosts()[static_cast<size_t>(gateway)] = std::move(normalised);
    return true;
}

bool NetGatewayHosts::setAllHosts(const std::string& base)
{
    // Every gateway takes the same base, so the first refusal changes nothing.
    for (size_t i = 0; i < hosts().size(); ++i)
        if (!setHost(static_cast<NetGateway>(i), base)) return false;
    return true;
}

const std::string& NetGatewayHosts::getHost(NetGateway gateway)
{
    static const std::string none;
    if (gateway == NetGateway::COUNT) return none;
    return hosts()[static_cast<size_t>(gateway)];
}

void NetGatewayHosts::clear()
{
    for (auto& host : hosts())
        host.clear();
}

std::string NetGatewayHosts::urlFor(int kind, NetClient client)
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    if (!endpoint || endpoint->client != client) return "";
    const std::string& host = getHost(endpoint->gateway);
    if (host.empty()) return "";
    return host + endpoint->path;
}
