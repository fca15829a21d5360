#include "PublisherRoutes.h"

#include <chrono>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "TamblinClass/Tool/PayloadScramble.h"
#include "base/Base64.h"
#include "base/ZipUtils.h"

using Json = nlohmann::json;
using Reply = PublisherGateway::Reply;
using Request = PublisherGateway::Request;

namespace {

Reply ok()
{
    return Reply::json("{\"status\":1}");
}

Reply refused(const std::string& why)
{
    return Reply::json(Json{{"status", 0}, {"msg", why}}.dump());
}

// The JSON of a text; a discarded value when it does not parse.
Json parsed(const std::string& text)
{
    return Json::parse(text, nullptr, false);
}

// A payload in the SDK's keyless scramble that unscrambles to JSON.
bool isScrambledJson(const std::string& data)
{
    const std::string plain = PayloadScramble::unscramble(data);
    return !plain.empty() && !parsed(plain).is_discarded();
}

// "[...]": one JSON array, as the bracketed uploads send their objects.
bool isBracketedJson(const std::string& data)
{
    const Json value = parsed(data);
    return !value.is_discarded() && value.is_array();
}

int64_t nowOf(const PublisherRouteOptions& options)
{
    if (options.now) return options.now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The configuration request: URL-encoded JSON naming the app and the ad version it has.
Reply serverConfigReply(const PublisherRouteOptions& options, const Request& request)
{
    const Json asked = parsed(request.param("data"));
    if (asked.is_discarded() || !asked.is_object() || !asked.value("packname", Json()).is_string() ||
        !asked.value("uid", Json()).is_string())
        return refused("bad data");
    Json data{{"adVersion", std::to_string(options.serverConfigVersion)}};
    if (asked.value("adVersion", std::string()) != std::to_string(options.serverConfigVersion)) {
        const std::string scrambled = PayloadScramble::scramble(options.serverConfig, [] { return 'q'; });
        data["adJson"] = scrambled;
    }
    return Reply::json(Json{{"status", 1}, {"data", data}}.dump());
}

// Kind 0: the house-ad list of a placement, scrambled.
Reply houseAdReply(const PublisherRouteOptions& options, const PublisherGateway& gateway, const Request& request)
{
    const Json asked = parsed(PayloadScramble::unscramble(request.param("data")));
    if (asked.is_discarded() || !asked.is_object() || !asked.value("placementId", Json()).is_string() ||
        !asked.value("DeviceID", Json()).is_string())
        return refused("bad data");
    const Json all = parsed(options.houseAds);
    Json ads = Json::array();
    if (all.is_array()) {
        ads = all;
    } else if (all.is_object()) {
        const std::string placement = asked["placementId"].get<std::string>();
        ads = all.contains(placement) ? all[placement] : all.value("*", Json::array());
    }
    for (Json& ad : ads) {
        if (ad.is_object() && ad.value("Path", Json()).is_string()) {
            const std::string path = ad["Path"].get<std::string>();
            if (!path.empty() && path[0] == '/') ad["Path"] = gateway.baseUrl() + path;
        }
    }
    const std::string data = PayloadScramble::scramble(ads.dump(), [] { return 'q'; });
    return Reply::json(Json{{"status", 1}, {"data", data}}.dump());
}

// A file of the house-ad folder, read when asked for.
Reply houseAdFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) return Reply::text(404, "no such package");
    Reply reply = Reply::text(200, bytes.str());
    reply.contentType = "application/zip";
    return reply;
}

// "[{...}]" holding one object whose named members are all non-empty strings.
bool isBracketedObjectWith(const std::string& data, std::initializer_list<const char*> members)
{
    const Json value = parsed(data);
    if (value.is_discarded() || !value.is_array() || value.size() != 1 || !value[0].is_object()) return false;
    for (const char* key : members) {
        const Json member = value[0].value(key, Json());
        if (!member.is_string() || member.get<std::string>().empty()) return false;
    }
    return true;
}

// Own-server attribution (114): by default an install with no paid source,
// nine entries naming no channel.
Reply attributionReply(const PublisherRouteOptions& options, const Request& request)
{
    if (!isBracketedObjectWith(request.param("data"), {"ia", "pn", "ud"})) return refused("bad data");
    Json entries = Json::array({"", "", "", "", "0", "", "", "", std::to_string(nowOf(options))});
    if (!options.attributionData.empty()) entries = parsed(options.attributionData);
    return Reply::json(Json{{"status", 1}, {"data", entries}}.dump());
}

