#pragma once

#include <cstddef>

namespace fenmo2d {

// Frame counters of the renderer and the GPU memory held by textures.
// Main thread only.
class RenderStats
{
  public:
    static RenderStats& getInstance();

    // Frame boundaries: the counters of the frame between begin and end become "last frame".
    void beginFrame();
    void endFrame();
    // Called by the renderer per draw call.
    void addDrawCall(size_t quads);

    size_t getLastFrameDrawCalls() const { return _lastDrawCalls; }
    size_t getLastFrameQuads() const { return _lastQuads; }
    // Draw calls and quads since beginFrame.
    size_t getCurrentDrawCalls() const { return _drawCalls; }
    size_t getCurrentQuads() const { return _quads; }

    // Texture memory in bytes: the texture class adds on upload and subtracts on release.
    void addTextureBytes(size_t bytes);
    void subtractTextureBytes(size_t bytes);
    size_t getTextureBytes() const { return _textureBytes; }

    // Zeroes every counter (tests).
    void reset();

  private:
    RenderStats() = default;

    size_t _drawCalls = 0, _quads = 0;
    size_t _lastDrawCalls = 0, _lastQuads = 0;
    size_t _textureBytes = 0;
};

} // namespace fenmo2d
