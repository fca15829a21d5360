// The level map of the package scrolled from level 1 to its top end above
// level 1,630 and back, one step per frame, on a phone-shaped offscreen view
// (640 by 1136), with every level reached (1,630 number labels). Each
// iteration is one pass up and one down. "frame_time" is the cost of one
// frame without the GL drawing (the scheduler, the scroll with its screens
// handed out and refreshed, the visit that queues the draw commands), as
// bench_table_scroll measures its plain table of 1,630 cells; "live_cells"
// the most screens shown at once, "kept_cells" the most screens alive (shown
// or waiting for reuse), which stay bounded by a few per template. The first
// pass, made before timing, reads every level's record once (the player data
// writes a record back to the store and flushes it on its first read); its
// wall time is "cold_pass_s". Under the sanitizers (the test suite's smoke
// run) a pass covers the first 30 screens only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "2d/Scene.h"
#include "BenchStore.h"
#include "BoardShot.h"
#include "CustomTableView.h"
#include "DavMapLayer.h"
#include "LyMap.h"
#include "PlayerData.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "game.h"
#include "platform/FileUtils.h"
#include "platform/GLViewImpl.h"
#include "renderer/Renderer.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// Map units per frame: a fast fling (5,400 units a second), so that screens are recycled most frames.
constexpr float kScrollStep = 90.f;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScreensCovered = 30;
#else
constexpr int kScreensCovered = LyMap::kScreenCount;
#endif

// The map scene on its own settings store with every level reached; null when no view can be made.
DavMapLayer* mapScene()
{
    static DavMapLayer* made = []() -> DavMapLayer* {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        fenmo2d::setLogQuiet(true);
        fenmo2d::FileUtils::getInstance()->setWritablePath(bench_store::folder());
        fenmo2d::Director* director = fenmo2d::Director::getInstance();
        fenmo2d::GLViewImpl* view = fenmo2d::GLViewImpl::create("bench", fenmo2d::Size(640, 1136));
        if (!view) return nullptr;
        director->setOpenGLView(view);
        if (!boardshot::prepareGame(PLUMORA_PACKAGE_DIR)) return nullptr;
        view->setDesignResolutionSize(640.f, 1136.f, fenmo2d::ResolutionPolicy::FIXED_HEIGHT);
        fenmo2d::UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_MAXLEVEL",
                                                              game::_game_level_len + 1);
        PlayerData::destroyInstance();
        game::_lvId = 1;
        game::_gameLunchShowed = true;
        fenmo2d::Scene* scene = fenmo2d::Scene::create();
        DavMapLayer* map = DavMapLayer::Layer();
        if (!scene || !map || !map->getLyMap() || !map->getLyMap()->getTableView()) return nullptr;
        scene->addChild(map);
        director->runWithScene(scene);
        director->stepFrame(0.f);
        // Each frame visits the scene and drops the queued commands instead of drawing them.
        fenmo2d::Renderer* renderer = view->getRenderer();
        director->setDrawHook([director, renderer](fenmo2d::Scene* running) {
            const fenmo2d::Mat4 root = director->getMatrix(fenmo2d::MatrixStackType::MATRIX_STACK_MODELVIEW);
            running->visit(renderer, root, 0);
            renderer->clean();
        });
        return map;
    }();
    return made;
}

struct PassCounts
{
    size_t liveCells = 0;
    size_t keptCells = 0;
    int64_t frames = 0;
};

// One pass up to the top end (or the last screen covered) and back down, a step a frame.
void scrollPass(LyMap* lyMap, PassCounts& counts)
{
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    CustomTableView* table = lyMap->getTableView();
    float covered = 0.f;
    for (int i = 0; i < kScreensCovered; ++i)
        covered += LyMap::cellSizeOfIndex(i).height;
    const float top = std::max(lyMap->getLockPositionY(), 1136.f - covered);
    for (float step : {-kScrollStep, kScrollStep}) {
        const float from = step < 0.f ? 0.f : top;
        const float to = step < 0.f ? top : 0.f;
        for (float y = from;; y += step) {
            const bool last = step < 0.f ? y <= to : y >= to;
            table->setContentOffset(fenmo2d::Vec2(0.f, last ? to : y));
            director->stepFrame(kFrame);
            counts.liveCells = std::max(counts.liveCells, table->getShownCells().size());
            counts.keptCells =
                std::max(counts.keptCells, table->getShownCells().size() + table->getReusableCellCount());
            ++counts.frames;
            if (last) break;
        }
    }
}

// Seconds of the first pass, made once before any timing.
double coldPassSeconds(LyMap* lyMap)
{
    static const double seconds = [lyMap] {
        PassCounts counts;
        const auto start = std::chrono::steady_clock::now();
        scrollPass(lyMap, counts);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }();
    return seconds;
}

void BM_MapScroll(benchmark::State& state)
{
    DavMapLayer* map = mapScene();
    if (!map) {
        state.SkipWithError("the map scene cannot be built");
        return;
    }
    LyMap* lyMap = map->getLyMap();
    const double cold = coldPassSeconds(lyMap);
    PassCounts counts;
    for (auto _ : state)
        scrollPass(lyMap, counts);
    const size_t liveCells = counts.liveCells, keptCells = counts.keptCells;
    const int64_t frames = counts.frames;
    state.counters["cold_pass_s"] = cold;
    state.counters["labels"] = static_cast<double>(lyMap->getLevelLabels().size());
    state.counters["live_cells"] = static_cast<double>(liveCells);
    state.counters["kept_cells"] = static_cast<double>(keptCells);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_time"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
