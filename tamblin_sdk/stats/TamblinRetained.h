#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "json11.hpp"

namespace fenmo2d {
class EventListenerCustom;
}

// The retention module: the logins and play seconds of each UTC day, the day
// last confirmed by a daily report, and a 320-bit bitmap of the days after
// the first launch on which the player came back, all in the Java side's
// key-value store; and the three requests to the retention server: the
// server time (once per installation), the daily report about the last
// confirmed day, and the retention report of 76 values (counted at most once
// per UTC day unless something forces a new one). Seconds are 64-bit; day
// numbers are Unix seconds / 86400. Main thread only; never destroyed in the
// program.
class TamblinRetained
{
  public:
    static constexpr const char* kKeyServerLoginDate = "ReturnServerLoginDate2";
    static constexpr const char* kKeyLastLoginDay = "ReturnLastLoginDay";
    static constexpr const char* kKeyIntervalLoginDay = "ReturnIntervalLoginDay2";
    static constexpr const char* kKeyExitGameSec = "ReturnExitGameSec";
    static constexpr const char* kKeySendDay = "ReturnIntervalSendDay2";
    static constexpr const char* kKeyLevelType = "return_levelType";
    static constexpr const char* kKeyDeviceInfoSent = "c01_sdi";
    static constexpr const char* kKeyGoogleIdSent = "c0_isgif";
    static constexpr const char* kKeyLoginNumForDay = "c1_nfd";
    static constexpr const char* kKeyUseSecForDay = "c2_sfd";
    static constexpr const char* kKeyReturnArray = "SNVReturnArray";
    static constexpr const char* kKeyImported = "c999_ifod";
    // The previous retention store, read once.
    static constexpr const char* kKeyOldFirstVersionCode = "ReturnFirstVersionCode";
    static constexpr const char* kKeyOldClientLoginDay = "ReturnClientLoginDay2";
    static constexpr const char* kKeyOldUseTimePrefix = "ReturnUseTime_";
    static constexpr const char* kKeyOldLoginDayPrefix = "ReturnLoginDay_";
    static constexpr const char* kKeyOldReturnWordPrefix = "ReturnUnitLoginDay2_";

    static constexpr int64_t kSecondsPerDay = 86400;
    static constexpr int kReturnWords = 10;
    static constexpr int kReturnDays = 32 * kReturnWords;
    static constexpr int kImportDays = 400;
    // A visit that starts within this many seconds of the last one's end is no new login.
    static constexpr int64_t kNewLoginAfterSec = 120;
    static constexpr size_t kReportValues = 76;
    static constexpr size_t kDailyValues = 5;
    // The Java side's messages that the module listens to.
    static constexpr const char* kEventNetworkOnChange = "NetworkOnChange";
    static constexpr const char* kEventResetSendDay = "resetSendDay";
    static constexpr const char* kEventHandSendRequest = "handSendRequest";
    static constexpr const char* kEventResetAndSend = "resetSendDayAndhandSendRequest";

    static TamblinRetained* getInstance();
    // Tests only: removes the listeners and drops the instance, as a new process would.
    static void destroyInstance();

    // Start: the import of the previous store, the tables and the bitmap, the listeners.
    void init();

    int getClientLoginDay() const { return _clientLoginDay; }
    int getFirstVersionCode() const { return _firstVersionCode; }
    // Today's day number minus the first launch's; 0 on the install day or without a first launch.
    int getCurIntervalLoginDay() const;
    int getIntervalLoginDayForDay(int day) const { return day - _clientLoginDay; }
    int64_t getServerLoginDate();
    void putServerLoginDate(int64_t seconds);
    int getLastLoginDay() const { return _lastLoginDay; }
    void setLastLoginDay(int day);
    int getLoginNumForDay(int day) const;
    int getUseSecForDay(int day) const;
    void addLoginNumForDay(int day);
    void addUseSecForDay(int day, int seconds);

    // A visit's start and end (the foreground and the background).
    void enterGame();
    void exitGame();

    // The return bitmap: bit n is interval day n + 1 (day 320 and later all mark bit 319).
    void createReturnArray();
    void freshReturnArray(int day);
    void initReturnArray();
    void saveReturnArray();
    const std::array<uint32_t, kReturnWords>& getReturnArray() const { return _returnArray; }

    int getSendDay();
    // True while no counted report succeeded today.
    bool isIntervalSendDayFinished();
    void setSendDay();
    void resetSendDay();
    int getLevelType();
    // A changed level type is stored and resets the send day.
    void setLevelType(int type);
    void setGroup1_10(int group) { _group1_10 = group; }
    int getGroup1_10() const { return _group1_10; }
    bool isSendDeviceInfoFinished();
    void setSendDeviceInfoFinished();
    bool isSendGoogleIdFinished();
    void setSendGoogleIdFinished();

    // A counted report when today's is still due.
    void handSendRequest();
    void applicationOnResume();
    void applicationOnPause();
    void saveTimeForServer();
    void sendEverydayRequest();
    void sendRequest(bool markReturn);

    // The payloads: the daily object's five values and the report's 76.
    json11::Json::array dailyValues(int today);
    json11::Json::array reportValues(const std::string& deviceIdText);

  private:
    TamblinRetained() = default;

    void importPreviousStore();
    void loadTable(const char* key, std::map<std::string, json11::Json>& table);
    void saveTable(const char* key, const std::map<std::string, json11::Json>& table);
    void addToDay(const char* key, std::map<std::string, json11::Json>& table, int day, int n);
    static int today();
    static int64_t now();

    int _clientLoginDay = 0;
    int _firstVersionCode = 0;
    int64_t _serverLoginDate = 0;
    int _lastLoginDay = 0;
    int _intervalLoginDay = 0;
    int64_t _enterGameSec = 0;
    int64_t _exitGameSec = 0;
    std::map<std::string, json11::Json> _loginNumForDay;
    std::map<std::string, json11::Json> _useSecForDay;
    std::array<uint32_t, kReturnWords> _returnArray{};
    // Words of the previous store, merged into the bitmap at the import.
    std::array<uint32_t, kReturnWords> _importedWords{};
    int _sendDay = -1;
    int _levelType = -1;
    int _group1_10 = 1;
    int _sendDeviceInfoFinished = -1;
    int _sendGoogleIdFinished = -1;
    int _totalMemory = -1;
    bool _serverTimeRequesting = false;
    int _reportRetries = 3;
    std::vector<fenmo2d::EventListenerCustom*> _listeners;
};
