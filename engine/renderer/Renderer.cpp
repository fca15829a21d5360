/*
 * Collects command pointers into numbered queues and, in render(), walks them from queue 0,
 * descending into a group's queue where its command stands. Quads are transformed on the CPU and
 * gathered in _verts until the material changes, the batch is full, or a custom or group command
 * comes up; flush() then uploads and draws them. Buffer setup and attribute pointers are reused
 * between flushes while _vertexStateValid holds. initGLView() must run before render() can draw,
 * and commands must stay alive until render() returns.
 */
#include "renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Configuration.h"
#include "renderer/CustomCommand.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/GroupCommand.h"
#include "renderer/QuadCommand.h"
#include "renderer/RenderStats.h"

namespace fenmo2d {

namespace {
// Attribute arrays past the three standard ones are switched off before our draws.
constexpr GLuint MAX_ATTRIBS_TO_RESET = 16;
} // namespace

// Queue 0 and the bottom stack entry 0 exist from the start and are never removed, so
// _groupStack.back() is always valid.
Renderer::Renderer() : _queues(1), _groupStack{0} {}

// Makes no GL calls; the buffers are freed by releaseGLObjects().
Renderer::~Renderer() = default;

void Renderer::initGLView()
{
    if (_glReady) return;
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    std::vector<GLushort> indices(static_cast<size_t>(MAX_QUADS_PER_BATCH) * 6);
    for (int i = 0; i < MAX_QUADS_PER_BATCH; ++i) {
        // The last quad, 16383, starts at vertex 65532 and ends at 65535, the largest value a
        // GLushort holds.
        auto base = static_cast<GLushort>(i * 4);
        GLushort* q = &indices[static_cast<size_t>(i) * 6];
        // Corners tl, bl, tr, br: triangles (tl, bl, tr) and (br, tr, bl).
        q[0] = base;
        q[1] = static_cast<GLushort>(base + 1);
        q[2] = static_cast<GLushort>(base + 2);
        q[3] = static_cast<GLushort>(base + 3);
        q[4] = static_cast<GLushort>(base + 2);
        q[5] = static_cast<GLushort>(base + 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    _vboCapacityBytes = 0;
    _glReady = true;
    // Attribute pointers remember the buffer bound when they were set, so they must be set again
    // for the new vertex buffer.
    _vertexStateValid = false;
}

void Renderer::releaseGLObjects()
{
    if (!_glReady) return;
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    _vbo = _ibo = 0;
    _vboCapacityBytes = 0;
    _glReady = false;
}

void Renderer::addCommand(RenderCommand* command)
{
    addCommand(command, _groupStack.back());
}

void Renderer::addCommand(RenderCommand* command, int renderQueueID)
{
    if (!command) {
        log("Renderer: null command");
        return;
    }
    if (renderQueueID < 0) {
        logWarning("Renderer: invalid render queue %d", renderQueueID);
        return;
    }
    // Queues appear on demand: id 3 with only queue 0 present grows the list to 4.
    if (static_cast<size_t>(renderQueueID) >= _queues.size())
        _queues.resize(static_cast<size_t>(renderQueueID) + 1);
    _queues[static_cast<size_t>(renderQueueID)].push_back(command);
}

void Renderer::pushGroup(int renderQueueID)
{
    if (renderQueueID < 0) {
        logWarning("Renderer: invalid render queue %d", renderQueueID);
        return;
    }
    _groupStack.push_back(renderQueueID);
}

void Renderer::popGroup()
{
    if (_groupStack.size() <= 1) {
        logWarning("Renderer: popGroup without pushGroup");
        return;
    }
    _groupStack.pop_back();
}

void Renderer::clean()
{
    for (auto& q : _queues)
        q.clear();
    // Drops groups left open, so the next frame starts in the main queue.
    _groupStack.assign(1, 0);
    _verts.clear();
    _batchQuads = 0;
    _batchMaterial = nullptr;
}

void Renderer::clear()
{
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    // glClear obeys the write masks; a mask left off by earlier drawing would leave old depth or
    // stencil values in place.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::invalidateGLState()
{
    GLStateCache::invalidate();
    _vertexStateValid = false;
}

void Renderer::resetForeignState()
{
    // Code outside the renderer may have changed any binding behind the cache.
    if (Configuration::getInstance()->bindVertexArray) Configuration::getInstance()->bindVertexArray(0);
    // GLStateCache does not call glActiveTexture for unit 0, so that unit must really be active.
    glActiveTexture(GL_TEXTURE0);
    invalidateGLState();
}

void Renderer::render()
{
    // Without GL buffers the commands are dropped rather than kept for a later frame, when their
    // pointers might be stale.
    if (!_glReady) {
        clean();
        return;
    }
    if (_groupStack.size() > 1) log("Renderer: %zu groups still pushed at render", _groupStack.size() - 1);
    resetForeignState();
    visitQueue(0, 0);
    // Draws the last batch, which no later command has pushed out.
    flush();
    clean();
}

void Renderer::visitQueue(int queueID, int depth)
{
    // The main queue has depth 0, so 64 nested groups are drawn and a 65th is skipped.
    if (depth > MAX_GROUP_DEPTH) {
        log("Renderer: group commands nested deeper than %d", MAX_GROUP_DEPTH);
        return;
    }
    if (static_cast<size_t>(queueID) >= _queues.size()) return;
    // Commands can be queued while drawing (a custom command visiting nodes), so sort a copy.
    std::vector<RenderCommand*> commands = _queues[static_cast<size_t>(queueID)];
    // Emptied before drawing, so a group that leads back to its own queue finds only what was
    // added since.
    _queues[static_cast<size_t>(queueID)].clear();
    // Stability matters: commands with equal global order must keep the order they were added in.
    std::stable_sort(commands.begin(), commands.end(), [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    });
    for (RenderCommand* cmd : commands) {
        switch (cmd->getType()) {
        case RenderCommand::Type::QUAD_COMMAND:
            processQuad(static_cast<QuadCommand*>(cmd));
            break;
        case RenderCommand::Type::CUSTOM_COMMAND:
            // Earlier quads must reach GL before the custom drawing, or they would land on top of
            // it.
            flush();
            static_cast<CustomCommand*>(cmd)->execute();
            resetForeignState();
            break;
        case RenderCommand::Type::GROUP_COMMAND:
            // Ends the parent's batch before the group. There is no flush afterwards, so the
            // group's last quads may share a draw call with matching quads that follow.
            flush();
            visitQueue(static_cast<GroupCommand*>(cmd)->getRenderQueueID(), depth + 1);
            break;
        case RenderCommand::Type::UNKNOWN:
            logWarning("Renderer: command of unknown type");
            break;
        }
    }
}

void Renderer::processQuad(QuadCommand* cmd)
{
    const V3F_C4B_T2F_Quad* quads = cmd->getQuads();
    ptrdiff_t count = cmd->getQuadCount();
    if (!quads || count <= 0) return;
    GLProgram* program = cmd->getGLProgram();
    if (!program || !program->isLinked()) {
        logWarning("Renderer: quad command without a linked program");
        return;
    }
    // Compared before any vertex is added, since the whole batch is drawn with the material of its
    // first command.
    if (_batchQuads > 0 && !cmd->sameMaterial(*_batchMaterial)) flush();

    const Mat4& mv = cmd->getModelView();
    for (ptrdiff_t i = 0; i < count; ++i) {
        // A large command is split: 20000 quads on an empty batch give one draw of 16384 and leave
        // 3616 pending. The flush also clears _batchMaterial, so the next line sets it again.
        if (_batchQuads >= MAX_QUADS_PER_BATCH) flush();
        if (_batchQuads == 0) _batchMaterial = cmd;
        // Reads four corners in a row from tl, so their order in memory must match the index
        // pattern built in initGLView().
        const V3F_C4B_T2F* corners = &quads[i].tl;
        for (int c = 0; c < 4; ++c) {
            V3F_C4B_T2F v = corners[c];
            // Transforming here lets commands with different model-views share one draw call.
            v.vertices = mv.transformPoint(v.vertices);
            _verts.push_back(v);
        }
        ++_batchQuads;
    }
}

void Renderer::setupVertexState()
{
    // Must come before the attribute pointers, which capture the bound array buffer, and before
    // the upload in flush().
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    if (_vertexStateValid) return;
    GLint maxAttribs = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs);
    for (GLuint i = 3; i < std::min<GLuint>(static_cast<GLuint>(maxAttribs), MAX_ATTRIBS_TO_RESET); ++i)
        glDisableVertexAttribArray(i);
    const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, vertices)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, texCoords)));
    _vertexStateValid = true;
}

