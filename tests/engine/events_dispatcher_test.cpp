// Custom events, fixed-priority order, and listener changes during dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/Log.h"

using namespace fenmo2d;

namespace {

// A dispatcher of its own (no director) and a log of listener calls.
class DispatcherTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override { _dispatcher = new EventDispatcher(); }
    void TearDown() override
    {
        _dispatcher->release();
        AutoreleasePool::getInstance()->clear();
    }

    // Adds a listener on `event` that appends `name` to the call log and then runs `action`.
    EventListenerCustom* listen(const std::string& event, const std::string& name, int priority,
                                std::function<void(EventCustom*)> action = nullptr)
    {
        auto* l = EventListenerCustom::create(event, [this, name, action](EventCustom* e) {
            _calls += name;
            if (action) action(e);
        });
        _dispatcher->addEventListenerWithFixedPriority(l, priority);
        _byName[name] = l;
        return l;
    }
    // Leaves the dispatcher as the only owner, so a premature free shows under ASan.
    void drainPool() { AutoreleasePool::getInstance()->clear(); }

    EventDispatcher* _dispatcher = nullptr;
    std::string _calls;
    std::map<std::string, EventListenerCustom*> _byName;
};

TEST_F(DispatcherTest, CustomEventsCarryTheirUserDataToListenersOfThatName)
{
    std::vector<std::string> seen;
    auto record = [&seen](const char* who) {
        return [&seen, who](EventCustom* e) {
            const char* text = static_cast<const char*>(e->getUserData());
            seen.push_back(std::string(who) + ":" + e->getEventName() + ":" + (text ? text : "null"));
        };
    };
    EventListenerCustom* life = _dispatcher->addCustomEventListener("EVENT_LIFE_CHANGE", record("a"));
    _dispatcher->addCustomEventListener("EVENT_LIFE_CD_UPDATE", record("b"));
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->getFixedPriority(), 1);

    struct Case
    {
        const char* name;
        const char* data;
        std::vector<std::string> expected;
    };
    char countdown[] = "29:59";
    const Case cases[] = {
        {"EVENT_LIFE_CHANGE", nullptr, {"a:EVENT_LIFE_CHANGE:null"}},
        {"EVENT_LIFE_CD_UPDATE", countdown, {"b:EVENT_LIFE_CD_UPDATE:29:59"}},
        {"EVENT_UNKNOWN", countdown, {}},
        // Custom names are not confused with the built-in listener ids.
        {"keyboard", countdown, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        _dispatcher->dispatchCustomEvent(c.name, const_cast<char*>(c.data));
        EXPECT_EQ(seen, c.expected) << c.name;
    }

    _dispatcher->removeCustomEventListeners("EVENT_LIFE_CHANGE");
    seen.clear();
    _dispatcher->dispatchCustomEvent("EVENT_LIFE_CHANGE");
    _dispatcher->dispatchCustomEvent("EVENT_LIFE_CD_UPDATE", countdown);
    EXPECT_EQ(seen, std::vector<std::string>{"b:EVENT_LIFE_CD_UPDATE:29:59"});
}

TEST_F(DispatcherTest, FixedPrioritiesRunLowestFirstAndTiesInRegistrationOrder)
{
    listen("e", "5", 5);
    listen("e", "m3", -3);
    listen("e", "1a", 1);
    listen("e", "m10", -10);
    listen("e", "1b", 1);
    _dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(_calls, "m10m31a1b5");
}

TEST_F(DispatcherTest, RefusesBadRegistrationsWithALoggedError)
{
    struct Case
    {
        const char* what;
        std::function<void()> add;
    };
    EventListenerCustom* twice = listen("e", "t", 1);
    const Case cases[] = {
        {"fixed priority 0",
         [&] {
             _dispatcher->addEventListenerWithFixedPriority(
                 EventListenerCustom::create("e", [&](EventCustom*) { _calls += "z"; }), 0);
         }},
        {"already registered", [&] { _dispatcher->addEventListenerWithFixedPriority(twice, 2); }},
        {"no callback",
         [&] {
             _dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("e", nullptr), 1);
         }},
        {"null listener", [&] { _dispatcher->addEventListenerWithFixedPriority(nullptr, 1); }},
        {"null node",
         [&] {
             _dispatcher->addEventListenerWithSceneGraphPriority(
                 EventListenerCustom::create("e", [&](EventCustom*) { _calls += "n"; }), nullptr);
         }},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.add();
        EXPECT_FALSE(lines.empty()) << c.what;
    }
    _dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(_calls, "t");
}

