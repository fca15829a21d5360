/*
 * Times one director frame over a tree of 10,000 moving nodes, beside a bare loop that does
 * similar position arithmetic without nodes or actions. Both benchmarks share the group and leaf
 * counts, the frame step, the start positions and the spread of durations, so their times can be
 * set against each other. Change one of these in a single benchmark and the comparison no longer
 * holds.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"

using namespace fenmo2d;

namespace {

constexpr int GROUPS = 100;
constexpr int NODES_PER_GROUP = 100; // 100 groups of 100 leaves: 10,000 nodes with actions
constexpr float FRAME = 1.f / 60.f;

// One frame of the director over a tree where every node runs a back-and-forth move.
void BM_NodeFrame(benchmark::State& state)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame(0.f);
    for (int g = 0; g < GROUPS; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < NODES_PER_GROUP; ++i) {
            Node* leaf = Node::create();
            leaf->setPosition(static_cast<float>(i), static_cast<float>(g));
            group->addChild(leaf);
            // The durations run from 0.50 s to 0.59 s with i % 10, so the leaves do not all turn
            // round on the same frame.
            MoveBy* move = MoveBy::create(0.5f + 0.01f * static_cast<float>(i % 10), Vec2(30.f, 12.f));
            leaf->runAction(RepeatForever::create(Sequence::create(move, move->reverse(), nullptr)));
        }
    }
    // Run once outside the timed loop, so work done only on the first frame with the new nodes is
    // not measured.
    director->stepFrame(FRAME);

    for (auto _ : state)
        director->stepFrame(FRAME);

    state.counters["nodes"] = GROUPS * NODES_PER_GROUP;
    Director::destroyInstance();
}
BENCHMARK(BM_NodeFrame)->Unit(benchmark::kMicrosecond);

// The floor for the frame above: a plain back-and-forth interpolation of as
// many positions, with no nodes or actions.
void BM_PlainInterpolation(benchmark::State& state)
{
    constexpr int COUNT = GROUPS * NODES_PER_GROUP;
    struct Item
    {
        Vec2 start, delta, position;
        float duration, elapsed;
    };
    std::vector<Item> items;
    for (int g = 0; g < GROUPS; ++g)
        for (int i = 0; i < NODES_PER_GROUP; ++i)
            items.push_back({Vec2(static_cast<float>(i), static_cast<float>(g)), Vec2(30.f, 12.f), Vec2(),
                             0.5f + 0.01f * static_cast<float>(i % 10), 0.f});

    for (auto _ : state) {
        for (Item& it : items) {
            it.elapsed += FRAME;
            // One subtraction is enough: the shortest cycle is 1 s, far longer than a frame, and
            // the remainder carries into the next cycle.
            if (it.elapsed >= 2.f * it.duration) it.elapsed -= 2.f * it.duration;
            float t = it.elapsed / it.duration;
            // Here t goes from 0 up to 2; at 1.5 the item is halfway back, so k is 0.5.
            float k = t <= 1.f ? t : 2.f - t;
            it.position = it.start + it.delta * k;
        }
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = COUNT;
}
BENCHMARK(BM_PlainInterpolation)->Unit(benchmark::kMicrosecond);

} // namespace
