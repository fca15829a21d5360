#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Director.h"
#include "base/Types.h"
#include "math/Geometry.h"
#include "platform/Screenshot.h"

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
    // What a frame the director steps does with the running scene.
    enum class Frames
    {
        Visited, // visited (transforms, draw commands built and dropped), not rasterised
        Drawn,   // drawn into the view as the program draws it
    };
    // The view of that frame size (recreated when the size differs), attached to the director.
    // Software rasterising of every stepped frame is most of a UI test's time, so frames are
    // only visited unless a test asks for them drawn, the view is a window, or a frame is to be
    // captured; images come from drawFrame().
    static GLViewImpl* setUp(const Size& frameSize, Frames frames = Frames::Visited);
    // Director::destroyInstance() and a reset of the frame counters.
    static void tearDown();
    static GLViewImpl* view();
    static Renderer* renderer();
    // Destroys the view and its GL context (end of the program).
    static void shutdown();

    // One frame without a scene: clear, full-frame viewport and projection,
    // `queue` adds commands, render; returns the read-back (alpha 255).
    static RgbaImage drawFrame(const std::function<void(Renderer*)>& queue);
    // The pixel at (x, y) of an image, y counted from the top.
    static Color4B pixelAt(const RgbaImage& image, int x, int y);
};

// A quad covering `rect` (design units) in one colour, texture coordinates 0..1.
V3F_C4B_T2F_Quad makeQuad(const Rect& rect, const Color4B& color);
// A GL texture of width x height RGBA pixels (rows bottom to top), nearest filtering.
unsigned int createTexture(int width, int height, const std::vector<uint8_t>& rgba);
// A texture of one colour.
unsigned int createSolidTexture(const Color4B& color);
void deleteTexture(unsigned int texture);

} // namespace fenmo2d::test
