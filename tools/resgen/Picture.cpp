/*
 * Rasterises simple shapes into an in-memory byte buffer and encodes that buffer as a PNG. Drawing
 * tests sample points against the shape and turns the number of hits into alpha, so the edge
 * smoothing lives in the alpha channel. The constructor fixes the buffer size; pixel reads, writes
 * and drawing check their coordinates against it, so callers may pass positions outside the
 * picture. Encoding hands the rows to libpng unchanged.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <png.h>

namespace {

// Samples per pixel side when the edge coverage of a shape is measured.
constexpr int kSamples = 4;

// Whether the point (in pixels from the shape's top-left corner) lies inside.
bool inside(Picture::Shape shape, float px, float py, float w, float h)
{
    switch (shape) {
    case Picture::Shape::Solid:
        return true;
    case Picture::Shape::Round: {
        // Scaling by the half sides turns the ellipse into a unit circle, so one test serves any
        // aspect ratio.
        const float dx = (px - w / 2.f) / (w / 2.f), dy = (py - h / 2.f) / (h / 2.f);
        return dx * dx + dy * dy <= 1.f;
    }
    case Picture::Shape::Box: {
        const float r = std::min(w, h) / 4.f;
        // The clamp finds the nearest point of the box shrunk by r. For 40 by 20, r is 5: the
        // point (1, 1) clamps to (5, 5), and 16 + 16 exceeds 25, so the corner is cut.
        const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
    }
    return false;
}

// libpng reports errors by a long jump back here; nothing with a destructor lives in between.
bool encode(png_structp png, png_infop info, FILE* file, int width, int height, const uint8_t* rgba)
{
    // Must come before the other libpng calls here, because an error in any of them resumes at
    // this test with a nonzero value.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba + static_cast<size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    return true;
}

uint8_t lighten(uint8_t c, float amount)
{
    return static_cast<uint8_t>(std::lround(c + (255.f - c) * amount));
}

} // namespace

// Sides are clamped before the buffer is sized from them, which relies on the members' declaration
// order. The zero fill starts every pixel transparent.
Picture::Picture(int width, int height)
    : _width(std::clamp(width, 0, kMaxSide)), _height(std::clamp(height, 0, kMaxSide)),
      _rgba(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0)
{
}

Picture::Colour Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Picture::set(int x, int y, const Colour& colour)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    for (int i = 0; i < 4; ++i)
        p[i] = colour[i];
}

void Picture::draw(int x, int y, int w, int h, Shape shape, const Colour& colour)
{
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int tx = x + i, ty = y + j;
            // Checked per pixel, so a shape partly outside is cropped without shifting its outline
            // or highlight.
            if (tx < 0 || ty < 0 || tx >= _width || ty >= _height) continue;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(shape, i + (sx + 0.5f) / kSamples, j + (sy + 0.5f) / kSamples, fw, fh);
            // Uncovered pixels keep what they held; covered ones are overwritten below, not
            // blended.
            if (hits == 0) continue;
            // A soft highlight towards the top left makes placeholder pieces tell apart from flat fills.
            float shine = 0.f;
            if (shape != Shape::Solid) {
                const float dx = (i + 0.5f) / fw - 0.35f, dy = (j + 0.5f) / fh - 0.3f;
                // Strongest at 35% across and 30% down, where it reaches 0.45 * 0.9 = 0.405, and
                // zero from a distance of 0.45 of the size.
                shine = std::max(0.f, 0.45f - std::sqrt(dx * dx + dy * dy)) * 0.9f;
            }
            uint8_t* p = &_rgba[(static_cast<size_t>(ty) * _width + tx) * 4];
            p[0] = lighten(colour[0], shine);
            p[1] = lighten(colour[1], shine);
            p[2] = lighten(colour[2], shine);
            // Coverage scales the alpha and the division truncates: 8 hits of 16 at alpha 255 give
            // 127.
            p[3] = static_cast<uint8_t>(colour[3] * hits / (kSamples * kSamples));
        }
    }
}

bool Picture::writePng(const std::string& path, std::string* error) const
{
    if (_width <= 0 || _height <= 0) {
        *error = "empty picture";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && encode(png, info, file, _width, _height, _rgba.data());
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered data, so a write error may only show up here; it counts as a
    // failure too.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) *error = "PNG encoding failed for " + path;
    return ok;
}

// Names match exactly, including case, and *shape stays untouched when false is returned.
bool parseShape(const std::string& name, Picture::Shape* shape)
{
    if (name == "solid")
        *shape = Picture::Shape::Solid;
    else if (name == "round")
        *shape = Picture::Shape::Round;
    else if (name == "box")
        *shape = Picture::Shape::Box;
    else
        return false;
    return true;
}
