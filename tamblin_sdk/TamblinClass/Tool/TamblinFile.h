#pragma once

#include <map>
#include <string>

// The SDK's counters, flags and ids that survive a restart, each under a
// fixed key of the Java-side key-value store (TamblinPlatform). Most ints are
// held in memory after their first read (-1 means not read yet; a value that
// reads as -1 is read again on the next call); per-level, per-day and other
// keyed values are read and written on every call. The house-ad package set
// and the per-placement ad lists are stored scrambled (TamblinTool::encrypt).
// Counters stop at INT_MAX. Main thread only; never destroyed in the program.
class TamblinFile
{
  public:
    // Length of the random user id.
    static constexpr int kRandomUUIDLength = 50;
    // The mark a reported level event leaves under its key.
    static constexpr int kFirstLevelStateDone = 99;

    // The instance; the first call seeds the C library's generator with the time.
    static TamblinFile* getInstance();
    // Tests only: drops the instance and its memory copies, as a restarted program would.
    static void destroyInstance();
    // Tests only: forgets every memory copy, as a restart would.
    void reload() { *this = TamblinFile(); }

    // ---- first launch ----
    // Minute (Unix time / 60) and second of the first launch; the first read
    // on a fresh store stores the current time.
    int getFirstLaunchMin();
    void setFirstLaunchMin(int minute);
    void saveCurTimeToFirstLaunchMin();
    int getFirstLaunchSec();
    void setFirstLaunchSec(int second);
    void saveCurTimeToFirstLaunchSec();
    // True for the whole first run of the app, false in every later run.
    bool isFirstLaunchGame();
    // App version code at the first launch; the first read stores the current one.
    int getFirstVersionCode();
    void saveFirstVersionCode();

    // ---- launches and play time ----
    void addLoginGameNum();
    int getLoginGameNum();
    void addGameTotalTimeSec(int seconds);
    int getGameTotalTimeSec();
    void addLevelTotalTimeSec(int seconds);
    int getLevelTotalTimeSec();

    // ---- levels ----
    void setCurLevel(int level);
    int getCurLevel();
    // Raises the stored highest level; a lower level changes nothing.
    void setMaxLevel(int level);
    int getMaxLevel();
    void addPlayNumForLevel(int level);
    int getPlayNumForLevel(int level);
    void aLSN();
    int gLSN();
    void aLFN();
    int gLFN();
    void aASSN();
    int gASSN();
    void addLevelFailNum(int level);
    int getLevelFailNum(int level);
    void addLevelQuitNum(int level);
    int getLevelQuitNum(int level);
    // A level event named by three numbers: true until setFirstLevelState
    // marks it. Triples have keys of their own; an install's mark under the
    // older joined key (shared by e.g. 1,12,3 and 11,2,3) is read once and
    // carried over.
    bool getFirstLevelState(int a, int b, int c);
    void setFirstLevelState(int a, int b, int c);
    void setLevelAdClick(int level, int count);
    int getLevelAdClick(int level);
    void setLevelAdClickSendFinished(int level);
    int getLevelAdClickSend(int level);
    void setSendScreenRecordFinished(int n);
    bool isSendScreenRecordFinished(int n);

    // ---- ad counts ----
    void addTotalAdShowNum();
    int getTotalAdShowNum();
    void addTotalInterstitialAdClickNum();
    int getTotalInterstitialAdClickNum();
    void addTotalInterstitialAdClickNum_admob();
    int getTotalInterstitialAdClickNum_admob();
    void addTotalInterstitialAdClickNum_facebook();
    int getTotalInterstitialAdClickNum_facebook();
    void addTotalInterstitialAdValidClickNum();
    int getTotalInterstitialAdValidClickNum();
    void addTotalInterstitialAdValidClickNum_admob();
    int getTotalInterstitialAdValidClickNum_admob();
    void addTotalInterstitialAdValidClickNum_facebook();
    int getTotalInterstitialAdValidClickNum_facebook();
    void addTotalBannerAdClickNum();
    int getTotalBannerAdClickNum();
    void setAdShowForDay(int day, int count);
    int getAdShowForDay(int day);
    void setLastSendAdShowDay(int day);
    int getLastSendAdShowDay();
    void setAdVipUserSend();
    bool getAdVipUserSend();

    // ---- statistics states (-1 not drawn yet, 1 yes, 0 no) ----
    // Stores 1 whatever the flag (every caller passes true).
    void setDeviceInfoSendFinish_levelStatistics(bool flag);
    bool isDeviceInfoSendFinished_levelStatistics();
    void setDeviceInfoSendFinish(bool flag);
    bool isDeviceInfoSendFinished();
    void setLevelStatisticsUser(bool user);
    int getLevelStatisticsUserState();
    void setGTStatisticsUser(bool user);
    int getGTStatisticsUserState();
    void setGT2StatisticsUser(bool user);
    int getGT2StatisticsUserState();
    // -2 on a fresh store.
    void setIs2DayLoginUser(int value);
    int getIs2DayLoginUser();
    void setPrivacyPromptState(int state);
    int getPrivacyPromptState();
    void setIsEUCountryState(int state);
    int getIsEUCountryState();

