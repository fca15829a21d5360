#pragma once

#include <functional>
#include <memory>
#include <string>

// The SDK's build-time switches from the packaged ini file "app.txt", read once
// through the engine's file access on first use. Section and key names compare
// without regard to case; a missing file, section, key or unreadable value
// reads as the default of its reader. Main thread only; never destroyed in the
// program.
class TamblinAppConfig
{
  public:
    static constexpr const char* kFileName = "app.txt";
    // Engine settings key that fixes the attribution start version at its first read.
    static constexpr const char* kKeyAdSourceFirstSaveVersion =
        "TamblinAppConfig_adSourceFirstSaveVersion_no1";
    // Longest number text read (SimpleIni's conversion buffer holds 63 characters).
    static constexpr size_t kMaxNumberLength = 63;
    static constexpr float kDefaultBannerRefreshTime = 50.0f;

    // The app's current version code, a test seam; unset: TamblinPlatform::getAppVersion.
    using AppVersionSource = std::function<int()>;
    static void setAppVersionSource(AppVersionSource source);

    // The instance; the first call reads "app.txt".
    static TamblinAppConfig* getInstance();
    // Tests only: drops the instance; the next getInstance() reads the file
    // again, as a restarted program would.
    static void destroyInstance();

    // App version from which install attribution runs: the stored first answer,
    // else the unnamed section's adSourceStartAppVersion, else the current
    // version code; the answer is stored and never changes afterwards.
    int getAdSourceStartAppVersion();
    int getAdSourceStartUseEventAppVersion() { return getAdSourceStartAppVersion(); }

    // [gs2s]
    bool isRequestGoogleS2S() const;
    // The developer token is a credential: callers hand it to its own request only.
    const std::string& getGoogleS2SDeviceToken();
    const std::string& getGoogleS2SLinkId();

    // [ad] isUseAdSdk, true when missing.
    bool isUseAdSdk() const;
    // A boolean of any section and key, false when missing.
    bool isSectionOpenBool(const std::string& section, const std::string& key) const;

    // [event_config]
    int getEventConfig_InGameTimeIntervalForEvent3_Minute() const;
    bool isSet0_TotalAdWorth3() const;
    bool isEventOpen(const std::string& name) const;

    // [is_test_open]
    bool isTestOpen(const std::string& name) const;
    int getTestInt(const std::string& name) const;
    std::string getTestString(const std::string& name) const;

    // [adidx8x16] adIDStr
    std::string getADIDx8x16() const;
    // [banner_refresh_time] seconds per name, kDefaultBannerRefreshTime unless
    // the whole text is a finite number.
    float getBannerRefreshTime(const std::string& name) const;

  private:
    TamblinAppConfig();
    ~TamblinAppConfig();
    void load();

    bool boolValue(const char* section, const char* key, bool defaultValue) const;
    int intValue(const char* section, const char* key, int defaultValue) const;
    // The value as written; null when the key is missing.
    const char* textValue(const char* section, const char* key) const;

    struct Ini;
    std::unique_ptr<Ini> _ini;
    int _adSourceStartAppVersion = -1;
    std::string _googleS2SToken;
    std::string _googleS2SLinkId;
};
