/*
 * Turns a JSON description into a sheet of 9 by 3 board-frame pieces, colouring each pixel by its
 * distance to the board. parse() fills the fields and checks that they fit into a piece. render()
 * then takes the cell arrangement of each piece from cornerAt(), measures every pixel with
 * boardDistance() and stacks shadow, rim and outline by that one number, which is negative inside
 * the board. The limits that render() relies on are checked in parse() alone.
 */
#include "EdgeSet.h"

#include <algorithm>
#include <cmath>

namespace {

// The four cells around a corner: north-west, north-east, south-west, south-east.
struct Corner
{
    bool nw, ne, sw, se;
    bool raised;    // a south cell whose north neighbour is missing reaches "top" pixels higher
    bool sprinkles; // decoration of the second bottom edge
};

Corner cornerAt(int col, int row)
{
    static const char* const layout[3][9] = {
        {"0001", "0011", "0010", "1110", "1100", "1101", "0001", "0011", "0010"},
        {"0101", "1111", "1010", "1010", "0000", "0101", "1011", "", "0111"},
        {"0100", "1100", "1000", "1011", "0011", "0111", "", "", ""},
    };
    const char* s = layout[row][col];
    // The return below reads four characters, so an entry without any must leave here first; it
    // gives a corner that touches no cell.
    if (!*s) return {false, false, false, false, false, false};
    return {s[0] == '1', s[1] == '1', s[2] == '1', s[3] == '1', col >= 6, col == 4 && row == 0};
}

// Signed distance (pixels) to the union of the corner's cells, corner at the origin, y down.
float boardDistance(const Corner& c, float x, float y, float top)
{
    struct R
    {
        float x0, y0, x1, y1;
    };
    // Stands in for infinity: cells run out to it on their far sides, so only the edges that meet
    // near the corner shape the distance.
    const float far = 1e5f;
    R rects[4];
    int n = 0;
    if (c.nw) rects[n++] = {-far, -far, 0.f, 0.f};
    if (c.ne) rects[n++] = {0.f, -far, far, 0.f};
    // Only a cell with nothing of the board above it is raised. With top = 18 its upper edge moves
    // from y = 0 to y = -18.
    if (c.sw) rects[n++] = {-far, (c.raised && !c.nw) ? -top : 0.f, 0.f, far};
    if (c.se) rects[n++] = {0.f, (c.raised && !c.ne) ? -top : 0.f, far, far};
    if (n == 0) return far;
    float outside = far, depth = 0.f;
    for (int i = 0; i < n; ++i) {
        const R& r = rects[i];
        // Each is 0 while the point lies within the rectangle's span on that axis. For a lone
        // south-east cell the point (-3, -4) gives 3 and 4, so a distance of 5.
        const float dx = std::max({r.x0 - x, 0.f, x - r.x1}), dy = std::max({r.y0 - y, 0.f, y - r.y1});
        outside = std::min(outside, std::sqrt(dx * dx + dy * dy));
        if (dx == 0.f && dy == 0.f)
            depth = std::max(depth, std::min({x - r.x0, r.x1 - x, y - r.y0, r.y1 - y}));
    }
    return outside > 0.f ? outside : -depth;
}

// src over dst, straight alpha.
Rgba over(const Rgba& src, const Rgba& dst)
{
    const float a = src[3] + dst[3] * (1.f - src[3]);
    // Nothing visible in either colour: leave before the division by a.
    if (a <= 0.f) return {0.f, 0.f, 0.f, 0.f};
    Rgba r;
    for (int i = 0; i < 3; ++i)
        r[i] = (src[i] * src[3] + dst[i] * dst[3] * (1.f - src[3])) / a;
    r[3] = a;
    return r;
}

bool fail(std::string* error, const std::string& message)
{
    *error = message;
    return false;
}

} // namespace

