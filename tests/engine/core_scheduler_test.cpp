#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Scheduler.h"

using namespace fenmo2d;

namespace {

constexpr unsigned int FOREVER = Scheduler::REPEAT_FOREVER;

// A plain scheduler with plain targets: no director involved.
class SchedulerTest : public ::testing::Test
{
  protected:
    void TearDown() override { scheduler->release(); }
    Scheduler* scheduler = new Scheduler();
    int targetA = 0, targetB = 0;
};

struct TimingCase
{
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    std::vector<float> frames;
    std::vector<int> callsAfterFrame; // cumulative
};

std::vector<float> repeated(float dt, int n)
{
    return std::vector<float>(static_cast<size_t>(n), dt);
}

// Cumulative counts when only the last of n frames fires.
std::vector<int> firesOnLast(int n)
{
    std::vector<int> v(static_cast<size_t>(n), 0);
    v.back() = 1;
    return v;
}

TEST_F(SchedulerTest, TimingOfIntervalRepeatAndDelay)
{
    const TimingCase cases[] = {
        {"first call one interval after start", 1.f, FOREVER, 0.f, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 1, 2}},
        {"catch-up in one long frame", 0.1f, FOREVER, 0.f, {0.35f}, {3}},
        {"catch-up bounded by repeat", 0.1f, 1, 0.f, {1.f}, {2}},
        {"repeat 2 is three calls", 0.1f, 2, 0.f, repeated(0.1f, 5), {1, 2, 3, 3, 3}},
        {"repeat 0 is a single call", 1.f, 0, 0.f, {1.f, 1.f, 1.f}, {1, 1, 1}},
        {"delay then interval", 0.5f, FOREVER, 2.f, {1.f, 1.f, 0.5f, 0.5f}, {0, 1, 2, 3}},
        {"delay and catch-up in one frame", 0.1f, FOREVER, 0.1f, {0.35f}, {3}},
        {"one-shot after its delay", 0.f, 0, 0.3f, {0.2f, 0.2f, 0.2f}, {0, 1, 1}},
        {"one-shot without delay fires next frame", 0.f, 0, 0.f, {0.01f, 0.01f}, {1, 1}},
        {"interval 0 runs every frame", 0.f, FOREVER, 0.f, {0.01f, 0.5f, 0.01f}, {1, 2, 3}},
        {"sixty frames of 1/60 make one second", 1.f, FOREVER, 0.f, repeated(1.f / 60.f, 60),
         firesOnLast(60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler s;
        int calls = 0;
        s.schedule([&](float) { ++calls; }, &targetA, c.interval, c.repeat, c.delay, false, "k");
        std::vector<int> seen;
        for (float dt : c.frames) {
            s.update(dt);
            seen.push_back(calls);
        }
        EXPECT_EQ(seen, c.callsAfterFrame);
        if (c.repeat != FOREVER && calls == static_cast<int>(c.repeat) + 1) {
            EXPECT_FALSE(s.isScheduled("k", &targetA)) << "a finished timer is no longer pending";
        }
    }
}

TEST_F(SchedulerTest, RearmingAPendingKeyRestartsItWithTheNewValues)
{
    std::vector<std::string> calls;
    scheduler->schedule([&](float) { calls.push_back("old"); }, &targetA, 0.f, 0, 1.f, false, "once");
    scheduler->update(0.8f);
    scheduler->schedule([&](float) { calls.push_back("new"); }, &targetA, 0.f, 0, 1.f, false, "once");
    scheduler->update(0.8f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(scheduler->isScheduled("once", &targetA));
    scheduler->update(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
    EXPECT_FALSE(scheduler->isScheduled("once", &targetA));
}

TEST_F(SchedulerTest, FiredOneShotIsNotPendingWhileItsCallbackRuns)
{
    int calls = 0;
    bool pendingInside = true;
    std::function<void(float)> cb = [&](float) {
        ++calls;
        pendingInside = scheduler->isScheduled("once", &targetA);
        // Arming again from inside starts a fresh timer.
        if (calls == 1) scheduler->schedule(cb, &targetA, 0.f, 0, 0.5f, false, "once");
    };
    scheduler->schedule(cb, &targetA, 0.f, 0, 0.5f, false, "once");
    scheduler->update(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(pendingInside);
    EXPECT_TRUE(scheduler->isScheduled("once", &targetA));
    scheduler->update(0.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(scheduler->isScheduled("once", &targetA));
}

TEST_F(SchedulerTest, CallbacksUnscheduleAndScheduleDuringUpdate)
{
    // A repeating timer that unschedules itself stops catching up at once.
    int selfCalls = 0;
    scheduler->schedule(
        [&](float) {
            ++selfCalls;
            scheduler->unschedule("self", &targetA);
        },
        &targetA, 0.1f, FOREVER, 0.f, false, "self");

    // A timer armed from a callback starts counting with the next frame.
    int lateCalls = 0, lateEveryFrame = 0;
    scheduler->schedule(
        [&](float) {
            scheduler->schedule([&](float) { ++lateCalls; }, &targetB, 0.1f, FOREVER, 0.f, false, "late");
            scheduler->schedule([&](float) { ++lateEveryFrame; }, &targetB, 0.f, FOREVER, 0.f, false,
                                "frame");
        },
        &targetA, 0.f, 0, 0.1f, false, "spawner");

    scheduler->update(0.5f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_FALSE(scheduler->isScheduled("self", &targetA));
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(lateEveryFrame, 0);
    scheduler->update(0.1f);
    EXPECT_EQ(lateCalls, 1);
    EXPECT_EQ(lateEveryFrame, 1);
    EXPECT_EQ(selfCalls, 1);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetFromACallbackStopsTheOthers)
{
    std::vector<std::string> calls;
    scheduler->schedule(
        [&](float) {
            calls.push_back("first");
            scheduler->unscheduleAllForTarget(&targetA);
        },
        &targetA, 0.1f, FOREVER, 0.f, false, "first");
    scheduler->schedule([&](float) { calls.push_back("second"); }, &targetA, 0.1f, FOREVER, 0.f, false,
                        "second");
    scheduler->scheduleUpdate([&](float) { calls.push_back("update"); }, &targetB, 0, false);
    scheduler->update(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "first"}));
    EXPECT_FALSE(scheduler->isScheduled("second", &targetA));
}

TEST_F(SchedulerTest, PauseAndResumeTarget)
{
    int a = 0, b = 0;
    scheduler->schedule([&](float) { ++a; }, &targetA, 0.1f, false, "a");
    scheduler->schedule([&](float) { ++b; }, &targetB, 0.1f, true, "b");
    EXPECT_TRUE(scheduler->isTargetPaused(&targetB));
    scheduler->pauseTarget(&targetA);
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    scheduler->update(1.f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    scheduler->resumeTarget(&targetA);
    scheduler->resumeTarget(&targetB);
    EXPECT_FALSE(scheduler->isTargetPaused(&targetA));
    scheduler->update(0.1f);
    EXPECT_EQ(a, 1); // paused time did not count
    EXPECT_EQ(b, 1);
}

TEST_F(SchedulerTest, UpdateCallbacksRunByPriorityThenArrival)
{
    std::vector<int> order;
    int t[4];
    scheduler->scheduleUpdate([&](float) { order.push_back(5); }, &t[0], 5, false);
    scheduler->scheduleUpdate([&](float) { order.push_back(-1); }, &t[1], -1, false);
    scheduler->scheduleUpdate([&](float) { order.push_back(0); }, &t[2], 0, false);
    scheduler->scheduleUpdate([&](float) { order.push_back(10); }, &t[3], 0, false);
    scheduler->update(0.016f);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 10, 5}));
    order.clear();
    scheduler->unscheduleUpdate(&t[2]);
    scheduler->update(0.016f);
    EXPECT_EQ(order, (std::vector<int>{-1, 10, 5}));
}

// What the second of three callbacks does the first time it runs, and the
// calls of that frame and the next one ("|" between the frames).
struct MutationCase
{
    const char* name;
    std::function<void(Scheduler*, void* const* targets, std::string* calls)> mutate;
    const char* expected;
};

TEST_F(SchedulerTest, PerFrameCallbacksChangingTheListDuringUpdate)
{
    int targets[4];
    auto arm = [&](Scheduler* s, std::string* calls, int i, int priority) {
        const char name = "ABCD"[i];
        s->scheduleUpdate([calls, name](float) { *calls += name; }, &targets[i], priority, false);
    };
    const std::vector<MutationCase> cases = {
        {"removes itself", [](Scheduler* s, void* const* t, std::string*) { s->unscheduleUpdate(t[1]); }, "ABC|AC"},
        {"removes an earlier one", [](Scheduler* s, void* const* t, std::string*) { s->unscheduleUpdate(t[0]); },
         "ABC|BC"},
        {"removes a later one", [](Scheduler* s, void* const* t, std::string*) { s->unscheduleUpdate(t[2]); },
         "AB|AB"},
        {"removes every target", [](Scheduler* s, void* const* t, std::string*) {
             for (int i = 0; i < 3; ++i)
                 s->unscheduleAllForTarget(t[i]);
         }, "AB|"},
        {"arms one before all", [&](Scheduler* s, void* const*, std::string* calls) { arm(s, calls, 3, -1); },
         "ABC|DABC"},
        {"re-arms itself last", [&](Scheduler* s, void* const*, std::string* calls) { arm(s, calls, 1, 5); },
         "ABC|ACB"},
        {"arms and drops one", [&](Scheduler* s, void* const* t, std::string* calls) {
             arm(s, calls, 3, -1);
             s->unscheduleUpdate(t[3]);
         }, "ABC|ABC"},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = new Scheduler();
        void* const ptrs[4] = {&targets[0], &targets[1], &targets[2], &targets[3]};
        std::string calls;
        bool done = false;
        arm(s, &calls, 0, 0);
        s->scheduleUpdate(
            [&, s](float) {
                calls += 'B';
                if (!done) {
                    done = true;
                    c.mutate(s, ptrs, &calls);
                }
            },
            &targets[1], 1, false);
        arm(s, &calls, 2, 2);
        s->update(0.1f);
        calls += '|';
        s->update(0.1f);
        EXPECT_EQ(calls, c.expected);
        s->release();
    }
}

TEST_F(SchedulerTest, TimersChangingTheirTargetsListDuringUpdate)
{
    int x = 0;
    auto arm = [&](Scheduler* s, std::string* calls, const char* key) {
        const std::string k = key;
        s->schedule([calls, k](float) { *calls += k; }, &x, 0.f, FOREVER, 0.f, false, key);
    };
    const std::vector<MutationCase> cases = {
        {"removes an earlier one", [](Scheduler* s, void* const* t, std::string*) { s->unschedule("1", t[0]); },
         "123|23"},
        {"removes itself", [](Scheduler* s, void* const* t, std::string*) { s->unschedule("2", t[0]); }, "123|13"},
        {"removes a later one", [](Scheduler* s, void* const* t, std::string*) { s->unschedule("3", t[0]); },
         "12|12"},
        {"re-arms itself", [&](Scheduler* s, void* const*, std::string* calls) { arm(s, calls, "2"); }, "123|123"},
        {"replaces a later one", [&](Scheduler* s, void* const* t, std::string* calls) {
             s->unschedule("3", t[0]);
             s->schedule([calls](float) { *calls += "4"; }, t[0], 0.f, FOREVER, 0.f, false, "3");
         }, "12|124"},
        {"clears the target and arms anew", [&](Scheduler* s, void* const* t, std::string* calls) {
             s->unscheduleAllForTarget(t[0]);
             arm(s, calls, "5");
         }, "12|5"},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = new Scheduler();
        void* const ptrs[1] = {&x};
        std::string calls;
        bool done = false;
        arm(s, &calls, "1");
        s->schedule(
            [&, s](float) {
                calls += '2';
                if (!done) {
                    done = true;
                    c.mutate(s, ptrs, &calls);
                }
            },
            &x, 0.f, FOREVER, 0.f, false, "2");
        arm(s, &calls, "3");
        s->update(0.1f);
        calls += '|';
        s->update(0.1f);
        EXPECT_EQ(calls, c.expected);
        s->release();
    }
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunAtTheStartOfUpdate)
{
    std::vector<std::string> order;
    std::atomic<int> ran{0};
    scheduler->scheduleUpdate([&](float) { order.push_back("update"); }, &targetA, Scheduler::PRIORITY_SYSTEM,
                              false);
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            scheduler->performFunctionInMainThread([&] { ++ran; });
        scheduler->performFunctionInMainThread([&] { order.push_back("queued"); });
    });
    worker.join();
    EXPECT_EQ(ran.load(), 0);
    scheduler->update(0.016f);
    EXPECT_EQ(ran.load(), 100);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "update"}));
}

