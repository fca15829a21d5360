#pragma once

// What the benchmarks that play on the game's board share: the process's CPU
// clock and a one-time headless set-up (a 640 x 1136 view, a writable folder
// of the process's own, removed at exit, the level player's start-up steps over the package).

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchStore.h"
#include "LevelPlayer.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace bench_board {

inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Once per process; aborts when the package cannot be read.
inline void prepareOnce(const char* name)
{
    static const bool ready = [name] {
        fenmo2d::setLogQuiet(true);
        fenmo2d::GLView* view = fenmo2d::GLView::createHeadless(name, fenmo2d::Size(640.f, 1136.f));
        fenmo2d::Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(640.f, 1136.f, fenmo2d::ResolutionPolicy::EXACT_FIT);
        fenmo2d::FileUtils::getInstance()->setWritablePath(bench_store::folder());
        return levelplay::LevelPlayer::prepare(PLUMORA_PACKAGE_DIR);
    }();
    if (!ready) std::abort();
}

} // namespace bench_board
