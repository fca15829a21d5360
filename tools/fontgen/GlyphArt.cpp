/*
 * Rasterises the characters of a style with FreeType and paints them as cropped RGBA pictures.
 * render() opens the face, takes the line metrics, then for a character loads the outline, makes
 * coverage masks with toMask() and passes them to compose(), which blends on a Canvas of
 * premultiplied floats and stores straight-alpha bytes. Kerning comes last, from the glyph indexes
 * gathered on the way. Masks, boxes and the canvas share one coordinate system, with y = 0 at the
 * baseline and negative above it.
 */
#include "GlyphArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A coverage mask placed in glyph space: x to the right of the pen, y down from the baseline.
struct Mask
{
    int left = 0, top = 0; // glyph-space position of the first pixel
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;

    bool empty() const { return width == 0 || height == 0; }
    float at(int x, int y) const
    {
        x -= left;
        y -= top;
        // Coverage outside the mask is 0, so compose() can sample fill, stroke and shifted shadow
        // over one shared box without bounds checks of its own.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.f;
        return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] / 255.f;
    }
};

struct Box
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(const Mask& m, int dx = 0, int dy = 0)
    {
        if (m.empty()) return;
        Box b{m.left + dx, m.top + dy, m.left + dx + m.width, m.top + dy + m.height};
        // The first mask replaces the default box; merging with it would stretch the result to the
        // origin.
        if (empty()) {
            *this = b;
            return;
        }
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
};

// Renders an outline glyph (consumed) to a coverage mask.
bool toMask(FT_Glyph glyph, Mask* out)
{
    // The last argument lets FreeType free the outline glyph once the bitmap replaces it. On
    // failure the outline remains, so both paths release whatever glyph points to.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bitmapGlyph->bitmap;
    out->left = bitmapGlyph->left;
    // FreeType measures top upwards from the baseline; a glyph rising 20 pixels gets its first row
    // at y = -20.
    out->top = -bitmapGlyph->top;
    out->width = static_cast<int>(bm.width);
    out->height = static_cast<int>(bm.rows);
    out->alpha.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height), 0);
    // Rows may be padded beyond the width, and a negative pitch stores them bottom first, so they
    // are copied one by one into top-down order.
    const int pitch = std::abs(bm.pitch);
    for (int row = 0; row < out->height; ++row) {
        const int srcRow = bm.pitch >= 0 ? row : out->height - 1 - row;
        std::copy_n(bm.buffer + static_cast<ptrdiff_t>(srcRow) * pitch, out->width,
                    out->alpha.begin() + static_cast<ptrdiff_t>(row) * out->width);
    }
    FT_Done_Glyph(glyph);
    return true;
}

// Source-over of a straight colour with coverage a onto a premultiplied pixel.
void over(float* px, const FontStyle::Colour& c, float a)
{
    if (a <= 0.f) return;
    // Red at coverage 0.5 on an empty pixel stores (0.5, 0, 0, 0.5); compose() divides by alpha at
    // the end and gets full red back.
    for (int i = 0; i < 3; ++i)
        px[i] = c[static_cast<size_t>(i)] / 255.f * a + px[i] * (1.f - a);
    px[3] = a + px[3] * (1.f - a);
}

// The fill colour of a row: the stops spread from the cap height (t = 0) to the baseline (t = 1).
FontStyle::Colour fillAt(const std::vector<FontStyle::Colour>& stops, float t)
{
    // A single stop has no neighbour to blend with, and size() - 2 below would wrap round.
    if (stops.size() == 1) return stops[0];
    const float pos = std::clamp(t, 0.f, 1.f) * static_cast<float>(stops.size() - 1);
    // With three stops, t = 0.75 gives pos = 1.5, halfway from the second to the third. At t = 1
    // the limit keeps i at 1 and f becomes 1, which is exactly the last stop.
    const size_t i = std::min(static_cast<size_t>(pos), stops.size() - 2);
    const float f = pos - static_cast<float>(i);
    FontStyle::Colour c{};
    for (size_t k = 0; k < 4; ++k)
        c[k] = static_cast<uint8_t>(std::lround(stops[i][k] + (stops[i + 1][k] - stops[i][k]) * f));
    return c;
}

// Premultiplied RGBA floats over a box of glyph space.
struct Canvas
{
    Box box;
    std::vector<float> rgba;

