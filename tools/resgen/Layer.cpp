/*
 * Reads lists of layers from JSON and draws them into a float canvas. StyleLibrary::add() must
 * first supply the palette and styles that parseLayers() looks up; expand() then replaces each
 * "use" by the style's own layers, leaving a flat list for Canvas::draw(). Positions count from
 * the canvas centre with y down, and fills use box units, where the shape's box runs from -1 to 1.
 * Parsed colours have straight alpha, but the canvas stores them premultiplied: composite()
 * converts on the way in and pixel() on the way out. toNormalMap(), if used, comes between draw()
 * and copyTo().
 */
#include "Layer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using nlohmann::json;

constexpr float kPi = 3.14159265f;
constexpr float kMaxLength = 8192.f; // any length or position in pixels

// Divides by e1 - e0, so the two must differ; callers come here only with a positive soft or blur.
float smoothstep(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Share of a pixel inside an edge at signed distance d (pixels); `soft` widens the edge.
float coverage(float d, float soft)
{
    // The ramp is centred on the edge: soft = 4 gives full cover at d = -2, half at 0 and none at
    // 2.
    if (soft > 0.f) return 1.f - smoothstep(-soft / 2.f, soft / 2.f, d);
    // A hard edge still gets a ramp one pixel wide: d = -0.5 is full, 0 is half, 0.5 is empty.
    return std::clamp(0.5f - d, 0.f, 1.f);
}

// Colour and alpha are blended separately, as these are straight-alpha colours. t is not clamped,
// so callers keep it within 0 to 1.
Rgba mix(const Rgba& a, const Rgba& b, float t)
{
    Rgba r;
    for (int i = 0; i < 4; ++i)
        r[i] = a[i] + (b[i] - a[i]) * t;
    return r;
}

// ---- reading the description ----

bool fail(std::string* error, const std::string& message)
{
    *error = message;
    return false;
}

// Leaves *out alone on failure. The range is checked in double, before the value is narrowed to
// float.
bool number(const json& v, float lo, float hi, float* out)
{
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!(d >= lo && d <= hi)) return false;
    *out = static_cast<float>(d);
    return true;
}

// An absent key counts as success and leaves *out as it was, so callers put the default there
// first. Only a present but unfit value fails.
bool readNumber(const json& obj, const char* key, float lo, float hi, float* out, std::string* error)
{
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (number(*it, lo, hi, out)) return true;
    return fail(error, std::string("\"") + key + "\" must be a number from " + std::to_string(int(lo)) +
                           " to " + std::to_string(int(hi)));
}

// Like readNumber(), absence keeps the default. The comparison is made in long long so that a huge
// value cannot wrap into the range.
bool readInteger(const json& obj, const char* key, int lo, int hi, int* out, std::string* error)
{
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_number_integer() && it->get<long long>() >= lo && it->get<long long>() <= hi) {
        *out = int(it->get<long long>());
        return true;
    }
    return fail(error, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                           " to " + std::to_string(hi));
}

// x may already be written when y turns out to be bad, so callers must give up on false.
bool pair(const json& v, float lo, float hi, float* x, float* y)
{
    return v.is_array() && v.size() == 2 && number(v[0], lo, hi, x) && number(v[1], lo, hi, y);
}

bool readPair(const json& obj, const char* key, float lo, float hi, float* x, float* y, std::string* error)
{
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (pair(*it, lo, hi, x, y)) return true;
    return fail(error, std::string("\"") + key + "\" must be [x, y], each from " + std::to_string(int(lo)) +
                           " to " + std::to_string(int(hi)));
}

// Gives -1 for any other character, which parseRgba() tests for.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The readers treat an absent field as "keep the default", so without this check a misspelt name
// would be ignored silently. obj must be a JSON object, because key() throws on array elements.
bool checkKeys(const json& obj, const std::set<std::string>& allowed, std::string* error)
{
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!allowed.count(it.key())) return fail(error, "unknown field \"" + it.key() + "\"");
    return true;
}

bool readStops(const json& list, const StyleLibrary& library, std::vector<std::pair<float, Rgba>>* stops,
               std::string* error)
{
    if (!list.is_array() || list.size() < 1 || list.size() > size_t(kMaxStops))
        return fail(error, "\"stops\" must be a list of 1 to " + std::to_string(kMaxStops) + " colours");
    stops->clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        // [position, colour] or a colour alone, spread evenly.
        const bool placed =
            s.is_array() && s.size() == 2 && s[0].is_number() && (s[1].is_array() || s[1].is_string());
        // The even position follows from the index in the whole list: five stops give 0, 0.25,
        // 0.5, 0.75 and 1. A placed stop overwrites it below.
        float t = list.size() > 1 ? float(i) / float(list.size() - 1) : 0.f;
        Rgba c;
        if (placed && !number(s[0], 0.f, 1.f, &t))
            return fail(error, "a stop's position must be from 0 to 1");
        if (!parseRgba(placed ? s[1] : s, library, &c, error)) return false;
        // gradientAt() searches from the front and needs this order. Equal positions are allowed
        // and make a hard step between two colours.
        if (!stops->empty() && t < stops->back().first) return fail(error, "stops must be in rising order");
        stops->emplace_back(t, c);
    }
    return true;
}

