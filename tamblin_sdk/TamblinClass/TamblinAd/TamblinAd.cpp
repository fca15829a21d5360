#include "TamblinAd.h"

#include <cstdio>

#include "HouseAdAnalytics.h"
#include "TamblinAdController.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinClass/Tool/UrlEncodeHelper.h"
#include "base/Log.h"
#include "base/ZipReader.h"
#include "platform/FileUtils.h"

using fenmo2d::FileUtils;
using json11::Json;

namespace {

bool plainHttpAllowed = false;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::string writablePath()
{
    return FileUtils::getInstance()->getWritablePath();
}

TamblinTool* tool()
{
    return TamblinTool::getInstance();
}

} // namespace

TamblinAd::TamblinAd(const std::string& placementId) : _placementId(placementId)
{
    std::string error;
    const Json stored = Json::parse(TamblinFile::getInstance()->getAdDataArrayString(placementId), error);
    if (error.empty() && stored.is_array()) _adList = stored.array_items();
}

TamblinAd::~TamblinAd() = default;

void TamblinAd::setPlainHttpPackagesAllowed(bool allowed)
{
    plainHttpAllowed = allowed;
}

bool TamblinAd::isPlainHttpPackagesAllowed()
{
    return plainHttpAllowed;
}

bool TamblinAd::isPlainFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) ==
                                                                std::string::npos;
}

// ---- the list ----

void TamblinAd::requestAdArray(const std::string& deviceId)
{
    _deviceId = deviceId;
    const std::string screen = TamblinPlatform::getScreenOrientation();
    std::weak_ptr<int> alive = _alive;
    TamblinNet::getInstance()->sendHttp(
        NET_ACT_HOUSE_AD_REQUEST, getRequestAdUrl(_placementId, screen, _deviceId),
        [this, alive](const std::string& text) {
            if (!alive.expired()) handleAdListReply(text);
        },
        kListRetries, kRetryDelaySec);
}

int TamblinAd::launchDay() const
{
    return tool()->getIntervalMinForFirstLaunch() / 1440 + 1;
}

std::string TamblinAd::getRequestAdUrl(const std::string& placementId, const std::string& screen,
                                       const std::string& deviceId)
{
    const int day = launchDay();
    TamblinTool::AdLog("TamblinAdMin_getRequestAdUrl:%d", day);
    const Json::object payload = {
        {"placementId", placementId},
        {"screen", screen},
        {"adPList", Json(TamblinAdController::getInstance()->getInstalledAdArray())},
        {"country", TamblinPlatform::getCountryCode()},
        {"lan", tool()->getCurrentLanguageCode()},
        {"DeviceID", deviceId},
        {"sdkVersion", kSdkVersion},
        {"launchDay", day},
        {"maxLevel", TamblinFile::getInstance()->getMaxLevel()},
    };
    const std::string text = Json(payload).dump();
    TamblinTool::AdLog("TamblinAd_requestAdData:%s", text.c_str());
    const std::string scrambled = tool()->encrypt(text);
    TamblinTool::AdLog("TamblinAd_requestAdUrl:%s", scrambled.c_str());
    return scrambled;
}

void TamblinAd::handleAdListReply(const std::string& text)
{
    TamblinTool::AdLog("TamblinAd_requestAdUrlCallback:%s", text.c_str());
    std::string error;
    const Json reply = Json::parse(text, error);
    if (!error.empty()) {
        TamblinTool::AdLog("TamblinAd_发送失败1");
    } else if (!reply["status"].is_number() || reply["status"].number_value() != 1) {
        TamblinTool::AdLog("TamblinAd_发送失败2");
    } else {
        _adList.clear();
        const Json& data = reply["data"];
        if (!data.is_string()) {
            TamblinTool::AdLog("TamblinAd_没有广告");
        } else {
            const std::string plain = tool()->decrypt(data.string_value());
            TamblinTool::AdLog("TamblinAd_requestAdUrlCallback:%s", plain.c_str());
            const Json apps = Json::parse(plain, error);
            if (!error.empty()) {
                TamblinTool::AdLog("TamblinAd_没有广告2");
            } else {
                std::vector<Json> list;
                std::string adsIds;
                for (const Json& app : apps.array_items()) {
                    const std::string productId = app["productId"].string_value();
                    TamblinFile::getInstance()->addAdPackage(productId);
                    if (TamblinPlatform::isInstalledApp(productId)) {
                        TamblinTool::AdLog("TamblinAd_已安装productId:%s", productId.c_str());
                        continue;
                    }
                    const std::string url = app["Path"].string_value();
                    const std::string folder = packageFolder(url);
                    if (!folder.empty()) _urlOfFolder[folder] = url;
                    const std::string adsId = app["adsId"].string_value();
                    const bool ready = !folder.empty() && folderExists(folder);
                    list.push_back(Json::array{productId, adsId, ready ? folder : url});
                    adsIds += "," + adsId;
                }
                _adList = std::move(list);
                HouseAdAnalytics::onGetInternalAdConfig(_placementId, adsIds);
            }
        }
    }
    const std::string stored = Json(_adList).dump();
    TamblinFile::getInstance()->setAdDataArrayString(_placementId, stored);
    TamblinTool::AdLog("TamblinAd_mAdDataArray:%s", stored.c_str());
    startDownloadTask();
}

