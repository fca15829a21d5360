#include "SdkNetClient.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "TamblinTool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "json11.hpp"
#include "network/Downloader.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

using fenmo2d::Director;
using fenmo2d::network::DownloadTask;
using fenmo2d::network::HttpClient;
using fenmo2d::network::HttpRequest;
using fenmo2d::network::HttpResponse;

SdkNetClient::SdkNetClient(NetClient client, bool progressCallbacks)
    : _client(client), _progressCallbacks(progressCallbacks),
      _downloader(std::make_unique<fenmo2d::network::Downloader>())
{
    _downloader->onTaskProgress = [this](const DownloadTask& task, int64_t, int64_t total, int64_t expected) {
        onDownloadProgress(task, total, expected);
    };
    _downloader->onFileTaskSuccess = [this](const DownloadTask& task) {
        TamblinTool::AdLog("Download success [%s].", task.identifier.c_str());
        onDownloadEnd(task, kDownloadSuccess);
    };
    _downloader->onTaskError = [this](const DownloadTask& task, int code, int internal,
                                      const std::string& why) {
        TamblinTool::AdLog(
            "Download failed : %s, identifier(%s) error code(%d), internal error code(%d) desc(%s)",
            task.requestURL.c_str(), task.identifier.c_str(), code, internal, why.c_str());
        onDownloadEnd(task, kDownloadFail);
    };
}

SdkNetClient::~SdkNetClient()
{
    // Replies and resends still to come find nobody; the downloader stops its downloads.
    for (HttpRequest* request : _inFlight) {
        request->cancel();
        request->release();
    }
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

std::string SdkNetClient::getUrl(int kind) const
{
    return NetGatewayHosts::urlFor(kind, _client);
}

bool SdkNetClient::checkResponeDataStatus(int kind, const std::string& text) const
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    if (!endpoint || endpoint->client != _client || !endpoint->needsStatus) return true;
    std::string error;
    const json11::Json reply = json11::Json::parse(text, error);
    if (!error.empty()) return false;
    return reply["status"].int_value() == 1;
}

std::string SdkNetClient::describe(int kind) const
{
    const NetActEndpoint* endpoint = netActEndpoint(kind);
    const std::string host = endpoint ? NetGatewayHosts::getHost(endpoint->gateway) : std::string();
    return "kind " + std::to_string(kind) + " to " + (host.empty() ? std::string("(no host)") : host);
}

std::string SdkNetClient::replyText(int, const std::vector<char>& body)
{
    return std::string(body.begin(), body.end());
}

void SdkNetClient::send(int kind, const std::string& text, Callback callback, int left, int delaySec,
                        bool post)
{
    const char* prefix = post ? "sendHttp_post:" : "sendHttp_url:";
    const std::string base = getUrl(kind);
    const std::string who = describe(kind);
    if (base.empty()) {
        // An unknown kind or an unset host has nowhere to go: one failure, on a later frame like any reply.
        fenmo2d::log("%s: request kind %d has no URL (not one of its kinds, or its gateway host is not set)",
                     _client == NetClient::TAMBLIN_NET ? "TamblinNet" : "GameToolNet", kind);
        if (callback) {
            Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [callback] { callback(kNetworkFail); });
        }
        return;
    }
    TamblinTool::AdLog("%s%s", prefix, who.c_str());

    auto* request = new HttpRequest();
    if (post) {
        request->setUrl(base);
        request->setRequestType(HttpRequest::Type::POST);
        request->setRequestData(text.c_str(), std::strlen(text.c_str()));
    } else {
        request->setUrl(base + text);
        request->setRequestType(HttpRequest::Type::GET);
    }
    request->setTag(who);
    request->setMaxResponseBytes(netActReplyLimits(kind).maxBodyBytes);
    request->setUserData(std::max(left, 0));
    request->setResponseCallback(
        [this, kind, text, callback, delaySec, post](HttpClient*, HttpResponse* response) {
            onResponse(response, kind, text, callback, delaySec, post);
        });
    _inFlight.insert(request); // keeps the reference of new
    HttpClient::getInstance()->send(request);
}

