/*
 * Turns the live particles of QRTCCParticleSystem into textured quads and submits them to the
 * renderer. The simulation state sits in the inherited arrays. updateParticleQuads() converts it
 * to vertices in _quads, postStep() uploads those to the vertex buffer, and draw() queues a
 * command for the live ones. A system attached to a batch holds no quads or GL buffers of its own:
 * it writes into the batch's atlas from _atlasStart on and leaves drawing to the batch's owner.
 * Quad memory, indices and GL buffers must be set up in that order, since the buffers are filled
 * from the arrays. Without a current GL context the arrays still work and the GL steps are
 * skipped.
 */
#include "2d/QRTCCParticleSystemQuad.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerCustom.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "renderer/Configuration.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace fenmo2d {

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;

// GL calls need a context current on the calling thread, so the buffer code asks here first and a
// headless run stays on the CPU arrays.
bool hasGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

// The context is tested first, so the configuration is not queried in a headless run.
bool useVertexArrays()
{
    return hasGLContext() && Configuration::getInstance()->supportsShareableVAO();
}

// Clamps before converting, because casting an out-of-range float to an integer type is undefined.
// Fractions are cut off, not rounded: 254.9 gives 254.
uint8_t toByte(float value)
{
    // Written as a negated comparison because every comparison with NaN is false; `value <= 0.f`
    // would let NaN through to the cast.
    if (!(value > 0.f)) return 0; // NaN too
    if (value >= 255.f) return 255;
    return static_cast<uint8_t>(value);
}

// Shared tail of the create functions: `init` picks the initialiser to run. The caller gets an
// autoreleased system, which it must retain to keep, or null when allocation or initialisation
// failed.
template <typename Init> QRTCCParticleSystemQuad* make(QRTCCParticleSystemQuad* system, Init&& init)
{
    if (system && init(system)) {
        system->autorelease();
        return system;
    }
    // Also reached with a null system after a failed nothrow new; deleting null does nothing.
    delete system;
    return nullptr;
}

} // namespace

QRTCCParticleSystemQuad* QRTCCParticleSystemQuad::create()
{
    return make(new (std::nothrow) QRTCCParticleSystemQuad(),
                [](QRTCCParticleSystemQuad* s) { return s->init(); });
}

QRTCCParticleSystemQuad* QRTCCParticleSystemQuad::create(const std::string& file)
{
    return make(new (std::nothrow) QRTCCParticleSystemQuad(),
                [&](QRTCCParticleSystemQuad* s) { return s->initWithFile(file); });
}

QRTCCParticleSystemQuad* QRTCCParticleSystemQuad::create(const ValueMap& dictionary)
{
    return make(new (std::nothrow) QRTCCParticleSystemQuad(),
                [&](QRTCCParticleSystemQuad* s) { return s->initWithDictionary(dictionary); });
}

QRTCCParticleSystemQuad* QRTCCParticleSystemQuad::createWithTotalParticles(int count)
{
    return make(new (std::nothrow) QRTCCParticleSystemQuad(),
                [&](QRTCCParticleSystemQuad* s) { return s->initWithTotalParticles(count); });
}

// A batched system gave up its quads and buffers in setBatchNode(), so only an unbatched one has
// them to free.
QRTCCParticleSystemQuad::~QRTCCParticleSystemQuad()
{
    if (!_batch) {
        freeMemory();
        deleteBuffers();
    }
    setGLProgramState(nullptr);
}

// Returns false as soon as the base or the quad memory fails, before any GL object is made. The
// indices are written before setupBuffers(), which uploads them as static data.
bool QRTCCParticleSystemQuad::initWithTotalParticles(int count)
{
    if (!QRTCCParticleSystem::initWithTotalParticles(count)) return false;
    if (!allocMemory(count)) return false;
    initIndices();
    setupBuffers();

    // Before any view made the built-in programs the node simply has no program state.
    if (GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP))
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));

    // The listener is made once, so a second initialisation does not register another one.
    if (!_rendererListener && _eventDispatcher) {
        _rendererListener = EventListenerCustom::create(EVENT_RENDERER_RECREATED,
                                                        [this](EventCustom*) { listenRendererRecreated(); });
        if (_rendererListener)
            _eventDispatcher->addEventListenerWithSceneGraphPriority(_rendererListener, this);
    }
    return true;
}

