// Long offscreen runs (the headless tools, the screenshot scripts) draw
// thousands of frames of the level scene: the process's memory must stay
// bounded however many frames the view draws.
#include <unistd.h>

#include <cstdio>

#include "level_screen_fixture.h"

namespace {

using fenmo2d::test::GLTestEnv;

// Resident bytes of this process (the second field of /proc/self/statm, in pages).
long residentBytes()
{
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

class OffscreenMemory : public level_screen_test::LevelScreenTest
{
  protected:
    // A quarter-size view keeps the rasterising cheap and still shows the growth.
    fenmo2d::Size frameSize() const override { return fenmo2d::Size(kDesignWidth / 4, kDesignHeight / 4); }
    GLTestEnv::Frames frames() const override { return GLTestEnv::Frames::Drawn; }
};

TEST_F(OffscreenMemory, ThousandsOfDrawnFramesOfTheLevelSceneKeepMemoryBounded)
{
    game::_lvId = 3;
    setLevelLines("moves 20\ngoal red 50");
    ASSERT_NE(enterLevelScene(), nullptr);
    // Textures, programs and pools in place before the measure starts.
    step(2.f, 1.f / 60.f);
    clear();
    const long before = residentBytes();
    ASSERT_GT(before, 0);
    auto* director = fenmo2d::Director::getInstance();
    const unsigned int from = director->getTotalFrames();
    for (int i = 0; i < 3000; ++i) {
        director->stepFrame(1.f / 60.f);
        if (i % 100 == 0) clear(); // the captured log lines are not what is measured
    }
    EXPECT_EQ(director->getTotalFrames() - from, 3000u);
    const long grown = residentBytes() - before;
    // Unflushed, the driver keeps every frame's commands: about 2 GB over this run. Flushed,
    // it grows by up to about 150 MB here, most of it the sanitizer's quarantine of freed blocks
    // (up to 256 MB by itself).
    EXPECT_LT(grown, 600L << 20) << "resident memory grew by " << (grown >> 20) << " MB";
}

} // namespace
