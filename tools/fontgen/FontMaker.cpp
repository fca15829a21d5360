/*
 * Lays glyph pictures out on one texture page, then describes and draws that page. pack() runs
 * first: it tries a shelf layout at several widths and writes the chosen x and y into the glyphs.
 * fntText() and page() only read those positions, so they need the packed glyphs and the page size
 * that pack() reported.
 */
#include "FontMaker.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>

namespace {

// Shelf packing at one page width, tallest glyphs first; the height used, or -1 when a glyph is too wide.
int shelfPack(std::vector<GlyphArt::Glyph>& glyphs, const std::vector<size_t>& order, int width)
{
    int x = FontMaker::kPadding, y = FontMaker::kPadding, rowHeight = 0;
    for (size_t i : order) {
        GlyphArt::Glyph& g = glyphs[i];
        // An empty glyph, such as a space, takes no room and keeps the x and y it came with.
        if (g.width == 0) continue;
        if (g.width + 2 * FontMaker::kPadding > width) return -1;
        // On a page 16 wide, a glyph 10 wide sits at x = 2 and moves x to 14; a second one would
        // need 14 + 10 + 2 = 26, so it starts a new row. The check above ensures that a glyph fits
        // at the start of a row.
        if (x + g.width + FontMaker::kPadding > width) {
            x = FontMaker::kPadding;
            y += rowHeight + FontMaker::kPadding;
            rowHeight = 0;
        }
        g.x = x, g.y = y;
        x += g.width + FontMaker::kPadding;
        rowHeight = std::max(rowHeight, g.height);
    }
    return y + rowHeight + FontMaker::kPadding;
}

int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

} // namespace

bool FontMaker::pack(std::vector<GlyphArt::Glyph>& glyphs, int* pageWidth, int* pageHeight,
                     std::string* error)
{
    std::vector<size_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indexes, not glyphs, so the .fnt keeps the description's order; glyphs of equal height
    // also stay in that order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return glyphs[a].height > glyphs[b].height; });
    int bestWidth = 0, bestHeight = 0;
    for (int width = 16; width <= kMaxPageSide; width *= 2) {
        const int used = shelfPack(glyphs, order, width);
        if (used < 0) continue;
        const int height = nextPowerOfTwo(used);
        if (height > kMaxPageSide) continue;
        // The smallest page, and of two pages as small the squarer one.
        const long area = long(width) * height, bestArea = long(bestWidth) * bestHeight;
        // Widths rise, and a full tie keeps the earlier one: 32 x 32 replaces 16 x 64, but 32 x 16
        // does not replace 16 x 32.
        if (bestWidth == 0 || area < bestArea ||
            (area == bestArea && std::max(width, height) < std::max(bestWidth, bestHeight))) {
            bestWidth = width, bestHeight = height;
        }
    }
    if (bestWidth == 0) {
        *error = "the glyphs do not fit on a page of " + std::to_string(kMaxPageSide) + " pixels square";
        return false;
    }
    // The trials overwrote each other's positions, so the winning layout is run once more to make
    // the glyphs match the size returned.
    shelfPack(glyphs, order, bestWidth);
    *pageWidth = bestWidth, *pageHeight = bestHeight;
    return true;
}

std::string FontMaker::fntText(const FontStyle& style, const GlyphArt::Font& font, int pageWidth,
                               int pageHeight)
{
    std::string text;
    char line[512];
    std::snprintf(
        line, sizeof line,
        "info face=\"%s\" size=%d bold=%d italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=%d,%d\n",
        font.family.c_str(), style.size, font.bold ? 1 : 0, kPadding, kPadding);
    text += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  font.lineHeight, font.base, pageWidth, pageHeight);
    text += line;
    text += "page id=0 file=\"" + style.pageName() + "\"\n";
    text += "chars count=" + std::to_string(font.glyphs.size()) + "\n";
    // Empty glyphs get a line too: their xadvance still moves the pen, and the count above
    // includes them.
    for (const GlyphArt::Glyph& g : font.glyphs) {
        std::snprintf(
            line, sizeof line,
            "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            static_cast<unsigned>(g.id), g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance);
        text += line;
    }
    if (!font.kernings.empty()) {
        text += "kernings count=" + std::to_string(font.kernings.size()) + "\n";
        for (const GlyphArt::Kerning& k : font.kernings) {
            std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n",
                          static_cast<unsigned>(k.first), static_cast<unsigned>(k.second), k.amount);
            text += line;
        }
    }
    return text;
}

std::vector<uint8_t> FontMaker::page(const GlyphArt::Font& font, int pageWidth, int pageHeight)
{
    // Zero bytes leave the gaps transparent. On a page 32 wide, a glyph at x = 14, y = 2 starts at
    // pixel 2 * 32 + 14 = 78, which is byte 312.
    std::vector<uint8_t> rgba(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight) * 4, 0);
    for (const GlyphArt::Glyph& g : font.glyphs)
        for (int row = 0; row < g.height; ++row)
            std::copy_n(g.rgba.begin() + static_cast<ptrdiff_t>(row) * g.width * 4, g.width * 4,
                        rgba.begin() + (static_cast<ptrdiff_t>(g.y + row) * pageWidth + g.x) * 4);
    return rgba;
}