// The kind is chosen by the first key found, in the order linear, radial, stripes, noise. Each
// branch allows only its own fields, so an object naming two kinds fails. *paint may be partly
// filled when this returns false.
bool readPaint(const json& v, const StyleLibrary& library, Paint* paint, bool* none, std::string* error)
{
    *none = false;
    // Tested before the palette lookup, so a palette colour called "none" cannot be used as a
    // fill.
    if (v.is_string() && v.get<std::string>() == "none") {
        *none = true;
        return true;
    }
    if (!v.is_object()) {
        Rgba c;
        if (!parseRgba(v, library, &c, error)) return false;
        paint->kind = Paint::Kind::Solid;
        paint->stops = {{0.f, c}};
        return true;
    }
    std::string why;
    if (v.contains("linear")) {
        paint->kind = Paint::Kind::Linear;
        const json& ends = v["linear"];
        if (!checkKeys(v, {"linear", "stops"}, error)) return false;
        if (!ends.is_array() || ends.size() != 2 || !pair(ends[0], -16.f, 16.f, &paint->a.x, &paint->a.y) ||
            !pair(ends[1], -16.f, 16.f, &paint->b.x, &paint->b.y))
            return fail(error, "\"linear\" must be [[x0, y0], [x1, y1]] in box units");
        // The contains() test is needed because [] on a const JSON object must not be given an
        // absent key.
        return v.contains("stops") ? readStops(v["stops"], library, &paint->stops, error)
                                   : fail(error, "a gradient needs \"stops\"");
    }
    if (v.contains("radial")) {
        paint->kind = Paint::Kind::Radial;
        if (!checkKeys(v, {"radial", "radius", "stops"}, error)) return false;
        if (!pair(v["radial"], -16.f, 16.f, &paint->a.x, &paint->a.y))
            return fail(error, "\"radial\" must be the centre [x, y] in box units");
        // The lower bound keeps Paint::at() from dividing by zero.
        if (!readNumber(v, "radius", 0.01f, 16.f, &paint->radius, error)) return false;
        return v.contains("stops") ? readStops(v["stops"], library, &paint->stops, error)
                                   : fail(error, "a gradient needs \"stops\"");
    }
    if (v.contains("stripes")) {
        paint->kind = Paint::Kind::Stripes;
        if (!checkKeys(v, {"stripes", "background", "angle", "width", "period", "offset"}, error))
            return false;
        // The gaps stay transparent unless "background" is given.
        Rgba band, gap{0.f, 0.f, 0.f, 0.f};
        if (!parseRgba(v["stripes"], library, &band, error)) return false;
        if (v.contains("background") && !parseRgba(v["background"], library, &gap, error)) return false;
        // Paint::at() reads these two by index, band first and gap second; their positions play no
        // part for stripes.
        paint->stops = {{0.f, band}, {1.f, gap}};
        return readNumber(v, "angle", -360.f, 360.f, &paint->angle, error) &&
               readNumber(v, "width", 0.1f, kMaxLength, &paint->width, error) &&
               readNumber(v, "period", 0.2f, kMaxLength, &paint->period, error) &&
               readNumber(v, "offset", -kMaxLength, kMaxLength, &paint->offset, error);
    }
    if (v.contains("noise")) {
        paint->kind = Paint::Kind::Noise;
        if (!checkKeys(v, {"noise", "octaves", "seed", "stops"}, error)) return false;
        if (!readInteger(v, "noise", 1, kMaxNoiseCells, &paint->cells, error) ||
            !readInteger(v, "octaves", 1, kMaxNoiseOctaves, &paint->octaves, error))
            return false;
        // Read as an int, with 0 as the lower bound, so the cast to unsigned keeps the value.
        int seed = 0;
        if (!readInteger(v, "seed", 0, kMaxNoiseSeed, &seed, error)) return false;
        paint->seed = uint32_t(seed);
        return v.contains("stops") ? readStops(v["stops"], library, &paint->stops, error)
                                   : fail(error, "noise needs \"stops\"");
    }
    return fail(error, "a fill object must hold \"linear\", \"radial\", \"stripes\" or \"noise\"");
}

bool readShadow(const json& v, const StyleLibrary& library, Layer::Shadow* s, std::string* error)
{
    if (!v.is_object()) return fail(error, "a shadow must be an object");
    if (!checkKeys(v, {"offset", "blur", "spread", "color"}, error)) return false;
    if (v.contains("color") && !parseRgba(v["color"], library, &s->colour, error)) return false;
    return readPair(v, "offset", -kMaxLength, kMaxLength, &s->dx, &s->dy, error) &&
           readNumber(v, "blur", 0.f, kMaxLength, &s->blur, error) &&
           readNumber(v, "spread", -kMaxLength, kMaxLength, &s->spread, error);
}