// ---- Memory and buffers ---------------------------------------------------

bool QRTCCParticleSystemQuad::allocMemory(int count)
{
    // The old arrays go first, so a failure below leaves no quads and a capacity of 0;
    // updateParticleQuads() and draw() then return early. setTotalParticles() does its own
    // allocation to avoid losing the old arrays this way.
    freeMemory();
    // Zero particles is a valid size: the pointers stay null and the result is success.
    if (count <= 0) return true;
    auto* quads =
        static_cast<V3F_C4B_T2F_Quad*>(QRTParticleData::allocate(sizeof(V3F_C4B_T2F_Quad) * size_t(count)));
    auto* indices = static_cast<uint16_t*>(QRTParticleData::allocate(sizeof(uint16_t) * 6u * size_t(count)));
    // Either allocation may have succeeded alone. Both are given back and the fields are set only
    // once both exist, so _quads, _indices and _quadCapacity agree.
    if (!quads || !indices) {
        logWarning("QRTCCParticleSystemQuad: cannot allocate quads for %d particles", count);
        QRTParticleData::deallocate(quads);
        QRTParticleData::deallocate(indices);
        return false;
    }
    // Zeroed quads have all four corners at one point, so slots not yet written cover no area.
    std::memset(static_cast<void*>(quads), 0, sizeof(V3F_C4B_T2F_Quad) * size_t(count));
    std::memset(indices, 0, sizeof(uint16_t) * 6u * size_t(count));
    _quads = quads;
    _indices = indices;
    _quadCapacity = count;
    return true;
}

void QRTCCParticleSystemQuad::freeMemory()
{
    QRTParticleData::deallocate(_quads);
    QRTParticleData::deallocate(_indices);
    _quads = nullptr;
    _indices = nullptr;
    // The capacity drops with the pointers, because loops and clamps elsewhere rely on it to bound
    // access to both arrays.
    _quadCapacity = 0;
}

// Gives each quad two triangles that share the edge between its second and third vertex. Quad 1
// starts at vertex 4 and gets 4, 5, 6 and 7, 6, 5.
void QRTCCParticleSystemQuad::initIndices()
{
    for (int i = 0; i < _quadCapacity; ++i) {
        // Fits 16 bits up to MAX_PARTICLES: the last quad, 16383, starts at 65532 and ends at
        // vertex 65535.
        const auto v = static_cast<uint16_t>(i * 4);
        uint16_t* idx = _indices + i * 6;
        idx[0] = v;
        idx[1] = static_cast<uint16_t>(v + 1);
        idx[2] = static_cast<uint16_t>(v + 2);
        idx[3] = static_cast<uint16_t>(v + 3);
        idx[4] = static_cast<uint16_t>(v + 2);
        idx[5] = static_cast<uint16_t>(v + 1);
    }
}

// Call after the arrays are filled. Both variants drop the previous buffer names first, so it can
// be called again after the arrays were replaced.
void QRTCCParticleSystemQuad::setupBuffers()
{
    if (useVertexArrays())
        setupVBOandVAO();
    else
        setupVBO();
}

void QRTCCParticleSystemQuad::setupVBO()
{
    if (!hasGLContext()) return;
    // Releases the buffers of an earlier setup, whose names would be overwritten and lost below.
    deleteBufferNames();
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    const int count = std::clamp(_totalParticles, 0, _quadCapacity);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Marked dynamic because postStep() rewrites the vertices; the indices below depend only on
    // the slot number and are static.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(V3F_C4B_T2F_Quad) * size_t(count)), _quads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t) * 6u * size_t(count)), _indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void QRTCCParticleSystemQuad::setupVBOandVAO()
{
    if (!hasGLContext()) return;
    deleteBufferNames();
    if (_vertexArray) GLStateCache::deleteVertexArrays(1, &_vertexArray);
    GLStateCache::genVertexArrays(1, &_vertexArray);
    // Bound before the buffers, so that the attribute layout and the element buffer binding below
    // are recorded in this vertex array.
    GLStateCache::bindVAO(_vertexArray);

    const int count = std::clamp(_totalParticles, 0, _quadCapacity);
    const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(V3F_C4B_T2F_Quad) * size_t(count)), _quads,
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this moment, so _vertexBuffer
    // has to be bound already. Two components are enough, as the quads lie at z 0, which GL fills
    // in for a missing third one.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t) * 6u * size_t(count)), _indices,
                 GL_STATIC_DRAW);

    // The element binding belongs to the vertex array: unbind that first.
    GLStateCache::bindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Needs a current context, which the callers check. Zeroing the names makes a repeated call