TEST_F(SchedulerTest, BadArgumentsAreIgnored)
{
    scheduler->schedule(SchedulerFunc(), &targetA, 1.f, false, "k");
    scheduler->schedule([](float) {}, nullptr, 1.f, false, "k");
    scheduler->schedule([](float) {}, &targetA, 1.f, false, "");
    EXPECT_FALSE(scheduler->isScheduled("k", &targetA));
    scheduler->unschedule("missing", &targetB);
    scheduler->update(1.f);
}

// ---- Node timers, through the director -----------------------------------

class TrackedNode : public Node
{
  public:
    static TrackedNode* create(bool* freed)
    {
        auto* n = new TrackedNode();
        n->_freed = freed;
        n->autorelease();
        return n;
    }
    ~TrackedNode() override
    {
        if (_freed) *_freed = true;
    }

  private:
    bool* _freed = nullptr;
};

class NodeTimerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Director::destroyInstance();
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
    }
    void TearDown() override { Director::destroyInstance(); }

    Director* director = nullptr;
    Scene* scene = nullptr;
};

TEST_F(NodeTimerTest, TimersWaitForEnterAndDieWithTheNode)
{
    Node* node = Node::create();
    node->retain();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.f, "clock");
    director->stepFrame(2.f);
    EXPECT_EQ(calls, 0) << "a node that is not running keeps its timers waiting";

    scene->addChild(node);
    director->stepFrame(0.5f);
    EXPECT_EQ(calls, 0);
    director->stepFrame(0.5f);
    EXPECT_EQ(calls, 1) << "the first tick comes one interval after enter";

    node->removeFromParentAndCleanup(false);
    director->stepFrame(1.f);
    EXPECT_EQ(calls, 1) << "an exited node's timers pause";
    EXPECT_TRUE(node->isScheduled("clock"));

    scene->addChild(node);
    director->stepFrame(1.f);
    EXPECT_EQ(calls, 2);

    node->removeFromParent(); // with clean-up
    EXPECT_FALSE(node->isScheduled("clock"));
    scene->addChild(node);
    director->stepFrame(5.f);
    EXPECT_EQ(calls, 2);
    node->release();
}

