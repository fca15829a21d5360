#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "PublisherGateway.h"
#include "StatisticsRecordLedger.h"

// What the publisher routes serve. Handlers run on the gateway's threads and
// read these values only.
struct PublisherRouteOptions
{
    // The server configuration handed to the configuration request (a JSON
    // object with "ad" and "parameters"), and its ad version; a request that
    // already has this version gets no configuration.
    std::string serverConfig = "{\"ad\":{},\"parameters\":\"{}\"}";
    int serverConfigVersion = 1;
    // The house ads: a JSON array of {"productId", "Path", "adsId"} for every
    // placement, or an object from placement id to such an array ("*" for the
    // others). A "Path" beginning with "/" is a file of this gateway: its base
    // URL is put before it.
    std::string houseAds = "[]";
    // The server's clock (seconds since 1970); the system clock when empty.
    std::function<int64_t()> now{};
    // The country the ads-account service finds for the caller's address.
    std::string country = "US";
    // The eCPM table of the user-track service: groups of ad key to eCPM, for every country.
    std::string ecpmTable = "{\"interstitial\":{\"admob_inter_1\":2.5},\"video\":{\"admob_video_1\":8}}";
    // The floor prices of the user-track service (a JSON object), sent base64-encoded.
    std::string floorPrices = "{\"banner\":0.5,\"inter\":1.25,\"video\":4}";
    // The caller's address as the time and IP services see it.
    std::string clientIp = "203.0.113.7";
    // The app-conversion interface's reply to a conversion event.
    std::string conversionReply = "{\"ad_events\":[],\"errors\":[],\"attributed\":false}";
    // The "data" of the own attribution server's reply, a JSON array text;
    // empty: nine entries that name no channel, installed now.
    std::string attributionData{};
    // Where the statistics gateway notes the prop and purchase records it takes in; none when null.
    std::shared_ptr<StatisticsRecordLedger> recordLedger{};
    // The folder whose files GET /housead/<name> serves (house-ad packages); none when empty.
    std::string houseAdDir = {};
};

// Installs the default replies of the publisher's gateways, one route per
// request path answering each request kind ("act") as the real servers do:
// JSON with "status" 1 for a request whose data reads, "status" 0 otherwise;
// gzip-compressed bodies on the statistics gateway. Tests install them too and
// put scripted faults in front with PublisherGateway::script().
void addPublisherRoutes(PublisherGateway& gateway, PublisherRouteOptions options = {});

// A reply of the statistics gateway: the text gzip-compressed.
PublisherGateway::Reply gzipReply(const std::string& text, int status = 200);