// harmless.
void QRTCCParticleSystemQuad::deleteBufferNames()
{
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    _vertexBuffer = _indexBuffer = 0;
}

// With no context the GL objects cannot be deleted, so their names are merely forgotten. In either
// case all three names end at 0, which postStep() takes as nothing to upload.
void QRTCCParticleSystemQuad::deleteBuffers()
{
    if (hasGLContext()) {
        deleteBufferNames();
        if (_vertexArray && Configuration::getInstance()->supportsShareableVAO()) {
            GLStateCache::deleteVertexArrays(1, &_vertexArray);
            GLStateCache::bindVAO(0);
        }
    }
    _vertexBuffer = _indexBuffer = 0;
    _vertexArray = 0;
}

void QRTCCParticleSystemQuad::listenRendererRecreated()
{
    if (_batch) return; // the batch owns the drawing state
    // The old names died with the lost context.
    _vertexBuffer = _indexBuffer = 0;
    // Cleared so that setupVBOandVAO() does not delete this number in the new context, where it
    // may name a different vertex array. The quads and indices are still in memory and fill the
    // new buffers.
    if (useVertexArrays()) _vertexArray = 0;
    setupBuffers();
}

// ---- Capacity, texture, batch ---------------------------------------------

void QRTCCParticleSystemQuad::setTotalParticles(int count)
{
    // A refused count returns before resetSystem(), so the running system carries on unchanged.
    if (count < 0) {
        logWarning("QRTCCParticleSystemQuad: negative particle count %d ignored", count);
        return;
    }
    // Memory grows only past the capacity. With a capacity of 150, a count of 100 just lowers
    // _totalParticles and keeps the arrays, while 200 reallocates everything.
    if (count > _capacity) {
        if (count > MAX_PARTICLES) {
            logWarning("QRTCCParticleSystemQuad: particle count %d above %d ignored", count, MAX_PARTICLES);
            return;
        }
        // Everything new is obtained before anything old is let go.
        QRTParticleData grown;
        bool ok = grown.init(static_cast<unsigned int>(count));
        V3F_C4B_T2F_Quad* quads = nullptr;
        uint16_t* indices = nullptr;
        // A batched system draws from the atlas and needs only the particle arrays.
        if (ok && !_batch) {
            quads = static_cast<V3F_C4B_T2F_Quad*>(
                QRTParticleData::allocate(sizeof(V3F_C4B_T2F_Quad) * size_t(count)));
            indices =
                static_cast<uint16_t*>(QRTParticleData::allocate(sizeof(uint16_t) * 6u * size_t(count)));
            ok = quads && indices;
        }
        if (!ok) {
            logWarning("QRTCCParticleSystemQuad: cannot grow to %d particles; keeping %d", count, _capacity);
            // init() may have obtained some arrays before failing, and one of the two quad blocks
            // may exist; all are released while the members still hold the old ones.
            grown.release();
            QRTParticleData::deallocate(quads);
            QRTParticleData::deallocate(indices);
            return;
        }
        grown.copyFrom(_particles, static_cast<unsigned int>(_liveCount));
        // After the swap `grown` holds the old arrays, and the release below frees those.
        _particles.swap(grown);
        grown.release();
        _capacity = count;
        _totalParticles = count;
        if (_batch) {
            // Slots are renumbered across the whole capacity, since the enlarged arrays have no
            // valid slot numbers beyond the copied particles.
            for (int i = 0; i < count; ++i)
                _particles.atlasSlot[i] = static_cast<unsigned int>(i);
        } else {
            freeMemory();
            std::memset(static_cast<void*>(quads), 0, sizeof(V3F_C4B_T2F_Quad) * size_t(count));
            std::memset(indices, 0, sizeof(uint16_t) * 6u * size_t(count));
            _quads = quads;
            _indices = indices;
            _quadCapacity = count;
            // Needs the new _quadCapacity set just above, and must precede setupBuffers(), which
            // uploads the indices.
            initIndices();
            setupBuffers();
        }
        // The stored texture coordinates and trim factors stay: they are written
        // into the quads at every update, so a sheet frame keeps showing.
    } else {
        _totalParticles = count;
    }

    // Keeps the rate in step with the new count, so that many particles are spread over one life,
    // unless the configuration says that the emission rate is set separately.
    if (!FenmoConfig::isCCBParticleUseEmitrate()) _emissionRate = rateForLife(_totalParticles);
    resetSystem();
}

