#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IconCcbiPathData.h"
#include "json11.hpp"

// One house-ad placement: the list of promoted apps the ad push gateway
// gives for the placement id (kept in the SDK store across restarts), one zip
// package per app downloaded into the writable folder and unpacked there,
// which packages are complete, and the impression and click reports.
//
// An ad item is a JSON array of three strings: product id, ads id, and the
// package location, which is the package URL until the package is unpacked
// and then its folder name (the URL's file name without its extension).
// Package folders are plain names directly inside the writable folder; no
// other path is ever removed. Main thread only; replies and downloads that
// arrive after the placement is gone are dropped.
class TamblinAd
{
  public:
    static constexpr const char* kLayoutFileName = "OrvInterstitialAd.ccbi";
    static constexpr const char* kIconSuffix = "_adIcon";
    static constexpr int kSdkVersion = 2;
    static constexpr int kListRetries = 1;
    static constexpr int kReportRetries = 3;
    static constexpr int kRetryDelaySec = 5;

    // Keeps the id and loads the stored ad list (empty when it does not read).
    explicit TamblinAd(const std::string& placementId);
    virtual ~TamblinAd();
    TamblinAd(const TamblinAd&) = delete;
    TamblinAd& operator=(const TamblinAd&) = delete;

    // Package URLs must be https; plain http is taken only while this is on
    // (the loopback gateway of this machine). Off at start.
    static void setPlainHttpPackagesAllowed(bool allowed);
    static bool isPlainHttpPackagesAllowed();
    // True for a name that names one entry directly inside a folder: not
    // empty, not "." or "..", no '/', '\' or zero byte.
    static bool isPlainFolderName(const std::string& name);

    // Keeps the device id and asks for the placement's ad list.
    void requestAdArray(const std::string& deviceId);
    // The scrambled payload of the list request.
    std::string getRequestAdUrl(const std::string& placementId, const std::string& screen,
                                const std::string& deviceId);
    // Takes a reply of the list request (or "NETWORK_FAIL"), stores the list and starts the downloads.
    void handleAdListReply(const std::string& text);
    // Starts the download of every package not unpacked yet.
    void startDownloadTask();

    int getAdMaxNum() const { return static_cast<int>(_adList.size()); }
    const std::string& getAdPlacementId() const { return _placementId; }
    const std::string& getDeviceId() const { return _deviceId; }
    // The ads id of the item at that index; "0" for an index outside the list.
    std::string getAdPlacementIdByMapIndex(int index) const;
    // "," + ads id for each item ("0" for an empty list).
    std::string getAdPlacementIdSavedAll() const;
    // The stored items, as they stand.
    const std::vector<json11::Json>& getAdList() const { return _adList; }

    // The ready icon of the item at that index, or a fresh record. An
    // incomplete package folder is removed and downloaded again.
    IconCcbiPathData getIconCcbiPath(int index);
    // Rebuilds the icon list: one record per ready package folder, first item first.
    void updateIconCcbiPathArray();
    std::vector<IconCcbiPathData> getIconCcbiPathArray() const { return _iconList; }
    // [folder path, plist names, jpg names, mp3 names, png names] of a ready
    // package, or a null value (a folder without its layout is removed).
    json11::Json getAdResData(int index);

    // Impression report of the item at that index (nothing outside the list).
    void showAd(int index);
    std::string getShowAdUrl(const std::string& placementId, const std::string& deviceId,
                             const std::string& adsId);
    // Click reports and the promoted app's store page.
    void clickAd(int index);
    std::string getClickAdUrl(const std::string& placementId, const std::string& deviceId,
                              const std::string& adsId);
    // The click-tracking query; every value URL-encoded.
    std::string getClickAdUrl_s2s(const std::string& productId, const std::string& placementId,
                                  const std::string& deviceId, const std::string& adsId);

    virtual void closeAd() {}

  private:
    static std::string entry(const json11::Json& item, size_t k);
    // An array of three strings.
    static bool isWellFormed(const json11::Json& item);
    bool isValidIndex(int index) const;
    // The folder of a package URL, or "" (logged) for one that cannot be a package.
    std::string packageFolder(const std::string& url) const;
    bool folderExists(const std::string& name) const;
    void removePackageFolder(const std::string& name);
    void setLocation(size_t index, const std::string& location);
    void storeList();
    // The package folder of a ready location; "" when the item is not ready.
    std::string resolveLocation(int index);
    // Removes an incomplete folder and downloads its package again (once per run).
    void dropIncomplete(int index, const std::string& name);
    void download(const std::string& url);
    void onDownloadEnd(const std::string& url, const std::string& text);
    // True when every entry of the archive lies inside the folder.
    bool archiveStaysInFolder(const std::string& archivePath, const std::string& folder) const;
    json11::Json::object reportPayload(const std::string& placementId, const std::string& deviceId) const;
    int launchDay() const;

    std::string _placementId;
    std::string _deviceId;
    std::vector<json11::Json> _adList;
    std::vector<IconCcbiPathData> _iconList;
    // Package URLs of the replies of this run, by folder, and those downloaded again.
    std::map<std::string, std::string> _urlOfFolder;
    std::set<std::string> _downloadedAgain;
    // Held by the placement; replies and downloads keep a weak copy.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
