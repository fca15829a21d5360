#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/RefVector.h"
#include "json11.hpp"

class HttpRequestSet;

namespace ad {

class AdPoolItem;

// Fetches the floor prices of one network's ad units from the user-track
// service at level starts (at most every three minutes and every five
// levels) and writes them into the ad value table. Its own record of the last
// floor prices lives in the settings store. Main thread only.
class AdWorthRequestController
{
  public:
    static constexpr const char* kSaveKey = "AdWorthRequestController_SaveKey_AdEcpmMap";
    static constexpr const char* kPath = "/quorval/getsmaatoecpm.php";
    static constexpr const char* kPlatform = "smaato";
    // The price of a unit that has none.
    static constexpr float kNoPrice = -999.f;
    static constexpr int64_t kMinSpacingSec = 180;
    static constexpr int kMinLevelStep = 5;

    static AdWorthRequestController* getInstance();
    static void destroyInstance();
    ~AdWorthRequestController();

    // Every level start: a request when isCanRequest allows one.
    void onLevelStart(int level);
    // A country code known, more than 180 s since the last request and, after one, a level at least 5 higher.
    bool isCanRequest(int level) const;
    void sendRequestForEcpm(const std::string& platform);
    // The reply body of a request for the platform (base64 of a JSON object).
    void onReplyBody(const std::string& platform, const std::string& body);

    // The three prices of the platform's units; a negative one is none.
    void setDataFromServer(const std::string& platform, float banner, float inter, float video);
    // The first item of the platform's pool gets the price.
    static void setEcpmDataByID(const fenmo2d::Vector<AdPoolItem*>& items, const std::string& platform, float price);
    static void _setEcpmDataByID(const std::string& adKey, float price);
    void _setAdEcpmMapValue(const std::string& key, float price);
    // Every unit of the networks that carry floor prices loses its price; the floor map is emptied.
    void _checkPlatformAdIsExist();
    // "banners", "inters", "videos": ad key to floor price.
    void _parseAdFloor(const json11::Json& floorPrices);

    void saveAdEcpmMap() const;
    void readAdEcpmMap();
    // Standard base64 decoding; "" for text that is not base64.
    static std::string base64DecodeOnly(const std::string& text);

    const std::map<std::string, float>& getAdEcpmMap() const { return _floorMap; }
    int64_t getLastRequestTime() const { return _lastRequestTime; }
    int getLastRequestLevel() const { return _lastRequestLevel; }

  private:
    AdWorthRequestController();

    int64_t _lastRequestTime = -kMinSpacingSec;
    int _lastRequestLevel = 0;
    std::map<std::string, float> _floorMap;
    std::unique_ptr<HttpRequestSet> _requests;
};

} // namespace ad