// Shows the whole texture, untrimmed. A null texture gives an empty rectangle, for which
// initTexCoordsWithRect() keeps the default coordinates and trim factors.
void QRTCCParticleSystemQuad::setTexture(Texture2D* texture)
{
    const Size size = texture ? texture->getContentSize() : Size();
    setTextureWithRect(texture, Rect(0.f, 0.f, size.width, size.height), false, Vec2::ZERO, size);
}

// The base setter is called by its qualified name because this class's setTexture() calls back
// into this method and would recurse without end.
void QRTCCParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated,
                                                 const Vec2& offset, const Size& untrimmedSize)
{
    // Headless textures all have GL name 0, so identity decides there.
    if (!_texture || !texture || texture->getName() != _texture->getName() ||
        (texture->getName() == 0 && texture != _texture))
        QRTCCParticleSystem::setTexture(texture);
    // Runs even when the texture is unchanged: two frames of one sheet differ only in rectangle,
    // rotation and trim.
    initTexCoordsWithRect(rect, rotated, offset, untrimmedSize);
}

void QRTCCParticleSystemQuad::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) {
        logWarning("QRTCCParticleSystemQuad: no sprite frame to show");
        return;
    }
    setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                       frame->getOriginalSize());
}

void QRTCCParticleSystemQuad::initTexCoordsWithRect(const Rect& rect, bool rotated, const Vec2& offset,
                                                    const Size& untrimmedSize)
{
    // The rectangle comes in points while the texture is measured in pixels, so it is scaled
    // before dividing. In a texture 128 pixels wide at scale 1, a rectangle at x 32 with width 64
    // spans 0.25 to 0.75.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect px(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                  rect.size.height * scale);
    float wide = rect.size.width;
    float high = rect.size.height;
    if (_texture) {
        wide = static_cast<float>(_texture->getPixelsWide());
        high = static_cast<float>(_texture->getPixelsHigh());
    }

    _texCoords = CornerTexCoords();
    // Guards the divisions; with an empty size the defaults set above remain.
    if (wide > 0.f && high > 0.f) {
        const float left = px.origin.x / wide;
        const float bottom = px.origin.y / high;
        // A rotated frame lies on its side in the sheet, so its height runs along u and its width
        // along v. The quad's bottom edge, from bl to br, therefore follows v at a fixed u.
        if (rotated) {
            const float right = left + px.size.height / wide;
            const float top = bottom + px.size.width / high;
            _texCoords.bl = {left, bottom};
            _texCoords.br = {left, top};
            _texCoords.tl = {right, bottom};
            _texCoords.tr = {right, top};
        } else {
            // Texture v runs downwards: the quad's bottom shows the rectangle's top row + height.
            const float right = left + px.size.width / wide;
            const float top = bottom + px.size.height / high;
            _texCoords.bl = {left, top};
            _texCoords.br = {right, top};
            _texCoords.tl = {left, bottom};
            _texCoords.tr = {right, bottom};
        }
    }

    // Factors of half the particle size that place each edge of the visible picture within its
    // untrimmed frame. A picture 40 wide, offset by 5 in a frame 100 wide, gives left (20 - 5) x 2
    // / 100 = 0.3 and right 0.5. A particle of size 100 then spans -15 to 25. With no trimming and
    // no offset each factor is 1.
    _trim = TrimFactors();
    const float halfW = rect.size.width / 2.f;
    const float halfH = rect.size.height / 2.f;
    if (untrimmedSize.width > 0.f) {
        _trim.left = (halfW - offset.x) * 2.f / untrimmedSize.width;
        _trim.right = (halfW + offset.x) * 2.f / untrimmedSize.width;
    }
    if (untrimmedSize.height > 0.f) {
        _trim.bottom = (halfH - offset.y) * 2.f / untrimmedSize.height;
        _trim.top = (halfH + offset.y) * 2.f / untrimmedSize.height;
    }
}

