#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TamblinClass/Tool/NetAct.h"
#include "json11.hpp"

#include "base/Ref.h"

namespace gtuser2 {

class GTDataDay;
class GTDataUser;

// The SDK's per-user tracking model: uses, play time, levels, ad placements,
// gems, props, purchases and free values, recorded into the day record of
// the current day index (local calendar days since the first login, 0 to
// 729) and saved whole after every change; most changes end with an upload
// attempt. A day index outside 0..729 records nothing. Every operation but
// getInstance, addStatisticsBlacklist, isInStatisticsBlacklist,
// getTotalGameTime and neworkIsOk needs setup() first (before it they do
// nothing and answer 0).
//
// Statistics users upload: the tracking payload (the user's totals and the
// lines of recent days) under the send throttle, skipping unchanged data, and
// the prop and purchase records. Each request carries its own copy of what it
// sends: a record leaves its queue only when the reply confirming it arrives,
// records queued meanwhile stay queued, and a record in flight is not sent
// again by a later batch of this process. The queues are written to disk at
// once, so records survive a killed process and go with the next batch.
// Main thread only; never destroyed in the program.
class GTUser : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyLastStartLevel = "user_data_gt_last_startLevel_201";
    static constexpr const char* kKeyLastStartLevelState = "user_data_gt_last_startLevel_finishState_201";
    static constexpr const char* kKeyTodayIndex = "user_date_gt_today_index";
    static constexpr const char* kKeyTodaySendCount = "user_date_gt_today_send_to_server_count";
    static constexpr const char* kKeySubmitUpdated = "user_date_gt_is_updated_hasSubmit";
    // A return from the background after more than this many seconds is a new use.
    static constexpr int kNewUseAfterSec = 120;
    // A play-time gap of a whole day or more is not counted.
    static constexpr int kMaxCountedGapSec = 86399;
    static constexpr const char* kKeyUnsentProps = "user_data_gt_unsendList_prop_202";
    static constexpr const char* kKeyUnsentPurchases = "user_data_gt_unsendList_purchase_203";
    // The snapshot of totals written before each upload, "gtu2128919_r_1" to "_6".
    static constexpr const char* kKeySnapshotPrefix = "gtu2128919_r_";
    // The tracking payload's fixed version.
    static constexpr int kPayloadVersion = 203;
    // From day index 1 on, a changed payload waits this long after the last confirmed upload.
    static constexpr int kMinUploadSpacingSec = 120;
    // After this many confirmed uploads in a day only today's line goes up.
    static constexpr int kTodayOnlyAfterUploads = 5;
    // A past day's line goes up until it went up on this many later days.
    static constexpr int kMaxSubmitCount = 2;
    static constexpr int kBatchRetries = 3;
    static constexpr int kRetryDelaySec = 5;

    static GTUser* getInstance();
    // Tests only: drops the instance, as a new process would.
    static void destroyInstance();

    // ---- lifecycle ----
    void setup(int group);
    void onPause();
    void onResume();

    // ---- levels ----
    void addStartLevel(int level);
    void addWinLevel(int level, int moves);
    void addFailLevel(int level);
    void addReplayLevel(int level);
    void addQuitLevel(int level);
    void setMaxLv(int level);

