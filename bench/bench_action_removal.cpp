// Frames in which many actions finish at once, and removal of many nodes that
// run actions: both stress how the action manager drops finished work.
#include <benchmark/benchmark.h>

#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"

using namespace fenmo2d;

namespace {

constexpr float FRAME = 1.f / 60.f;

// A running scene; the director is destroyed with the fixture.
struct SceneFixture
{
    SceneFixture()
    {
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0.f);
    }
    ~SceneFixture() { Director::destroyInstance(); }
    Director* director = nullptr;
    Scene* scene = nullptr;
};

// One frame in which every running action finishes: range(0) nodes, each
// running range(1) zero-length moves that end on their first step.
void BM_FrameWhereEveryActionFinishes(benchmark::State& state)
{
    const auto nodes = static_cast<int>(state.range(0));
    const auto perNode = static_cast<int>(state.range(1));
    SceneFixture f;
    std::vector<Node*> targets;
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        f.scene->addChild(n);
        targets.push_back(n);
    }
    f.director->stepFrame(FRAME);

    for (auto _ : state) {
        state.PauseTiming();
        for (Node* n : targets)
            for (int k = 0; k < perNode; ++k)
                n->runAction(MoveBy::create(0.f, Vec2(1.f, 0.f)));
        state.ResumeTiming();
        f.director->stepFrame(FRAME);
    }
    if (targets.front()->getNumberOfRunningActions() != 0) state.SkipWithError("actions left running");
    state.counters["actions"] = nodes * perNode;
}
BENCHMARK(BM_FrameWhereEveryActionFinishes)
    ->Args({10000, 1})
    ->Args({1, 10000})
    ->Unit(benchmark::kMillisecond);

// Removing (with clean-up) range(0) children that each run an endless move;
// the parent holds their last reference, so they are freed too.
void BM_RemoveNodesWithActions(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    SceneFixture f;
    Node* parent = Node::create();
    f.scene->addChild(parent);

    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            Node* n = Node::create();
            parent->addChild(n);
            n->runAction(RepeatForever::create(MoveBy::create(1.f, Vec2(1.f, 0.f))));
        }
        f.director->stepFrame(FRAME); // drains the pool: the parent and the manager hold the nodes
        state.ResumeTiming();
        parent->removeAllChildren();
    }
    state.counters["nodes"] = count;
}
BENCHMARK(BM_RemoveNodesWithActions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