void Renderer::flush()
{
    if (_batchQuads == 0 || !_batchMaterial) {
        _verts.clear();
        _batchQuads = 0;
        return;
    }
    setupVertexState();
    size_t bytes = _verts.size() * sizeof(V3F_C4B_T2F);
    if (bytes > _vboCapacityBytes) {
        // Growing at least twofold keeps reallocations rare: from 800 bytes, a need of 1000
        // allocates 1600. The buffer name stays the same, so the attribute pointers remain valid.
        _vboCapacityBytes = std::max(bytes, _vboCapacityBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboCapacityBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _verts.data());

    // Vertices are already in design space: the model-view is the identity.
    _batchMaterial->getGLProgramState()->apply(Mat4::IDENTITY);
    GLStateCache::bindTexture2D(_batchMaterial->getTextureID());
    const BlendFunc& blend = _batchMaterial->getBlendType();
    GLStateCache::blendFunc(blend.src, blend.dst);
    // Six indices per quad, read from the start of the bound index buffer; 2 quads use 12.
    glDrawElements(GL_TRIANGLES, _batchQuads * 6, GL_UNSIGNED_SHORT, nullptr);
    RenderStats::getInstance().addDrawCall(static_cast<size_t>(_batchQuads));

    _verts.clear();
    _batchQuads = 0;
    _batchMaterial = nullptr;
}

bool Renderer::checkVisibility(const Mat4& transform, const Size& size) const
{
    auto* director = Director::getInstance();
    // With no view there is no visible area to test against, so nothing is culled.
    if (!director->getOpenGLView()) return true;
    Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    Rect box = RectApplyTransform(Rect(0.f, 0.f, size.width, size.height), transform);
    return box.intersectsRect(visible);
}

} // namespace fenmo2d