// Takes one id or a list. Whether the ids exist can only be told once styles are expanded, so
// parseLayers() checks that later.
bool readIds(const json& obj, const char* key, std::vector<std::string>* ids, std::string* error)
{
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (it->is_string()) {
        ids->push_back(it->get<std::string>());
        return true;
    }
    if (it->is_array()) {
        for (const json& e : *it) {
            if (!e.is_string()) return fail(error, std::string("\"") + key + "\" must name layer ids");
            ids->push_back(e.get<std::string>());
        }
        return true;
    }
    return fail(error, std::string("\"") + key + "\" must be a layer id or a list of them");
}

// Multiplies what is measured in pixels and leaves ratios, angles, counts and box-unit points
// alone, since those follow the box. The position is scaled first and then moved: cx = 10 with s =
// 2 and dx = 5 ends at 25. Any new length field of a layer has to be added here, or it will not
// scale inside styles.
void scaleLayer(Layer& l, float s, float dx, float dy)
{
    l.cx = l.cx * s + dx;
    l.cy = l.cy * s + dy;
    l.shape.halfWidth *= s;
    l.shape.halfHeight *= s;
    l.shape.round *= s;
    l.shape.thickness *= s;
    l.inset *= s;
    l.soft *= s;
    l.outlineWidth *= s;
    l.fill.width *= s;
    l.fill.period *= s;
    l.fill.offset *= s;
    for (Layer::Shadow& sh : l.shadows) {
        sh.dx *= s;
        sh.dy *= s;
        sh.blur *= s;
        sh.spread *= s;
    }
}

bool readLayer(const json& v, const StyleLibrary& library, int width, int height, Layer* l,
               std::string* error)
{
    static const std::set<std::string> keys = {
        "id",     "shape", "at",   "size",    "round", "rotate",  "count",  "inner", "thickness", "sweep",
        "points", "inset", "soft", "opacity", "fill",  "outline", "shadow", "clip",  "cut",       "blend"};
    if (!checkKeys(v, keys, error)) return false;
    if (v.contains("id") && !v["id"].is_string()) return fail(error, "\"id\" must be a string");
    if (v.contains("id")) l->id = v["id"].get<std::string>();
    if (v.contains("shape")) {
        if (!v["shape"].is_string() || !parseShapeKind(v["shape"].get<std::string>(), &l->shape.kind))
            return fail(error, std::string("\"shape\" must be one of ") + shapeKindNames());
    }
    // Without "size" the shape's box covers the whole picture.
    float w = float(width), h = float(height);
    if (!readPair(v, "at", -kMaxLength, kMaxLength, &l->cx, &l->cy, error) ||
        !readPair(v, "size", 0.f, kMaxLength, &w, &h, error))
        return false;
    l->shape.halfWidth = w / 2.f;
    l->shape.halfHeight = h / 2.f;
    // Goes through the float reader, so a fraction is accepted and cut off: 5.7 becomes 5.
    float count = float(l->shape.count);
    if (!readNumber(v, "round", 0.f, kMaxLength, &l->shape.round, error) ||
        !readNumber(v, "rotate", -3600.f, 3600.f, &l->shape.rotate, error) ||
        !readNumber(v, "count", 3.f, 64.f, &count, error) ||
        !readNumber(v, "inner", 0.f, 1.f, &l->shape.inner, error) ||
        !readNumber(v, "thickness", 0.f, kMaxLength, &l->shape.thickness, error) ||
        !readNumber(v, "sweep", 0.f, 360.f, &l->shape.sweep, error) ||
        !readNumber(v, "inset", -kMaxLength, kMaxLength, &l->inset, error) ||
        !readNumber(v, "soft", 0.f, kMaxLength, &l->soft, error) ||
        !readNumber(v, "opacity", 0.f, 1.f, &l->opacity, error))
        return false;
    l->shape.count = int(count);
    if (v.contains("points")) {
        const json& pts = v["points"];
        if (!pts.is_array() || pts.size() > size_t(kMaxPolygonPoints))
            return fail(error, "\"points\" must be a list of at most " + std::to_string(kMaxPolygonPoints) +
                                   " [x, y] in box units");
        for (const json& p : pts) {
            Shape::Point pt;
            if (!pair(p, -16.f, 16.f, &pt.x, &pt.y))
                return fail(error, "\"points\" must hold [x, y] in box units");
            l->shape.points.push_back(pt);
        }
    }
    // Must wait until both "shape" and "points" are read. Other shapes may carry points without a
    // minimum number.
    if (l->shape.kind == Shape::Kind::Polygon && l->shape.points.size() < 3)
        return fail(error, "a polygon needs at least 3 \"points\"");
    if (l->shape.kind == Shape::Kind::Segment && l->shape.points.size() != 2)
        return fail(error, "a segment needs 2 \"points\"");
    // A layer without "fill" is painted opaque white, so this has to be set before the fill is
    // read.
    l->fill.stops = {{0.f, {1.f, 1.f, 1.f, 1.f}}};
    if (v.contains("fill")) {
        bool none = false;
        std::string why;
        if (!readPaint(v["fill"], library, &l->fill, &none, &why)) return fail(error, "\"fill\": " + why);
        l->hasFill = !none;
    }
    if (v.contains("outline")) {
        const json& o = v["outline"];
        std::string why;
        // A non-object stops the chain before anything fills `why`, hence the general message
        // below for that case.
        if (!o.is_object() || !checkKeys(o, {"width", "color"}, &why) ||
            !readNumber(o, "width", 0.f, kMaxLength, &l->outlineWidth, &why) ||
            (o.contains("color") && !parseRgba(o["color"], library, &l->outlineColour, &why)))
            return fail(error, "\"outline\": " +
                                   (why.empty() ? std::string("must be {\"width\", \"color\"}") : why));
    }
    if (v.contains("shadow")) {
        const json& s = v["shadow"];
        std::string why;
        // A single shadow is wrapped into a list so that both spellings share one loop. The order
        // is kept, and draw() paints the first one lowest.
        const json list = s.is_array() ? s : json::array({s});
        for (const json& e : list) {
            Layer::Shadow sh;
            if (!readShadow(e, library, &sh, &why)) return fail(error, "\"shadow\": " + why);
            l->shadows.push_back(sh);
        }
    }
    if (!readIds(v, "clip", &l->clip, error) || !readIds(v, "cut", &l->cut, error)) return false;
    if (v.contains("blend")) {
        const std::string b = v["blend"].is_string() ? v["blend"].get<std::string>() : "";
        if (b == "normal")
            l->blend = Layer::Blend::Normal;
        else if (b == "add")
            l->blend = Layer::Blend::Add;
        else if (b == "multiply")
            l->blend = Layer::Blend::Multiply;
        else if (b == "erase")
            l->blend = Layer::Blend::Erase;
        else
            return fail(error, "\"blend\" must be \"normal\", \"add\", \"multiply\" or \"erase\"");
    }
    return true;
}