// Goes back to the whole texture, replacing the coordinates and trim of a sheet frame set earlier.
void QRTCCParticleSystemQuad::updateTexCoords()
{
    if (!_texture) return;
    const Size size = _texture->getContentSize();
    initTexCoordsWithRect(Rect(0.f, 0.f, size.width, size.height), false, Vec2::ZERO, size);
}

// Moves the quads between own memory and an atlas. Going from one batch straight to another takes
// neither branch below: there are no own quads to copy, and the next update writes to the new
// atlas.
void QRTCCParticleSystemQuad::setBatchNode(QRTParticleBatch* batch)
{
    if (_batch == batch) return;
    // Remembered because the base call replaces _batch, and the texture is taken from the old
    // batch below. It cannot be null when `batch` is null, as equal pointers returned above.
    QRTParticleBatch* old = _batch;
    QRTCCParticleSystem::setBatchNode(batch);

    if (!batch) {
        // Own quads for the whole capacity: the emission target can reach it.
        if (!allocMemory(_capacity)) return;
        initIndices();
        setTexture(old->getTexture());
        setupBuffers();
    } else if (!old) {
        // Copies the current quads so the atlas has content before the next update. Negative
        // starts count as 0, which also keeps the conversion to size_t from wrapping.
        const size_t count = static_cast<size_t>(std::clamp(_totalParticles, 0, _quadCapacity));
        const size_t start = static_cast<size_t>(std::max(_atlasStart, 0));
        V3F_C4B_T2F_Quad* atlas = batch->getAtlasQuads();
        if (atlas && start + count <= batch->getAtlasCapacity())
            std::memcpy(static_cast<void*>(atlas + start), _quads, sizeof(V3F_C4B_T2F_Quad) * count);
        else if (count > 0)
            logWarning("QRTCCParticleSystemQuad: batch atlas too small for %zu quads at %zu", count, start);
        // Comes after the copy, which reads _quads. From here on the null _quads keeps postStep()
        // from uploading.
        freeMemory();
        deleteBuffers();
    }
}

// ---- Quads and drawing ----------------------------------------------------

