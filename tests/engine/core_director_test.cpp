/*
 * Checks the director by stepping frames by hand: when scene switches take effect, what stopping
 * and pausing hold back, how clock readings become delta time, and where sizes and matrices come
 * from. Scene switches are queued and carried out by the next frame, which also drains the
 * autorelease pool. Scenes write their life-cycle events to a log owned by the fixture, and tests
 * empty it after each step, so both the events and their order are compared. The last test drives
 * the pool directly, without a director.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "platform/GLView.h"

using namespace fenmo2d;

namespace {

// Logs enter, exit, clean-up and destruction under its name.
class LoggingScene : public Scene
{
  public:
    // The log must outlive the scene, since the destructor still writes to it.
    static LoggingScene* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* s = new LoggingScene();
        s->init();
        s->setName(name);
        s->_log = log;
        s->autorelease();
        return s;
    }
    // The name is still readable here, because the base class parts are destroyed after this body.
    ~LoggingScene() override { _log->push_back(getName() + ":freed"); }
    void onEnter() override
    {
        Scene::onEnter();
        _log->push_back(getName() + ":enter");
    }
    void onExit() override
    {
        // Logged before the base call, while enter is logged after it, so both entries fall while
        // the scene is entered.
        _log->push_back(getName() + ":exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        _log->push_back(getName() + ":cleanup");
        Scene::cleanup();
    }

  private:
    std::vector<std::string>* _log = nullptr;
};

class DirectorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Director::destroyInstance();
        director = Director::getInstance();
    }
    // Done here and not left to the next SetUp: scenes held by the director log their destruction,
    // so they must go while the fixture's log still exists.
    void TearDown() override { Director::destroyInstance(); }

    // Hands over the entries and leaves the log empty, so the next comparison sees only new
    // events.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    Director* director = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(DirectorTest, SceneSwitchesHappenAtTheNextFrame)
{
    auto* a = LoggingScene::create("A", &log);
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->stepFrame(0.016f);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(takeLog(), Log{"A:enter"});

    struct Step
    {
        const char* name;
        std::function<void(Director*, std::vector<std::string>*)> act;
        Log expected;
        const char* runningAfter;
    };
    // The rows build on each other and must stay in this order. The scene stack goes from A to B,
    // then B with C on top, back to B, and finally E.
    const Step steps[] = {
        {"replace: old exits, is cleaned up and freed, new enters",
         [](Director* d, Log* l) { d->replaceScene(LoggingScene::create("B", l)); },
         {"A:exit", "A:cleanup", "A:freed", "B:enter"},
         "B"},
        {"push: covered scene exits without clean-up",
         [](Director* d, Log* l) { d->pushScene(LoggingScene::create("C", l)); },
         {"B:exit", "C:enter"},
         "C"},
        {"pop: popped scene is cleaned up, covered one enters again",
         [](Director* d, Log*) { d->popScene(); },
         {"C:exit", "C:cleanup", "C:freed", "B:enter"},
         "B"},
        {"replace twice before a frame: only the last one runs",
         [](Director* d, Log* l) {
             // D is displaced before it enters, so it logs no exit or clean-up. It is freed last,
             // when the frame drains the pool.
             d->replaceScene(LoggingScene::create("D", l));
             d->replaceScene(LoggingScene::create("E", l));
         },
         {"B:exit", "B:cleanup", "B:freed", "E:enter", "D:freed"},
         "E"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(director, &log);
        EXPECT_TRUE(log.empty()) << "nothing switches before the frame";
        director->stepFrame(0.016f);
        EXPECT_EQ(takeLog(), s.expected);
        // Stops the test on a missing scene, which the next line would dereference.
        ASSERT_NE(director->getRunningScene(), nullptr);
        EXPECT_EQ(director->getRunningScene()->getName(), s.runningAfter);
    }

    EXPECT_FALSE(director->isEnded());
    // Only E is left on the stack. Unlike a switch, the end is reported at once, without another
    // frame.
    director->popScene();
    EXPECT_TRUE(director->isEnded()) << "popping the last scene ends the application";
}

TEST_F(DirectorTest, DestroyInstanceFreesTheScenes)
{
    director->runWithScene(LoggingScene::create("A", &log));
    director->stepFrame(0.016f);
    director->pushScene(LoggingScene::create("B", &log));
    director->stepFrame(0.016f);
    takeLog();
    // A already exited when B covered it, so only B logs an exit. The expected order frees the
    // stack from the bottom up.
    Director::destroyInstance();
    EXPECT_EQ(takeLog(), (Log{"B:exit", "B:cleanup", "A:freed", "B:freed"}));
    // Asking again builds a new director, with no scene and a frame count of zero.
    director = Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

TEST_F(DirectorTest, StopAnimationFreezesTimeAndPauseKeepsDrawing)
{
    auto* scene = Scene::create();
    director->runWithScene(scene);
    int ticks = 0, draws = 0;
    director->setDrawHook([&](Scene* s) {
        EXPECT_EQ(s, scene);
        ++draws;
    });
    scene->schedule([&](float) { ++ticks; }, 1.f, "tick");
    director->stepFrame(1.f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(director->getTotalFrames(), 1u);

    director->stopAnimation();
    EXPECT_TRUE(director->isAnimationStopped());
    Scene::create(); // the pool still drains while stopped
    EXPECT_GT(AutoreleasePool::getInstance()->size(), 0u);
    // The 5 s step is dropped whole: no tick, no draw and no counted frame, only the pool drain.
    director->stepFrame(5.f);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(director->getTotalFrames(), 1u);

    director->startAnimation();
    director->pause();
    // Pausing differs from stopping: the frame is drawn and counted, but its time does not reach
    // the timers.
    director->stepFrame(5.f);
    EXPECT_EQ(ticks, 1) << "a paused director does not tick";
    EXPECT_EQ(draws, 2) << "but keeps drawing";
    EXPECT_EQ(director->getTotalFrames(), 2u);

    director->resume();
    // One more second gives exactly one more tick, so the 5 s passed while stopped and the 5 s
    // while paused are not owed to the timer.
    director->stepFrame(1.f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

TEST_F(DirectorTest, MainLoopReadsTheFrameClock)
{
    // Shared with the director, so the test can move time forward between loops.
    auto clock = std::make_shared<ManualFrameClock>();
    director->setFrameClock(clock);
    director->setAnimationInterval(1.f / 60.f);
    director->runWithScene(Scene::create());
    float total = 0.f;
    // An interval of 0 fires on each ticking frame, so total gathers the delta times that reach
    // the timers.
    director->getScheduler()->schedule([&](float) { total += director->getDeltaTime(); }, director, 0.f,
                                       false, "sum");

    director->mainLoop();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.f / 60.f) << "the first frame lasts one interval";
    clock->advance(0.25);
    director->mainLoop();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);

    // Time spent stopped (the app in the background) does not reach the timers.
    director->stopAnimation();
    clock->advance(100.0);
    director->mainLoop();
    director->startAnimation();
    // The first loop after a restart also lasts one interval, so neither the 100 s while stopped
    // nor these 100 s show up.
    clock->advance(100.0);
    director->mainLoop();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.f / 60.f);
    // The three counted frames: one interval, 0.25 s, and one interval after the restart.
    EXPECT_NEAR(total, 0.25f + 2.f / 60.f, 1e-5f);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    // The callback refers to total, a local of this test, so it must not stay scheduled after the
    // test returns.
    director->getScheduler()->unscheduleAllForTarget(director);
}

TEST_F(DirectorTest, SizesComeFromTheView)
{
    EXPECT_EQ(director->getWinSize(), Size(640, 1136)) << "headless default";
    EXPECT_EQ(director->getVisibleSize(), Size(640, 1136));

    GLView* view = GLView::createHeadless("Plumora", Size(720, 1280));
    director->setOpenGLView(view);
    // Fixed width scales by 720 / 768 = 0.9375, so the 1280 pixel height shows 1280 / 0.9375 =
    // 1365.33 points and the requested 1136 gives way.
    view->setDesignResolutionSize(768, 1136, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 768.f);
    EXPECT_NEAR(director->getVisibleSize().height, 1280.f * 768.f / 720.f, 1e-3f);
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    director->stepFrame(0.f); // the director keeps the view alive past the pool drain
    EXPECT_EQ(view->getViewName(), "Plumora");
}

TEST_F(DirectorTest, MatrixStacks)
{
    auto mv = MatrixStackType::MATRIX_STACK_MODELVIEW;
    director->pushMatrix(mv);
    director->loadMatrix(mv, Mat4::translation(5, 0));
    // Multiplies on the right, so a point is scaled first and then moved: (1, 1) becomes (2, 2),
    // then (7, 2).
    director->multiplyMatrix(mv, Mat4::scale(2, 2));
    EXPECT_EQ(director->getMatrix(mv).transformPoint(Vec2(1, 1)), Vec2(7, 2));
    director->pushMatrix(mv);
    // Replaces only the top copy; the matrix saved by the push returns with the pop.
    director->loadIdentityMatrix(mv);
    EXPECT_EQ(director->getMatrix(mv).transformPoint(Vec2(1, 1)), Vec2(1, 1));
    director->popMatrix(mv);
    EXPECT_EQ(director->getMatrix(mv).transformPoint(Vec2(1, 1)), Vec2(7, 2));
    director->popMatrix(mv);
    // The base entry must survive, so the identity is still there to be read afterwards.
    director->popMatrix(mv); // at the base: refused
    EXPECT_EQ(director->getMatrix(mv).transformPoint(Vec2(1, 1)), Vec2(1, 1));
    EXPECT_EQ(director->getMatrix(MatrixStackType::MATRIX_STACK_PROJECTION).m[0], 1.f);
}

} // namespace

namespace {

// Counts its destruction; when freed it may autorelease a successor, as a node's destructor can.
class ChainedRef : public Ref
{
  public:
    ChainedRef(int* freed, ChainedRef* successor) : _freed(freed), _successor(successor) {}
    ~ChainedRef() override
    {
        ++*_freed;
        // Passes the successor's creation reference to the pool. Until then nothing else owns it.
        if (_successor) _successor->autorelease();
    }

  private:
    int* _freed;
    ChainedRef* _successor;
};

} // namespace

// Objects autoreleased while the pool drains wait for the next drain, which frees them in turn,
// and a drained pool takes new objects again (the pool keeps its room between drains).
TEST(AutoreleasePoolTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain)
{
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // Empties what earlier tests left, so the sizes below count only this test's objects.
    pool->clear();
    int freed = 0;
    // Built from the end of the chain, as each object needs its successor. Only the first one is
    // autoreleased here.
    auto* last = new ChainedRef(&freed, nullptr);
    auto* middle = new ChainedRef(&freed, last);
    (new ChainedRef(&freed, middle))->autorelease();
    const struct
    {
        size_t waiting; // in the pool after the drain
        int freed;
    } drains[] = {{1, 1}, {1, 2}, {0, 3}, {0, 3}};
    // Each drain frees one link, whose destructor puts the next in the pool: sizes 1, 1, 0 with 1,
    // 2, 3 freed. The fourth drain finds an empty pool and changes nothing.
    for (const auto& d : drains) {
        pool->clear();
        EXPECT_EQ(pool->size(), d.waiting);
        EXPECT_EQ(freed, d.freed);
    }
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 100; ++i)
            (new ChainedRef(&freed, nullptr))->autorelease();
        EXPECT_EQ(pool->size(), 100u);
        pool->clear();
        // The count carries on from the 3 chained objects: 103 after the first round, 203 after
        // the second.
        EXPECT_EQ(freed, 3 + 100 * round);
        EXPECT_EQ(pool->size(), 0u);
    }
}