// Appends the layers of one list to *out, calling itself for every "use". depth counts the styles
// entered so far. Each level puts its own "layer N" in front of the message, so an error inside a
// style reads as a path to the bad entry.
bool expand(const json& list, const StyleLibrary& library, int width, int height, int depth,
            std::vector<Layer>* out, std::string* error)
{
    if (!list.is_array()) return fail(error, "\"layers\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& v = list[i];
        const std::string where = "layer " + std::to_string(i) + ": ";
        std::string why;
        if (!v.is_object()) return fail(error, where + "not an object");
        if (v.contains("use")) {
            if (!checkKeys(v, {"use", "at", "scale"}, &why)) return fail(error, where + why);
            const std::string name = v["use"].is_string() ? v["use"].get<std::string>() : "";
            auto style = library.styles.find(name);
            if (style == library.styles.end()) return fail(error, where + "no style \"" + name + "\"");
            // Also what ends the recursion when a style uses itself, directly or through another.
            if (depth >= kMaxStyleDepth)
                return fail(error, where + "styles nest deeper than " + std::to_string(kMaxStyleDepth));
            float dx = 0.f, dy = 0.f, s = 1.f;
            if (!readPair(v, "at", -kMaxLength, kMaxLength, &dx, &dy, &why) ||
                !readNumber(v, "scale", 0.01f, 100.f, &s, &why))
                return fail(error, where + why);
            // Collected apart from *out so that the scaling touches only this style's layers. For
            // nested styles the inner scale and move are applied first, then the outer ones.
            std::vector<Layer> inner;
            // A style is laid out on the picture's own size, then scaled about the centre and moved.
            if (!expand(style->second, library, width, height, depth + 1, &inner, &why))
                return fail(error, where + "style \"" + name + "\": " + why);
            for (Layer& l : inner) {
                scaleLayer(l, s, dx, dy);
                out->push_back(std::move(l));
            }
        } else {
            Layer l;
            if (!readLayer(v, library, width, height, &l, &why)) return fail(error, where + why);
            out->push_back(std::move(l));
        }
        // Checked after each entry and at every depth, so nested styles that multiply each other
        // are stopped before the list grows without bound.
        if (out->size() > size_t(kMaxLayers))
            return fail(error, "more than " + std::to_string(kMaxLayers) + " layers");
    }
    return true;
}

} // namespace

// Stops must be in rising order. Values of t before the first or after the last stop take that
// stop's colour, so callers need not clamp. With black at 0 and white at 1, t = 0.25 gives a
// quarter grey.
Rgba gradientAt(const std::vector<std::pair<float, Rgba>>& stops, float t)
{
    if (stops.empty()) return {0.f, 0.f, 0.f, 0.f};
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second,
                       span > 0.f ? (t - stops[i - 1].first) / span : 1.f);
        }
    }
    return stops.back().second;
}

