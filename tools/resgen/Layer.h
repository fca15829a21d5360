#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Picture.h"
#include "Shape.h"

// Straight RGBA, each 0 to 1.
using Rgba = std::array<float, 4>;

// How a layer is coloured inside its shape. Gradient and stripe coordinates
// are in the layer's box units: -1 is the left or top edge, 1 the right or bottom.
struct Paint
{
    enum class Kind
    {
        Solid,
        Linear,  // from `a` to `b`
        Radial,  // centre `a`, radius `radius` (box units)
        Stripes, // bands of `width` pixels every `period` pixels across the angle; `stops[1]` between them
        Noise,   // value noise of `cells` lattice cells across the box, `octaves` layers, mapped through
                 // `stops`
    };
    Kind kind = Kind::Solid;
    std::vector<std::pair<float, Rgba>> stops; // position 0 to 1, colour; Solid uses the first
    Shape::Point a, b;
    float radius = 1.f;
    float angle = 0.f; // stripes: 0 horizontal bands, 90 vertical
    float width = 4.f, period = 8.f, offset = 0.f;
    int cells = 8, octaves = 1; // noise: it repeats across the box's edges, so a whole-picture box tiles
    uint32_t seed = 0;

    Rgba at(float ux, float uy, float px, float py) const;
};

// One drawn shape of a picture, with its fill, outline and shadows.
struct Layer
{
    enum class Blend
    {
        Normal,
        Add,      // adds light: glows and sparkles
        Multiply, // darkens what lies below; the alpha below is kept
        Erase,    // removes what lies below by the layer's coverage
    };
    struct Shadow
    {
        float dx = 0.f, dy = 0.f, blur = 0.f, spread = 0.f;
        Rgba colour{0.f, 0.f, 0.f, 0.5f};
    };

    std::string id;
    Shape shape;
    float cx = 0.f, cy = 0.f; // centre, pixels from the picture's centre (y down)
    float inset = 0.f;        // pixels the edge moves inwards (negative: outwards)
    float soft = 0.f;         // width of a blurred edge, pixels (0: a crisp anti-aliased edge)
    float opacity = 1.f;
    bool hasFill = true;
    Paint fill;
    float outlineWidth = 0.f;
    Rgba outlineColour{0.f, 0.f, 0.f, 1.f};
    std::vector<Shadow> shadows;        // drawn below the fill
    std::vector<std::string> clip, cut; // ids of earlier layers whose shapes keep or remove this one
    Blend blend = Blend::Normal;
};

// The colour at t (0 to 1) of gradient stops in rising order; transparent without stops.
Rgba gradientAt(const std::vector<std::pair<float, Rgba>>& stops, float t);

// Premultiplied RGBA in floats, for composing layers before a picture is written.
class Canvas
{
  public:
    Canvas(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    // Draws the layers in order; a clip or cut naming no earlier layer is ignored (checked when parsing).
    void draw(const std::vector<Layer>& layers);
    // Straight RGBA of a pixel, 0 to 1.
    Rgba pixel(int x, int y) const;
    // Replaces the colours by a normal map of their brightness times alpha taken as height:
    // x right, y up, z out of the picture, each mapped from [-1, 1] to [0, 255]; opaque.
    void toNormalMap(float depth, int smooth);
    // Writes the canvas into the picture with its top-left corner at (x, y).
    void copyTo(Picture& picture, int x, int y) const;

  private:
    void composite(int index, const Rgba& src, Layer::Blend blend);
    int _width, _height;
    std::vector<float> _px; // premultiplied
};

// Shared definitions of the descriptions: named colours and named layer lists.
struct StyleLibrary
{
    std::map<std::string, Rgba> palette;
    std::map<std::string, nlohmann::json> styles; // name -> list of layers
    // Adds the "palette" and "styles" of a description; false with *error on a bad entry or a repeated name.
    bool add(const nlohmann::json& doc, std::string* error);
};

// Limits of the layer descriptions.
constexpr int kMaxLayers = 1024;  // per picture, after styles are expanded (a map screen's road is ~300)
constexpr int kMaxStyleDepth = 8; // styles using styles
constexpr int kMaxStops = 16;
constexpr int kMaxPolygonPoints = 64;
constexpr int kMaxNoiseCells = 256;
constexpr int kMaxNoiseOctaves = 6;
constexpr int kMaxNoiseSeed = 65535;

// A colour: [r, g, b], [r, g, b, a] (0 to 255), "#rrggbb", "#rrggbbaa" or a palette name.
bool parseRgba(const nlohmann::json& value, const StyleLibrary& library, Rgba* out, std::string* error);
// The "layers" list of a picture of that size, styles expanded; false with *error naming the layer and field.
// A layer without "size" fills the picture (width by height pixels).
bool parseLayers(const nlohmann::json& list, const StyleLibrary& library, int width, int height,
                 std::vector<Layer>* out, std::string* error);