// The attribution snapshot (307): one object with the 30 entries "i" and the package "p".
bool isAttributionSnapshot(const std::string& data)
{
    const Json value = parsed(data);
    if (value.is_discarded() || !value.is_array() || value.size() != 1 || !value[0].is_object()) return false;
    const Json& snapshot = value[0];
    const Json entries = snapshot.value("i", Json());
    return entries.is_array() && entries.size() == 30 && snapshot.value("p", Json()).is_string();
}

// The Unity Ads conversion endpoint: a "session" or "ad_revenue" event with
// the Unity ids and its time; an empty JSON object when it reads.
Reply unityEventReply(const Request& r)
{
    const std::string event = r.param("event");
    bool good = (event == "session" || event == "ad_revenue") && !r.param("campaign_id").empty() &&
                !r.param("game_id").empty() && !r.param("gamer_id").empty() && !r.param("ts").empty();
    if (event == "ad_revenue") good = good && !r.param("value").empty() && !r.param("currency").empty();
    return good ? Reply::json("{}") : Reply::text(400, "{\"error\":\"bad event\"}");
}

// A batch of prop (111) or purchase (114) records: {"pck", "props": [records with "ai" and "randomUUID"]}.
bool readRecordBatch(const PublisherRouteOptions& options, const std::string& act, const std::string& data)
{
    const Json batch = parsed(PayloadScramble::unscramble(data));
    if (batch.is_discarded() || !batch.is_object() || !batch.value("props", Json()).is_array()) return false;
    for (const Json& record : batch["props"]) {
        if (!record.is_object() || !record.value("ai", Json()).is_number_integer() ||
            !record.value("randomUUID", Json()).is_string())
            return false;
    }
    if (options.recordLedger) {
        for (const Json& record : batch["props"])
            options.recordLedger->receive(act, record["randomUUID"].get<std::string>(), record["ai"].get<int64_t>());
    }
    return true;
}

Reply statisticsReply(const PublisherRouteOptions& options, const Request& request)
{
    const std::string act = request.param("act");
    if (act == "113" || act == "111" || act == "114") {
        const bool good = act == "113" ? isScrambledJson(request.param("data"))
                                       : readRecordBatch(options, act, request.param("data"));
        if (!good) return gzipReply(refused("bad data").body);
        return gzipReply(Json{{"status", 1}, {"data", {{"info", "success"}}}}.dump());
    }
    if (act == "109" || act == "115") return gzipReply(ok().body);
    return gzipReply(refused("unknown act").body);
}

} // namespace

Reply gzipReply(const std::string& text, int status)
{
    std::vector<unsigned char> stream;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (!fenmo2d::ZipUtils::deflateMemory(bytes, text.size(), stream, fenmo2d::ZipUtils::Framing::Gzip))
        return Reply::text(500, "cannot compress");
    Reply reply = Reply::text(status, std::string(stream.begin(), stream.end()));
    reply.contentType = "application/octet-stream";
    return reply;
}