namespace {

// A lattice value in [0, 1] from integer coordinates (an integer hash: the same on every machine).
float latticeValue(uint32_t x, uint32_t y, uint32_t seed)
{
    // Relies on unsigned arithmetic, which wraps by definition; signed integers would make the
    // overflow undefined. The + 1 lets a seed of 0 take part too.
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ (seed + 1u) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeps 24 bits because a float holds such integers exactly. Both 0 and 1 can occur.
    return float(h & 0xffffffu) / float(0xffffffu);
}

// Smoothly interpolated lattice values with `period` cells before they repeat.
float valueNoise(float x, float y, int period, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    // These weights have zero slope at the lattice points, so no creases show between cells.
    const float sx = tx * tx * (3.f - 2.f * tx), sy = ty * ty * (3.f - 2.f * ty);
    // % keeps the sign of a negative value, so the period is added and the remainder taken again:
    // with period 4, -1 becomes 3.
    auto wrap = [period](float v) { return uint32_t(((long long)v % period + period) % period); };
    // The last cell's right neighbour wraps back to 0, which makes the left and right edges match,
    // and likewise top and bottom.
    const uint32_t x0 = wrap(fx), x1 = wrap(fx + 1.f), y0 = wrap(fy), y1 = wrap(fy + 1.f);
    const float top =
        latticeValue(x0, y0, seed) + (latticeValue(x1, y0, seed) - latticeValue(x0, y0, seed)) * sx;
    const float bottom =
        latticeValue(x0, y1, seed) + (latticeValue(x1, y1, seed) - latticeValue(x0, y1, seed)) * sx;
    return top + (bottom - top) * sy;
}

} // namespace

// ux and uy are box units for gradients and noise; px and py are pixels from the layer's centre
// for stripes. draw() passes both unrotated, so the shape's rotate does not turn the fill.
Rgba Paint::at(float ux, float uy, float px, float py) const
{
    switch (kind) {
    case Kind::Solid:
        return stops.empty() ? Rgba{0.f, 0.f, 0.f, 0.f} : stops.front().second;
    case Kind::Linear: {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        // Projects the point onto the line from a to b. For a = (-1, 0) and b = (1, 0) the box
        // centre gives 1 * 2 / 4 = 0.5. Ends that coincide would divide by zero and use t = 0
        // instead.
        const float t = len2 > 0.f ? ((ux - a.x) * dx + (uy - a.y) * dy) / len2 : 0.f;
        return gradientAt(stops, t);
    }
    case Kind::Radial: {
        const float dx = ux - a.x, dy = uy - a.y;
        // The distance is in box units, so on a box that is not square the rings become ellipses.
        return gradientAt(stops, std::sqrt(dx * dx + dy * dy) / radius);
    }
    case Kind::Stripes: {
        // Distance across the bands: along the normal of the stripe direction.
        const float r = angle * kPi / 180.f;
        // At angle 0 this is py - offset, which gives horizontal bands; at 90 it is -px - offset,
        // which gives vertical ones.
        const float across = -px * std::sin(r) + py * std::cos(r) - offset;
        float m = std::fmod(across, period);
        // fmod keeps the sign of its first argument: with period 10, -3 stays -3 and must become
        // 7, or the pattern would break at the zero line.
        if (m < 0.f) m += period;
        const float fromCentre = std::fabs(m - period / 2.f); // bands are centred at half periods
        // With period 20 and width 8 the band is centred at 10: full up to 3.5 pixels away, half
        // at 4 and gone at 4.5.
        const float band = std::clamp(width / 2.f - fromCentre + 0.5f, 0.f, 1.f);
        return mix(stops[1].second, stops[0].second, band);
    }
    case Kind::Noise: {
        // Octave o has cells * 2^o cells across the box at half the weight of the one before.
        const float x = (ux + 1.f) * 0.5f * float(cells), y = (uy + 1.f) * 0.5f * float(cells);
        float sum = 0.f, weight = 1.f, total = 0.f;
        for (int o = 0; o < octaves; ++o) {
            const float f = float(1 << o);
            // The repeat length grows with the frequency, so every octave still tiles across the
            // box. Each gets another seed, as otherwise they would share lattice values.
            sum += weight * valueNoise(x * f, y * f, cells << o, seed + uint32_t(o) * 7919u);
            total += weight;
            weight *= 0.5f;
        }
        // Dividing by the summed weights, 1 + 0.5 + 0.25 = 1.75 for three octaves, brings the
        // result back to 0 to 1.
        return gradientAt(stops, sum / total);
    }
    }
    return {0.f, 0.f, 0.f, 0.f};
}

