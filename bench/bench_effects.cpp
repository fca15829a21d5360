// The costliest turn in CPU time per frame while its effects run: a colour
// bomb tapped with a bomb beside it on a full board, half of it the colour
// bomb's colour, so that every candy of that colour is lit, turned into a
// bomb and set off in the passes that follow, headless at 60 fps. "of_frame"
// sets the time of one frame of the turn beside a frame at 60 fps (16.67 ms,
// so 0.01 is 1 %); "logic_of_frame" takes out the cost of a settled board's frame.
// Each frame also visits the scene into the renderer, which drops the queued
// commands (headless, nothing is drawn); a frame's logic (the tap, timers,
// actions, the game's code, nodes made and freed) and its drawing (the visit,
// command building, the renderer's pass) are each timed, not one subtracted from the other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "BenchBoard.h"
#include "EfxCandyDie.h"
#include "2d/Scene.h"
#include "renderer/Renderer.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

using bench_board::cpuSeconds;

void prepareOnce()
{
    bench_board::prepareOnce("bench_effects");
}

// Red and green in a checkerboard, a red colour bomb at (4,5) and a bomb at (5,5); refills of both colours.
std::string fullBoard()
{
    std::string text = "level 1\nmoves 20\nstars 1000 2000 3000\ntiles\n";
    for (int y = 0; y < 10; ++y)
        text += std::string("  ") + (y == 0 ? "oS oS oS oS oS oS oS oS oS" : "o o o o o o o o o") + "\n";
    text += "pieces\n";
    for (int y = 0; y < 10; ++y) {
        text += " ";
        for (int x = 0; x < 9; ++x) {
            std::string token = (x + y) % 2 ? "Ng" : "Nr";
            if (x == 4 && y == 5) token = "Rr";
            if (x == 5 && y == 5) token = "B";
            text += " " + token;
        }
        text += "\n";
    }
    for (int x = 0; x < 9; ++x)
        text += "spawn 0," + std::to_string(x) + " rule 1 weight 100\n";
    return text + "rule 1\n  Nr 100\n  Ng 100\n";
}

// The costliest frames of one turn, the tap's frame included.
struct TurnPeaks
{
    double frame = 0.0;
    double logic = 0.0;
    double draw = 0.0;
    long frameIndex = 0; // the frame that cost most, 0 being the tap's
};

// Visits the running scene into the renderer and lets it drop the commands; `drawFrom` and
// `drawTo` take the clock at either end, so that the time outside them is the frame's logic.
void drawWithTimes(double& drawFrom, double& drawTo)
{
    // Without a GL view the renderer takes the queued commands and drops them at render.
    static fenmo2d::Renderer renderer;
    fenmo2d::Director* director = fenmo2d::Director::getInstance();
    director->setDrawHook([director, &drawFrom, &drawTo](fenmo2d::Scene* running) {
        drawFrom = cpuSeconds();
        const fenmo2d::Mat4 root = director->getMatrix(fenmo2d::MatrixStackType::MATRIX_STACK_MODELVIEW);
        running->visit(&renderer, root, 0);
        renderer.render();
        drawTo = cpuSeconds();
    });
}

void BM_ColourBombWithBombOnAFullBoard(benchmark::State& state)
{
    prepareOnce();
    long frames = 0;
    double spent = 0.0;
    TurnPeaks sum;
    long turns = 0;
    double drawFrom = 0.0, drawTo = 0.0;
    std::unique_ptr<levelplay::LevelPlayer> player;
    for (auto _ : state) {
        state.PauseTiming();
        player.reset();
        levelplay::Options options;
        options.levelSource = fullBoard();
        options.seed = static_cast<unsigned int>(++turns);
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        if (!player->start()) std::abort();
        drawWithTimes(drawFrom, drawTo);
        state.ResumeTiming();
        const double from = cpuSeconds();
        double frameFrom = from;
        TurnPeaks peaks;
        player->tap(fenmo2d::Vec2(4.f, 5.f));
        for (long i = 0; i < 3600 && !player->isSettled(); ++i, ++frames) {
            drawFrom = drawTo = 0.0;
            player->stepFrames(1);
            const double now = cpuSeconds();
            const double draw = drawTo - drawFrom;
            const double logic = (drawFrom - frameFrom) + (now - drawTo);
            if (now - frameFrom > peaks.frame) {
                peaks.frame = now - frameFrom;
                peaks.frameIndex = i;
            }
            peaks.logic = std::max(peaks.logic, logic);
            peaks.draw = std::max(peaks.draw, draw);
            frameFrom = now;
        }
        spent += cpuSeconds() - from;
        sum.frame += peaks.frame;
        sum.logic += peaks.logic;
        sum.draw += peaks.draw;
        sum.frameIndex += peaks.frameIndex;
    }
    const long idleFrames = std::max(frames, 1L);
    const double idleFrom = cpuSeconds();
    player->stepFrames(static_cast<int>(std::min(idleFrames, 600L)));
    const double idlePerFrame = (cpuSeconds() - idleFrom) / static_cast<double>(std::min(idleFrames, 600L));
    const double perFrame = spent / static_cast<double>(std::max(frames, 1L));
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / iterations;
    state.counters["of_frame"] = perFrame / kFrameSeconds;
    state.counters["logic_of_frame"] = (perFrame - idlePerFrame) / kFrameSeconds;
    // The turn's costliest frame (the tap's included), and the costliest logic and drawing
    // of any of its frames, on average over the turns; the index of the costliest frame.
    state.counters["heaviest_frame_ms"] = sum.frame / iterations * 1e3;
    state.counters["heaviest_logic_ms"] = sum.logic / iterations * 1e3;
    state.counters["heaviest_draw_ms"] = sum.draw / iterations * 1e3;
    state.counters["heaviest_at"] = static_cast<double>(sum.frameIndex) / iterations;
    // The turn from the tap until the board settles, in process CPU time.
    state.counters["turn_ms"] = spent / iterations * 1e3;
    state.SetLabel("baseline: heaviest logic 1.5-3.0 ms (8.0 M instructions, a bomb's frame late in the turn), "
                   "0.93-1.6 ms (5.9 M) with particles stored at emission and fewer casts, "
                   "0.86-1.03 ms (5.0 M; 0.98-1.30 before, alternating, load 12-14) with kept effect "
                   "files copied from a prepared tree, 0.70-0.83 ms (4.2 M; 0.80-0.93 before, alternating, "
                   "load 5-10) with world transforms kept per node and one loader library for effect reads; "
                   "turn_ms 72-133 -> 64-100 -> 59-64; goal: logic <= 1 ms");
    player.reset();
}
BENCHMARK(BM_ColourBombWithBombOnAFullBoard)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
