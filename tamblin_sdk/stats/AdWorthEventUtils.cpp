/*
 * Loads the value-event rules from a packaged JSON file, tests them on a repeating tick and passes
 * their Facebook events on through a queue kept in UserDefault. Start-up runs in a fixed order:
 * rules, stored queue, then the tick that uses both. On each online tick the counters are
 * refreshed, every rule is tested, and at most one queued event is handed to the platform. The
 * queue is two parallel lists, kinds and values, joined by index, so whatever changes one must
 * change the other. The game-start send runs the same test and send steps outside the tick.
 */
#include "AdWorthEventUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "AdWorthEvent.h"
#include "AdWorthEventDataUtils.h"
#include "TamblinClass/Tool/TamblinAppConfig.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

using fenmo2d::UserDefault;
using json11::Json;

namespace ad {

namespace {

AdWorthEventUtils* s_instance = nullptr;

// The pieces of a stored queue text: a final separator ends the last piece and starts no empty one.
std::vector<std::string> queuePieces(const std::string& text, char separator)
{
    // "3*8*" and "3*8" both give "3" and "8", and an empty text gives no pieces. An empty piece in
    // the middle is kept, so "3**8" gives three pieces and later items hold their index, which the
    // pairing of kinds and values relies on.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t cut = text.find(separator, start);
        if (cut == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    return pieces;
}

// A decimal piece of a stored queue; 0 when it is none, held to the int range.
int intPiece(const std::string& piece)
{
    // Parsing stops at the first character that is no digit, so "12ab" gives 12. The clamp comes
    // before the narrowing cast: "99999999999" becomes 2147483647 instead of wrapping to an
    // unrelated kind.
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The kind number of a kind name ("eventType5" gives 5); 0 for any other name.
int kindNumber(const std::string& kindName)
{
    // The whole name must match, so "eventType05" gives 0. The two enum constants bound the
    // search; a kind added beyond them stays unknown until the bound is moved.
    for (int kind = AD_WORTH_EVENT_TYPE_PLAY_TIME_TIER; kind <= AD_WORTH_EVENT_TYPE_PURCHASE; ++kind)
        if (kindName == "eventType" + std::to_string(kind)) return kind;
    return 0;
}

} // namespace

AdWorthEventUtils* AdWorthEventUtils::getInstance()
{
    if (s_instance) return s_instance;
    auto* utils = new (std::nothrow) AdWorthEventUtils();
    if (!utils) return nullptr;
    // Set before init(), so that a getInstance() call made during loading gets this object and
    // does not build a second one.
    s_instance = utils;
    utils->init();
    return s_instance;
}

void AdWorthEventUtils::destroyInstance()
{
    // The pointer is cleared before the release, so code reached from the destructor cannot get
    // hold of the object being destroyed.
    AdWorthEventUtils* utils = s_instance;
    s_instance = nullptr;
    if (utils) utils->release();
}

AdWorthEventUtils::~AdWorthEventUtils()
{
    // The scheduled callback captures this object, so it has to go before the members do. The
    // releases below give back the references taken in _read().
    fenmo2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    for (AdWorthEvent* rule : _rules)
        rule->release();
}

void AdWorthEventUtils::init()
{
    // Meant to run once per object: _read() appends to the rule list without clearing it, so a
    // second run would load every rule twice.
    _read();
    _readEventIndexVector();
    _scheduler();
}

// ---- the rules ----

std::string AdWorthEventUtils::refusalOf(const std::string& kindName, const std::map<std::string, Json>& rule)
{
    // An unknown kind is 0 here and passes every check but the last. The has() checks look at
    // presence, not at the value: a "timeIntervalMins" of 0 passes.
    const int kind = kindNumber(kindName);
    auto has = [&](const char* key) { return rule.count(key) != 0; };
    const bool once = kind == 1 || kind == 2 || kind == 7 || kind == 8 || kind == 9 || kind == 10;
    if (once) {
        // string_value() is empty for a JSON value that is not a string, so an event name given as
        // a number is refused as well.
        auto name = rule.find("eventName");
        if (name == rule.end() || name->second.string_value().empty()) return "a once-rule needs \"eventName\"";
    }
    if ((kind == 3 || kind == 5) && !has("timeKey")) return "it needs \"timeKey\"";
    if ((kind == 4 || kind == 5 || kind == 6) && !has("worthKey")) return "it needs \"worthKey\"";
    if (kind == 3 && !has("timeIntervalMins")) return "it needs \"timeIntervalMins\"";
    if ((kind == 4 || kind == 6) && !has("worthInterval")) return "it needs \"worthInterval\"";
    if (has("sendFirebaseValue") && !has("sendFirebase")) return "a \"sendFirebaseValue\" needs \"sendFirebase\"";
    return {};
}

void AdWorthEventUtils::_read()
{
    const std::string text = fenmo2d::FileUtils::getInstance()->getStringFromFile(kRulesFile);
    if (text.empty()) {
        fenmo2d::log("AdWorthEventUtils: %s is missing or empty; no value-event rules", kRulesFile);
        return;
    }
    std::string err;
    const Json root = Json::parse(text, err);
    // Indexing a failed parse gives a null Json, not an error, so one test below covers bad
    // syntax, a missing key and a wrong type.
    const Json& events = root["events"];
    if (!err.empty() || !events.is_object()) {
        fenmo2d::log("AdWorthEventUtils: %s has no \"events\" object; no value-event rules", kRulesFile);
        return;
    }
    _rulesObject = events.object_items();
    // The map is ordered by text, so "eventType10" comes before "eventType2". Rules are loaded,
    // and later tested, in that order.
    for (const auto& [kindName, rules] : _rulesObject) {
        if (!kindNumber(kindName))
            fenmo2d::log("AdWorthEventUtils: \"%s\" is no rule kind; its rules never fire", kindName.c_str());
        // A kind whose value is not an object yields an empty map and adds no rules. A refused
        // rule is skipped alone; the others still load.
        for (const auto& [ruleName, parameters] : rules.object_items()) {
            const std::map<std::string, Json> rule = parameters.object_items();
            const std::string why = refusalOf(kindName, rule);
            if (!why.empty()) {
                fenmo2d::log("AdWorthEventUtils: rule \"%s\" of %s is refused: %s", ruleName.c_str(),
                             kindName.c_str(), why.c_str());
                continue;
            }
            AdWorthEvent* event = AdWorthEvent::create(rule, kindName);
            if (!event) continue;
            // The list holds its own reference to each rule, so the raw pointers stay valid until
            // the destructor releases them.
            event->retain();
            _rules.push_back(event);
        }
    }
}

void AdWorthEventUtils::_scheduler()
{
    const int firstVersion = TamblinFile::getInstance()->getFirstVersionCode();
    const int startVersion = TamblinAppConfig::getInstance()->getAdSourceStartUseEventAppVersion();
    // With a start version of 100, an install that began at 99 gets no tick and one that began at
    // 100 does.
    if (firstVersion < startVersion) {
        fenmo2d::log("adworth get first version %d,event version %d,close", firstVersion, startVersion);
        return;
    }
    fenmo2d::log("adworth get first version %d,event version %d,start", firstVersion, startVersion);
    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    // Removing the key first leaves a single tick if this runs again.
    scheduler->unschedule(kTickKey, this);
    scheduler->schedule([this](float dt) { tick(dt); }, this, kTickSeconds, fenmo2d::Scheduler::REPEAT_FOREVER,
                        kTickSeconds, false, kTickKey);
}

void AdWorthEventUtils::tick(float)
{
    if (!TamblinPlatform::isNetworkAvailable()) return;
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    // The counters come first because the rules test them. Sending from the queue comes last, so
    // an event queued by a rule can leave in the same tick.
    counters->updateCommonValue();
    counters->checkUserFirstLoginDayPlayTime();
    _sendEvent();
    _sendFackBookEvent();
}

void AdWorthEventUtils::_sendEvent()
{
    for (AdWorthEvent* rule : _rules)
        if (rule->checkEventSend()) rule->sendMsgToPlatform();
}

void AdWorthEventUtils::sendTotalWorthForEventByGame()
{
    if (!TamblinPlatform::isNetworkAvailable()) return;
    for (AdWorthEvent* rule : _rules) {
        if (rule->getKindName() != kGameStartKind || !rule->isSendWithGameStart()) continue;
        if (!rule->checkEventSend()) continue;
        rule->sendMsgToPlatform();
        // Each rule that sends also moves the queue on by one. The item taken is the oldest, which
        // may belong to an earlier event.
        _sendFackBookEvent();
    }
}

// ---- the Facebook queue ----

void AdWorthEventUtils::appendFacebookEvent(int kind, float value)
{
    // Changes memory alone. The stored texts follow at the next _saveEventIndexVector(), which
    // _sendFackBookEvent() calls after taking an item.
    _queuedKinds.push_back(kind);
    _queuedValues.push_back(value);
}

void AdWorthEventUtils::_sendFackBookEvent()
{
    if (_queuedKinds.empty()) return;
    const float value = _queuedValues.empty() ? 0.f : _queuedValues.front();
    TamblinPlatform::UserAdWorthEventAllIn1(_queuedKinds.front(), value);
    // Both fronts are removed together to keep the lists paired, then the rest is saved. With
    // kinds 3 and 8 queued, 3 is handed over now and "8*" is stored for the next check.
    _queuedKinds.erase(_queuedKinds.begin());
    if (!_queuedValues.empty()) _queuedValues.erase(_queuedValues.begin());
    _saveEventIndexVector();
}

void AdWorthEventUtils::_readEventIndexVector()
{
    _queuedKinds.clear();
    _queuedValues.clear();
    UserDefault* store = UserDefault::getInstance();
    for (const std::string& piece : queuePieces(store->getStringForKey(kKeyQueueKinds, ""), kQueueSeparator))
        _queuedKinds.push_back(intPiece(piece));
    for (const std::string& piece : queuePieces(store->getStringForKey(kKeyQueueValues, ""), kQueueSeparator))
        _queuedValues.push_back(std::strtof(piece.c_str(), nullptr));
    // Needs both lists filled, since it compares their lengths.
    _checkFacebookEventVector();
}

void AdWorthEventUtils::_checkFacebookEventVector()
{
    if (_queuedKinds.size() == _queuedValues.size()) return;
    // Earlier versions kept a value only for kind 8.
    std::vector<float> old = _queuedValues;
    // Kinds 3, 8, 5, 8 with old values 0.5 and 2 become 0, 0.5, 0, 2. A kind 8 with no value left
    // gets 0, and surplus values are dropped.
    std::vector<float> rebuilt;
    size_t next = 0;
    for (int kind : _queuedKinds) {
        if (kind == 8 && next < old.size()) {
            rebuilt.push_back(old[next++]);
        } else {
            rebuilt.push_back(0.f);
        }
    }
    _queuedValues = std::move(rebuilt);
    // Stores the rebuilt list, so the next start finds equal lengths and returns early.
    _saveEventIndexVector();
}

std::string AdWorthEventUtils::queueText(const std::vector<int>& kinds)
{
    std::string text;
    for (int kind : kinds)
        text += std::to_string(kind) + kQueueSeparator;
    return text;
}

std::string AdWorthEventUtils::queueText(const std::vector<float>& values)
{
    std::string text;
    for (float value : values) {
        // Nine significant digits: every float reads back as itself.
        char piece[32];
        // 0.1f is written as "0.100000001". The longest such text is well under 32 characters, and
        // none contains the separator.
        std::snprintf(piece, sizeof(piece), "%.9g", static_cast<double>(value));
        text += piece;
        text += kQueueSeparator;
    }
    return text;
}

void AdWorthEventUtils::_saveEventIndexVector()
{
    UserDefault* store = UserDefault::getInstance();
    // Both texts are written before the one flush, as a reader pairs them by index.
    store->setStringForKey(kKeyQueueKinds, queueText(_queuedKinds));
    store->setStringForKey(kKeyQueueValues, queueText(_queuedValues));
    store->flush();
}

std::vector<int> AdWorthEventUtils::readUserDafaultByVector(const std::string& key, char separator) const
{
    // An absent key gives an empty list. The separator must be the one used when saving, and
    // neither a digit nor a minus sign, or the numbers would be cut apart.
    std::vector<int> values;
    for (const std::string& piece : queuePieces(UserDefault::getInstance()->getStringForKey(key, ""), separator))
        values.push_back(intPiece(piece));
    return values;
}

void AdWorthEventUtils::saveUserDafaultByVector(const std::string& key, const std::vector<int>& values,
                                                char separator) const
{
    std::string text;
    for (int value : values)
        text += std::to_string(value) + separator;
    UserDefault::getInstance()->setStringForKey(key, text);
    UserDefault::getInstance()->flush();
}

void AdWorthEventUtils::printEventIndexVector() const
{
    const std::string text = queueText(_queuedKinds) + queueText(_queuedValues);
    (void)text;
}

} // namespace ad
