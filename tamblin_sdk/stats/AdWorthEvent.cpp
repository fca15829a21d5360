/*
 * Turns one parsed rule into a value event that checks its own conditions and sends itself to the
 * ad and analytics platforms. create copies the parameters, picks out the send targets and loads
 * the time and worth slots the rule names. checkEventSend then picks the test for the rule's kind,
 * which reads the shared counters of AdWorthEventDataUtils and, when it passes, at once updates
 * the slot, sum or stored state it used. sendMsgToPlatform sends what that test prepared, so it
 * belongs directly after a check that returned true. The static senders at the end work without a
 * rule.
 */
#include "AdWorthEvent.h"

#include <new>

#include "AdWorthDataUtils.h"
#include "AdWorthEventDataUtils.h"
#include "AdWorthEventUtils.h"
#include "AdWorthUtils.h"
#include "GameTimeDataMonitor.h"
#include "NumberCasts.h"
#include "StatsLinks.h"
#include "TamblinClass/AdSource/AdMobNetWork.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/UserDefault.h"

using json11::Json;

namespace ad {

// These sets are shared by all rules and grow as rules are created; a number named by two rules is
// held once.
std::set<int> AdWorthEvent::_FacebookEvents;
std::set<int> AdWorthEvent::_FirebaseEvents;
std::set<int> AdWorthEvent::_checkTimeKeyIsExist;
std::set<int> AdWorthEvent::_checkWorthKeyIsExist;

namespace {

const Json* find(const std::map<std::string, Json>& parameters, const char* key)
{
    auto it = parameters.find(key);
    return it == parameters.end() ? nullptr : &it->second;
}

float floatOf(const Json& value)
{
    return value.is_number() ? narrowToFloat(value.number_value()) : 0.f;
}

int intOf(const Json& value)
{
    // A number written as text, such as "5", gives 0 here, not 5.
    return value.is_number() ? value.int_value() : 0;
}

// Seconds of whole minutes, held to the int range.
int minutesToSeconds(int minutes)
{
    // The product is formed as a double because 40000000 minutes are 2400000000 seconds, more than
    // an int holds. A missing parameter arrives as -1 and gives -60.
    return clampToInt(static_cast<double>(minutes) * 60.0);
}

} // namespace

needSendPlatform::needSendPlatform(const std::map<std::string, Json>& parameters)
{
    if (const Json* v = find(parameters, "sendGoogle")) googleEventName = v->string_value();
    // A missing kind stays -1 and means no target, while 0 is a kind that is sent.
    if (const Json* v = find(parameters, "sendFacebook")) facebookKind = intOf(*v);
    if (const Json* v = find(parameters, "sendFirebase")) firebaseKind = intOf(*v);
    if (const Json* v = find(parameters, "sendCostom")) customEventName = v->string_value();
    if (const Json* v = find(parameters, "sendGoogleValue")) googleValue = floatOf(*v);
    // Read after "sendGoogleValue": it wins when both are there.
    if (const Json* v = find(parameters, "sendPurchase")) googleValue = floatOf(*v);
    if (const Json* v = find(parameters, "sendFirebaseValue")) firebaseValue = floatOf(*v);
}

AdWorthEvent* AdWorthEvent::create(const std::map<std::string, Json>& parameters, const std::string& kindName)
{
    auto* rule = new (std::nothrow) AdWorthEvent();
    if (!rule) return nullptr;
    rule->autorelease();
    rule->_init(parameters, kindName);
    return rule;
}

void AdWorthEvent::_init(const std::map<std::string, Json>& parameters, const std::string& kindName)
{
    _parameters = parameters;
    _kindName = kindName;
    // Must be set before _checkKeyIsHaveRepeat, which loads the slots through it. The pointer is
    // not retained, so the counters have to outlive the rule.
    _counters = AdWorthEventDataUtils::getInstance();
    const needSendPlatform targets(parameters);
    _googleEventName = targets.googleEventName;
    _facebookKind = targets.facebookKind;
    _firebaseKind = targets.firebaseKind;
    _customEventName = targets.customEventName;
    _googleValue = targets.googleValue;
    _firebaseValue = targets.firebaseValue;
    _facebookValue = targets.facebookValue;
    _checkKeyIsHaveRepeat();
    _setEventsIndex();
    _sendWithGameStart = _getBoolParameter("isSendWithGameStart");
    _minSendInterval = hasParameter("minContinuousSendingInterval") ? _getIntParameter("minContinuousSendingInterval")
                                                                     : 0;
}

void AdWorthEvent::_checkKeyIsHaveRepeat()
{
    if (hasParameter("timeKey")) _timeSlot = _getIntParameter("timeKey");
    if (hasParameter("worthKey")) _worthSlot = _getIntParameter("worthKey");
    // -1 means that the rule names no slot. Loading a worth slot here also enters it in the
    // counters' map, and addUserOldTotalAdWorthNum adds a show's worth only to slots in that map;
    // without this, shows before the first check would not count for the rule.
    if (_timeSlot != -1) {
        _counters->initialLastRecordTime(_timeSlot);
        _checkTimeKeyIsExist.insert(_timeSlot);
    }
    if (_worthSlot != -1) {
        _counters->initialLastRecordWorth(_worthSlot);
        _checkWorthKeyIsExist.insert(_worthSlot);
    }
}

void AdWorthEvent::_setEventsIndex()
{
    if (hasParameter("sendFacebook")) _FacebookEvents.insert(_getIntParameter("sendFacebook"));
    if (hasParameter("sendFirebase")) _FirebaseEvents.insert(_getIntParameter("sendFirebase"));
}

// ---- parameters and stored states ----

int AdWorthEvent::_getIntParameter(const std::string& key, bool) const
{
    auto it = _parameters.find(key);
    return it == _parameters.end() ? -1 : intOf(it->second);
}

float AdWorthEvent::_getFloatParameter(const std::string& key, bool) const
{
    auto it = _parameters.find(key);
    return it == _parameters.end() ? -1.f : floatOf(it->second);
}

bool AdWorthEvent::_getBoolParameter(const std::string& key, bool) const
{
    auto it = _parameters.find(key);
    return it != _parameters.end() && it->second.bool_value();
}

std::string AdWorthEvent::_getStringParameter(const std::string& key, bool) const
{
    auto it = _parameters.find(key);
    return it == _parameters.end() ? std::string() : it->second.string_value();
}

int AdWorthEvent::_getUserDefaultValue(const std::string& key, int defaultValue)
{
    return fenmo2d::UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}

void AdWorthEvent::_setUserDefaultValue(const std::string& key, int value)
{
    if (key.empty()) return;
    fenmo2d::UserDefault::getInstance()->setIntegerForKey(key, value);
    fenmo2d::UserDefault::getInstance()->flush();
}

void AdWorthEvent::_setEventNameAndEventValue()
{
    _eventName = _getStringParameter("eventName");
    // The store is read once for each object; afterwards _state is the working copy. A rule
    // without an eventName stays unread, which onceNotSent treats as not sent.
    if (_state == EVENT_STATE_UNREAD && !_eventName.empty())
        _state = _getUserDefaultValue(kStateKeyPrefix + _eventName, EVENT_STATE_NOT_SENT);
}

void AdWorthEvent::updateEventStatus(int state)
{
    // The name is filled in by _setEventNameAndEventValue, so a call before the first once-check
    // changes nothing.
    if (_eventName.empty()) return;
    _state = state;
    _setUserDefaultValue(kStateKeyPrefix + _eventName, state);
}

// ---- the shared tests ----

bool AdWorthEvent::isFirstDayPlayTimeOverLimitMins()
{
    // Without "timeLimitMins" the stored first-day flag decides alone. With it, the flag is enough
    // when the limit is no longer than the first-day limit; otherwise the play time of day 0 must
    // reach it. Both divisions cut to whole minutes: with a limit of 30, 1799 seconds count as 29
    // minutes and fail, 1800 pass.
    const bool flag = _counters->getFirstDayFlag() > 0;
    if (!hasParameter("timeLimitMins")) return flag;
    const int limit = _getIntParameter("timeLimitMins");
    if (limit <= _counters->getFirstDayLimitSec() / 60 && flag) return true;
    return GameTimeDataMonitor::getInstance()->getPlayTimeInDaySec(0) / 60 >= limit;
}

bool AdWorthEvent::isInterAdOrPurchaseOK()
{
    // Either condition is enough: a payment sum that reaches "purchaseSum", or enough interstitial
    // shows. A rule without "showInterstitialAd" compares with -1, so any show count from 0 up
    // passes.
    if (hasParameter("purchaseSum") && _getFloatParameter("purchaseSum") <= StatsLinks::userTotalPaySum()) return true;
    return _counters->getInterstitialShows() >= _getIntParameter("showInterstitialAd");
}

bool AdWorthEvent::playTimeTest()
{
    // The comparison is strict: 10 minutes need 601 seconds of play. It is done in 64 bits so that
    // a large minute count cannot overflow. Without "playTimeMins" the bound is -60, which a play
    // time of 0 already passes.
    return isFirstDayPlayTimeOverLimitMins() ||
           int64_t{_counters->getPlayTimeSec()} > int64_t{_getIntParameter("playTimeMins")} * 60;
}

bool AdWorthEvent::onceNotSent()
{
    // The name and state must be loaded before the comparison, and fire later relies on the name
    // set here to store the new state.
    _setEventNameAndEventValue();
    return _state != EVENT_STATE_SENT;
}

bool AdWorthEvent::fire()
{
    // The sent state is stored before anything goes out, so a once-rule whose check returned true
    // will not pass again, even if the caller skips sendMsgToPlatform.
    updateEventStatus(EVENT_STATE_SENT);
    return true;
}

// ---- the kinds ----

bool AdWorthEvent::checkEventSend()
{
    const int64_t now = TamblinTool::getInstance()->getCurTimeSec();
    // _lastSendTime starts at -1, so with a normal clock the first check is not held back. With an
    // interval of 60, a rule sent at second 1000 is tested again from second 1060. Without the
    // parameter the interval is 0.
    if (now - _lastSendTime < _minSendInterval) return false;
    // hash_ is constexpr, so the names can serve as case labels, and two labels with equal hashes
    // would not compile. A kind name that matches no label never fires.
    switch (hash_(_kindName.c_str())) {
    case hash_("eventType1"):
        return _checkEventType1();
    case hash_("eventType2"):
        return _checkEventType2();
    case hash_("eventType3"):
        return _checkEventType3();
    case hash_("eventType4"):
        return _checkEventType4();
    case hash_("eventType5"):
        return _checkEventType5();
    case hash_("eventType6"):
        return _checkEventType6();
    case hash_("eventType7"):
        return _checkEventType7();
    case hash_("eventType8"):
        return _checkEventType8();
    case hash_("eventType9"):
        return _checkEventType9();
    case hash_("eventType10"):
        return _checkEventType10();
    case hash_("eventType11"):
        return _checkEventType11();
    default:
        return false;
    }
}

bool AdWorthEvent::_checkEventType1()
{
    if (!onceNotSent()) return false;
    if (!playTimeTest() || !isInterAdOrPurchaseOK()) return false;
    // Without "userLevel" the level is -1, which isUserWorthEqualTo rejects, so such a rule does
    // not fire. This kind needs an explicit level, 0 for everybody.
    if (!_counters->isUserWorthEqualTo(_getIntParameter("userLevel"))) return false;
    return fire();
}

bool AdWorthEvent::_checkEventType2()
{
    if (!onceNotSent()) return false;
    if (int64_t{_counters->getPlayTimeSec()} <= int64_t{_getIntParameter("playTimeMins")} * 60) return false;
    if (!isInterAdOrPurchaseOK()) return false;
    return fire();
}

bool AdWorthEvent::_checkEventType3()
{
    const int interval = minutesToSeconds(_getIntParameter("timeIntervalMins"));
    // The stamp is in seconds of play time, not clock time, so time away from the game does not
    // bring the rule closer to firing.
    const int stamp = _counters->getLastTimeStamp(_timeSlot);
    if (int64_t{_counters->getPlayTimeSec()} - stamp < interval) return false;
    const int hourLimit = _getIntParameter("timeLimitHour");
    // -1 means no limit. With 24, the rule stops for good once 24 whole hours have passed since
    // the first launch; the stamp then stays as it is.
    if (hourLimit != -1 && _counters->getHoursSinceFirstLaunch() >= hourLimit) return false;
    // The stamp moves by one interval, not to the present, so missed intervals are made up one
    // check at a time. With 600 seconds, a stamp of 600 and a play time of 1900, the rule fires
    // and stores 1200, fires again and stores 1800, then waits until 2400.
    _counters->updateTimeStamp(_timeSlot, clampToInt(static_cast<double>(stamp) + interval));
    return true;
}

bool AdWorthEvent::_checkEventType4()
{
    const float interval = _getFloatParameter("worthInterval");
    if (!_counters->isIntervalWorthSendable(_worthSlot, interval)) return false;
    const int hourLimit = _getIntParameter("timeLimitHour");
    if (hourLimit != -1 && _counters->getHoursSinceFirstLaunch() >= hourLimit) return false;
    // Only one interval is taken off and the rest stays in the slot. With 250 unsent and an
    // interval of 100, two checks fire and 50 remain.
    _counters->updateIntervalWorthSendable(_worthSlot, interval);
    // The value sent is the interval, not the unsent sum: an interval of 100 gives 0.1.
    if (_firebaseKind != -1) _firebaseValue = interval / 1000.f;
    return true;
}

bool AdWorthEvent::_checkEventType5()
{
    const int interval = hasParameter("timeIntervalMins") ? minutesToSeconds(_getIntParameter("timeIntervalMins"))
                                                          : _counters->getDefaultIntervalSec();
    const int playTime = _counters->getPlayTimeSec();
    const bool due = int64_t{playTime} - _counters->getLastTimeStamp(_timeSlot) >= interval;
    const float unsent = _counters->unsendWorth(_worthSlot);
    // With no unsent worth the rule does not fire and the stamp stays, so a rule that is due fires
    // at the first check after new worth arrives.
    bool fires = due && unsent > 0.f;
    // The play time and show tests join in only when the rule gives both parameters.
    if (fires && _getIntParameter("showInterstitialAd") != -1 && _getIntParameter("playTimeMins") != -1)
        fires = playTimeTest() && isInterAdOrPurchaseOK();
    if (!fires) return false;
    // Unlike type 3, the stamp jumps to the present play time, so several missed intervals lead to
    // one send.
    _counters->updateTimeStamp(_timeSlot, playTime);
    const float value = unsent / 10.f;
    // The value was taken from the slot beforehand, since this resets it to 0. With
    // "isNeedWorthRetain" the slot keeps growing, and the next send includes the same worth again.
    // For example, 25 unsent are sent as 2.5.
    if (!_getBoolParameter("isNeedWorthRetain")) _counters->updataUnsendWorth(_worthSlot);
    if (_facebookKind != -1) _facebookValue = value;
    if (_firebaseKind != -1) _firebaseValue = value;
    return true;
}

bool AdWorthEvent::_checkEventType6()
{
    const float unsent = _counters->unsendWorth(_worthSlot);
    // Here "worthInterval" counts in thousands of worth units: 0.5 means a threshold of 500.
    if (unsent < _getFloatParameter("worthInterval") * 1000.f) return false;
    const float value = unsent / 1000.f;
    if (_firebaseKind != -1) _firebaseValue = value;
    // The whole slot is emptied, including what lies above the threshold: 620 unsent against 500
    // are sent as 0.62 and nothing carries over. Type 4 would keep the remainder.
    _counters->updataUnsendWorth(_worthSlot);
    return true;
}

bool AdWorthEvent::_checkEventType7()
{
    if (!onceNotSent()) return false;
    if (!playTimeTest() || _counters->getVideoShows() < _getIntParameter("showVideoAd")) return false;
    return fire();
}

bool AdWorthEvent::_checkEventType8()
{
    if (!onceNotSent()) return false;
    const std::string& country = AdWorthUtils::getInstance()->country;
    if (country.empty()) return false;
    // A country outside the table has the coefficient 0 and ends the check. For "US" it is 1.2, so
    // the lifetime worth must reach 1200.
    const float coefficient = _counters->getCountryWorth(country);
    if (coefficient <= 0.f) return false;
    if (AdWorthDataUtils::getInstance()->getUserTotalAdWorth() / 1000.f < coefficient) return false;
    return fire();
}

bool AdWorthEvent::_checkEventType9()
{
    if (!onceNotSent()) return false;
    if (!playTimeTest() || !isInterAdOrPurchaseOK()) return false;
    // The value compared is the time from the first launch to the last recorded level end; 24
    // hours need 86400 seconds.
    if (!_counters->checkUserRetuenAfterHours(_getIntParameter("timeLimitHour"))) return false;
    return fire();
}

bool AdWorthEvent::_checkEventType10()
{
    if (!onceNotSent()) return false;
    if (!playTimeTest()) return false;
    const int days = _getIntParameter("loginDay");
    int loggedIn = 0;
    // Each day from 0 up must count: with a "loginDay" of 3, days 0, 1 and 2 are asked for, and
    // one miss leaves 2 of 3 and fails. A missing parameter gives -1, so no day is required.
    for (int day = 0; day < days; ++day)
        if (StatsLinks::isOneDayUserLoginAndPlay(day)) ++loggedIn;
    if (loggedIn < days || !isInterAdOrPurchaseOK()) return false;
    return fire();
}

bool AdWorthEvent::_checkEventType11()
{
    // The sum is copied before it is cleared below. It is shared by all rules of this kind, so the
    // first one to fire takes it and the others find 0 until the next purchase.
    const float purchase = _counters->getPurchaseIncreaseValue();
    if (purchase <= 0.f) return false;
    if (_facebookKind != -1) _facebookValue = purchase;
    // The value starts at -1 and is 0 or more only when the rule gave a "sendFirebaseValue", so
    // that parameter acts as the switch for sending the purchase sum.
    if (_firebaseValue >= 0.f) _firebaseValue = purchase;
    _counters->clearPurchaseIncreaseAfterEventSend();
    return true;
}

// ---- sending ----

int AdWorthEvent::_changeToS2SEventType(const std::string& googleEventName)
{
    switch (hash_(googleEventName.c_str())) {
    case hash_("first_open"):
        return S2SEVENT_TYPE_FIRST_OPEN;
    case hash_("in_app_purchase"):
        return S2SEVENT_TYPE_IN_APP_PURCHASE;
    case hash_("view_item_list"):
        return S2SEVENT_TYPE_VIEW_ITEM_LIST;
    case hash_("view_item"):
        return S2SEVENT_TYPE_VIEW_ITEM;
    case hash_("add_to_cart"):
        return S2SEVENT_TYPE_ADD_TO_CART;
    case hash_("session_start"):
        return S2SEVENT_TYPE_SESSION_START;
    case hash_("view_search_results"):
        return S2SEVENT_TYPE_VIEW_SEARCH_RESULTS;
    case hash_("ecommerce_purchase"):
        return S2SEVENT_TYPE_ECOMMERCE_PURCHASE;
    case hash_("custom"):
        return S2SEVENT_TYPE_CUSTOM;
    default:
        return 0;
    }
}

void AdWorthEvent::sendMsgToPlatform()
{
    // The minimum interval in checkEventSend counts from this moment, even if the rule has no
    // target to send to.
    _lastSendTime = TamblinTool::getInstance()->getCurTimeSec();
    const std::string& token = _counters->getGoogleToken();
    const std::string& linkId = _counters->getGoogleLinkId();
    if (!_googleEventName.empty()) {
        TamblinTool::AdLog("AdWorthEvent %s: Google event %s", _kindName.c_str(), _googleEventName.c_str());
        // A name outside the table is still sent, with the type 0.
        SendGoogleEvent(token, linkId, nullptr, _changeToS2SEventType(_googleEventName));
    }
    if (_facebookKind >= 0) {
        TamblinTool::AdLog("AdWorthEvent %s: Facebook event %d queued", _kindName.c_str(), _facebookKind);
        // The event is only queued here; sendStandardEventToFacebook is the direct way to the
        // platform.
        AdWorthEventUtils::getInstance()->appendFacebookEvent(_facebookKind, _facebookValue);
    }
    // A positive value selects the purchase form of the event. The plain form is the fallback and
    // needs a kind of 0 or more, so a rule sends one of the two at most.
    if (_firebaseValue > 0.f) {
        TamblinTool::AdLog("AdWorthEvent %s: analytics event %d with a value", _kindName.c_str(), _firebaseKind);
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onOrvAnalyticsEventPurchase(_firebaseKind, _firebaseValue);
    } else if (_firebaseKind >= 0) {
        TamblinTool::AdLog("AdWorthEvent %s: analytics event %d", _kindName.c_str(), _firebaseKind);
        orvAnalytics::OrvGoogleAnalytics::getInstance()->onOrvAnalyticsEventNoParam(_firebaseKind);
    }
    if (!_customEventName.empty()) {
        TamblinTool::AdLog("AdWorthEvent %s: custom event %s", _kindName.c_str(), _customEventName.c_str());
        SendCustomEvent(token, linkId, _customEventName, nullptr);
    }
    // The default of -1 and a stored 0 both mean that no purchase conversion goes out.
    if (_googleValue > 0.f) {
        TamblinTool::AdLog("AdWorthEvent %s: Google purchase", _kindName.c_str());
        SendGoogleEventInAppPurchase(token, linkId, nullptr, _googleValue);
    }
}

void AdWorthEvent::_checkIsCanSendCustomEvent(int kind, const std::string& platform)
{
    const std::set<int>& named = platform == "facebook" ? _FacebookEvents : _FirebaseEvents;
    (void)named.count(kind);
}

// This and the senders below go straight to the platform: they neither look at a rule's state nor
// move its last send time, so the caller must prevent repeats.
void AdWorthEvent::sendStandardEventToFacebook(int kind, float value)
{
    _checkIsCanSendCustomEvent(kind, "facebook");
    TamblinPlatform::UserAdWorthEventAllIn1(kind, value);
}

void AdWorthEvent::sendStandardEventToFirebase(int kind)
{
    _checkIsCanSendCustomEvent(kind, "firebase");
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onOrvAnalyticsEventNoParam(kind);
}

void AdWorthEvent::sendStandardEventToFirebase(int kind, float value)
{
    _checkIsCanSendCustomEvent(kind, "firebase");
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onOrvAnalyticsEventPurchase(kind, value);
}

void AdWorthEvent::sendCustomEventToFacebook(const std::string& name, const std::map<std::string, Json>& parameters)
{
    TamblinPlatform::UserLogCustomerEvent(name, parameters);
}

void AdWorthEvent::sendCustomEventToFirebase(const std::string& name, const std::map<std::string, Json>& parameters)
{
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onOrvANACustomEvent(name, parameters);
}

} // namespace ad