Canvas::Canvas(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _px(size_t(_width) * size_t(_height) * 4, 0.f)
{
}

// Blends a straight-alpha colour into one premultiplied pixel. index counts pixels, not floats,
// and is not checked; draw() keeps it on the canvas.
void Canvas::composite(int index, const Rgba& src, Layer::Blend blend)
{
    float* d = &_px[size_t(index) * 4];
    const float a = src[3];
    // With no alpha each of the modes below would leave the pixel as it is.
    if (a <= 0.f) return;
    switch (blend) {
    case Layer::Blend::Normal:
        for (int i = 0; i < 3; ++i)
            d[i] = src[i] * a + d[i] * (1.f - a);
        d[3] = a + d[3] * (1.f - a);
        break;
    // Colours stop at 1 but may exceed the pixel's alpha, which is why pixel() caps them after its
    // division.
    case Layer::Blend::Add:
        for (int i = 0; i < 3; ++i)
            d[i] = std::min(d[i] + src[i] * a, 1.f);
        d[3] = a + d[3] * (1.f - a);
        break;
    // Alpha is left alone, so multiplying never paints on empty canvas. src alpha fades the factor
    // towards 1: 0.2 at half alpha multiplies by 0.6.
    case Layer::Blend::Multiply:
        for (int i = 0; i < 3; ++i)
            d[i] *= 1.f - a + a * src[i];
        break;
    // Scales colour and alpha alike, as premultiplied storage needs. Only the source's alpha
    // counts, not its colour.
    case Layer::Blend::Erase:
        for (int i = 0; i < 4; ++i)
            d[i] *= 1.f - a;
        break;
    }
}

// Paints the layers in list order, later ones on top. For each pixel of a layer the shadows go
// first, then the fill, then the outline, all weakened by the same opacity, clips and cuts.
void Canvas::draw(const std::vector<Layer>& layers)
{
    const float ox = _width / 2.f, oy = _height / 2.f;
    // Another layer's cover as a mask: its shape, inset and soft edge only. Its opacity, fill,
    // outline and own clips do not count, so a layer with fill "none" can still serve as a mask.
    auto inside = [&](const Layer& l, float x, float y) {
        return coverage(l.shape.distance(x - ox - l.cx, y - oy - l.cy) + l.inset, l.soft);
    };
    for (size_t n = 0; n < layers.size(); ++n) {
        const Layer& l = layers[n];
        // A clip or cut names the latest earlier layer of that id.
        std::vector<const Layer*> clips, cuts;
        // Searches backwards from the layer just before this one, so an id used several times, as
        // when a style is repeated, means its nearest earlier use. An unknown id is skipped here;
        // parseLayers() has already refused it.
        auto latest = [&](const std::string& id) -> const Layer* {
            for (size_t k = n; k-- > 0;)
                if (layers[k].id == id) return &layers[k];
            return nullptr;
        };
        for (const std::string& id : l.clip)
            if (const Layer* c = latest(id)) clips.push_back(c);
        for (const std::string& id : l.cut)
            if (const Layer* c = latest(id)) cuts.push_back(c);
        // Only pixels near the shape can be touched: its extent grown by the edge, the shadows and rotation.
        float rx = l.shape.halfWidth, ry = l.shape.halfHeight;
        // Points may lie far outside the box, up to 16 box units, so the extent comes from them
        // and not from the box.
        if (l.shape.kind == Shape::Kind::Polygon || l.shape.kind == Shape::Kind::Segment) {
            rx = ry = 0.f;
            for (const Shape::Point& p : l.shape.points) {
                rx = std::max(rx, std::fabs(p.x) * l.shape.halfWidth);
                ry = std::max(ry, std::fabs(p.y) * l.shape.halfHeight);
            }
        }
        // The half diagonal holds the shape at any angle: half sides of 3 and 4 give 5 both ways.
        if (l.shape.rotate != 0.f) rx = ry = std::sqrt(rx * rx + ry * ry);
        // A negative inset enlarges the shape, while a positive one is ignored as it only shrinks
        // it. The extra 2 pixels leave room for smoothed edges.
        const float grow = std::max(-l.inset, 0.f) + l.soft + l.shape.thickness + 2.f;
        // Starting at 0 means that shadows can widen the area but never cut off the shape itself.
        float sx0 = 0.f, sx1 = 0.f, sy0 = 0.f, sy1 = 0.f;
        for (const Layer::Shadow& s : l.shadows) {
            const float g = s.blur + std::max(s.spread, 0.f);
            sx0 = std::min(sx0, s.dx - g);
            sx1 = std::max(sx1, s.dx + g);
            sy0 = std::min(sy0, s.dy - g);
            sy1 = std::max(sy1, s.dy + g);
        }
        // Clamped to the canvas, which keeps the pixel index valid. A layer wholly outside ends up
        // with an empty range and draws nothing.
        const int x0 = std::max(0, int(std::floor(ox + l.cx - rx - grow + sx0)));
        const int x1 = std::min(_width, int(std::ceil(ox + l.cx + rx + grow + sx1)));
        const int y0 = std::max(0, int(std::floor(oy + l.cy - ry - grow + sy0)));
        const int y1 = std::min(_height, int(std::ceil(oy + l.cy + ry + grow + sy1)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Clips multiply, so several of them leave only their common area; a cut keeps
                // what lies outside it. Two clips that each half cover a pixel keep a quarter.
                float keep = l.opacity;
                for (const Layer* c : clips)
                    keep *= inside(*c, px, py);
                for (const Layer* c : cuts)
                    keep *= 1.f - inside(*c, px, py);
                if (keep <= 0.f) continue;
                const float lx = px - ox - l.cx, ly = py - oy - l.cy;
                for (const Layer::Shadow& s : l.shadows) {
                    // Shifting the point back by the offset moves the shadow forward. Spread
                    // lowers the distance and so grows the shadow, the reverse of inset.
                    const float d = l.shape.distance(lx - s.dx, ly - s.dy) + l.inset - s.spread;
                    const float a = s.blur > 0.f ? 1.f - smoothstep(-s.blur, s.blur, d) : coverage(d, 0.f);
                    Rgba c = s.colour;
                    c[3] *= a * keep;
                    // An erasing layer still casts a visible shadow, as its shadow is painted
                    // normally.
                    composite(y * _width + x, c,
                              l.blend == Layer::Blend::Erase ? Layer::Blend::Normal : l.blend);
                }
                const float d = l.shape.distance(lx, ly) + l.inset;
                const float cover = coverage(d, l.soft);
                if (l.hasFill && cover > 0.f) {
                    // A box with no width or height would divide by zero; its centre value is used
                    // instead.
                    const float ux = l.shape.halfWidth > 0.f ? lx / l.shape.halfWidth : 0.f;
                    const float uy = l.shape.halfHeight > 0.f ? ly / l.shape.halfHeight : 0.f;
                    Rgba c = l.fill.at(ux, uy, lx, ly);
                    c[3] *= cover * keep;
                    composite(y * _width + x, c, l.blend);
                }
                if (l.outlineWidth > 0.f && cover > 0.f) {
                    // The outline lies inside the edge: cover of the shape minus cover of the same
                    // shape shrunk by the line's width. For width 3, d = -1 gives 1 - 0 = 1 and d
                    // = -4 gives 1 - 1 = 0. It is drawn even when the layer has no fill.
                    const float band = cover - coverage(d + l.outlineWidth, l.soft);
                    Rgba c = l.outlineColour;
                    c[3] *= std::max(band, 0.f) * keep;
                    composite(y * _width + x, c, l.blend);
                }
            }
        }
    }
}

// Returns straight alpha, dividing the stored colour by its alpha. Positions off the canvas and
// empty pixels give transparent black, which also avoids a division by zero.
Rgba Canvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0.f, 0.f, 0.f, 0.f};
    const float* p = &_px[(size_t(y) * _width + x) * 4];
    if (p[3] <= 0.f) return {0.f, 0.f, 0.f, 0.f};
    return {std::min(p[0] / p[3], 1.f), std::min(p[1] / p[3], 1.f), std::min(p[2] / p[3], 1.f),
            std::min(p[3], 1.f)};
}

