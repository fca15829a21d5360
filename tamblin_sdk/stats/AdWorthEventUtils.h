#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

class AdWorthEvent;

// The driver of the value events: reads the rules of the packaged
// "ad_worth_event.json" (from the package only), checks them every 3 s while
// online on installs whose first version is at least the configured start
// version, and hands the Facebook value events out of a persisted queue, one
// per check. Rules that would fire on every check or send a wrong event (no
// slot, no event name, a Firebase value without a kind, no interval) are
// refused at load. Main thread only.
class AdWorthEventUtils : public fenmo2d::Ref
{
  public:
    static constexpr const char* kRulesFile = "assets/ad_worth_event.json";
    static constexpr const char* kTickKey = "AdWorthDataUtils_ScheduleCountTimeInGameForEvent";
    static constexpr float kTickSeconds = 3.0f;
    static constexpr const char* kKeyQueueKinds = "eventIndexVectorSaveKey_list";
    static constexpr const char* kKeyQueueValues = "eventSendWorthFloatSaveKey_list";
    static constexpr char kQueueSeparator = '*';
    static constexpr const char* kGameStartKind = "eventType5";

    static AdWorthEventUtils* getInstance();
    // Gives up every rule and drops the singleton (its tick stops).
    static void destroyInstance();

    void init();
    // The game-start send of the periodic worth rules marked for it.
    void sendTotalWorthForEventByGame();

    // The steps, in the order init and the tick run them.
    void _read();
    void _readEventIndexVector();
    void _checkFacebookEventVector();
    void _scheduler();
    void tick(float dt);
    void _sendEvent();
    void _sendFackBookEvent();
    void _saveEventIndexVector();

    // A Facebook value event for the queue (the rules' send step).
    void appendFacebookEvent(int kind, float value);

    std::vector<int> readUserDafaultByVector(const std::string& key, char separator) const;
    void saveUserDafaultByVector(const std::string& key, const std::vector<int>& values, char separator) const;
    void printEventIndexVector() const;

    const std::vector<AdWorthEvent*>& getRules() const { return _rules; }
    const std::vector<int>& getQueuedKinds() const { return _queuedKinds; }
    const std::vector<float>& getQueuedValues() const { return _queuedValues; }

    // The queue's stored texts: each item followed by the separator; values with every digit of the float.
    static std::string queueText(const std::vector<int>& kinds);
    static std::string queueText(const std::vector<float>& values);

  private:
    AdWorthEventUtils() = default;
    ~AdWorthEventUtils() override;
    // Why a rule cannot be used; "" when it can.
    static std::string refusalOf(const std::string& kindName, const std::map<std::string, json11::Json>& rule);

    std::vector<AdWorthEvent*> _rules;
    std::vector<int> _queuedKinds;
    std::vector<float> _queuedValues;
    std::map<std::string, json11::Json> _rulesObject;
};

} // namespace ad
