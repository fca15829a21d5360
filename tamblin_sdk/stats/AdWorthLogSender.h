#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

// The record kinds of the ad-value event log (the field "id" of a record).
enum AdWorthLogId
{
    AD_WORTH_LOG_ID_COUNTRY = 2,
    AD_WORTH_LOG_ID_LEVEL_START = 3,
    AD_WORTH_LOG_ID_AD_LOAD = 4,
    AD_WORTH_LOG_ID_AD_SHOW = 5,
    AD_WORTH_LOG_ID_AD_CLICK = 6,
    AD_WORTH_LOG_ID_AD_SOURCE = 7,
    AD_WORTH_LOG_ID_AD_SHOULD_SHOW = 8,
    AD_WORTH_LOG_ID_APP_RESUME = 9,
    AD_WORTH_LOG_ID_APP_PAUSE = 10,
    AD_WORTH_LOG_ID_IP = 11,
};

// The ad-value event log: a small flat record per happening (country, level
// start, ad load, should-show, show, click, install source, resume, pause,
// IP), handed to a queue step that keeps nothing; no record is stored or
// leaves the device. Only the last country persists, so that a country record
// is built only when the country changes. Main thread only.
class AdWorthLogSender : public fenmo2d::Ref
{
  public:
    using Record = std::map<std::string, json11::Json>;
    // Tests only: sees every record handed to the queue step.
    using RecordObserver = std::function<void(const Record& record)>;

    static constexpr const char* kKeyLastCountry = "adwls_w12";

    static AdWorthLogSender* getInstance();
    // Tests only: drops the singleton, as a new process would.
    static void destroyInstance();
    static void setRecordObserver(RecordObserver observer);

    void onAdWorthCountryGot(const std::string& country);
    void onLevelStart(int levelId);
    void onAdLoadSuccessed(const std::string& adId);
    void onAdLoadFailed(const std::string& adId, bool failureFlag, const std::string& message);
    void onAdShouldShow_Banner();
    void onAdShouldShow_Interstitial();
    void onAdShow(const std::string& adId);
    void onAdClicked(const std::string& adId);
    void onAdSourceGot(const std::string& api, const std::string& channel, const std::string& subChannelFrom,
                       const std::string& subChannelCreative, const std::string& country, float price,
                       const std::string& info);
    void onAppResume();
    void onAppPause();
    void onGotIPAndServerTime(const std::string& ip, int serverTime);

    // The records waiting to be sent: always none.
    size_t queuedCount() const { return _queue.size(); }

    void _addOneLog(Record& record);
    void _sendLogsToServer() {}

  private:
    AdWorthLogSender() = default;
    bool init();

    std::vector<json11::Json> _queue;
};

} // namespace ad