// Replaces the picture in place by surface normals taken from its brightness as a height. Run it
// once, after all drawing, since afterwards the pixels hold directions and no longer colours.
void Canvas::toNormalMap(float depth, int smooth)
{
    const size_t n = size_t(_width) * size_t(_height);
    // Heights live in their own buffer because the canvas is overwritten below while neighbouring
    // heights are still needed.
    std::vector<float> h(n), tmp(n);
    for (size_t i = 0; i < n; ++i) {
        const float* p = &_px[i * 4];
        h[i] = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; // premultiplied: brightness times alpha
    }
    // Box blurs, one pass per axis and step, so the height has no steps at anti-aliased edges.
    for (int pass = 0; pass < std::clamp(smooth, 0, 16); ++pass) {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                // Pixels beyond the border repeat the border pixel, so the blur does not darken
                // the edges. Reading h and writing tmp keeps blurred values out of the same pass.
                const int l = std::max(x - 1, 0), r = std::min(x + 1, _width - 1);
                tmp[size_t(y) * _width + x] =
                    (h[size_t(y) * _width + l] + h[size_t(y) * _width + x] + h[size_t(y) * _width + r]) / 3.f;
            }
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                const int u = std::max(y - 1, 0), d = std::min(y + 1, _height - 1);
                h[size_t(y) * _width + x] = (tmp[size_t(u) * _width + x] + tmp[size_t(y) * _width + x] +
                                             tmp[size_t(d) * _width + x]) /
                                            3.f;
            }
    }
    auto at = [&](int x, int y) {
        return h[size_t(std::clamp(y, 0, _height - 1)) * _width + std::clamp(x, 0, _width - 1)];
    };
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Slope between the two neighbours, scaled by depth: heights of 0.2 and 0.6 with depth
            // 2 give 0.4. A height rising to the right tilts the normal to the left.
            const float gx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * depth;
            const float gyDown = (at(x, y + 1) - at(x, y - 1)) * 0.5f * depth;
            float nx = -gx, ny = gyDown, nz = 1.f; // y up: a height rising downwards tilts the normal up
            // nz is 1, so the length is at least 1 and the division is always possible.
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len;
            ny /= len;
            nz /= len;
            float* p = &_px[(size_t(y) * _width + x) * 4];
            // Maps -1 to 1 onto 0 to 1, so flat ground becomes (0.5, 0.5, 1).
            p[0] = nx * 0.5f + 0.5f;
            p[1] = ny * 0.5f + 0.5f;
            p[2] = nz * 0.5f + 0.5f;
            // Full alpha makes premultiplied and straight values the same, so pixel() returns the
            // normals unchanged. Empty areas become opaque too.
            p[3] = 1.f;
        }
}

