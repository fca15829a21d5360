#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Ref.h"

int main(int argc, char** argv)
{
    // The drivers every test program runs on, unless the caller chose others:
    // GL without a display, and an audio device that plays into nothing.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // No frame ends after the last test: release what it left to the pool, as
    // a frame's end would, before the leak check runs at exit.
    fenmo2d::AutoreleasePool::getInstance()->clear();
    return result;
}