TEST_F(NodeTimerTest, DestroyedNodeLeavesNoTimers)
{
    bool freed = false;
    TrackedNode* node = TrackedNode::create(&freed);
    scene->addChild(node);
    director->stepFrame(0.f); // drain the pool: the scene holds the only reference
    node->schedule([](float) { ADD_FAILURE() << "timer of a freed node fired"; }, 0.5f, "t");
    node->scheduleUpdate();
    node->removeFromParentAndCleanup(false); // no clean-up: the destructor must unschedule
    EXPECT_TRUE(freed);
    EXPECT_FALSE(director->getScheduler()->isScheduled("t", node));
    director->stepFrame(1.f);
}

TEST_F(NodeTimerTest, CallbackRemovingItsOwnNodeFreesItAtOnce)
{
    bool freed = false;
    bool freedInside = false;
    int siblingCalls = 0;
    TrackedNode* node = TrackedNode::create(&freed);
    scene->addChild(node);
    director->stepFrame(0.f); // drain the pool: the scene holds the only reference
    node->scheduleOnce(
        [&, node](float) {
            node->removeFromParent();
            freedInside = freed;
        },
        0.1f, "remove");
    node->schedule([&](float) { ++siblingCalls; }, 0.1f, "sibling");
    director->stepFrame(0.35f);
    EXPECT_TRUE(freedInside);
    EXPECT_EQ(siblingCalls, 0);
    director->stepFrame(1.f);
}

