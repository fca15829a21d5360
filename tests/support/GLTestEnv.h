#pragma once

#include "base/Director.h"
#include "math/Geometry.h"

namespace fenmo2d {
class GLViewImpl;
class Renderer;
} // namespace fenmo2d

namespace fenmo2d::test {

// One offscreen GL view for the whole test program (created on first use, in
// the requested size). setUp() attaches it to a fresh Director with a manual
// clock; tearDown() destroys the Director and keeps the view.
class GLTestEnv
{
public:
    // The view of that frame size (recreated when the size differs), attached to the director.
    static GLViewImpl* setUp(const Size& frameSize);
    // Director::destroyInstance() and a reset of the frame counters.
    static void tearDown();
    static GLViewImpl* view();
    static Renderer* renderer();
    // Destroys the view and its GL context (end of the program).
    static void shutdown();
};

} // namespace fenmo2d::test