    // ---- server configuration ----
    void setServerConfigAdVersion(int version);
    int getServerConfigAdVersion();
    // The configuration text, kept per app version code.
    void setServerConfig(const std::string& text);
    std::string getServerConfig();

    // ---- house ads (stored scrambled) ----
    // JSON array text of every house-ad product package ever offered.
    void setAdPackageSet(const std::string& text);
    std::string getAdPackageSet();
    // Adds the package to the set once; a stored text that is not an array is replaced.
    void addAdPackage(const std::string& package);
    void setAdDataArrayString(const std::string& placement, const std::string& text);
    std::string getAdDataArrayString(const std::string& placement);

    // ---- ids ----
    void setDeviceId(const std::string& id);
    // The device id delivered by the Java side; "" until then.
    std::string getDeviceId();
    // 50 characters of a-z and 0-9, made once per install.
    std::string getRandomUUID();
    std::string getIpCountryCode();

  private:
    // An int held in memory after its first read.
    struct CachedInt
    {
        const char* key;
        int defaultValue;
        int value = -1;
    };

    TamblinFile() = default;

    int get(CachedInt& c);
    void set(CachedInt& c, int value);
    void add(CachedInt& c, int n);
    // A per-number int read and written on every call.
    void addStored(const std::string& key);
    // Now (Unix seconds) as a 32-bit int.
    static int nowSec();

    void setPlatformIntForKey(const std::string& key, int value);
    int getPlatformIntForKey(const std::string& key, int defaultValue = 0);
    void setPlatformStringForKey(const std::string& key, const std::string& value);
    std::string getPlatformStringForKey(const std::string& key);
    void setPlatformBoolForKey(const std::string& key, bool value);
    bool getPlatformBoolForKey(const std::string& key);

    CachedInt _newUser{"isNewUser_1", 0};
    CachedInt _lastAdShowDay{"LastAdShowDay", 0};
    bool _adVipUserSend = false;
    CachedInt _lsn{"mLSN", 0};
    CachedInt _lfn{"mLFN", 0};
    CachedInt _assn{"mASSN", 0};
    CachedInt _maxLevel{"CurMaxLevel", 0};
    CachedInt _totalAdShow{"TotalAdShowNum", 0};
    CachedInt _interstitialClick{"TotalInterstitialAdClickNum", 0};
    CachedInt _interstitialClickAdmob{"TotalInterstitialAdClickNum0", 0};
    CachedInt _interstitialClickFacebook{"TotalInterstitialAdClickNum1", 0};
    CachedInt _interstitialValidClick{"TotalInterstitialAdValidClickNum", 0};
    CachedInt _interstitialValidClickAdmob{"TotalInterstitialAdValidClickNum0", 0};
    CachedInt _interstitialValidClickFacebook{"TotalInterstitialAdValidClickNum1", 0};
    CachedInt _bannerClick{"TotalBannerAdClickNum", 0};
    CachedInt _firstVersionCode{"StatisticsFirstVersionCode", 0};
    CachedInt _deviceInfoSentLevelStatistics{"isSendDeviceInfoFinished", 0};
    CachedInt _levelStatisticsUser{"isLevelStatisticsUserState", -1};
    CachedInt _gtStatisticsUser{"IsGTStatisticsUserState", -1};
    CachedInt _gt2StatisticsUser{"IsGT2StatisticsUserState", -1};
    CachedInt _twoDayLoginUser{"Is2DayLoginUser", -2};
    CachedInt _privacyPromptState{"PrivacyPromptState", -1};
    CachedInt _euCountryState{"IsEUCountryState", -1};
    std::string _randomUUID;
    std::string _deviceId;
    CachedInt _firstLaunchMin{"TamblinFirstLaunchMin", 0};
    CachedInt _firstLaunchSec{"TamblinFirstLaunchSec", 0};
    CachedInt _gameTotalTime{"TamblinGameTotalTimeSec", 0};
    CachedInt _levelTotalTime{"TamblinLevelTotalTimeSec", 0};
    CachedInt _loginGameNum{"TamblinLoginGameNum", 0};
    CachedInt _curLevel{"TamblinCurrentLevel", 0};
    bool _behaviorDeviceInfoSent = false;
    // Plays per level; 0 means not read yet.
    std::map<int, int> _playNumForLevel;
};
