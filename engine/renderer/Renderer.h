#pragma once

#include <cstdint>
#include <vector>

#include "base/Types.h"
#include "math/Mat4.h"

namespace fenmo2d {

class RenderCommand;
class QuadCommand;
class CustomCommand;
class GroupCommand;

// Queues the render commands of one frame and draws them: stable sort by
// global order, quad commands of one material batched into one draw call over
// a shared vertex/index buffer. Needs a current GL context from initGLView()
// on; owned by the GL view.
class Renderer
{
  public:
    // Quads per draw call; 16-bit indices address at most 65536 vertices.
    static constexpr int MAX_QUADS_PER_BATCH = 16384;
    // Nesting of group commands deeper than this is not drawn (guards against cycles).
    static constexpr int MAX_GROUP_DEPTH = 64;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GL buffers; call with the context current.
    void initGLView();
    // Frees the GL buffers; call while the context is still current.
    void releaseGLObjects();

    // Queues a command into the current group's queue (the main queue outside any group).
    void addCommand(RenderCommand* command);
    void addCommand(RenderCommand* command, int renderQueueID);
    // Makes the queue of a group command the target of addCommand until popGroup.
    void pushGroup(int renderQueueID);
    void popGroup();

    // Draws every queued command, then empties the queues.
    void render();
    // Empties the queues without drawing.
    void clean();
    // Clears colour, depth and stencil of the bound framebuffer with the clear colour.
    void clear();
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // True when a node of `size` under `transform` touches the visible design area.
    bool checkVisibility(const Mat4& transform, const Size& size) const;

    // Forgets the cached GL state (after foreign GL code ran).
    void invalidateGLState();

  private:
    // Unbinds a vertex array object, makes unit 0 active and forgets the cache.
    void resetForeignState();
    void visitQueue(int queueID, int depth);
    void processQuad(QuadCommand* cmd);
    void flush();
    void setupVertexState();

    std::vector<std::vector<RenderCommand*>> _queues;
    std::vector<int> _groupStack;

    std::vector<V3F_C4B_T2F> _verts;
    const QuadCommand* _batchMaterial = nullptr;
    int _batchQuads = 0;

    unsigned int _vbo = 0;
    unsigned int _ibo = 0;
    size_t _vboCapacityBytes = 0;
    bool _glReady = false;
    bool _vertexStateValid = false;

    Color4F _clearColor = Color4F(0.f, 0.f, 0.f, 1.f);
};

} // namespace fenmo2d