bool EdgeSet::parse(const nlohmann::json& spec, const StyleLibrary& library, std::string* error)
{
    if (!spec.is_object()) return fail(error, "\"cornerSet\" must be an object");
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        auto num = [&](float lo, float hi, float* out) {
            // The type test must come first, as get<double>() throws on a string. The negated
            // comparisons also turn away a NaN.
            if (!v.is_number() || !(v.get<double>() >= lo) || !(v.get<double>() <= hi))
                return fail(error, "\"cornerSet\": \"" + k + "\" must be a number from " +
                                       std::to_string(int(lo)) + " to " + std::to_string(int(hi)));
            *out = float(v.get<double>());
            return true;
        };
        float c = 0.f;
        std::string why;
        bool ok = true;
        if (k == "cell") {
            // Nine pieces lie side by side, so a ninth of the side limit keeps width() within it.
            // A fraction is cut off below: 40.9 becomes 40.
            ok = num(8.f, float(Picture::kMaxSide / 9), &c);
            cell = int(c);
        } else if (k == "border" || k == "top" || k == "outline" || k == "shadow") {
            ok = num(0.f, 1000.f,
                     k == "border"    ? &border
                     : k == "top"     ? &top
                     : k == "outline" ? &outline
                                      : &shadow);
        } else if (k == "stops") {
            if (!v.is_array() || v.empty()) return fail(error, "\"cornerSet\": \"stops\" must list colours");
            stops.clear();
            for (size_t i = 0; i < v.size(); ++i) {
                Rgba col;
                if (!parseRgba(v[i], library, &col, &why))
                    return fail(error, "\"cornerSet\": \"stops\": " + why);
                // Colours are spread evenly: three land at 0, 0.5 and 1. A single one sits at 0,
                // which avoids dividing by zero.
                stops.emplace_back(v.size() > 1 ? float(i) / float(v.size() - 1) : 0.f, col);
            }
        } else if (k == "outlineColor" || k == "shadowColor" || k == "sprinkleColor") {
            Rgba* target = k == "outlineColor"  ? &outlineColour
                           : k == "shadowColor" ? &shadowColour
                                                : &sprinkle;
            if (!parseRgba(v, library, target, &why))
                return fail(error, "\"cornerSet\": \"" + k + "\": " + why);
        } else {
            return fail(error, "\"cornerSet\": unknown field \"" + k + "\"");
        }
        if (!ok) return false;
    }
    if (stops.empty()) return fail(error, "\"cornerSet\" needs \"stops\"");
    // Checked after the loop because it needs the final value of all four fields, given or
    // default. A raised edge lies "top" above the centre with rim and shadow beyond it, and all of
    // it must end inside the piece. The defaults use 14 + 18 + 6 = 38 of 45 pixels; the outline
    // lies within the border and adds nothing.
    if (border + top + shadow > cell / 2.f)
        return fail(error, "\"cornerSet\": border, top and shadow exceed half a cell");
    return true;
}

void EdgeSet::render(Picture& target) const
{
    const float half = cell / 2.f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 9; ++col) {
            const Corner c = cornerAt(col, row);
            for (int j = 0; j < cell; ++j)
                for (int i = 0; i < cell; ++i) {
                    // The pixel's centre, measured from the piece's centre: with cell = 90 it runs
                    // from -44.5 to 44.5.
                    const float x = i + 0.5f - half, y = j + 0.5f - half;
                    const float d = boardDistance(c, x, y, top);
                    Rgba px{0.f, 0.f, 0.f, 0.f};
                    // Soft shadow outside the rim, then the rim, then its outer line.
                    if (shadow > 0.f && d > border) {
                        // Fades with the square of the remaining way: halfway out, a shadow alpha
                        // of 0.4 is down to 0.1.
                        const float t = std::clamp((d - border) / shadow, 0.f, 1.f);
                        px = shadowColour;
                        px[3] *= (1.f - t) * (1.f - t);
                    }
                    // Two one-pixel ramps, one at the board's edge and one at the outer edge. With
                    // border = 14 the rim is half covered at d = 0 and d = 14, and gone at d =
                    // -0.5 and d = 14.5.
                    const float rim =
                        std::clamp(d + 0.5f, 0.f, 1.f) * std::clamp(border - d + 0.5f, 0.f, 1.f);
                    if (rim > 0.f) {
                        Rgba band = gradientAt(stops, std::clamp(d / std::max(border, 1.f), 0.f, 1.f));
                        // One dot every 30 pixels, centred halfway across the rim with a radius of
                        // 0.18 of its width, so about 2.5 pixels for a border of 14. This works in
                        // plain x because the piece with sprinkles has a straight horizontal edge.
                        if (c.sprinkles && d > 0.f) {
                            // A few round sprinkles along the rim.
                            const float along = std::fmod(x + half + 1000.f * cell, 30.f) - 15.f;
                            const float across = d - border * 0.5f;
                            const float dot = std::sqrt(along * along + across * across) - border * 0.18f;
                            const float k = std::clamp(0.5f - dot, 0.f, 1.f);
                            band = over(Rgba{sprinkle[0], sprinkle[1], sprinkle[2], sprinkle[3] * k}, band);
                        }
                        // Applied after the sprinkles so that they share the rim's smoothed edges.
                        band[3] *= rim;
                        px = over(band, px);
                    }
                    // The test is needed: with a width of 0 the two ramps below would still
                    // overlap and leave a line of 0.5 * 0.5 = 0.25 at d = border.
                    if (outline > 0.f) {
                        const float line = std::clamp(d - (border - outline) + 0.5f, 0.f, 1.f) *
                                           std::clamp(border - d + 0.5f, 0.f, 1.f);
                        Rgba o = outlineColour;
                        o[3] *= line;
                        px = over(o, px);
                    }
                    Picture::Colour out;
                    for (int k = 0; k < 4; ++k)
                        out[k] = static_cast<uint8_t>(std::lround(std::clamp(px[k], 0.f, 1.f) * 255.f));
                    target.set(col * cell + i, row * cell + j, out);
                }
        }
}
