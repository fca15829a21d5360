/*
 * Turns the live particles of the base emitter into textured quads and queues them for the
 * renderer as one command. _quads runs parallel to the particle slots: resizeStorage() grows both
 * together, so slot i of the particle data is drawn by quad i. Texture coordinates are written
 * when slots are added or the texture rectangle changes, while positions and colours are rewritten
 * for the live particles by updateParticleQuads(). draw() then submits the first _particleCount
 * quads together with the node's transform.
 */
#include "2d/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

constexpr float kDegToRad = 0.017453292f;

// A 0..1 channel as a byte; NaN and out-of-range values are clamped.
uint8_t toByte(float v)
{
    // Written as a negated test because a comparison with NaN is false, so NaN also ends up as 0
    // and does not reach the cast, where its result would be undefined.
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    // The cast truncates: 0.5 gives 127.5 and is stored as 127.
    return static_cast<uint8_t>(v * 255.f);
}

// Takes ownership of a freshly allocated system: a successful init hands it to the autorelease
// pool, a failed one deletes it. A null from the nothrow allocation also ends in the delete, which
// ignores it.
template <class Init> ParticleSystemQuad* make(ParticleSystemQuad* system, Init init)
{
    if (system && init(system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create()
{
    return make(new (std::nothrow) ParticleSystemQuad(), [](ParticleSystemQuad* s) { return s->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    return make(new (std::nothrow) ParticleSystemQuad(),
                [&](ParticleSystemQuad* s) { return s->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    return make(new (std::nothrow) ParticleSystemQuad(),
                [&](ParticleSystemQuad* s) { return s->initWithTotalParticles(numberOfParticles); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary, const std::string& dirname)
{
    return make(new (std::nothrow) ParticleSystemQuad(),
                [&](ParticleSystemQuad* s) { return s->initWithDictionary(dictionary, dirname); });
}

Node* ParticleSystemQuad::cloneSettings() const
{
    // The exact type is compared because a further subclass would come back as a plain
    // ParticleSystemQuad without its own state; it gets null instead.
    if (typeid(*this) != typeid(ParticleSystemQuad)) return nullptr;
    ParticleSystemQuad* system = ParticleSystemQuad::create();
    if (!system) return nullptr;
    system->copyEmitterSettingsFrom(*this);
    // With no quads stored, the rectangle below can be assigned directly: resizeStorage() writes
    // texture coordinates from it once slots are added.
    system->_quads.clear();
    system->_texRect = _texRect;
    system->_texRotated = _texRotated;
    return system;
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles)
{
    // Dropping the old quads makes the next resizeStorage() treat every slot as new and write its
    // texture coordinates.
    _quads.clear();
    return ParticleSystem::initWithTotalParticles(numberOfParticles);
}

void ParticleSystemQuad::resizeStorage(size_t slots)
{
    ParticleSystem::resizeStorage(slots);
    // Has to be read before the resize. Growing from 100 to 150 slots gives 100, so coordinates
    // are written for quads 100 to 149; shrinking leaves nothing to write.
    const size_t kept = std::min(_quads.size(), slots);
    _quads.resize(slots);
    if (slots > kept) applyTexCoords(kept);
}

void ParticleSystemQuad::setTotalParticles(int count)
{
    if (count < 0 || count > kMaxTotalParticles) {
        logWarning("ParticleSystemQuad: %d particles is outside 0..%d", count, kMaxTotalParticles);
        return;
    }
    // Storage grows here but is not reduced: a smaller count keeps the larger allocation and
    // lowers just the total.
    if (count > _allocatedParticles && !allocateParticles(count)) return;
    _totalParticles = count;
    // Chosen so that emission balances expiry at the full count: 150 particles living 3 seconds
    // need 50 per second.
    if (!FenmoConfig::isCCBParticleUseEmitrate()) _emissionRate = static_cast<float>(count) / _life;
    resetSystem();
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect, bool rotated)
{
    _texRect = pointRect;
    _texRotated = rotated;
    applyTexCoords();
}

// Converts the stored rectangle from points to 0..1 texture coordinates and writes them to the
// quads from `from` on. Without a usable texture the full 0..1 range is used, unrotated. For a
// texture 256 pixels wide with a content width of 128 points the scale is 2, so a region at x 32,
// 16 wide, spans 64/256 = 0.25 to 96/256 = 0.375.
void ParticleSystemQuad::applyTexCoords(size_t from)
{
    float left = 0.f, right = 1.f, top = 0.f, bottom = 1.f;
    bool rotated = false;
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0 &&
        _texture->getContentSize().width > 0.f) {
        // Points to pixels at the texture's own scale.
        const float scale = static_cast<float>(_texture->getPixelsWide()) / _texture->getContentSize().width;
        const float wide = static_cast<float>(_texture->getPixelsWide());
        const float high = static_cast<float>(_texture->getPixelsHigh());
        const Rect r(_texRect.origin * scale, _texRect.size * scale);
        rotated = _texRotated;
        // Texture v runs down the picture: "top" is the smaller v.
        left = r.origin.x / wide;
        top = r.origin.y / high;
        // A turned region covers its height along u and its width along v, so the two extents
        // trade places.
        right = (r.origin.x + (rotated ? r.size.height : r.size.width)) / wide;
        bottom = (r.origin.y + (rotated ? r.size.width : r.size.height)) / high;
    }
    for (size_t i = from; i < _quads.size(); ++i) {
        V3F_C4B_T2F_Quad& q = _quads[i];
        if (rotated) {
            // The clockwise turn moves the picture's top left corner to the region's top right,
            // and the other corners follow round in the same way.
            q.bl.texCoords = {left, top};
            q.br.texCoords = {left, bottom};
            q.tl.texCoords = {right, top};
            q.tr.texCoords = {right, bottom};
        } else {
            q.tl.texCoords = {left, top};
            q.bl.texCoords = {left, bottom};
            q.tr.texCoords = {right, top};
            q.br.texCoords = {right, bottom};
        }
    }
}

void ParticleSystemQuad::updateParticleQuads()
{
    if (_particleCount <= 0) return;
    const ParticleData& p = _particleData;

    // Emission origins are kept in world space (free) or the parent's space
    // (relative); quads are built in node space.
    // A free particle is drawn at its offset plus its emission origin brought
    // into node space (the node's own origin is node space's zero).
    Mat4 worldToNode;
    // Computed once per pass, as the matrix is the same for every particle; the other position
    // types don't use it.
    if (_positionType == PositionType::FREE) worldToNode = getWorldToNodeTransform();
    for (int i = 0; i < _particleCount; ++i) {
        Vec2 pos(p.posx[i], p.posy[i]);
        if (_positionType == PositionType::FREE) {
            pos += worldToNode.transformPoint(Vec2(p.startPosX[i], p.startPosY[i]));
        } else if (_positionType == PositionType::RELATIVE) {
            // Adds the origin and takes away the node's present position. With an origin at x 100,
            // the node now at 130 and an offset of 5, the result is -25, which is 105 in the
            // parent when the node is neither scaled nor rotated.
            pos -= _position - Vec2(p.startPosX[i], p.startPosY[i]);
        }

        V3F_C4B_T2F_Quad& q = _quads[static_cast<size_t>(i)];
        const float half = p.size[i] / 2.f;
        // Unrotated particles skip the sine and cosine.
        if (p.rotation[i] != 0.f) {
            // The corner formulas turn counter-clockwise, so the negated angle makes positive
            // rotations clockwise: at 90 degrees the top left corner lands at the top right.
            const float r = -p.rotation[i] * kDegToRad;
            const float cr = std::cos(r), sr = std::sin(r);
            const float x1 = -half, y1 = -half, x2 = half, y2 = half;
            q.bl.vertices = Vec3(x1 * cr - y1 * sr + pos.x, x1 * sr + y1 * cr + pos.y, 0.f);
            q.br.vertices = Vec3(x2 * cr - y1 * sr + pos.x, x2 * sr + y1 * cr + pos.y, 0.f);
            q.tr.vertices = Vec3(x2 * cr - y2 * sr + pos.x, x2 * sr + y2 * cr + pos.y, 0.f);
            q.tl.vertices = Vec3(x1 * cr - y2 * sr + pos.x, x1 * sr + y2 * cr + pos.y, 0.f);
        } else {
            q.bl.vertices = Vec3(pos.x - half, pos.y - half, 0.f);
            q.br.vertices = Vec3(pos.x + half, pos.y - half, 0.f);
            q.tl.vertices = Vec3(pos.x - half, pos.y + half, 0.f);
            q.tr.vertices = Vec3(pos.x + half, pos.y + half, 0.f);
        }

        const float a = p.colorA[i];
        // Premultiplies the colour when the flag is set: red 1 with alpha 0.5 is stored as 127.
        // Alpha itself is not scaled.
        const float m = _opacityModifyRGB ? a : 1.f;
        const Color4B c(toByte(p.colorR[i] * m), toByte(p.colorG[i] * m), toByte(p.colorB[i] * m), toByte(a));
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer || _particleCount <= 0) return;
    Texture2D* texture = _texture ? _texture : Director::getInstance()->getTextureCache()->getWhiteTexture();
    if (!texture) return;
    // The program state is fetched at the first draw that has something to show, and one set
    // earlier is kept.
    if (!getGLProgramState()) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        if (!getGLProgramState()) return;
    }
    // The count is that of live particles, not _quads.size(): the slots beyond it hold no current
    // vertices.
    _quadCommand.init(_globalZOrder, texture->getName(), getGLProgramState(), _blendFunc, _quads.data(),
                      _particleCount, transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string ParticleSystemQuad::getDescription() const
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "<ParticleSystemQuad | Tag = %d, Particles = %d>", _tag, _totalParticles);
    return buf;
}

} // namespace fenmo2d