std::string TamblinAd::getAdPlacementIdByMapIndex(int index) const
{
    return isValidIndex(index) ? entry(_adList[static_cast<size_t>(index)], 1) : "0";
}

std::string TamblinAd::getAdPlacementIdSavedAll() const
{
    if (_adList.empty()) return "0";
    std::string all;
    for (const Json& item : _adList)
        all += "," + entry(item, 1);
    return all;
}

// ---- items and folders ----

std::string TamblinAd::entry(const Json& item, size_t k)
{
    return item[k].string_value();
}

bool TamblinAd::isWellFormed(const Json& item)
{
    if (!item.is_array() || item.array_items().size() != 3) return false;
    for (const Json& part : item.array_items())
        if (!part.is_string()) return false;
    return true;
}

bool TamblinAd::isValidIndex(int index) const
{
    return index >= 0 && index < getAdMaxNum() && isWellFormed(_adList[static_cast<size_t>(index)]);
}

std::string TamblinAd::packageFolder(const std::string& url) const
{
    const std::string file = tool()->getFileNameForPath(url);
    const std::string folder = tool()->getFileNameNoSuffix(file);
    const char* why = nullptr;
    if (!startsWith(url, "https://") && !(plainHttpAllowed && startsWith(url, "http://")))
        why = plainHttpAllowed ? "neither https nor http" : "not https";
    else if (folder == file)
        why = "its file name has no extension";
    else if (!isPlainFolderName(file) || !isPlainFolderName(folder))
        why = "its file name is no plain name";
    if (why) {
        fenmo2d::log("TamblinAd %s: package %s refused: %s", _placementId.c_str(), url.c_str(), why);
        return "";
    }
    return folder;
}

bool TamblinAd::folderExists(const std::string& name) const
{
    return isPlainFolderName(name) && FileUtils::getInstance()->isDirectoryExist(writablePath() + name);
}

void TamblinAd::removePackageFolder(const std::string& name)
{
    if (!isPlainFolderName(name)) {
        fenmo2d::log("TamblinAd %s: \"%s\" is no plain folder name; nothing is removed", _placementId.c_str(),
                     name.c_str());
        return;
    }
    if (FileUtils::getInstance()->isDirectoryExist(writablePath() + name))
        FileUtils::getInstance()->removeDirectory(writablePath() + name);
}

void TamblinAd::setLocation(size_t index, const std::string& location)
{
    _adList[index] = Json::array{entry(_adList[index], 0), entry(_adList[index], 1), location};
}

void TamblinAd::storeList()
{
    TamblinFile::getInstance()->setAdDataArrayString(_placementId, Json(_adList).dump());
}

std::string TamblinAd::resolveLocation(int index)
{
    if (!isValidIndex(index)) return "";
    const size_t i = static_cast<size_t>(index);
    const std::string location = entry(_adList[i], 2);
    if (!tool()->isPath(location)) {
        if (folderExists(location)) return location;
        // A folder that went away is as incomplete as can be.
        if (isPlainFolderName(location)) {
            dropIncomplete(index, location);
            return "";
        }
        fenmo2d::log("TamblinAd %s: item %d names no plain folder: \"%s\"", _placementId.c_str(), index,
                     location.c_str());
        return "";
    }
    const std::string folder = packageFolder(location);
    if (folder.empty() || !folderExists(folder)) return "";
    setLocation(i, folder);
    storeList();
    return folder;
}

void TamblinAd::dropIncomplete(int index, const std::string& name)
{
    removePackageFolder(name);
    const auto known = _urlOfFolder.find(name);
    if (known == _urlOfFolder.end() || !_downloadedAgain.insert(known->second).second) return;
    fenmo2d::log("TamblinAd %s: package folder %s is incomplete; downloading it again", _placementId.c_str(),
                 name.c_str());
    setLocation(static_cast<size_t>(index), known->second);
    storeList();
    download(known->second);
}

