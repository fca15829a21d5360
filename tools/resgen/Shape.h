#pragma once

#include <string>
#include <vector>

// The outlines a layer of a picture is drawn from, as signed distances: a
// shape answers, for a point in pixels from its centre (y down), how far the
// point lies outside its edge (negative inside). Edges are smoothed by that
// distance, so every shape is anti-aliased without supersampling.
struct Shape
{
    enum class Kind
    {
        Rect,     // rectangle; "round" rounds its corners
        Circle,   // circle or ellipse filling the box
        Ring,     // circle outline of "thickness"; "sweep" < 360 leaves an arc open at the bottom
        Heart,    // tip at the bottom
        Star,     // "points" tips, "inner" depth 0 (flat) to 1 (thin spikes)
        Diamond,  // rhombus touching the middle of each side of the box
        Drop,     // teardrop: round bottom, pointed top
        Regular,  // regular polygon of "sides" sides, a corner at the top
        Triangle, // isosceles, apex at the top
        Polygon,  // "points" given in box units: -1 left/top to 1 right/bottom
        Segment,  // a stroke of "thickness" from "from" to "to" (box units), round caps
        Bean,     // a kidney bean, curved upwards
        Wrapped,  // a round sweet with two twisted wrapper ends, left and right
    };

    struct Point
    {
        float x = 0.f, y = 0.f;
    };

    Kind kind = Kind::Rect;
    float halfWidth = 0.f, halfHeight = 0.f; // pixels
    float round = 0.f;                       // corner rounding, pixels
    float rotate = 0.f;                      // degrees, clockwise
    int count = 5;                           // star points, polygon sides
    float inner = 0.5f;                      // star depth
    float thickness = 4.f;                   // ring and segment width, pixels
    float sweep = 360.f;                     // ring arc, degrees
    std::vector<Point> points;               // polygon corners, or the two ends of a segment

    // Signed distance in pixels of the point (pixels from the shape's centre, y down).
    float distance(float x, float y) const;
};

// The kind by its description name ("rect", "circle", ...); false for an unknown name.
bool parseShapeKind(const std::string& name, Shape::Kind* kind);
// The names parseShapeKind accepts, for messages.
const char* shapeKindNames();
