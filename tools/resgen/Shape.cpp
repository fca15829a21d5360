/*
 * Computes, for one point at a time, the signed distance to a shape's outline. Shape::distance
 * undoes the rotation, sets the corner radius aside and picks one of the helper functions by kind.
 * Kinds that are stretched to the box pass through scaled, which turns a unit-frame value into an
 * approximate pixel distance. Nothing is cached between calls, and polygons and segments with too
 * few points answer 1e9, far outside. The name lookup at the end is independent of the geometry.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

struct V
{
    float x, y;
};
V operator-(V a, V b)
{
    return {a.x - b.x, a.y - b.y};
}
V operator+(V a, V b)
{
    return {a.x + b.x, a.y + b.y};
}
V operator*(V a, float s)
{
    return {a.x * s, a.y * s};
}
float dot(V a, V b)
{
    return a.x * b.x + a.y * b.y;
}
float length(V a)
{
    return std::sqrt(dot(a, a));
}
// Zero counts as positive, so multiplying a length by the result never loses its magnitude.
float sign(float v)
{
    return v < 0.f ? -1.f : 1.f;
}

// The distance functions below take y pointing up unless said otherwise.

float box(V p, V half)
{
    // d is negative on an axis where the point lies between the sides. For half {10, 5}, the point
    // (13, 9) gives d = {3, 4} and distance 5; the centre gives {-10, -5} and -5, the nearer side.
    const V d{std::fabs(p.x) - half.x, std::fabs(p.y) - half.y};
    const V outside{std::max(d.x, 0.f), std::max(d.y, 0.f)};
    return length(outside) + std::min(std::max(d.x, d.y), 0.f);
}

float heart(V p) // tip at the origin, lobes reaching y = 1.1
{
    p.x = std::fabs(p.x);
    // Above the line x + y = 1 the edge is a lobe, a circle around (0.25, 0.75). Below it the
    // nearest edge is either the notch at (0, 1) or the diagonal y = x, whose closest point is (m,
    // m).
    if (p.y + p.x > 1.f) return length(p - V{0.25f, 0.75f}) - std::sqrt(2.f) / 4.f;
    const float m = 0.5f * std::max(p.x + p.y, 0.f);
    return std::sqrt(std::min(dot(p - V{0.f, 1.f}, p - V{0.f, 1.f}), dot(p - V{m, m}, p - V{m, m}))) *
           sign(p.x - p.y);
}

// The point turned into the first of n mirrored sectors around +y (half-angle an), measured from +x.
V foldToSector(V p, float an)
{
    float bn = std::fmod(std::atan2(p.x, p.y), 2.f * an);
    // fmod keeps the sign of its first argument, so angles left of +y need one more sector width
    // before centring.
    if (bn < 0.f) bn += 2.f * an;
    bn -= an;
    const float len = length(p);
    return V{len * std::cos(bn), std::fabs(len * std::sin(bn))};
}

float star(V p, float r, int n, float m) // a tip on +y; m from 2 (deep) to n (flat)
{
    const float an = kPi / float(n), en = kPi / m;
    const V acs{std::cos(an), std::sin(an)}, ecs{std::cos(en), std::sin(en)};
    // The tip direction folds to the angle an, so this subtraction puts the tip at the origin. The
    // next step slides along the edge from there, and its upper limit is where the edge meets the
    // sector's axis, at the notch.
    p = foldToSector(p, an) - acs * r;
    p = p + ecs * std::clamp(-dot(p, ecs), 0.f, r * acs.y / ecs.y);
    return length(p) * sign(p.x);
}

float regular(V p, float r, int n) // a corner on +y
{
    const float an = kPi / float(n);
    const V acs{std::cos(an), std::sin(an)};
    p = foldToSector(p, an) - acs * r;
    // The folded edge is vertical, so only y needs clamping. With n = 4 and r = 1 the centre
    // becomes (-0.707, -0.707), then (-0.707, 0), giving -0.707.
    p.y += std::clamp(-p.y, 0.f, r * acs.y);
    return length(p) * sign(p.x);
}

float rhombus(V p, V b)
{
    p = V{std::fabs(p.x), std::fabs(p.y)};
    // h places the closest point on the edge, from -1 at the side corner (b.x, 0) to 1 at the top
    // corner (0, b.y).
    const float h = std::clamp(((b.x - 2.f * p.x) * b.x - (b.y - 2.f * p.y) * b.y) / dot(b, b), -1.f, 1.f);
    const float d = length(p - V{0.5f * b.x * (1.f - h), 0.5f * b.y * (1.f + h)});
    return d * sign(p.x * b.y + p.y * b.x - b.x * b.y);
}

float unevenCapsule(V p, float r1, float r2, float h) // circle r1 at the origin, r2 at (0, h)
{
    p.x = std::fabs(p.x);
    // The max keeps the root real when the radii differ by more than h. k then measures along the
    // slanted side and tells which of the two circles or the side is nearest; h must not be zero.
    const float b = (r1 - r2) / h, a = std::sqrt(std::max(0.f, 1.f - b * b));
    const float k = dot(p, V{-b, a});
    if (k < 0.f) return length(p) - r1;
    if (k > a * h) return length(p - V{0.f, h}) - r2;
    return dot(p, V{a, b}) - r1;
}

float segment(V p, V a, V b)
{
    const V pa = p - a, ba = b - a;
    const float len2 = dot(ba, ba);
    // Equal ends leave h at 0, so the segment becomes a dot instead of dividing by zero.
    const float h = len2 > 0.f ? std::clamp(dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return length(pa - ba * h);
}

// Any simple polygon, by the winding of its corners (either orientation).
float polygon(V p, const std::vector<V>& v)
{
    if (v.size() < 3) return 1e9f;
    float d = dot(p - v[0], p - v[0]);
    float s = 1.f;
    // j trails i and starts at the last corner, which brings in the closing edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V e = v[j] - v[i], w = p - v[i];
        const float len2 = dot(e, e);
        const V b = w - e * (len2 > 0.f ? std::clamp(dot(w, e) / len2, 0.f, 1.f) : 0.f);
        d = std::min(d, dot(b, b));
        // Each edge crossed at the height of p, on one side of it, flips s. Pairing >= with <
        // counts a corner at exactly that height for only one of its two edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float arc(V p, float sweepHalf, float ra, float rb) // arc of radius ra centred on +y, half-aperture sweepHalf
{
    p.x = std::fabs(p.x);
    const V sc{std::sin(sweepHalf), std::cos(sweepHalf)};
    // Cross-multiplying compares the angle from +y with the half-aperture without a division. Past
    // it, the nearest part is the round cap at the arc's end.
    if (sc.y * p.x > sc.x * p.y) return length(p - sc * ra) - rb;
    return std::fabs(length(p) - ra) - rb;
}

// A shape defined in its own unit frame, scaled to the box; the distance is
// rescaled by the local gradient so that it reads in pixels near the edge.
template <typename F> float scaled(F f, float x, float y)
{
    // Samples half a pixel to either side give the slope. A circle of radius 10 has f = 0.2 at
    // (12, 0) and a slope of 0.1 per pixel, so the result is 2. At its centre the differences
    // cancel, and the raw value is returned.
    const float e = 0.5f;
    const float d = f(x, y);
    const float gx = (f(x + e, y) - f(x - e, y)) / (2.f * e);
    const float gy = (f(x, y + e) - f(x, y - e)) / (2.f * e);
    const float g = std::sqrt(gx * gx + gy * gy);
    return g > 1e-6f ? d / g : d;
}

} // namespace

float Shape::distance(float x, float y) const
{
    if (rotate != 0.f) {
        // The point is turned back instead of the shape being turned. With rotate = 90 the point
        // (10, 0) becomes (0, -10), so the shape's top shows on the right.
        const float a = -rotate * kPi / 180.f;
        const float c = std::cos(a), s = std::sin(a);
        const float rx = x * c - y * s, ry = x * s + y * c;
        x = rx;
        y = ry;
    }
    const float r = std::clamp(round, 0.f, std::min(halfWidth, halfHeight));
    // The outline shrinks by r and the later "- r" grows it back with round corners: half width 20
    // and round 5 give 15, then 20 again. The floor of 0.01 keeps the divisions by hw and hh
    // finite.
    const float hw = std::max(halfWidth - r, 0.01f), hh = std::max(halfHeight - r, 0.01f);
    const V up{x, -y};
    switch (kind) {
    case Kind::Rect:
        return box(up, V{hw, hh}) - r;
    case Kind::Circle:
        return scaled([&](float px, float py) { return length(V{px / hw, py / hh}) - 1.f; }, x, y) - r;
    case Kind::Ring: {
        const float half = std::max(thickness, 0.5f) / 2.f;
        const float sweepHalf = std::clamp(sweep, 0.f, 360.f) * kPi / 360.f;
        // The centre line moves in by half the stroke, so the outer edge meets the box.
        const float rw = std::max(halfWidth - half, 0.01f), rh = std::max(halfHeight - half, 0.01f);
        if (sweepHalf >= kPi)
            return std::fabs(scaled(
                       [&](float px, float py) {
                           return length(V{px / rw, py / rh}) - 1.f;
                       },
                       x, y)) -
                   half;
        // An arc about the top of the circle (the opening at the bottom); round caps.
        const float k = rh / rw;
        return arc(V{x, -y / k}, sweepHalf, rw, half);
    }
    case Kind::Heart:
        return scaled(
                   [&](float px, float py) {
                       // The factors fit the heart to the box: its widest x is 0.25 + sqrt(2)/4,
                       // about 0.604, and its height 1.104 is twice 0.552.
                       return heart(V{px / hw * 0.604f, (1.f - py / hh) * 0.552f});
                   },
                   x, y) -
               r;
    case Kind::Star: {
        const int n = std::clamp(count, 3, 32);
        const float m = 2.f + (1.f - std::clamp(inner, 0.f, 1.f)) * (float(n) - 2.f);
        // The tips span from 1 (top) down to the lowest tip; that span is centred on the box.
        const float lowest = n % 2 ? -std::cos(kPi / float(n)) : -1.f;
        // For n = 5 lowest is -0.809, so half is 0.905 and mid 0.095: the box top maps to 1 and
        // its bottom to -0.809.
        const float half = (1.f - lowest) / 2.f, mid = (1.f + lowest) / 2.f;
        return scaled(
                   [&](float px, float py) {
                       return star(V{px / hw, -py / hh * half + mid}, 1.f, n, m);
                   },
                   x, y) -
               r;
    }
    case Kind::Diamond:
        return rhombus(up, V{hw, hh}) - r;
    case Kind::Drop: {
        const float r1 = hw, r2 = std::max(hw * 0.1f, 0.5f);
        // The circles' centres are spaced so that r1 + h + r2 fills the height. With hw = 10 and
        // hh = 20, r2 is 1 and h is 29.
        const float h = std::max(2.f * hh - r1 - r2, 0.01f);
        return unevenCapsule(V{x, -y - (-hh + r1)}, r1, r2, h) - r;
    }
    case Kind::Regular:
        return scaled(
                   [&](float px, float py) {
                       return regular(V{px / hw, -py / hh}, 1.f, std::clamp(count, 3, 64));
                   },
                   x, y) -
               r;
    case Kind::Triangle:
        return scaled(
                   [&](float px, float py) {
                       const std::vector<V> v{{0.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}};
                       return polygon(V{px / hw, -py / hh}, v);
                   },
                   x, y) -
               r;
    case Kind::Polygon: {
        std::vector<V> v;
        v.reserve(points.size());
        for (const Point& pt : points)
            v.push_back(V{pt.x * hw, -pt.y * hh});
        return polygon(up, v) - r;
    }
    case Kind::Segment: {
        if (points.size() < 2) return 1e9f;
        // The full half sizes are used because rounding plays no part here. The points place the
        // centre line, so an end at 1 reaches past the box by half the thickness.
        const V a{points[0].x * halfWidth, -points[0].y * halfHeight};
        const V b{points[1].x * halfWidth, -points[1].y * halfHeight};
        return segment(up, a, b) - std::max(thickness, 0.5f) / 2.f;
    }
    case Kind::Bean:
        // An arc of a thick stroke: ends at half-aperture 0.9 rad, radius 1, stroke 0.38 (unit frame).
        return scaled(
                   [&](float px, float py) {
                       // The arc's half width is sin(0.9) + 0.38 = 1.163. It spans y from cos(0.9)
                       // - 0.38 = 0.242 to 1.38, hence the centre 0.811 and half height 0.569.
                       return arc(V{px / hw * 1.163f, 0.811f - py / hh * 0.569f}, 0.9f, 1.f, 0.38f);
                   },
                   x, y) -
               r;
    case Kind::Wrapped: {
        // The sweet is a circle of 0.6 of the half height; each end a fan from near the centre to the box
        // side.
        const float body = length(V{x, y}) - halfHeight * 0.62f;
        const std::vector<V> right{{halfHeight * 0.25f, 0.f},
                                   {halfWidth, halfHeight * 0.85f},
                                   {halfWidth * 0.93f, 0.f},
                                   {halfWidth, -halfHeight * 0.85f}};
        std::vector<V> left;
        for (const V& q : right)
            left.push_back(V{-q.x, q.y});
        // Rounding grows only the fans, by at most a fifth of the half height. The minimum of two
        // distances is the union of their shapes.
        const float ends = std::min(polygon(up, right), polygon(up, left)) - std::min(r, halfHeight * 0.2f);
        return std::min(body, ends);
    }
    }
    return 1e9f;
}

// Matching is exact and case-sensitive, and *kind stays untouched for an unknown name. A new kind
// needs an entry in this table, its name in shapeKindNames and a case in Shape::distance.
bool parseShapeKind(const std::string& name, Shape::Kind* kind)
{
    static const struct
    {
        const char* name;
        Shape::Kind kind;
    } table[] = {
        {"rect", Shape::Kind::Rect},         {"circle", Shape::Kind::Circle},
        {"ring", Shape::Kind::Ring},         {"heart", Shape::Kind::Heart},
        {"star", Shape::Kind::Star},         {"diamond", Shape::Kind::Diamond},
        {"drop", Shape::Kind::Drop},         {"regular", Shape::Kind::Regular},
        {"triangle", Shape::Kind::Triangle}, {"polygon", Shape::Kind::Polygon},
        {"segment", Shape::Kind::Segment},   {"bean", Shape::Kind::Bean},
        {"wrapped", Shape::Kind::Wrapped},
    };
    for (const auto& entry : table)
        if (name == entry.name) {
            *kind = entry.kind;
            return true;
        }
    return false;
}

const char* shapeKindNames()
{
    return "rect, circle, ring, heart, star, diamond, drop, regular, triangle, polygon, segment, bean or "
           "wrapped";
}