// ---- downloads ----

void TamblinAd::startDownloadTask()
{
    TamblinTool::AdLog("TamblinAd_startDownloadTask");
    for (size_t i = 0; i < _adList.size(); ++i) {
        if (!isWellFormed(_adList[i])) continue;
        const std::string url = entry(_adList[i], 2);
        if (!tool()->isPath(url)) continue;
        TamblinTool::AdLog("TamblinAd_startDownloadTask_url:%s", url.c_str());
        TamblinTool::AdLog("TamblinAd_writablePath:%s", writablePath().c_str());
        const std::string folder = packageFolder(url);
        if (folder.empty()) continue;
        if (folderExists(folder)) {
            setLocation(i, folder);
            storeList();
            continue;
        }
        download(url);
    }
}

void TamblinAd::download(const std::string& url)
{
    std::weak_ptr<int> alive = _alive;
    TamblinNet::getInstance()->downloadFile(url, writablePath() + tool()->getFileNameForPath(url),
                                            [this, alive, url](const std::string& text) {
                                                if (!alive.expired()) onDownloadEnd(url, text);
                                            });
}

void TamblinAd::onDownloadEnd(const std::string& url, const std::string& text)
{
    TamblinTool::AdLog("TamblinAd_startDownloadTask_responseStr:%s", text.c_str());
    if (text != SdkNetClient::kDownloadSuccess) return;
    std::vector<size_t> items;
    for (size_t i = 0; i < _adList.size(); ++i)
        if (isWellFormed(_adList[i]) && entry(_adList[i], 2) == url) items.push_back(i);
    if (items.empty()) {
        fenmo2d::log("TamblinAd %s: %s arrived for no item of the list; it is ignored", _placementId.c_str(),
                     url.c_str());
        return;
    }
    const std::string file = tool()->getFileNameForPath(url);
    const std::string folder = packageFolder(url);
    if (folder.empty()) return;
    if (!folderExists(folder)) {
        const std::string archive = writablePath() + file;
        if (!archiveStaysInFolder(archive, folder) || !tool()->loadZIP(file, "")) {
            fenmo2d::log("TamblinAd %s: package %s could not be unpacked", _placementId.c_str(), url.c_str());
            removePackageFolder(folder);
            if (FileUtils::getInstance()->isFileExist(archive)) FileUtils::getInstance()->removeFile(archive);
            return;
        }
        HouseAdAnalytics::onDownloadInternalAd(_placementId, entry(_adList[items.front()], 1));
    }
    for (size_t i : items)
        setLocation(i, folder);
    storeList();
}

bool TamblinAd::archiveStaysInFolder(const std::string& archivePath, const std::string& folder) const
{
    fenmo2d::ZipReader zip;
    if (!zip.open(archivePath)) return false;
    const std::string prefix = folder + "/";
    for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry()) {
        fenmo2d::ZipReader::EntryInfo info;
        if (!zip.currentEntryInfo(info)) return false;
        if (!startsWith(info.name, prefix.c_str())) {
            fenmo2d::log("TamblinAd %s: archive %s refused: entry \"%s\" lies outside its folder %s",
                         _placementId.c_str(), archivePath.c_str(), info.name.c_str(), folder.c_str());
            return false;
        }
    }
    return true;
}

// ---- readiness ----

IconCcbiPathData TamblinAd::getIconCcbiPath(int index)
{
    const std::string name = resolveLocation(index);
    if (name.empty()) return {};
    const std::string folder = writablePath() + name + "/";
    IconCcbiPathData icon;
    icon.ccbiPath = folder + name + kIconSuffix + ".ccbi";
    icon.plistPath = folder + name + kIconSuffix + ".plist";
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(icon.ccbiPath) && files->isFileExist(icon.plistPath) &&
        files->isFileExist(folder + kLayoutFileName)) {
        icon.adIndex = index;
        return icon;
    }
    dropIncomplete(index, name);
    return {};
}

void TamblinAd::updateIconCcbiPathArray()
{
    _iconList.clear();
    for (int i = 0; i < getAdMaxNum(); ++i) {
        IconCcbiPathData icon = getIconCcbiPath(i);
        if (icon.adIndex == -1) continue;
        bool seen = false;
        for (const IconCcbiPathData& kept : _iconList)
            seen = seen || kept.ccbiPath == icon.ccbiPath;
        if (!seen) _iconList.push_back(std::move(icon));
    }
}

