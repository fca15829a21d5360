/*
 * Tallies draw calls and quads, which endFrame() copies into the last-frame values, while texture
 * bytes carry on across frames.
 */
#include "renderer/RenderStats.h"

namespace fenmo2d {

RenderStats& RenderStats::getInstance()
{
    static RenderStats stats;
    return stats;
}

void RenderStats::beginFrame()
{
    _drawCalls = 0;
    _quads = 0;
}

void RenderStats::endFrame()
{
    _lastDrawCalls = _drawCalls;
    _lastQuads = _quads;
}

void RenderStats::addDrawCall(size_t quads)
{
    ++_drawCalls;
    _quads += quads;
}

void RenderStats::addTextureBytes(size_t bytes)
{
    _textureBytes += bytes;
}

void RenderStats::subtractTextureBytes(size_t bytes)
{
    // Stops at 0 because size_t would wrap: taking 10 from 4 gives 0.
    _textureBytes = bytes > _textureBytes ? 0 : _textureBytes - bytes;
}

void RenderStats::reset()
{
    *this = RenderStats();
}

} // namespace fenmo2d
