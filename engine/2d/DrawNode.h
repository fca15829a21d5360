#pragma once

#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class Texture2D;

// Immediate shapes kept until clear(): filled rectangles, polygons and dots,
// and lines of the current line width (points). Everything is triangles of
// the white texture (a triangle is a quad with one corner repeated), drawn
// with one quad command; colours are straight, blended with source alpha.
class DrawNode : public Node
{
  public:
    // Segments of a dot's circle.
    static constexpr int DOT_SEGMENTS = 32;
    // Vertices of one polygon accepted (a larger one is refused as bad input).
    static constexpr size_t MAX_POLYGON_VERTICES = 4096;

    static DrawNode* create();
    bool init() override;
    ~DrawNode() override;

    // A filled axis-aligned rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The outline of that rectangle, lines of the current width.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A filled circle.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A filled convex polygon with an optional border of borderWidth points
    // (0 for none) centred on its edges.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* verts, int count, const Color4F& color);

    void clear();

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The triangles so far, one per quad.
    const std::vector<V3F_C4B_T2F_Quad>& getTriangles() const { return _triangles; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

  protected:
    DrawNode() = default;
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    // A segment of `width` with square ends (so outlines close at corners).
    void addSegment(const Vec2& from, const Vec2& to, float width, const Color4B& color);

    std::vector<V3F_C4B_T2F_Quad> _triangles;
    float _lineWidth = 1.f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Texture2D* _whiteTexture = nullptr; // retained
    QuadCommand _quadCommand;
};

} // namespace fenmo2d