void SdkNetClient::onResponse(HttpResponse* response, int kind, const std::string& text,
                              const Callback& callback, int delaySec, bool post)
{
    const char* prefix = post ? "sendHttp_post:" : "sendHttp_url:";
    const std::string who = describe(kind);
    int left = 0;
    if (response) {
        HttpRequest* request = response->getHttpRequest();
        left = request->getUserData();
        if (_inFlight.erase(request)) request->release(); // the response still holds it
    }

    if (response && response->getResponseCode() == 200 && response->isSucceed()) {
        const std::string reply = replyText(kind, response->getResponseDataBytes());
        if (checkResponeDataStatus(kind, reply)) {
            TamblinTool::AdLog("%s网络发送成功: %s", prefix, who.c_str());
            if (callback) callback(reply);
        } else if (left > 0) {
            TamblinTool::AdLog("%s网络发送失败(自己协议通信数据格式错误)重发: %s", prefix, who.c_str());
            sendLater(kind, text, callback, left - 1, delaySec, post);
        } else if (callback) {
            TamblinTool::AdLog("%s网络发送失败(自己协议通信数据格式错误):%s", prefix, who.c_str());
            callback(kNetworkFail);
        }
        return;
    }
    if (response && left > 0) {
        TamblinTool::AdLog("%s网络发送失败(基本http通信不成功)重发:%ld %s: %s", prefix,
                           response->getResponseCode(), response->getErrorBuffer().c_str(), who.c_str());
        sendLater(kind, text, callback, left - 1, delaySec, post);
        return;
    }
    if (callback) {
        TamblinTool::AdLog("%s网络发送失败(基本http通信不成功):%s", prefix, who.c_str());
        callback(kNetworkFail);
    }
}

void SdkNetClient::sendLater(int kind, const std::string& text, Callback callback, int left, int delaySec,
                             bool post)
{
    fenmo2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The random part keeps several pending resends of one kind apart; a key
    // already pending is drawn again rather than restarting that resend.
    std::string key;
    do {
        key = std::to_string(kind) + "_" + randomKey(kResendKeyLength);
    } while (scheduler->isScheduled(key, this));
    scheduler->schedule(
        [this, key, kind, text, callback, left, delaySec, post](float) {
            Director::getInstance()->getScheduler()->unschedule(key, this);
            send(kind, text, callback, left, delaySec, post);
        },
        this, static_cast<float>(std::max(delaySec, 0)), false, key);
}

void SdkNetClient::downloadFile(const std::string& url, const std::string& storagePath, Callback callback)
{
    auto running = _downloads.find(url);
    if (running != _downloads.end() && running->second.storagePath != storagePath) {
        TamblinTool::AdLog("tamblinAd_已经存在此下载:%s (into %s, not %s)", url.c_str(),
                           running->second.storagePath.c_str(), storagePath.c_str());
        if (callback) {
            Director::getInstance()->getScheduler()->performFunctionInMainThread(
                [callback] { callback(kDownloadFail); });
        }
        return;
    }
    std::string id;
    do {
        id = randomKey(kDownloadIdLength);
    } while (_downloadCallbacks.count(id));
    _downloadCallbacks[id] = std::move(callback);
    if (running != _downloads.end()) {
        // Joins the download running now: it reports to both callers.
        TamblinTool::AdLog("tamblinAd_已经存在此下载:%s", url.c_str());
        running->second.ids.push_back(id);
        return;
    }
    _downloads[url] = Download{storagePath, {id}};
    _downloader->createDownloadFileTask(url, storagePath, id);
}

void SdkNetClient::onDownloadProgress(const DownloadTask& task, int64_t total, int64_t expected)
{
    std::vector<std::string> ids;
    if (auto running = _downloads.find(task.requestURL); running != _downloads.end())
        ids = running->second.ids;
    char text[96];
    if (expected <= 0) {
        // No announced length: the bytes alone, and no percentage to report.
        std::snprintf(text, sizeof text, "[received %" PRId64 " KB]", total / 1024);
        TamblinTool::AdLog("identifier is %s,mes is %s", task.identifier.c_str(), text);
        return;
    }
    const float percent =
        static_cast<float>(static_cast<double>(total) * 100.0 / static_cast<double>(expected));
    std::snprintf(text, sizeof text, "%.1f%%[total %" PRId64 " KB]", percent, expected / 1024);
    TamblinTool::AdLog("identifier is %s,mes is %s", task.identifier.c_str(), text);
    if (!_progressCallbacks) return;
    char report[64];
    std::snprintf(report, sizeof report, "%s%.2f", kDownloadProgress, percent);
    // Copies: a callback may start or join downloads.
    std::vector<Callback> callbacks;
    for (const auto& id : ids)
        if (auto found = _downloadCallbacks.find(id); found != _downloadCallbacks.end() && found->second)
            callbacks.push_back(found->second);
    for (const auto& callback : callbacks)
        callback(report);
}

void SdkNetClient::onDownloadEnd(const DownloadTask& task, const char* text)
{
    std::vector<std::string> ids;
    if (auto running = _downloads.find(task.requestURL); running != _downloads.end()) {
        ids = std::move(running->second.ids);
        _downloads.erase(running);
    }
    // The URL may be downloaded again from inside the callbacks.
    std::vector<Callback> callbacks;
    for (const auto& id : ids) {
        auto found = _downloadCallbacks.find(id);
        if (found == _downloadCallbacks.end()) continue;
        if (found->second) callbacks.push_back(std::move(found->second));
        _downloadCallbacks.erase(found);
    }
    for (const auto& callback : callbacks)
        callback(text);
}
