/*
 * Checks how value-event rules are read, when they fire and how their events leave. A test first
 * puts the rules file, play time, worth slots or stored queue texts in place, then calls start(),
 * which reads them, so later changes to those inputs would be missed. After that, tick() or
 * advance() drives the rules, and the Firebase and Facebook events that came out are compared as
 * short texts. The user defaults are the state that survives restartStats(), so the restart tests
 * rely on them to carry the queue from one run to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "value_events_fixture.h"

using ad::AdWorthEventUtils;
using Strings = std::vector<std::string>;

namespace {

class ValueRulesTest : public stats_test::ValueEventsTest
{
  protected:
    // Keeps the order of getRules() and its repeats, so two kept rules of one kind give the same
    // name twice. The order test depends on both.
    Strings kindNames()
    {
        Strings names;
        for (ad::AdWorthEvent* rule : AdWorthEventUtils::getInstance()->getRules())
            names.push_back(rule->getKindName());
        return names;
    }

    // Writes the two texts straight into the store, past the utils. Call it before start(), since
    // a running instance already holds its own queue.
    void storedQueue(const std::string& kinds, const std::string& values)
    {
        store()->setStringForKey(AdWorthEventUtils::kKeyQueueKinds, kinds);
        store()->setStringForKey(AdWorthEventUtils::kKeyQueueValues, values);
    }
    std::string kindsText() { return store()->getStringForKey(AdWorthEventUtils::kKeyQueueKinds, "<none>"); }
    std::string valuesText() { return store()->getStringForKey(AdWorthEventUtils::kKeyQueueValues, "<none>"); }
};

// FNV-1a 64 as published (bytes taken unsigned).
uint64_t fnv1a(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    // The unsigned loop variable keeps 0xE2 as 226. As a signed char it would be -30 and widen to
    // 0xffffffffffffffe2, which is the very difference the hash test looks for.
    for (unsigned char byte : text) {
        hash ^= byte;
        // The product wraps modulo 2^64, which is well defined for an unsigned type and is part of
        // the algorithm.
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST_F(ValueRulesTest, TheStringHashIsFnv1aWithSignExtendedBytes)
{
    // Published FNV-1a 64 values.
    EXPECT_EQ(ad::hash_(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(ad::hash_("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(ad::hash_("foobar"), 0x85944171f73967e8ull);
    // These bytes are all below 0x80, up to 0x7f itself, so signed and unsigned reading give the
    // same hash.
    for (const char* text : {"eventType1", "eventType10", "session_start", "~\x7f"})
        EXPECT_EQ(ad::hash_(text), fnv1a(text)) << text;
    // A byte of 0x80 or above is taken as a negative value: all 64 bits above it are set.
    const uint64_t e2 = (0xcbf29ce484222325ull ^ 0xffffffffffffffe2ull) * 0x100000001b3ull;
    EXPECT_EQ(ad::hash_("\xE2"), e2);
    EXPECT_NE(ad::hash_("\xE2"), fnv1a("\xE2"));
    // The three bytes are chained: e2 is the state after the first, then 0x80 and 0x9D are each
    // widened with set upper bits, mixed in and multiplied.
    EXPECT_EQ(ad::hash_("\xE2\x80\x9D"),
              ((((e2 ^ 0xffffffffffffff80ull) * 0x100000001b3ull) ^ 0xffffffffffffff9dull) * 0x100000001b3ull));

    // The Google event names of the rules.
    struct Name
    {
        const char* name;
        int type;
    };
    // The last two entries pin the fallback: a name outside the table, such as "purchase", and the
    // empty name both give 0.
    for (const Name& n : {Name{"first_open", 1}, Name{"in_app_purchase", 2}, Name{"view_item_list", 3},
                          Name{"view_item", 4}, Name{"add_to_cart", 5}, Name{"session_start", 6},
                          Name{"view_search_results", 7}, Name{"ecommerce_purchase", 8}, Name{"custom", 9},
                          Name{"purchase", 0}, Name{"", 0}})
        EXPECT_EQ(ad::AdWorthEvent::_changeToS2SEventType(n.name), n.type) << n.name;
}

TEST_F(ValueRulesTest, RulesAreReadInKindAndNameOrderAndBadOnesAreRefused)
{
    // Of these sixteen rules six are kept. Rules are written out of order on purpose, both the
    // kinds and the names "b" and "a", so that the order read back cannot come from the file.
    rules(R"({
      "eventType2": {"b": {"eventName": "x2b", "sendFirebase": 1}, "a": {"eventName": "x2a"}},
      "eventType11": {"p": {"sendFacebook": 3}},
      "eventType10": {"l": {"eventName": "x10"}},
      "eventType99": {"odd": {"sendFirebase": 5}},
      "eventType1": {"unnamed": {"userLevel": 0}, "empty name": {"eventName": ""}},
      "eventType3": {"no slot": {"timeIntervalMins": 1}, "no interval": {"timeKey": 1}},
      "eventType4": {"no slot": {"worthInterval": 1}, "no step": {"worthKey": 1}},
      "eventType5": {"no time slot": {"worthKey": 1}, "no worth slot": {"timeKey": 1}, "ok": {"timeKey": 1, "worthKey": 1}},
      "eventType6": {"no step": {"worthKey": 2}},
      "eventType7": {"value without kind": {"eventName": "x7", "sendFirebaseValue": 2}}
    })");
    start();
    // Kinds sort as text, not by number, so eventType10 and eventType11 come before eventType2. An
    // unknown kind stays in the list instead of being refused.
    EXPECT_EQ(kindNames(), (Strings{"eventType10", "eventType11", "eventType2", "eventType2", "eventType5",
                                    "eventType99"}));
    // Two refusals each for kinds 1, 3, 4 and 5, and one each for kinds 6 and 7, make 10.
    EXPECT_EQ(count("is refused"), 10);
    EXPECT_TRUE(contains("rule \"unnamed\" of eventType1 is refused: a once-rule needs \"eventName\""));
    EXPECT_TRUE(contains("rule \"no slot\" of eventType3 is refused: it needs \"timeKey\""));
    EXPECT_TRUE(contains("rule \"no slot\" of eventType4 is refused: it needs \"worthKey\""));
    EXPECT_TRUE(contains("rule \"no interval\" of eventType3 is refused: it needs \"timeIntervalMins\""));
    EXPECT_TRUE(contains("rule \"value without kind\" of eventType7 is refused"));
    EXPECT_TRUE(contains("\"eventType99\" is no rule kind"));
    // The rule of no kind never fires.
    playTime(99999);
    tick();
    // The 1 is the sendFirebase of rule "b" of eventType2. A 5 here would mean that the
    // eventType99 rule had fired.
    EXPECT_EQ(firebaseEvents(), (Strings{"1"}));
}

TEST_F(ValueRulesTest, AMissingOrShapelessFileGivesNoRules)
{
    struct Case
    {
        const char* file; // nullptr: none
        const char* line;
    };
    const Case cases[] = {{nullptr, "is missing or empty"},
                          {"", "is missing or empty"},
                          {"{not json", "has no \"events\" object"},
                          {R"({"rules": {}})", "has no \"events\" object"},
                          {R"({"events": [1]})", "has no \"events\" object"},
                          {R"({"events": {}})", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "none");
        restartStats();
        clear();
        std::filesystem::remove(dir + "pkg/assets/ad_worth_event.json");
        // Removing the file from disk is not enough if an earlier lookup of it is still cached, so
        // the cache is emptied before the next start().
        fenmo2d::FileUtils::getInstance()->purgeCachedEntries();
        // A null file writes nothing, which keeps the missing file apart from the empty one,
        // although both lead to the same message.
        if (c.file) writeAsset("ad_worth_event.json", c.file);
        start();
        EXPECT_TRUE(AdWorthEventUtils::getInstance()->getRules().empty());
        // An empty "events" object is a valid file with zero rules, so that case has no message to
        // look for.
        if (c.line) {
            EXPECT_TRUE(contains(c.line));
        }
    }
    // With no rules the tick still sends a queued Facebook item.
    AdWorthEventUtils::getInstance()->appendFacebookEvent(4, 0.5f);
    tick();
    // An item reads as kind, colon, value. It was queued by hand, so sending does not depend on a
    // rule firing in the same tick.
    EXPECT_EQ(facebookValueEvents(), (Strings{"4:0.5"}));
}

TEST_F(ValueRulesTest, TheRulesFileIsReadFromThePackageOnlyAndThePackagedOneHoldsEveryKind)
{
    // The game's own rules file.
    fenmo2d::FileUtils::getInstance()->setPackageBaseDir(sdk_test::resourcesBase());
    // A downloaded folder searched first holds a forged one.
    std::ofstream(dir + "writable/ad_worth_event.json") << R"({"events":{"eventType11":{"x":{"sendFacebook":1}}}})";
    fenmo2d::FileUtils::getInstance()->addSearchPath(dir + "writable/", true);
    start();
    std::set<std::string> kinds;
    for (const std::string& name : kindNames())
        kinds.insert(name);
    // Eleven distinct kinds here and eleven rules in total below mean exactly one rule per kind.
    // Had the forged file been read, both counts would be 1.
    EXPECT_EQ(kinds.size(), 11u);
    EXPECT_FALSE(contains("is refused"));
    EXPECT_FALSE(contains("no rule kind"));
    EXPECT_EQ(kindNames().size(), 11u);
}

TEST_F(ValueRulesTest, TheQueueTextsRoundTripAndAreRepaired)
{
    struct Case
    {
        const char* kinds;
        const char* values;
        std::vector<int> readKinds;
        std::vector<float> readValues;
        const char* storedKinds; // after the start
        const char* storedValues;
    };
    // The kinds text sets the length of the queue. Where fewer values are stored, they go in order
    // to the entries of kind 8 and the others get 0: "8*3*8*" with "2*4*" reads as 2, 0, 4. The
    // repaired texts are then stored. Unreadable or empty pieces read as 0, surplus values are
    // dropped, a missing last "*" is accepted, and numbers too large end at the int maximum or at
    // infinity.
    const Case cases[] = {
        {"8*3*", "0*1.5*", {8, 3}, {0.f, 1.5f}, "8*3*", "0*1.5*"},
        {"8*8*", "", {8, 8}, {0.f, 0.f}, "8*8*", "0*0*"},
        {"3*8*", "1.5*", {3, 8}, {0.f, 1.5f}, "3*8*", "0*1.5*"},
        {"8*3*8*", "2*4*", {8, 3, 8}, {2.f, 0.f, 4.f}, "8*3*8*", "2*0*4*"},
        {"", "2*", {}, {}, "", ""},
        {"x*8*", "", {0, 8}, {0.f, 0.f}, "0*8*", "0*0*"},
        {"8**", "1*y*", {8, 0}, {1.f, 0.f}, "8**", "1*y*"}, // equal lengths: kept as read, not stored again
        {"9", "0.25", {9}, {0.25f}, "9", "0.25"},
        {"99999999999*", "1e50*", {2147483647}, {HUGE_VALF}, "99999999999*", "1e50*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " / " + c.values);
        restartStats();
        storedQueue(c.kinds, c.values);
        // With no rules nothing can join the queue during the start, so what is read back comes
        // from the stored texts alone.
        rules("{}");
        AdWorthEventUtils* u = start();
        EXPECT_EQ(u->getQueuedKinds(), c.readKinds);
        EXPECT_EQ(u->getQueuedValues(), c.readValues);
        EXPECT_EQ(kindsText(), c.storedKinds);
        EXPECT_EQ(valuesText(), c.storedValues);
    }
    // Values keep every digit of the float.
    restartStats();
    // Empties the queue that the last case left in the store, so the three items below are the
    // whole queue.
    storedQueue("", "");
    AdWorthEventUtils* u = start();
    u->appendFacebookEvent(8, 0.1234567f);
    u->appendFacebookEvent(1, 4.99f);
    u->appendFacebookEvent(2, 1234567.8f);
    // No tick runs here, so the queue is saved by a direct call before the restart drops the
    // instance.
    u->_saveEventIndexVector();
    EXPECT_EQ(kindsText(), "8*1*2*");
    restartStats();
    u = start();
    // Compared exactly. With six significant digits 1234567.8f, held as 1234567.75, would come
    // back as 1234570.
    EXPECT_EQ(u->getQueuedValues(), (std::vector<float>{0.1234567f, 4.99f, 1234567.8f}));
}

TEST_F(ValueRulesTest, OneFacebookItemLeavesPerOnlineTickAndTheQueueSurvivesARestart)
{
    // The long minContinuousSendingInterval keeps each rule from queueing a second item during the
    // later ticks, so every item seen belongs to the first check.
    rules(R"({"eventType3": {
        "a": {"timeKey": 1, "timeIntervalMins": 1, "sendFacebook": 1, "minContinuousSendingInterval": 99999},
        "b": {"timeKey": 2, "timeIntervalMins": 1, "sendFacebook": 2, "minContinuousSendingInterval": 99999},
        "c": {"timeKey": 3, "timeIntervalMins": 1, "sendFacebook": 3, "minContinuousSendingInterval": 99999}}})");
    playTime(60);
    start();
    // All three one-minute rules are due at 60 seconds and queue 1, 2 and 3 in this tick. The same
    // tick sends the first, and the other two are stored.
    tick();
    EXPECT_EQ(facebookValueEvents(), (Strings{"1:0"}));
    EXPECT_EQ(kindsText(), "2*3*");

    // Offline: nothing is checked or sent, the queue is kept.
    DesktopPlatform::setSetting("network", "off");
    tick();
    tick();
    AdWorthEventUtils::getInstance()->sendTotalWorthForEventByGame();
    EXPECT_EQ(facebookValueEvents(), (Strings{"1:0"}));
    EXPECT_EQ(kindsText(), "2*3*");

    // A restart in between: the rest still leaves, one per tick.
    DesktopPlatform::setSetting("network", "on");
    restartStats();
    start();
    tick();
    EXPECT_EQ(facebookValueEvents(), (Strings{"1:0", "2:0"}));
    tick();
    EXPECT_EQ(facebookValueEvents(), (Strings{"1:0", "2:0", "3:0"}));
    // A tick on an empty queue sends nothing and does not repeat the last item.
    tick();
    EXPECT_EQ(facebookValueEvents().size(), 3u);
    EXPECT_EQ(kindsText(), "");
    EXPECT_EQ(valuesText(), "");
}

// The value "=3" comes from a worth slot of 30 over 600 seconds of play: 30 / 10 minutes = 3.
TEST_F(ValueRulesTest, TheVersionGateAndTheGameStartSend)
{
    const char* periodic = R"({"eventType5": {
        "marked": {"timeKey": 1, "worthKey": 1, "timeIntervalMins": 1, "isSendWithGameStart": true,
                   "sendFacebook": 8, "sendFirebase": 47},
        "unmarked": {"timeKey": 2, "worthKey": 2, "timeIntervalMins": 1, "sendFirebase": 48}},
      "eventType3": {"other": {"timeKey": 3, "timeIntervalMins": 1, "sendFirebase": 43}}})";
    rules(periodic);
    writeAsset("app.txt", "adSourceStartAppVersion = 45\n");
    TamblinPlatform::setIntForKey("StatisticsFirstVersionCode", 40);
    TamblinFile::getInstance()->reload();
    playTime(600);
    worthSlot(1, 30);
    worthSlot(2, 30);
    AdWorthEventUtils* u = start();
    EXPECT_TRUE(contains("adworth get first version 40,event version 45,close"));
    auto* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    // First version 40 is below start version 45, so no tick is scheduled. The rules are still
    // loaded, which lets the game-start send work below.
    EXPECT_FALSE(scheduler->isScheduled(AdWorthEventUtils::kTickKey, u));
    advance(30, 3);
    EXPECT_TRUE(firebaseEvents().empty());

    // The game-start send checks only the marked kind-5 rule, and sends its Facebook item at once.
    u->sendTotalWorthForEventByGame();
    EXPECT_EQ(firebaseEvents(), (Strings{"47=3"}));
    EXPECT_EQ(facebookValueEvents(), (Strings{"8:3"}));
    // Sending used up the worth in slot 1. Slot 2 belongs to the unmarked rule, so its 30 is still
    // there for the later tick.
    EXPECT_EQ(worthSlotStored(1), 0.f);
    EXPECT_EQ(worthSlotStored(2), 30.f);

    // From the start version on the tick runs, first 3 s after the start; a second start leaves one schedule.
    restartStats();
    // The stored 40 takes the place of the 45 in app.txt. First and start version are then equal,
    // and equal counts as open.
    store()->setIntegerForKey("TamblinAppConfig_adSourceFirstSaveVersion_no1", 40);
    u = start();
    EXPECT_TRUE(contains("adworth get first version 40,event version 40,start"));
    u->_scheduler();
    EXPECT_TRUE(scheduler->isScheduled(AdWorthEventUtils::kTickKey, u));
    advance(2.9, 2.9);
    // The one event is the earlier 47=3. 2.9 s is just short of the first tick, and the next 0.1 s
    // reaches it.
    EXPECT_EQ(firebaseEvents().size(), 1u);
    advance(0.1, 0.1);
    // One tick, in rule order; the marked rule is not due again yet.
    EXPECT_EQ(firebaseEvents(), (Strings{"47=3", "43", "48=3"}));
    // Destroying the instance has to remove its schedule too, or the scheduler would go on calling
    // into a deleted object.
    AdWorthEventUtils::destroyInstance();
    EXPECT_FALSE(scheduler->isScheduled(AdWorthEventUtils::kTickKey, u));
}

} // namespace
