#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "base/Ref.h"

class HttpRequestSet;

namespace ad {

// The eCPM of every ad unit (by ad key) for the player's country, and the
// road of one ad show: priced, added to the totals, reported. The table comes
// from the packaged "ad_worth.json" (read from the package only), from the
// table the user-track service returns for the country (kept in the settings
// store) and from the floor prices the ad mediation sets. The country comes
// from the install source, cached codes or the IP look-up; a country is 2 or 3
// letters. A lookup that finds nothing answers 0. Main thread only.
class AdWorthUtils : public fenmo2d::Ref
{
  public:
    static constexpr const char* kAssetFile = "assets/ad_worth.json";
    static constexpr const char* kKeySavedTable = "awu_2oi2_sc2";
    static constexpr const char* kKeyCountryIp = "awu_2oi2_ci1";
    static constexpr const char* kKeyCountryCache2 = "awu_2oi2_ci2";
    static constexpr const char* kKeyCountryCache3 = "awu_2oi2_ci3";
    static constexpr const char* kKeyLastVersion = "AdWorthUtils_last_version";
    // Paths on the ads-account service, the user-track service and the log server.
    static constexpr const char* kCountryPath = "/adsaccount/www/getCountry.php";
    static constexpr const char* kEcpmPath = "/quorval/getecpm.php";
    static constexpr const char* kFacebookCpmPath = "/favr.log";
    static constexpr int kLogServerPort = 8981;
    static constexpr size_t kMinCountryLength = 2;
    static constexpr size_t kMaxCountryLength = 3;

    // The singleton; the first call creates it and initialises the country and the tables.
    static AdWorthUtils* getInstance();
    // Tests only: drops the singleton (replies still to come are cancelled).
    static void destroyInstance();

    // Whether a text can be a country code: 2 or 3 ASCII letters.
    static bool isCountryCode(const std::string& code);

    // A bidder's statistic price; else the table entry of the key, else of the text after its first "_"; else 0.
    float getEcpmForAdKey(const std::string& adKey) const;
    float getBidderDefaultEcpm(const std::string& adKey) const;
    // For a bidder: the pool unit whose eCPM is the highest one strictly below the bid; else the key itself.
    std::string getAdKeyPriceLessThanBidder(const std::string& adKey);
    // Sets the entry (any value) and stores the whole table.
    void setEcpmForAdKey(const std::string& adKey, float value);
    // Asks the user-track service for the country's table; nothing without a country.
    void readEcpmFromServer();
    // Initialises the country and the tables again (the argument is not used).
    void refreshOnCountryChanged(const std::string& country);

    // One ad show reported by an adapter: priced, added to the totals, the
    // Facebook encrypted CPM forwarded, reported to analytics.
    void hasDisplayPlacement(const std::string& adKey, int adType, const std::string& platformName);
    // The page or kind on which the unit shows: "banner", the showing page, or "Unknown".
    std::string getAdShowTimingString(const std::string& adKey);
    void _sendFacebookEncrptedCPMToOrvServer(const std::string& cpm);
    void _sendFirebaseGoogleAROTestEvent(const std::string& adKey, int adType, float ecpm, const std::string& timing);

    const std::map<std::string, float>& getEcpmMap() const { return ecpmMap; }
    const std::map<std::string, float>& getBidderDefaultEcpmMap() const { return bidderDefaultEcpmMap; }

    // The player's country; empty until one is known.
    std::string country;

  private:
    AdWorthUtils();
    ~AdWorthUtils() override;

    void _init();
    void _readCountry();
    void _onCountryReallyChanged(const std::string& code);
    void _getCountryFromIp1();
    void _onTableReply(const std::string& body);
    bool _isAppVersonUpdate();
    void _saveTable();
    // The table entry of a key, else of the text after its first "_"; null when neither exists.
    const float* _tableEntry(const std::string& adKey) const;

    std::map<std::string, float> ecpmMap;
    std::map<std::string, float> bidderDefaultEcpmMap;
    std::unique_ptr<HttpRequestSet> _requests;
};

} // namespace ad
