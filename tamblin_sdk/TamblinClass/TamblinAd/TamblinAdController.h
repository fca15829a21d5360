#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TamblinInterstitialAd.h"
#include "json11.hpp"

// The interstitial house-ad placements, one per position of the ad
// configuration, kept to the end of the process. A position that is not
// registered falls back to position "0". Main thread only.
class TamblinAdController
{
  public:
    static constexpr const char* kFallbackPosition = "0";

    static TamblinAdController* getInstance();
    // Tests only: drops every placement.
    static void destroyInstance();

    // Registers a placement under the position (an earlier entry stays) and,
    // with a stored device id, asks for its ads.
    void addAdInit(const std::string& position, const std::string& placementId);
    void init(const std::map<std::string, std::string>& positions);
    // Stores a non-empty device id and asks every placement for its ads.
    void firstRequestAdMap(const std::string& deviceId);
    void requestAdMap();

    TamblinInterstitialAd* getTamblinInterstitialAd(const std::string& position) const;
    json11::Json getValidAdResData(const std::string& position) const;
    bool isHasAd(const std::string& position) const;
    void showAdForPosition(const std::string& position) const;
    void clickAdForPosition(const std::string& position) const;
    void closeAdForPosition(const std::string& position) const;

    // The product ids of the stored package set that are installed.
    std::vector<json11::Json> getInstalledAdArray() const;

  private:
    TamblinAdController() = default;

    std::map<std::string, std::unique_ptr<TamblinInterstitialAd>> _placements;
};