Json TamblinAd::getAdResData(int index)
{
    const std::string name = resolveLocation(index);
    if (name.empty()) return Json();
    const std::string folder = writablePath() + name;
    Json::array plists, jpgs, mp3s, pngs;
    bool layoutFound = false;
    for (const std::string& file : tool()->getFilePathVector(folder)) {
        if (contains(file, kIconSuffix)) continue;
        const std::string ext = tool()->getSuffix(file);
        if (ext == "plist")
            plists.emplace_back(file);
        else if (ext == "jpg")
            jpgs.emplace_back(file);
        else if (ext == "mp3")
            mp3s.emplace_back(file);
        else if (file == kLayoutFileName)
            layoutFound = true;
        else if (ext == "png" && !contains(file, "orvAdPng"))
            pngs.emplace_back(file);
    }
    if (!layoutFound) {
        dropIncomplete(index, name);
        return Json();
    }
    const Json data = Json::array{folder, plists, jpgs, mp3s, pngs};
    TamblinTool::AdLog("TamblinAd_jsonArray:%s", data.dump().c_str());
    return data;
}

// ---- reports ----

Json::object TamblinAd::reportPayload(const std::string& placementId, const std::string& deviceId) const
{
    return {
        {"placementId", placementId},
        {"country", TamblinPlatform::getCountryCode()},
        {"lan", tool()->getCurrentLanguageCode()},
        {"DeviceID", deviceId},
        {"launchDay", launchDay()},
        {"maxLevel", TamblinFile::getInstance()->getMaxLevel()},
    };
}

std::string TamblinAd::getShowAdUrl(const std::string& placementId, const std::string& deviceId,
                                    const std::string& adsId)
{
    Json::object payload = reportPayload(placementId, deviceId);
    payload["cmd"] = "Impressions";
    payload["adsId"] = adsId;
    const std::string text = Json(payload).dump();
    TamblinTool::AdLog("TamblinAdUrl_ShowAdUrl:%s", text.c_str());
    const std::string scrambled = tool()->encrypt(text);
    TamblinTool::AdLog("TamblinAd_showAdUrl:%s", scrambled.c_str());
    return scrambled;
}

std::string TamblinAd::getClickAdUrl(const std::string& placementId, const std::string& deviceId,
                                     const std::string& adsId)
{
    Json::object payload = reportPayload(placementId, deviceId);
    payload["cmd"] = "Click";
    payload["adsId"] = adsId;
    const std::string text = Json(payload).dump();
    TamblinTool::AdLog("TamblinAdUrl_ClickAdUrl:%s", text.c_str());
    const std::string scrambled = tool()->encrypt(text);
    TamblinTool::AdLog("TamblinAd_clickAdUrl:%s", scrambled.c_str());
    return scrambled;
}

std::string TamblinAd::getClickAdUrl_s2s(const std::string& productId, const std::string& placementId,
                                         const std::string& deviceId, const std::string& adsId)
{
    auto encode = &UrlEncodeHelper::url_encode;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "&launchDay=%d&maxLevel=%d", launchDay(),
                  TamblinFile::getInstance()->getMaxLevel());
    const std::string query = "dd=" + encode(tool()->encrypt(deviceId)) + "&placementId=" + encode(placementId) +
                              "&adsId=" + encode(adsId) + "&pn=" + encode(productId) +
                              "&lan=" + encode(tool()->getCurrentLanguageCode()) +
                              "&country=" + encode(TamblinPlatform::getCountryCode()) + numbers;
    TamblinTool::AdLog("TamblinAdUrl_ClickAdUrl_s2s:%s", query.c_str());
    return query;
}

void TamblinAd::showAd(int index)
{
    if (!isValidIndex(index)) return;
    const std::string adsId = entry(_adList[static_cast<size_t>(index)], 1);
    TamblinNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_SHOW, getShowAdUrl(_placementId, _deviceId, adsId),
                                        nullptr, kReportRetries, kRetryDelaySec);
}

void TamblinAd::clickAd(int index)
{
    if (!isValidIndex(index)) return;
    const Json& item = _adList[static_cast<size_t>(index)];
    const std::string productId = entry(item, 0);
    const std::string adsId = entry(item, 1);
    TamblinNet* net = TamblinNet::getInstance();
    net->sendHttp(NET_ACT_HOUSE_AD_CLICK, getClickAdUrl(_placementId, _deviceId, adsId), nullptr, kReportRetries,
                  kRetryDelaySec);
    net->sendHttp(NET_ACT_HOUSE_AD_CLICK_TRACK, getClickAdUrl_s2s(productId, _placementId, _deviceId, adsId),
                  nullptr, kReportRetries, kRetryDelaySec);
    TamblinPlatform::showMarketForTamblin(productId);
}