void QRTCCParticleSystemQuad::updateParticleQuads()
{
    if (_liveCount <= 0) return;

    Vec2 reference;
    // The system's current place in the space where startX and startY were recorded: world for
    // free particles, the parent's for relative ones. It stays zero for grouped particles.
    if (_positionType == POSITION_FREE)
        reference = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == POSITION_RELATIVE)
        reference = _position;

    V3F_C4B_T2F_Quad* quads = _quads;
    Vec2 offset;
    if (_batch) {
        V3F_C4B_T2F_Quad* atlas = _batch->getAtlasQuads();
        const size_t start = static_cast<size_t>(std::max(_atlasStart, 0));
        // Checked for the whole run before writing, because slots past the end, or a missing
        // atlas, would mean writing to memory that is not the atlas's.
        if (!atlas || start + size_t(_liveCount) > _batch->getAtlasCapacity()) return;
        quads = atlas + start;
        // Atlas quads do not get this node's transform through draw(), so its position is added to
        // the vertices instead.
        offset = _position;
    } else if (!quads || _liveCount > _quadCapacity) {
        return;
    }

    const QRTParticleData& d = _particles;
    const int count = _liveCount;

    // Positions in the node's space.
    auto positionOf = [&](int i) { return Vec2(d.x[i], d.y[i]); };
    Mat4 worldToNode;
    Vec2 referenceInNode;
    if (_positionType == POSITION_FREE) {
        worldToNode = getWorldToNodeTransform();
        // Start points go through the same transform, so the difference taken in the loop is in
        // node space. The matrix is fetched once, as it is the same for all particles.
        referenceInNode = worldToNode.transformPoint(reference);
    }

    for (int i = 0; i < count; ++i) {
        Vec2 p;
        if (_positionType == POSITION_FREE) {
            Vec2 start = worldToNode.transformPoint(Vec2(d.startX[i], d.startY[i]));
            // Cancels the node's movement since emission. With no rotation or scale, a particle
            // emitted at world x 80 that has moved 5 while the node went on to 100 gets 5 - (0 -
            // (-20)) = -15, which the node's transform puts at 85.
            p = positionOf(i) - (referenceInNode - start) + offset;
        } else if (_positionType == POSITION_RELATIVE) {
            // The same correction without a matrix, as both points are already in the parent's
            // space.
            p = positionOf(i) - (reference - Vec2(d.startX[i], d.startY[i])) + offset;
        } else {
            p = positionOf(i) + offset;
        }

        const float h = d.size[i] / 2.f;
        // Negated because the rotation formula below turns counter-clockwise for positive angles
        // with y upwards, while a positive particle rotation turns clockwise.
        const float theta = -d.rotation[i] * DEG_TO_RAD;
        const float c = std::cos(theta), s = std::sin(theta);
        // The trim factors are applied before rotating, so an off-centre picture turns about the
        // particle's position and not about its own middle.
        const float x1 = -h * _trim.left, x2 = h * _trim.right;
        const float y1 = -h * _trim.bottom, y2 = h * _trim.top;
        auto corner = [&](float x, float y) { return Vec3(p.x + x * c - y * s, p.y + x * s + y * c, 0.f); };
        V3F_C4B_T2F_Quad& q = quads[i];
        q.bl.vertices = corner(x1, y1);
        q.br.vertices = corner(x2, y1);
        q.tl.vertices = corner(x1, y2);
        q.tr.vertices = corner(x2, y2);
    }

    const float opacity = static_cast<float>(_displayedOpacity);
    const Color3B& tint = _displayedColor;
    for (int i = 0; i < count; ++i) {
        const float a = d.alpha[i];
        // Tint and displayed opacity scale the colour in both cases; _opacityModifyRGB adds the
        // particle's own alpha, as premultiplied blending expects. Red 1 with tint 255 and opacity
        // 128 gives 128, and with particle alpha 0.5 and the flag set 64.
        auto channel = [&](float c, uint8_t t) {
            float v = c * 255.f * static_cast<float>(t) / 255.f * opacity / 255.f;
            return _opacityModifyRGB ? v * a : v;
        };
        const Color4B color(toByte(channel(d.red[i], tint.r)), toByte(channel(d.green[i], tint.g)),
                            toByte(channel(d.blue[i], tint.b)), toByte(opacity * (a * 255.f) / 255.f));
        V3F_C4B_T2F_Quad& q = quads[i];
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    }

    for (int i = 0; i < count; ++i) {
        V3F_C4B_T2F_Quad& q = quads[i];
        // Written at each update from the stored corners, so a new frame shows without touching
        // the quads when it is set.
        q.bl.texCoords = _texCoords.bl;
        q.br.texCoords = _texCoords.br;
        q.tl.texCoords = _texCoords.tl;
        q.tr.texCoords = _texCoords.tr;
    }
}

void QRTCCParticleSystemQuad::postStep()
{
    // A batched system has no quads and a headless one no vertex buffer, so both stop here.
    if (!_quads || !_vertexBuffer || !hasGLContext()) return;
    const int count = std::clamp(_totalParticles, 0, _quadCapacity);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof(V3F_C4B_T2F_Quad) * size_t(count)), _quads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Queues the live quads only; they fill the first slots, so a count is enough. Batched systems are
// drawn by the owner of the atlas.
void QRTCCParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer || _liveCount <= 0 || _batch || !_quads) return;
    const int count = std::min(_liveCount, _quadCapacity);
    // The command is a member, since the renderer is handed its address, and it refers to _quads.
    // Without a texture the name 0 is passed.
    _drawCommand.init(_globalZOrder, _texture ? _texture->getName() : 0u, getGLProgramState(), _blendFunc,
                      _quads, count, transform, flags);
    renderer->addCommand(&_drawCommand);
}

std::string QRTCCParticleSystemQuad::getDescription() const
{
    // The longest text, with two 11-character integers, takes 77 bytes with its terminator, so it
    // is not cut off.
    char buf[96];
    std::snprintf(buf, sizeof(buf), "<QRTCCParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag,
                  _totalParticles);
    return buf;
}

} // namespace fenmo2d