    explicit Canvas(const Box& b)
        : box(b), rgba(static_cast<size_t>(b.x1 - b.x0) * static_cast<size_t>(b.y1 - b.y0) * 4, 0.f)
    {
    }
    float* at(int x, int y)
    {
        // There is no bounds check here: x and y must lie inside box.
        return &rgba[(static_cast<size_t>(y - box.y0) * static_cast<size_t>(box.x1 - box.x0) +
                      static_cast<size_t>(x - box.x0)) *
                     4];
    }
    // The box of the pixels that show; empty when none does.
    Box shown()
    {
        // Starts inside out, so the first visible pixel sets all four edges; with none, the box
        // stays inverted and empty() is true.
        Box b{box.x1, box.y1, box.x0, box.y0};
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                // Alpha below half a step of 255 would be stored as 0, so such a pixel does not
                // count as visible.
                if (at(x, y)[3] * 255.f < 0.5f) continue;
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
            }
        return b;
    }
};

uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Composes a glyph's picture from its coverage masks: the shadow (the outlined
// shape, moved), the outline (the fill and the stroke around it), then the
// gradient fill. Sets the picture and its offsets; nothing for an empty glyph.
void compose(const FontStyle& style, const Mask& fill, const Mask& stroke, float capHeight, int base,
             GlyphArt::Glyph* g)
{
    // The stroke is a band along both sides of the contour, so the inside of a thick shape is
    // covered only by the fill; taking the larger value closes that hole.
    auto shapeAt = [&](int x, int y) { return std::max(fill.at(x, y), stroke.at(x, y)); };
    Box box;
    box.add(fill), box.add(stroke);
    if (box.empty()) return;
    if (style.hasShadow()) {
        // This mask only carries a size; its alpha is never read. A box of x 0 to 10 with shadowX
        // = 3 grows to 0 to 13, with room for both glyph and shadow.
        Mask moved;
        moved.left = box.x0, moved.top = box.y0;
        moved.width = box.x1 - box.x0, moved.height = box.y1 - box.y0;
        box.add(moved, style.shadowX, style.shadowY);
    }
    Canvas canvas(box);
    // The 0.5 samples the row's centre: with capHeight 20, y = -20 gives t = 0.025 and y = -1
    // gives 0.975. Accents above and descenders below take the end colours, as fillAt() clamps t.
    for (int y = box.y0; y < box.y1; ++y) {
        // y counts down from the baseline, so the capitals' top is at -capHeight.
        const FontStyle::Colour fillColour =
            fillAt(style.fill, (static_cast<float>(y) + 0.5f + capHeight) / capHeight);
        for (int x = box.x0; x < box.x1; ++x) {
            float* px = canvas.at(x, y);
            if (style.hasShadow())
                over(px, style.shadowColour,
                     shapeAt(x - style.shadowX, y - style.shadowY) * style.shadowColour[3] / 255.f);
            // The outline colour is laid under the fill's area as well, so it shows through where
            // the fill is partly transparent.
            if (style.outlineWidth > 0)
                over(px, style.outlineColour, shapeAt(x, y) * style.outlineColour[3] / 255.f);
            over(px, fillColour, fill.at(x, y) * fillColour[3] / 255.f);
        }
    }
    const Box shown = canvas.shown();
    if (shown.empty()) return;
    g->width = shown.x1 - shown.x0;
    g->height = shown.y1 - shown.y0;
    g->xOffset = shown.x0;
    // With base 30 and a first visible row at -20, the picture starts 10 pixels below the line
    // top.
    g->yOffset = base + shown.y0;
    g->rgba.resize(static_cast<size_t>(g->width) * static_cast<size_t>(g->height) * 4);
    uint8_t* dst = g->rgba.data();
    for (int y = shown.y0; y < shown.y1; ++y)
        for (int x = shown.x0; x < shown.x1; ++x, dst += 4) {
            const float* px = canvas.at(x, y);
            // The cropped rectangle can still hold pixels with alpha 0, which must not be used as
            // a divisor.
            const float a = px[3];
            for (int k = 0; k < 3; ++k)
                dst[k] = toByte(a > 0.f ? px[k] / a : 0.f);
            dst[3] = toByte(a);
        }
}

// Frees FreeType's objects on every path out of render().
struct FreeTypeSession
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    // The stroker and the face belong to the library, so the library goes last. A null member was
    // never created.
    ~FreeTypeSession()
    {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

} // namespace

