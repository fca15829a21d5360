/*
 * Draws part of a sprite according to a percentage, either as a sweep around a midpoint or as a
 * bar. Shapes are worked out in a unit square, with (0, 0) at the picture's bottom left and (1, 1)
 * at its top right, and vertexAt() maps such a point to the sprite's own position, texture
 * coordinate and colour. Setters that affect the shape rebuild _quads through updateProgress();
 * changes of colour or opacity go through updateColor(), which leaves the geometry alone. draw()
 * submits the quads with the sprite's texture and blend function.
 */
#include "2d/ProgressTimer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace fenmo2d {

namespace {

constexpr int CORNER_COUNT = 4;
// The sweep's corners, clockwise from the top right (counter-clockwise from the top left when reversed).
constexpr float CORNERS[CORNER_COUNT][2] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
constexpr float CORNERS_REVERSED[CORNER_COUNT][2] = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};

// Where lines AB and CD cross: A + s(B - A) = C + t(D - C). False when parallel.
bool lineIntersect(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float* s, float* t)
{
    // The cross product of the two directions. It is also 0 when either line has no length, so a
    // collapsed edge is reported as parallel.
    float denom = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    if (denom == 0.f) return false;
    *s = ((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / denom;
    *t = ((b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x)) / denom;
    return true;
}

// `p` turned counter-clockwise by `angle` radians about `pivot`.
Vec2 rotateAbout(const Vec2& p, const Vec2& pivot, float angle)
{
    Vec2 r = p - pivot;
    float cs = std::cos(angle), sn = std::sin(angle);
    return Vec2(pivot.x + r.x * cs - r.y * sn, pivot.y + r.x * sn + r.y * cs);
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

// The shape settings are assigned before setSprite(), because that call can build the quads from
// them. A null sprite is not an error: the timer then draws nothing.
bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!Node::init()) return false;
    _percentage = 0.f;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _type = Type::RADIAL;
    _reverseDirection = false;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1.f, 1.f);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer()
{
    setGLProgramState(nullptr); // Node's destructor leaves the program state held
    FENMO_SAFE_RELEASE(_sprite);
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == _sprite) return;
    // Retained before the old one is released, in case the old sprite holds the last reference to
    // the new one.
    FENMO_SAFE_RETAIN(sprite);
    FENMO_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
    updateProgress();
}

void ProgressTimer::setType(Type type)
{
    if (type == _type) return;
    _type = type;
    updateProgress();
}

void ProgressTimer::setPercentage(float percentage)
{
    // NaN would pass through clamp unchanged, so non-finite input becomes 0 first; that includes
    // positive infinity, which gives 0 and not 100.
    float p = std::clamp(std::isfinite(percentage) ? percentage : 0.f, 0.f, 100.f);
    // An unchanged value still rebuilds while there are no quads.
    if (p == _percentage && !_quads.empty()) return;
    _percentage = p;
    updateProgress();
}

void ProgressTimer::setReverseDirection(bool reverse)
{
    if (reverse == _reverseDirection) return;
    _reverseDirection = reverse;
    updateProgress();
}

// Clamping keeps the midpoint inside the unit square, which the nearest-edge search in
// updateRadial() relies on.
void ProgressTimer::setMidpoint(const Vec2& point)
{
    _midpoint = Vec2(std::clamp(point.x, 0.f, 1.f), std::clamp(point.y, 0.f, 1.f));
    updateProgress();
}

void ProgressTimer::setColor(const Color3B& color)
{
    if (_sprite) _sprite->setColor(color);
    Node::setColor(color);
    // Comes last because it copies the colour out of the sprite's quad, which has to be up to date
    // by then.
    updateColor();
}

const Color3B& ProgressTimer::getColor() const
{
    return _sprite ? _sprite->getColor() : Node::getColor();
}

void ProgressTimer::setOpacity(uint8_t opacity)
{
    if (_sprite) _sprite->setOpacity(opacity);
    Node::setOpacity(opacity);
    updateColor();
}

uint8_t ProgressTimer::getOpacity() const
{
    return _sprite ? _sprite->getOpacity() : Node::getOpacity();
}

// Recolours the existing quads in place. The top left corner's colour stands for the whole sprite,
// so differing corner colours are not carried over.
void ProgressTimer::updateColor()
{
    if (!_sprite || _quads.empty()) return;
    Color4B c = _sprite->getQuad().tl.colors;
    for (auto& q : _quads)
        q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
}

void ProgressTimer::setSpriteFrame(SpriteFrame* frame)
{
    if (!_sprite) return;
    _sprite->setSpriteFrame(frame);
    // A new frame may differ in size and texture region, so both the content size and the quads
    // are derived again.
    setContentSize(_sprite->getContentSize());
    updateProgress();
}

