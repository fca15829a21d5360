#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The drivers every test program runs on, unless the caller chose others:
    // GL without a display, and an audio device that plays into nothing.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