void addPublisherRoutes(PublisherGateway& gateway, PublisherRouteOptions options)
{
    auto opts = std::make_shared<const PublisherRouteOptions>(std::move(options));

    // A liveness check for the program and its users.
    gateway.route("GET", "/ping", [](const Request&) { return ok(); });

    // Ad push gateway: the house-ad list (106), impressions and clicks (105).
    const PublisherGateway* self = &gateway;
    gateway.route("GET", "/newPush/www/wwwroot/gateway.php", [opts, self](const Request& r) {
        const std::string act = r.param("act");
        if (act == "106") return houseAdReply(*opts, *self, r);
        if (act == "105") return isScrambledJson(r.param("data")) ? ok() : refused("bad data");
        return refused("unknown act");
    });
    // The house-ad packages: one route per file of the folder.
    std::error_code ec;
    if (!opts->houseAdDir.empty()) {
        for (const auto& file : std::filesystem::directory_iterator(opts->houseAdDir, ec)) {
            if (!file.is_regular_file(ec)) continue;
            const std::filesystem::path path = file.path();
            gateway.route("GET", "/housead/" + path.filename().string(),
                          [path](const Request&) { return houseAdFile(path); });
        }
    }

    // Ad-tracking gateway: house-ad click tracking, own-server install source (114), ignore report (112).
    gateway.route("GET", "/adtrack/www/wwwroot/push/tracking.php", [](const Request& r) {
        return r.param("dd").empty() || r.param("placementId").empty() ? refused("bad data") : ok();
    });
    gateway.route("GET", "/adtrack/www/wwwroot/gateway.php", [opts](const Request& r) {
        const std::string act = r.param("act");
        if (act == "114") return attributionReply(*opts, r);
        if (act == "112")
            return isBracketedObjectWith(r.param("data"), {"cn", "ia", "pn"}) ? ok() : refused("bad data");
        return refused("unknown act");
    });

    // General gateway: behaviour uploads (501 to 503), the ad VIP user (301), ad-show counts.
    gateway.route("GET", "/other/www/wwwroot/gateway.php", [](const Request& r) {
        const std::string act = r.param("act");
        if (act != "501" && act != "502" && act != "503" && act != "301") return refused("unknown act");
        return isScrambledJson(r.param("data")) ? ok() : refused("bad data");
    });
    for (const char* path : {"/other/www/wwwroot/testAdPos.php", "/other/www/wwwroot/testAdPosDay.php"}) {
        gateway.route("GET", path, [](const Request& r) {
            return r.param("packname").empty() ? Reply::text(200, "0") : Reply::text(200, "1");
        });
    }

    // Ad-account gateway: the server configuration.
    gateway.route("GET", "/adsaccount/www/gateway.php", [opts](const Request& r) {
        return r.param("act") == "105" ? serverConfigReply(*opts, r) : refused("unknown act");
    });

    // Self-push gateway: level statistics (203) and replays (301), posted as a form.
    const char* selfPush = "/kelvane/selfpush/gameframe/www/wwwroot/gateway.php";
    gateway.route("GET", selfPush,
                  [](const Request& r) { return r.param("act") == "203" ? ok() : refused("unknown act"); });
    gateway.route("POST", selfPush, [](const Request& r) {
        const std::string act = r.param("act");
        if (act != "203" && act != "301") return refused("unknown act");
        return isBracketedJson(r.param("data")) ? ok() : refused("bad data");
    });

    // Retention gateway: server time (303), daily report (305), report (304), attribution logs (307).
    const char* remain = "/remain/www/wwwroot/gateway.php";
    gateway.route("GET", remain, [opts](const Request& r) {
        const std::string act = r.param("act");
        if (act == "303") return Reply::json(Json{{"status", 1}, {"data", nowOf(*opts)}}.dump());
        if (act == "305") return isBracketedJson(r.param("data")) ? ok() : refused("bad data");
        if (act == "307") return isAttributionSnapshot(r.param("data")) ? ok() : refused("bad data");
        if (act == "304") return ok();
        return refused("unknown act");
    });
    gateway.route("POST", remain, [](const Request& r) {
        if (r.param("act") != "304") return refused("unknown act");
        return isBracketedJson(r.param("data")) ? ok() : refused("bad data");
    });

    // Ad worth: the country of the caller (plain text), the eCPM table of a
    // package and country, its floor prices, and the log server's encrypted-CPM reports.
    gateway.route("GET", "/adsaccount/www/getCountry.php", [opts](const Request&) {
        Reply reply = Reply::text(200, opts->country);
        reply.contentType = "text/plain";
        return reply;
    });
    gateway.route("GET", "/quorval/getecpm.php", [opts](const Request& r) {
        if (r.param("packagename").empty() || r.param("country").empty()) return Reply::json("{}");
        return Reply::json(opts->ecpmTable);
    });
    gateway.route("GET", "/quorval/getsmaatoecpm.php", [opts](const Request& r) {
        if (r.param("packagename").empty() || r.param("country").empty()) return Reply::text(400, "");
        Reply reply = Reply::text(200, fenmo2d::base64Encode(opts->floorPrices));
        reply.contentType = "text/plain";
        return reply;
    });
    gateway.route("POST", "/favr.log", [](const Request& r) {
        const Json report = parsed(r.body);
        const bool good = !report.is_discarded() && report.is_object() && report.value("cpm", Json()).is_string();
        return good ? ok() : refused("bad data");
    });

    // Conversions: the public time and IP service, the ad-tracking server's
    // fall-back for it, and the app-conversion interface.
    gateway.route("GET", "/api/ip", [opts](const Request&) {
        return Reply::json(Json{{"client_ip", opts->clientIp}, {"unixtime", nowOf(*opts)}}.dump());
    });
    gateway.route("GET", "/adtrack/www/wwwroot/getip.php", [opts](const Request&) {
        return Reply::json(Json{{"ip", opts->clientIp}, {"time", nowOf(*opts)}}.dump());
    });
    gateway.route("POST", "/pagead/conversion/app/1.0", [opts](const Request& r) {
        if (r.param("dev_token").empty() || r.param("rdid").empty()) return Reply::text(400, "{\"error\":\"bad\"}");
        return Reply::json(opts->conversionReply);
    });

    // Unity Ads conversion events.
    gateway.route("GET", "/v1/events", [](const Request& r) { return unityEventReply(r); });

    // Statistics gateway: every reply gzip-compressed.
    gateway.route("GET", "/statistics/www/wwwroot/gateway.php",
                  [opts](const Request& r) { return statisticsReply(*opts, r); });
}