TEST_F(NodeTimerTest, PerFrameUpdateFollowsTheNodeLifecycle)
{
    struct Ticker : Node
    {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* ticker = new Ticker();
    ticker->scheduleUpdate();
    director->stepFrame(0.1f);
    EXPECT_EQ(ticker->ticks, 0);
    scene->addChild(ticker);
    director->stepFrame(0.1f);
    EXPECT_EQ(ticker->ticks, 1);
    ticker->pause();
    director->stepFrame(0.1f);
    EXPECT_EQ(ticker->ticks, 1);
    ticker->resume();
    ticker->unscheduleUpdate();
    director->stepFrame(0.1f);
    EXPECT_EQ(ticker->ticks, 1);
    ticker->release();
}

TEST_F(NodeTimerTest, PerFrameUpdateRemovingItsOwnAndALaterNode)
{
    struct Ticker : Node
    {
        std::function<void()> onTick;
        int* ticks = nullptr;
        bool* freed = nullptr;
        void update(float) override
        {
            ++*ticks;
            if (onTick) onTick();
        }
        ~Ticker() override { *freed = true; }
    };
    int firstTicks = 0, laterTicks = 0;
    bool firstFreed = false, laterFreed = false;
    auto* first = new Ticker();
    auto* later = new Ticker();
    first->ticks = &firstTicks;
    first->freed = &firstFreed;
    later->ticks = &laterTicks;
    later->freed = &laterFreed;
    scene->addChild(first);
    scene->addChild(later);
    first->release();
    later->release();
    first->scheduleUpdateWithPriority(1);
    later->scheduleUpdateWithPriority(2);
    first->onTick = [&, first, later] {
        later->removeFromParent();
        first->removeFromParent(); // frees the node whose update is running
    };
    director->stepFrame(0.1f);
    EXPECT_TRUE(firstFreed);
    EXPECT_TRUE(laterFreed);
    EXPECT_EQ(firstTicks, 1);
    EXPECT_EQ(laterTicks, 0);
    director->stepFrame(0.1f);
}

} // namespace