    // ---- ad placements (the ad page's name) ----
    void shouldDisplayPlacement(const std::string& name);
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name, bool isHouseAd, const std::string& adName);
    void clickPlacement(const std::string& name);
    void tamblinDisplayPlacement(const std::string& name);

    // ---- gems, props, purchases, free values ----
    void userCostGem(int n);
    void userGotGem(int n);
    void userAlterGem(int n);
    void updatePropNum(int pltid, int pid, int pc, int lsl, const std::map<int, int>& extraProps, int ci1,
                       int ci2);
    void purchase(int pltid, int pid, float price, int lsl, const std::map<int, int>& props, int ci1,
                  int ci2);
    void customInt(int type, int value);
    void setCustomInt3(int value) { setCustomInt(3, value); }
    void setCustomInt4(int value) { setCustomInt(4, value); }
    void setCustomInt5(int value) { setCustomInt(5, value); }
    void customInt3add(int delta) { addCustomInt(3, delta); }
    void customInt4add(int delta) { addCustomInt(4, delta); }
    void customInt5add(int delta) { addCustomInt(5, delta); }
    void updateCustomIntDic(int key, int value);
    void updateCustomIntDic(const std::map<int, int>& values);
    void dbgInfo(const std::string& text);
    void appendDbgInfo(const std::string& text);
    // Takes effect at the next setup.
    void addStatisticsBlacklist(const std::string& deviceId) { statisticsBlacklist.push_back(deviceId); }
    // Asks the statistics gateway (kind 26); the callback hears the reply or "NETWORK_FAIL".
    void neworkIsOk(std::function<void(const std::string& reply)> callback);

    // ---- queries ----
    int getUserGroup() const;
    int getUserTotalUseCount() const;
    int getUserTotalUseDays() const;
    float getUserTotalPaySum() const;
    int getUserTotalPayCount() const;
    int getUserTotalCostGems() const;
    int getUserTotalGotGems() const;
    bool isOneDayUserLoginAndPlay(int dayIndex) const;
    int getTodayGameTime();
    int getTotalGameTime();
    bool isInStatisticsBlacklist() const { return inStatisticsBlacklist; }

    // The record, for readers of its totals; null before setup.
    GTDataUser* getUserRecord() const { return userRecord; }
    int getTodayIndex() const { return todayIndex; }
    int getTodaySendCount() const { return todaySendCount; }

    // ---- internal steps ----
    bool _loadCurrentDayIndex();
    void _checkOnResumeTimeCount();
    void _addGameCount();
    void _checkUserTimeAndCount();
    void _addGameTime(int seconds);
    int _getLevelSeconds();
    void _saveLastLevelInfo();
    void _checkIsUpdatedOldUserSubmitCount();
    void _initTodaySendCount();
    void _saveTodaySendCount();
    void _saveToFile();
    bool _isGTStatisticsUser() const;
    // The upload attempt.
    void _sendDataToServer();
    // The tracking payload as it would be sent now, for the day indexes given.
    json11::Json::object _makePayload(const std::vector<int>& dayIndexes);
    std::vector<int> _takeSendDayIndex() const;
    json11::Json::object _makeSendDaysData(const std::vector<int>& dayIndexes) const;
    void _addSubmitCount(int dayIndex, const std::vector<int>& dayIndexes);
    json11::Json::array _getUnsendProps() const;
    void _updateUnsendProps(const json11::Json::array& list);
    void _clearUnsendProps();
    json11::Json::array _getUnsendPurchases() const;
    void _updateUnsendPurchases(const json11::Json::array& list);
    void _clearUnsendPurchase();
    // Sends the queued prop records not in flight.
    void _sendProps();
    void _sendPurchases();
    const std::string& getLastSentPayload() const { return lastSentPayload; }

  private:
    GTUser() = default;
    ~GTUser() override;

    // One queue of records (props or purchases) in the settings store.
    struct Queue
    {
        const char* key;
        NET_ACT act;
        const char* logText;
        const char* replyLogText;
        // Auto indexes of the records sent and not answered yet.
        std::set<int> inFlight;
    };
    json11::Json::array readQueue(const Queue& queue) const;
    void writeQueue(const Queue& queue, const json11::Json::array& list);
    void appendToQueue(Queue& queue, const json11::Json::array& records);
    void sendQueue(Queue& queue);
    // The reply to a batch: confirmed records leave the queue; the rest stay.
    void onBatchReply(Queue& queue, const std::set<int>& sent, const std::string& reply);
    // `sequence` numbers the uploads in the order they were sent.
    void onUploadReply(const std::string& payload, uint64_t sequence, int dayIndex,
                       const std::vector<int>& dayIndexes, const std::string& reply);
    void writeSnapshot();

    // The shared form of the four end hooks.
    void endLevel(int level, const char* logText, int state, int GTDataDay::*counter, int fourth);
    void setCustomInt(int index, int value);
    void addCustomInt(int index, int delta);
    // The day record of a hook that needs a valid day; marked logged in; null when the day is not valid.
    GTDataDay* activeDay();
    static int now();
    static int64_t nowMs();

    GTDataUser* userRecord = nullptr;
    GTDataDay* todayRecord = nullptr;
    int todayIndex = 0;
    int lastStartLevel = -1;
    int lastStartLevelState = 0;
    int lastSendSuccessTime = 0;
    int todaySendCount = 0;
    std::vector<std::string> statisticsBlacklist;
    bool inStatisticsBlacklist = false;
    int pauseTime = 0;
    int timeMark = 0;
    int64_t levelStartMs = -1;
    int64_t pauseStartMs = -1;
    int64_t pausedMs = 0;
    std::string pendingPayload;
    // The newest confirmed payload: a late reply to an older upload does not replace it.
    std::string lastSentPayload;
    uint64_t lastSentSequence = 0;
    uint64_t uploadSequence = 0;
    // Payloads of the tracking uploads in flight.
    std::multiset<std::string> uploadsInFlight;
    Queue propQueue{
        kKeyUnsentProps, NET_ACT_GT_PROPS, "GT2_更新道具数量: %s", "GT2_Response_更新道具数量: %s", {}};
    Queue purchaseQueue{
        kKeyUnsentPurchases, NET_ACT_GT_PURCHASE, "GT2_内购: %s", "GT2_Response_内购: %s", {}};
};

} // namespace gtuser2