TEST_F(DispatcherTest, ListenerChangesDuringDispatchApplyFromTheNextDispatch)
{
    struct Case
    {
        const char* what;
        // The action listener A (priority 1) runs on its first call; B has priority 2, C priority 3.
        std::function<void()> actionOfA;
        const char* firstDispatch;
        const char* secondDispatch;
    };
    const Case cases[] = {
        {"A removes itself", [this] { _dispatcher->removeEventListener(_byName["A"]); }, "ABC", "BC"},
        {"A removes a later listener", [this] { _dispatcher->removeEventListener(_byName["B"]); }, "AC",
         "AC"},
        {"A removes every listener", [this] { _dispatcher->removeAllEventListeners(); }, "A", ""},
        {"A removes its event's listeners", [this] { _dispatcher->removeCustomEventListeners("e"); }, "A",
         ""},
        {"A adds a listener before itself", [this] { listen("e", "N", -1); }, "ABC", "NABC"},
        {"A adds a listener after itself", [this] { listen("e", "N", 9); }, "ABC", "ABCN"},
        {"A removes and re-adds itself last",
         [this] {
             EventListenerCustom* a = _byName["A"];
             _dispatcher->removeEventListener(a);
             _dispatcher->addEventListenerWithFixedPriority(a, 9);
         },
         "ABC", "BCA"},
        // Re-added counts as added: B waits for the next dispatch.
        {"A removes and re-adds a later listener",
         [this] {
             EventListenerCustom* b = _byName["B"];
             _dispatcher->removeEventListener(b);
             _dispatcher->addEventListenerWithFixedPriority(b, 2);
         },
         "AC", "ABC"},
    };
    for (const Case& c : cases) {
        _dispatcher->removeAllEventListeners();
        _calls.clear();
        bool done = false;
        listen("e", "A", 1, [&](EventCustom*) {
            if (done) return;
            done = true;
            c.actionOfA();
        });
        listen("e", "B", 2);
        listen("e", "C", 3);
        drainPool();

        _dispatcher->dispatchCustomEvent("e");
        EXPECT_EQ(_calls, c.firstDispatch) << c.what;
        _calls.clear();
        _dispatcher->dispatchCustomEvent("e");
        EXPECT_EQ(_calls, c.secondDispatch) << c.what;
    }
}

TEST_F(DispatcherTest, DispatchIsReentrant)
{
    // A dispatches the same event again from inside its first call; B, between
    // the two, removes C during the inner dispatch only.
    int depth = 0;
    auto tag = [](EventCustom* e) { return std::to_string(*static_cast<int*>(e->getUserData())); };
    listen("e", "A", 1, [&](EventCustom* e) {
        _calls += tag(e) + " ";
        if (depth++ == 0) {
            int inner = 2;
            _dispatcher->dispatchCustomEvent("e", &inner);
        }
    });
    listen("e", "B", 2, [&](EventCustom* e) {
        _calls += tag(e) + " ";
        if (tag(e) == "2") _dispatcher->removeEventListener(_byName["C"]);
    });
    listen("e", "C", 3, [&](EventCustom* e) { _calls += tag(e) + " "; });
    drainPool();

    int outer = 1;
    _dispatcher->dispatchCustomEvent("e", &outer);
    EXPECT_EQ(_calls, "A1 A2 B2 B1 ");
}

TEST_F(DispatcherTest, DisabledDispatcherAndDisabledListenersAreSkipped)
{
    EventListenerCustom* a = listen("e", "A", 1);
    listen("e", "B", 2);
    a->setEnabled(false);
    _dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(_calls, "B");

    _calls.clear();
    a->setEnabled(true);
    _dispatcher->setEnabled(false);
    _dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(_calls, "");
    _dispatcher->setEnabled(true);
    _dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(_calls, "AB");
}

} // namespace