void ProgressTimer::setCascadeOpacityEnabled(bool enabled)
{
    if (_sprite) _sprite->setCascadeOpacityEnabled(enabled);
    Node::setCascadeOpacityEnabled(enabled);
}

void ProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The sprite is retained but not added as a child, so inherited opacity has to be handed to it
    // explicitly.
    if (_sprite) _sprite->updateDisplayedOpacity(parentOpacity);
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor)
{
    if (_sprite) _sprite->updateDisplayedColor(parentColor);
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

Vec2 ProgressTimer::boundaryTexCoord(int index) const
{
    if (index < 0 || index >= CORNER_COUNT) return Vec2::ZERO;
    const float* c = _reverseDirection ? CORNERS_REVERSED[index] : CORNERS[index];
    return Vec2(c[0], c[1]);
}

// Interpolates between the bottom left and top right corners of the sprite's quad. The names min
// and max mean those corners, not an ordering: with v 1 at the bottom and 0 at the top, a height
// of 0.25 gives 0.75.
Tex2F ProgressTimer::textureCoordFromAlphaPoint(Vec2 alpha) const
{
    if (!_sprite) return {};
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    Vec2 min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    Vec2 max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    // A rotated frame runs u along the picture's height and v along its width.
    if (_sprite->isTextureRectRotated()) std::swap(alpha.x, alpha.y);
    return {min.x * (1.f - alpha.x) + max.x * alpha.x, min.y * (1.f - alpha.y) + max.y * alpha.y};
}

// Maps a unit-square point onto the sprite's quad: if that spans x 10 to 110, 0.25 gives 35.
Vec3 ProgressTimer::vertexFromAlphaPoint(const Vec2& alpha) const
{
    if (!_sprite) return {};
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    Vec2 min(quad.bl.vertices.x, quad.bl.vertices.y);
    Vec2 max(quad.tr.vertices.x, quad.tr.vertices.y);
    return Vec3(min.x * (1.f - alpha.x) + max.x * alpha.x, min.y * (1.f - alpha.y) + max.y * alpha.y, 0.f);
}

V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const
{
    V3F_C4B_T2F v;
    v.vertices = vertexFromAlphaPoint(alpha);
    v.texCoords = textureCoordFromAlphaPoint(alpha);
    v.colors = _sprite ? _sprite->getQuad().tl.colors : Color4B::WHITE;
    return v;
}

// Stores a triangle as a quad whose two right corners coincide. Whichever diagonal splits it, one
// half is the triangle and the other has no area, so a sweep can go through the same quad command
// as a bar.
void ProgressTimer::addTriangle(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, const V3F_C4B_T2F& c)
{
    V3F_C4B_T2F_Quad q;
    q.tl = a;
    q.bl = b;
    q.tr = c;
    q.br = c;
    _quads.push_back(q);
}

void ProgressTimer::updateProgress()
{
    // Cleared before the checks, so removing the sprite or reaching an empty shape leaves no old
    // quads to draw.
    _quads.clear();
    if (!_sprite) return;
    if (_type == Type::RADIAL)
        updateRadial();
    else
        updateBar();
}

void ProgressTimer::updateRadial()
{
    float alpha = _percentage / 100.f;
    if (alpha <= 0.f) return;
    // rotateAbout() turns counter-clockwise, so a clockwise sweep of alpha is a turn of 1 - alpha.
    // At 25% with a centred midpoint that is 270 degrees, which brings 12 o'clock (0.5, 1) to (1,
    // 0.5).
    float angle = 2.f * float(M_PI) * (_reverseDirection ? alpha : 1.f - alpha);
    Vec2 topMid(_midpoint.x, 1.f);
    Vec2 percentagePt = rotateAbout(topMid, _midpoint, angle);

    int index = 0;
    Vec2 hit;
    // A full sweep ends where it began, on the point shared by edges 0 and 4, so the search could
    // pick either. Setting the index directly makes the fan pass all four corners.
    if (alpha >= 1.f) {
        hit = topMid;
        index = CORNER_COUNT;
    } else {
        // The closest edge the sweep ray crosses. Edge i runs from corner i to
        // corner i - 1; the top edge is split at 12 o'clock into edges 0 and 4.
        float minT = FLT_MAX;
        for (int i = 0; i <= CORNER_COUNT; ++i) {
            int prev = (i + CORNER_COUNT - 1) % CORNER_COUNT;
            Vec2 a = boundaryTexCoord(i % CORNER_COUNT);
            Vec2 b = boundaryTexCoord(prev);
            if (i == 0)
                b = a.lerp(b, 1.f - _midpoint.x);
            else if (i == CORNER_COUNT)
                a = a.lerp(b, 1.f - _midpoint.x);
            float s = 0.f, t = 0.f;
            if (!lineIntersect(a, b, _midpoint, percentagePt, &s, &t)) continue;
            // Both parts of the top edge lie on the same line, so s has to tell which was hit. The
            // other edges need no such test: from inside the square, the nearest line ahead is the
            // one the ray leaves through.
            if ((i == 0 || i == CORNER_COUNT) && !(s >= 0.f && s <= 1.f)) continue;
            // A negative t lies behind the midpoint, on the opposite side from the sweep ray.
            if (t >= 0.f && t < minT) {
                minT = t;
                index = i;
            }
        }
        // No edge qualified, as when the midpoint is on the top edge and the ray has no length;
        // the timer then has no quads.
        if (minT == FLT_MAX) return;
        hit = _midpoint + (percentagePt - _midpoint) * minT;
    }

    // A fan around the midpoint: 12 o'clock, the corners passed, the hit point.
    std::vector<Vec2> fan;
    // One entry for each corner passed, plus the two ends. The 25% sweep above hits edge 1, so its
    // fan is (0.5, 1), (1, 1), (1, 0.5) and makes two triangles.
    fan.reserve(size_t(index) + 2);
    fan.push_back(topMid);
    for (int i = 0; i < index; ++i)
        fan.push_back(boundaryTexCoord(i));
    fan.push_back(hit);
    V3F_C4B_T2F centre = vertexAt(_midpoint);
    for (size_t k = 0; k + 1 < fan.size(); ++k)
        addTriangle(centre, vertexAt(fan[k]), vertexAt(fan[k + 1]));
}

void ProgressTimer::updateBar()
{
    float alpha = _percentage / 100.f;
    // Half the bar's extent on each axis. A change rate of 1 follows the percentage and 0 keeps
    // the full length: at 40% with rate (1, 0) this is (0.2, 0.5), so a centred bar covers x 0.3
    // to 0.7.
    Vec2 alphaOffset = Vec2(1.f * (1.f - _barChangeRate.x) + alpha * _barChangeRate.x,
                            1.f * (1.f - _barChangeRate.y) + alpha * _barChangeRate.y) *
                       0.5f;
    Vec2 min = _midpoint - alphaOffset;
    Vec2 max = _midpoint + alphaOffset;
    // Keep the bar inside the picture by sliding it away from the edges.
    if (min.x < 0.f) {
        max.x += -min.x;
        min.x = 0.f;
    }
    if (max.x > 1.f) {
        min.x -= max.x - 1.f;
        max.x = 1.f;
    }
    if (min.y < 0.f) {
        max.y += -min.y;
        min.y = 0.f;
    }
    if (max.y > 1.f) {
        min.y -= max.y - 1.f;
        max.y = 1.f;
    }
    auto addQuad = [this](const Vec2& tl, const Vec2& bl, const Vec2& tr, const Vec2& br) {
        V3F_C4B_T2F_Quad q;
        q.tl = vertexAt(tl);
        q.bl = vertexAt(bl);
        q.tr = vertexAt(tr);
        q.br = vertexAt(br);
        _quads.push_back(q);
    };
    if (!_reverseDirection) {
        // A bar without area, such as one at 0% with rate (1, 0), adds no quad.
        if (max.x <= min.x || max.y <= min.y) return;
        addQuad(Vec2(min.x, max.y), Vec2(min.x, min.y), Vec2(max.x, max.y), Vec2(max.x, min.y));
    } else {
        // Reversed, the parts to the left and right of the bar are drawn instead of the bar. With
        // rate (1, 0) and a centred midpoint, 40% leaves the strips 0 to 0.3 and 0.7 to 1, and
        // 100% leaves both with no width.
        addQuad(Vec2(0.f, 1.f), Vec2(0.f, 0.f), Vec2(min.x, max.y), Vec2(min.x, min.y));
        addQuad(Vec2(max.x, max.y), Vec2(max.x, min.y), Vec2(1.f, 1.f), Vec2(1.f, 0.f));
    }
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer || !_sprite || _quads.empty() || !_sprite->getTexture()) return;
    // Texture and blend function are read from the sprite at draw time, so changing them there
    // needs no rebuild; the program state is the timer's own.
    _quadCommand.init(_globalZOrder, _sprite->getTexture()->getName(), getGLProgramState(),
                      _sprite->getBlendFunc(), _quads.data(), ptrdiff_t(_quads.size()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string ProgressTimer::getDescription() const
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "<ProgressTimer | Tag = %d, Percentage = %.2f>", _tag,
                  double(_percentage));
    return buf;
}

} // namespace fenmo2d