// Sets each pixel outright, transparent ones included, and so replaces what the picture held there
// without blending.
void Canvas::copyTo(Picture& picture, int x, int y) const
{
    for (int j = 0; j < _height; ++j)
        for (int i = 0; i < _width; ++i) {
            const Rgba c = pixel(i, j);
            Picture::Colour out;
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
            picture.set(x + i, y + j, out);
        }
}

// Accepts a hex string, a palette name or a list of numbers, and writes *out only on success.
// Alpha is 1 when left out.
bool parseRgba(const nlohmann::json& value, const StyleLibrary& library, Rgba* out, std::string* error)
{
    const char* expected =
        "a colour must be [r, g, b], [r, g, b, a] (0 to 255), \"#rrggbb\", \"#rrggbbaa\" or a "
        "palette name";
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (!s.empty() && s[0] == '#') {
            if (s.size() != 7 && s.size() != 9) return fail(error, expected);
            Rgba c{0.f, 0.f, 0.f, 1.f};
            // Steps through the digit pairs after the '#': i is 0, 2, 4 for seven characters and
            // also 6 for nine. "#ff8000" gives 1, 128 / 255 and 0.
            for (size_t i = 0; i + 1 < s.size() - 1; i += 2) {
                const int hi = hexDigit(s[1 + i]), lo = hexDigit(s[2 + i]);
                if (hi < 0 || lo < 0) return fail(error, expected);
                c[i / 2] = float(hi * 16 + lo) / 255.f;
            }
            *out = c;
            return true;
        }
        // Names starting with '#' never get here, so such a palette entry could not be found.
        auto it = library.palette.find(s);
        if (it == library.palette.end()) return fail(error, "no palette colour \"" + s + "\"");
        *out = it->second;
        return true;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return fail(error, expected);
    Rgba c{0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < value.size(); ++i) {
        float v = 0.f;
        // Fractions are accepted, and alpha uses the same 0 to 255 scale as the colours.
        if (!number(value[i], 0.f, 255.f, &v)) return fail(error, expected);
        c[i] = v / 255.f;
    }
    *out = c;
    return true;
}

// On false *out may hold some of the layers, so the caller should not draw it.
bool parseLayers(const nlohmann::json& list, const StyleLibrary& library, int width, int height,
                 std::vector<Layer>* out, std::string* error)
{
    out->clear();
    if (!expand(list, library, width, height, 0, out, error)) return false;
    // Ids are checked on the expanded list, so those inside styles count as well.
    std::set<std::string> seen;
    for (size_t i = 0; i < out->size(); ++i) {
        const Layer& l = (*out)[i];
        for (const auto* ids : {&l.clip, &l.cut})
            for (const std::string& id : *ids)
                if (!seen.count(id))
                    return fail(error, "layer " + std::to_string(i) + " (after styles): \"" + id +
                                           "\" names no earlier layer");
        // Added only after the layer's own clips and cuts are checked, so a layer cannot name
        // itself. Repeated ids are allowed.
        if (!l.id.empty()) seen.insert(l.id);
    }
    return true;
}

// Can be called for several documents, each adding to what is there; both parts are optional.
// Entries taken in before an error stay in the library.
bool StyleLibrary::add(const nlohmann::json& doc, std::string* error)
{
    if (auto p = doc.find("palette"); p != doc.end()) {
        if (!p->is_object()) return fail(error, "\"palette\" must map names to colours");
        for (auto it = p->begin(); it != p->end(); ++it) {
            Rgba c;
            std::string why;
            // Looks up names in the palette built so far, so an entry may refer to an earlier one.
            // The JSON library walks keys in sorted order by default: "edge" cannot refer to "rim"
            // from the same document, but "rim" can refer to "edge".
            if (!parseRgba(it.value(), *this, &c, &why))
                return fail(error, "palette \"" + it.key() + "\": " + why);
            // emplace() does not replace an existing entry, so a repeated name is caught here,
            // across documents too.
            if (!palette.emplace(it.key(), c).second)
                return fail(error, "palette \"" + it.key() + "\" is defined twice");
        }
    }
    if (auto s = doc.find("styles"); s != doc.end()) {
        if (!s->is_object()) return fail(error, "\"styles\" must map names to lists of layers");
        for (auto it = s->begin(); it != s->end(); ++it) {
            if (!it.value().is_array())
                return fail(error, "style \"" + it.key() + "\" must be a list of layers");
            // The list is stored as raw JSON and read only when a layer uses it. Styles may
            // therefore refer to ones added later, and a mistake inside a style shows up only on
            // use.
            if (!styles.emplace(it.key(), it.value()).second)
                return fail(error, "style \"" + it.key() + "\" is defined twice");
        }
    }
    return true;
}
