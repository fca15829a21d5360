#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "base/Ref.h"
#include "json11.hpp"

namespace ad {

class AdWorthEventDataUtils;

// The rule kinds: "eventType" followed by the number names them in the rules file.
enum AdWorthEventType
{
    AD_WORTH_EVENT_TYPE_PLAY_TIME_TIER = 1,
    AD_WORTH_EVENT_TYPE_PLAY_TIME = 2,
    AD_WORTH_EVENT_TYPE_PLAY_INTERVAL = 3,
    AD_WORTH_EVENT_TYPE_WORTH_INTERVAL = 4,
    AD_WORTH_EVENT_TYPE_UNSENT_WORTH_PERIODIC = 5,
    AD_WORTH_EVENT_TYPE_UNSENT_WORTH_THRESHOLD = 6,
    AD_WORTH_EVENT_TYPE_VIDEO_COUNT = 7,
    AD_WORTH_EVENT_TYPE_COUNTRY_WORTH = 8,
    AD_WORTH_EVENT_TYPE_RETURN_AFTER_HOURS = 9,
    AD_WORTH_EVENT_TYPE_LOGIN_DAYS = 10,
    AD_WORTH_EVENT_TYPE_PURCHASE = 11,
};

// The send state of a once-rule.
enum EVENT_STATE
{
    EVENT_STATE_UNREAD = -1,
    EVENT_STATE_NOT_SENT = 0,
    EVENT_STATE_SENT = 2,
};

// A rule's send targets, read from its parameters.
struct needSendPlatform
{
    explicit needSendPlatform(const std::map<std::string, json11::Json>& parameters);

    std::string googleEventName;
    int facebookKind = -1;
    int firebaseKind = -1;
    std::string customEventName;
    float googleValue = -1.f;
    float firebaseValue = -1.f;
    float facebookValue = 0.f;
};

// One value-event rule: its kind, parameters, targets and send state.
// checkEventSend decides whether it fires now (updating the counters and the
// values of the kinds that carry one); sendMsgToPlatform sends it to Google,
// the Facebook value-event queue, analytics and the custom and purchase
// conversions, in that order. Main thread only.
class AdWorthEvent : public fenmo2d::Ref
{
  public:
    // A once-rule's state is stored under this prefix and its "eventName", so
    // that a rule's name cannot reach any other stored key.
    static constexpr const char* kStateKeyPrefix = "adwe_state_";

    // A new autoreleased rule; the caller takes a reference.
    static AdWorthEvent* create(const std::map<std::string, json11::Json>& parameters, const std::string& kindName);

    bool checkEventSend();
    void sendMsgToPlatform();
    void updateEventStatus(int state);

    const std::string& getKindName() const { return _kindName; }
    bool isSendWithGameStart() const { return _sendWithGameStart; }
    int getState() const { return _state; }
    float getFacebookValue() const { return _facebookValue; }
    float getFirebaseValue() const { return _firebaseValue; }
    int getFacebookKind() const { return _facebookKind; }
    int getFirebaseKind() const { return _firebaseKind; }

    bool isFirstDayPlayTimeOverLimitMins();
    bool isInterAdOrPurchaseOK();
    // The Google event type of a "sendGoogle" name; 0 for a name not in the table.
    static int _changeToS2SEventType(const std::string& googleEventName);

    static void sendStandardEventToFacebook(int kind, float value);
    static void sendStandardEventToFirebase(int kind);
    static void sendStandardEventToFirebase(int kind, float value);
    static void sendCustomEventToFacebook(const std::string& name, const std::map<std::string, json11::Json>& parameters);
    static void sendCustomEventToFirebase(const std::string& name, const std::map<std::string, json11::Json>& parameters);

    // The kinds and slots named by any rule.
    static std::set<int> _FacebookEvents;
    static std::set<int> _FirebaseEvents;
    static std::set<int> _checkTimeKeyIsExist;
    static std::set<int> _checkWorthKeyIsExist;

    // The parameter read as integer, float, bool or text: -1, -1, false, "" when absent; 0, 0,
    // false, "" when of another JSON type.
    int _getIntParameter(const std::string& key, bool flag = false) const;
    float _getFloatParameter(const std::string& key, bool flag = false) const;
    bool _getBoolParameter(const std::string& key, bool flag = false) const;
    std::string _getStringParameter(const std::string& key, bool flag = false) const;
    bool hasParameter(const std::string& key) const { return _parameters.count(key) != 0; }

  private:
    AdWorthEvent() = default;
    void _init(const std::map<std::string, json11::Json>& parameters, const std::string& kindName);
    void _checkKeyIsHaveRepeat();
    void _setEventsIndex();
    void _setEventNameAndEventValue();
    static void _checkIsCanSendCustomEvent(int kind, const std::string& platform);
    static int _getUserDefaultValue(const std::string& key, int defaultValue = 0);
    static void _setUserDefaultValue(const std::string& key, int value);

    bool playTimeTest();
    // A once-rule: reads its state; false when it was sent.
    bool onceNotSent();
    // A once-rule that fires: marks it sent.
    bool fire();

    bool _checkEventType1();
    bool _checkEventType2();
    bool _checkEventType3();
    bool _checkEventType4();
    bool _checkEventType5();
    bool _checkEventType6();
    bool _checkEventType7();
    bool _checkEventType8();
    bool _checkEventType9();
    bool _checkEventType10();
    bool _checkEventType11();

    std::string _kindName;
    bool _sendWithGameStart = false;
    std::string _googleEventName;
    int _facebookKind = -1;
    int _firebaseKind = -1;
    std::string _customEventName;
    float _googleValue = -1.f;
    float _firebaseValue = -1.f;
    float _facebookValue = 0.f;
    int _timeSlot = -1;
    int _worthSlot = -1;
    std::map<std::string, json11::Json> _parameters;
    std::string _eventName;
    int _state = EVENT_STATE_UNREAD;
    int64_t _lastSendTime = -1;
    int _minSendInterval = 0;
    AdWorthEventDataUtils* _counters = nullptr;
};

// The 64-bit hash through which the rules switch on kind and event names:
// FNV-1a over the bytes taken as signed chars sign-extended to 64 bits (the
// same as FNV-1a for bytes below 0x80).
constexpr uint64_t hash_(const char* text)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (; *text; ++text) {
        hash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*text)));
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace ad