bool GlyphArt::render(const FontStyle& style, const std::string& facePath, Font* out, std::string* error)
{
    FreeTypeSession ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        *error = "FreeType does not start";
        return false;
    }
    // A face that holds only bitmaps is refused too, since the steps below need outlines.
    if (FT_New_Face(ft.library, facePath.c_str(), 0, &ft.face) != 0 || !FT_IS_SCALABLE(ft.face)) {
        *error = style.file + ": cannot read the face " + facePath;
        return false;
    }
    FT_Face face = ft.face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.size)) != 0) {
        *error = style.file + ": the face has no size " + std::to_string(style.size);
        return false;
    }
    const int outline = style.outlineWidth;
    if (outline > 0) {
        if (FT_Stroker_New(ft.library, &ft.stroker) != 0) {
            *error = "FreeType has no stroker";
            return false;
        }
        // FreeType takes the radius in 1/64 pixel, so 3 pixels become 192.
        FT_Stroker_Set(ft.stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }

    const FT_Size_Metrics& metrics = face->size->metrics;
    out->family = face->family_name ? face->family_name : style.face;
    out->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // An ascender of 28.9 pixels with outline 2 and shadowY = -3 gives 29 + 2 + 3 = 34. Only an
    // upward shadow pushes the baseline down; lineHeight makes room for either direction.
    out->base = static_cast<int>(std::ceil(metrics.ascender / 64.0)) + outline + std::max(0, -style.shadowY);
    out->lineHeight =
        static_cast<int>(std::lround(metrics.height / 64.0)) + 2 * outline + std::abs(style.shadowY);
    // The gradient spans the capitals and digits; 0.7 em when the face does not say.
    float capHeight = 0.7f * static_cast<float>(style.size);
    // The cap height field exists from version 2 of the OS/2 table. It is in font units: 700 of
    // 1000 at size 40 gives 28 pixels.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version >= 2 && os2->sCapHeight > 0 && face->units_per_EM > 0) {
        capHeight = static_cast<float>(os2->sCapHeight) * static_cast<float>(style.size) /
                    static_cast<float>(face->units_per_EM);
    }

    out->glyphs.clear();
    std::vector<FT_UInt> indexes;
    for (uint32_t cp : style.chars) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0) {
            *error = style.file + ": the face " + style.face + " has no glyph for " + describeChar(cp);
            return false;
        }
        // Stays parallel to style.chars, as the kerning loops need, because a failed character
        // ends the whole render.
        indexes.push_back(index);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            *error = style.file + ": cannot load the outline of " + describeChar(cp);
            return false;
        }
        Glyph g;
        g.id = cp;
        // An advance of 19.3 pixels with outline 2 and tracking 1 becomes 19 + 2 + 1 = 22.
        g.xAdvance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0)) + outline + style.tracking;

        FT_Glyph shape = nullptr;
        if (FT_Get_Glyph(face->glyph, &shape) != 0) {
            *error = style.file + ": cannot copy the glyph of " + describeChar(cp);
            return false;
        }
        Mask fill, stroke;
        bool ok = true;
        if (ft.stroker) {
            FT_Glyph strokeShape = nullptr;
            // Stroking replaces the glyph it is given, so it works on a copy and leaves shape for
            // the fill.
            ok = FT_Glyph_Copy(shape, &strokeShape) == 0;
            if (ok && FT_Glyph_Stroke(&strokeShape, ft.stroker, 1) != 0) {
                FT_Done_Glyph(strokeShape);
                ok = false;
            }
            ok = ok && toMask(strokeShape, &stroke);
        }
        // toMask() stands first so that shape is freed even when the stroke has failed; with ok
        // first, && would skip the call and leak the glyph.
        ok = toMask(shape, &fill) && ok;
        if (!ok) {
            *error = style.file + ": cannot render " + describeChar(cp);
            return false;
        }

        compose(style, fill, stroke, capHeight, out->base, &g);
        out->glyphs.push_back(std::move(g));
    }

    out->kernings.clear();
    if (FT_HAS_KERNING(face)) {
        // Asks for each ordered pair, a glyph with itself included, as AV and VA may differ.
        for (size_t i = 0; i < indexes.size(); ++i)
            for (size_t j = 0; j < indexes.size(); ++j) {
                FT_Vector k{};
                if (FT_Get_Kerning(face, indexes[i], indexes[j], FT_KERNING_UNFITTED, &k) != 0) continue;
                const int amount = static_cast<int>(std::lround(k.x / 64.0));
                // Pairs that round to 0 are dropped: -80 / 64 becomes -1 and is kept, -20 / 64
                // becomes 0.
                if (amount != 0) out->kernings.push_back({style.chars[i], style.chars[j], amount});
            }
    }
    return true;
}
