/*
 * Tests how IDFATool hands the stored id to its callers. getIdfa answers at once when an id is
 * stored; otherwise it queues the callback, and a scheduled check looks at the stored value once
 * per second of the engine's clock. The checks end when the id arrives or when kMaxEmptyChecks of
 * them have found nothing, and the queue is then called in order. The tests move that clock by
 * hand with tick(), so nothing waits in real time.
 */
#include <string>
#include <vector>

#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "platform_fixture.h"

namespace {

using sdk_test::JavaSideTest;

class IdfaTest : public JavaSideTest
{
  protected:
    static IDFATool* tool() { return IDFATool::getInstance(); }
    static void store(const std::string& id)
    {
        fenmo2d::UserDefault::getInstance()->setStringForKey("adsource_idfa_real", id);
    }
    // One second of the engine's clock.
    static void tick() { fenmo2d::Director::getInstance()->getScheduler()->update(1.0f); }
    // The scheduler is asked by the tool's own key and target, so this turns false as soon as the
    // tool unschedules its check.
    static bool checking()
    {
        return fenmo2d::Director::getInstance()->getScheduler()->isScheduled(IDFATool::kCheckKey, tool());
    }
    IDFATool::Callback recordAs(const std::string& name)
    {
        return [this, name](const std::string& id) { heard.push_back(name + "=" + id); };
    }

    std::vector<std::string> heard;
};

TEST_F(IdfaTest, AStoredIdIsHandedOutAtOnce)
{
    EXPECT_EQ(tool()->getIDFAForUnity(), "");
    store("ad-id");
    EXPECT_EQ(tool()->getIDFAForUnity(), "ad-id");
    tool()->getIdfa(recordAs("a"));
    EXPECT_EQ(heard, std::vector<std::string>{"a=ad-id"});
    EXPECT_FALSE(checking());
    tool()->getIdfa(nullptr);
    EXPECT_FALSE(checking());
}

TEST_F(IdfaTest, WaitingCallersGetTheIdInOrderWhenItArrives)
{
    tool()->getIdfa(recordAs("first"));
    // A null callback is accepted here too and is passed over when the id arrives.
    tool()->getIdfa(nullptr);
    tool()->getIdfa(recordAs("second"));
    EXPECT_TRUE(checking());
    tick();
    tick();
    EXPECT_TRUE(heard.empty());
    store("ad-id");
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"first=ad-id", "second=ad-id"}));
    EXPECT_FALSE(checking());
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(IdfaTest, AfterThirtyEmptyChecksTheWaitingCallersGetAnEmptyId)
{
    tool()->getIdfa(recordAs("a"));
    tool()->getIdfa(recordAs("b"));
    // Starting at 1 makes one tick fewer than kMaxEmptyChecks, so the callers are still waiting;
    // the tick after the loop is the last empty check.
    for (int i = 1; i < IDFATool::kMaxEmptyChecks; ++i)
        tick();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(checking());
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"a=", "b="}));
    EXPECT_FALSE(checking());

    // The count is not reset: a later wait gets one check.
    heard.clear();
    tool()->getIdfa(recordAs("late"));
    EXPECT_TRUE(checking());
    tick();
    EXPECT_EQ(heard, std::vector<std::string>{"late="});
    EXPECT_FALSE(checking());

    // A check that finds the id still hands it out.
    heard.clear();
    tool()->getIdfa(recordAs("later"));
    store("ad-id");
    tick();
    EXPECT_EQ(heard, std::vector<std::string>{"later=ad-id"});
}

TEST_F(IdfaTest, CallbacksMayAskAgainOrEndTheTool)
{
    // Asking again from a callback while the id is stored is answered at once.
    tool()->getIdfa([this](const std::string& id) {
        heard.push_back("outer=" + id);
        tool()->getIdfa(recordAs("inner"));
    });
    store("ad-id");
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"outer=ad-id", "inner=ad-id"}));

    // Asking again from an empty answer waits for a new check.
    IDFATool::destroyInstance();
    store("");
    heard.clear();
    tool()->getIdfa([this](const std::string& id) {
        heard.push_back("outer=" + id);
        if (heard.size() == 1) tool()->getIdfa(recordAs("again"));
    });
    for (int i = 0; i < IDFATool::kMaxEmptyChecks; ++i)
        tick();
    // The caller added during the last check is not answered in that check. The used-up count
    // carries over, so one more tick gives it an empty id.
    EXPECT_EQ(heard, std::vector<std::string>{"outer="});
    EXPECT_TRUE(checking());
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"outer=", "again="}));

    // A callback that ends the tool: the rest of the queue is still called.
    heard.clear();
    IDFATool::destroyInstance();
    // This callback destroys the tool while the tool is still calling its queue. The caller behind
    // it must still get its id, so the queue has to outlive the instance.
    tool()->getIdfa([this](const std::string&) {
        heard.push_back("ender");
        IDFATool::destroyInstance();
    });
    tool()->getIdfa(recordAs("after"));
    store("ad-id");
    tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"ender", "after=ad-id"}));
    tick();
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
