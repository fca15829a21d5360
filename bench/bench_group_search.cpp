// The search for tappable groups (CtlCandyIdel: every group found, sorted
// largest first) on a full 9x10 board of five colours, beside a plain flood
// fill of the same board through the same board and piece calls (each cell
// labelled with its group, no game rules, no lists). BM_SearchOverFloodFill
// times both in turns and reports the ratio; the goal is 2 or less.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "2d/Scene.h"
#include "BoardShot.h"
#include "CtlCandyIdel.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"
#include "platform/GLViewImpl.h"

namespace {

// A full board of normal candies in five colours from a fixed generator: groups of 1 to about 8.
s_level_data fullBoard()
{
    s_level_data level;
    level.lvId = 1;
    level.moveLimit = 20;
    level.scoreTargets = {1000.f, 2000.f, 3000.f};
    unsigned int state = 12345u;
    for (int i = 0; i < kLevelCells; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned int colour = 1 + (state >> 16) % 5;
        level.tileMap[i] = 1;
        level.tileCandy[i] = CANDY_TYPE_NORMAL | (colour << 6);
    }
    return level;
}

// The board of fullBoard() in a running scene; null when no view can be made.
CtlTileMap* board()
{
    static CtlTileMap* made = []() -> CtlTileMap* {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        fenmo2d::setLogQuiet(true);
        fenmo2d::Director* director = fenmo2d::Director::getInstance();
        fenmo2d::GLViewImpl* view = fenmo2d::GLViewImpl::create("bench", fenmo2d::Size(324, 370));
        if (!view) return nullptr;
        director->setOpenGLView(view);
        if (!boardshot::prepareGame(PLUMORA_PACKAGE_DIR)) return nullptr;
        CtlLevelData::getInstance()->setLevel(fullBoard());
        fenmo2d::Scene* scene = fenmo2d::Scene::create();
        CtlTileMap* b = CtlTileMap::Layer();
        if (!scene || !b) return nullptr;
        scene->addChild(b);
        director->runWithScene(scene);
        director->stepFrame(0.f);
        game::_inputForbiddenDisable = true; // as at start-up: every search runs
        return game::_ctlTileMap;
    }();
    return made;
}

// Labels every cell with the group the plain flood fill gives it; returns the number of groups.
int floodFill(CtlTileMap* b, std::array<int, kLevelCells>& label)
{
    label.fill(-1);
    std::array<int, kLevelCells> queue;
    int groups = 0;
    for (int start = 0; start < kLevelCells; ++start) {
        if (label[start] >= 0) continue;
        GameCandy* seed = b->getCandy(fenmo2d::Vec2(float(start % 9), float(start / 9)));
        if (!seed || !seed->canCrush()) continue;
        const int colour = seed->getColor();
        int head = 0, tail = 0;
        queue[tail++] = start;
        label[start] = groups;
        while (head < tail) {
            const int at = queue[head++];
            const int x = at % 9, y = at / 9;
            const int next[4][2] = {{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] > 8 || n[1] < 0 || n[1] > 9) continue;
                const int i = n[1] * 9 + n[0];
                if (label[i] >= 0) continue;
                GameCandy* piece = b->getCandy(fenmo2d::Vec2(float(n[0]), float(n[1])));
                if (!piece || piece->getColor() != colour || !piece->canCrush()) continue;
                label[i] = groups;
                queue[tail++] = i;
            }
        }
        ++groups;
    }
    return groups;
}

void BM_TappableGroupSearch(benchmark::State& state)
{
    CtlTileMap* b = board();
    if (!b) {
        state.SkipWithError("no board");
        return;
    }
    CtlCandyIdel* idel = CtlCandyIdel::getInstance();
    for (auto _ : state) {
        idel->checkHaveEffectiveCandyExchangeOrder(false, false);
        benchmark::DoNotOptimize(idel->getGroups().data());
    }
    state.counters["groups"] = static_cast<double>(idel->getGroups().size());
    state.counters["largest"] = static_cast<double>(idel->getGroups().front().size());
}
BENCHMARK(BM_TappableGroupSearch)->Unit(benchmark::kMicrosecond);

void BM_PlainFloodFill(benchmark::State& state)
{
    CtlTileMap* b = board();
    if (!b) {
        state.SkipWithError("no board");
        return;
    }
    std::array<int, kLevelCells> label;
    int groups = 0;
    for (auto _ : state) {
        groups = floodFill(b, label);
        benchmark::DoNotOptimize(label.data());
    }
    state.counters["groups"] = groups;
}
BENCHMARK(BM_PlainFloodFill)->Unit(benchmark::kMicrosecond);

// Both in turns, 64 of each per iteration; "ratio" is search time over flood-fill time.
void BM_SearchOverFloodFill(benchmark::State& state)
{
    CtlTileMap* b = board();
    if (!b) {
        state.SkipWithError("no board");
        return;
    }
    using Clock = std::chrono::steady_clock;
    CtlCandyIdel* idel = CtlCandyIdel::getInstance();
    std::array<int, kLevelCells> label;
    Clock::duration search{}, fill{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 64; ++i) {
            idel->checkHaveEffectiveCandyExchangeOrder(false, false);
            benchmark::DoNotOptimize(idel->getGroups().data());
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < 64; ++i) {
            floodFill(b, label);
            benchmark::DoNotOptimize(label.data());
        }
        const auto t2 = Clock::now();
        search += t1 - t0;
        fill += t2 - t1;
    }
    state.counters["ratio"] = fill.count() > 0 ? double(search.count()) / double(fill.count()) : 0.0;
}
BENCHMARK(BM_SearchOverFloodFill)->Unit(benchmark::kMillisecond);

} // namespace
