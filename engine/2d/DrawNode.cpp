/*
 * Turns shape calls into coloured triangles and hands them to the renderer as quads. The shapes
 * all end in addTriangle(): outlines and lines by way of addSegment(), filled shapes as a fan of
 * triangles. The results pile up in _triangles, and draw() submits the whole list whenever it
 * runs, until clear() empties it. The white texture lets the vertex colour alone decide what
 * shows.
 */
#include "2d/DrawNode.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

// Each channel is clamped to 0..1 before scaling, since a value outside it would not fit in a
// byte; 0.5 gives 127.5, which rounds to 128.
Color4B toColor4B(const Color4F& c)
{
    auto b = [](float v) {
        v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
        return uint8_t(std::lround(v * 255.f));
    };
    return Color4B(b(c.r), b(c.g), b(c.b), b(c.a));
}

} // namespace

DrawNode* DrawNode::create()
{
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DrawNode::init()
{
    if (!Node::init()) return false;
    // The check keeps a repeated init() from retaining the texture twice.
    if (!_whiteTexture) {
        _whiteTexture = Director::getInstance()->getTextureCache()->getWhiteTexture();
        FENMO_SAFE_RETAIN(_whiteTexture);
    }
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

DrawNode::~DrawNode()
{
    setGLProgramState(nullptr); // Node's destructor leaves the program state held
    FENMO_SAFE_RELEASE(_whiteTexture);
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color)
{
    V3F_C4B_T2F_Quad q;
    q.tl.vertices = Vec3(a.x, a.y, 0.f);
    q.bl.vertices = Vec3(b.x, b.y, 0.f);
    q.tr.vertices = Vec3(c.x, c.y, 0.f);
    // Repeating c as the fourth corner gives the other half of the quad zero area, whichever
    // diagonal splits it, so just the triangle a, b, c shows.
    q.br.vertices = q.tr.vertices;
    for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
        v->colors = color;
        v->texCoords = {0.5f, 0.5f};
    }
    _triangles.push_back(q);
}

void DrawNode::addSegment(const Vec2& from, const Vec2& to, float width, const Color4B& color)
{
    Vec2 d = to - from;
    float len = d.length();
    // A zero length would divide by zero below, so a line whose ends coincide adds nothing.
    if (len <= 0.f || width <= 0.f) return;
    Vec2 dir = d / len;
    Vec2 n(-dir.y * width * 0.5f, dir.x * width * 0.5f);
    Vec2 ext = dir * (width * 0.5f);
    // From (0,0) to (10,0) with width 2, n is (0,1) and ext is (1,0), so the two triangles cover
    // (-1,-1) to (11,1).
    Vec2 a = from - ext, b = to + ext;
    addTriangle(a + n, a - n, b + n, color);
    addTriangle(b + n, a - n, b - n, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    Vec2 verts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(verts, 4, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    Vec2 p[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    Color4B c = toColor4B(color);
    for (int i = 0; i < 4; ++i)
        addSegment(p[i], p[(i + 1) % 4], _lineWidth, c);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    addSegment(origin, destination, _lineWidth, toColor4B(color));
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color)
{
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 0.f)) return;
    Color4B c = toColor4B(color);
    const float step = 2.f * float(M_PI) / DOT_SEGMENTS;
    for (int i = 0; i < DOT_SEGMENTS; ++i) {
        Vec2 a(position.x + radius * std::cos(step * i), position.y + radius * std::sin(step * i));
        // The next pass computes its first point from the same angle, so neighbouring slices meet
        // exactly.
        Vec2 b(position.x + radius * std::cos(step * (i + 1)),
               position.y + radius * std::sin(step * (i + 1)));
        addTriangle(position, a, b, c);
    }
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    // count < 3 is tested first, so a negative count never reaches the cast to size_t.
    if (!verts || count < 3 || size_t(count) > MAX_POLYGON_VERTICES) {
        logWarning("DrawNode: polygon of %d vertices refused (3..%zu)", count, MAX_POLYGON_VERTICES);
        return;
    }
    Color4B fill = toColor4B(fillColor);
    // A fan around verts[0] makes count - 2 triangles: five vertices give (0,1,2), (0,2,3) and
    // (0,3,4). An invisible fill adds none.
    if (fill.a > 0)
        for (int i = 1; i + 1 < count; ++i)
            addTriangle(verts[0], verts[i], verts[i + 1], fill);
    // Added after the fill so that the border lies over it.
    if (borderWidth > 0.f) {
        Color4B border = toColor4B(borderColor);
        for (int i = 0; i < count; ++i)
            addSegment(verts[i], verts[(i + 1) % count], borderWidth, border);
    }
}

void DrawNode::drawSolidPoly(const Vec2* verts, int count, const Color4F& color)
{
    drawPolygon(verts, count, color, 0.f, Color4F());
}

void DrawNode::clear()
{
    _triangles.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer || !_whiteTexture || _triangles.empty()) return;
    _quadCommand.init(_globalZOrder, _whiteTexture->getName(), getGLProgramState(), _blendFunc,
                      _triangles.data(), ptrdiff_t(_triangles.size()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string DrawNode::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<DrawNode | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d
