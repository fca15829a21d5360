#pragma once

#include <string>
#include <vector>

#include "GlyphArt.h"

// Packs a rendered font onto one page and writes it as a text .fnt beside its
// PNG page, the form the engine's bitmap-font labels read.
class FontMaker
{
  public:
    // Transparent pixels around every glyph, so filtering never bleeds between neighbours.
    static constexpr int kPadding = 2;
    static constexpr int kMaxPageSide = 4096;

    // Places the glyphs in rows on the smallest power-of-two page that holds them.
    static bool pack(std::vector<GlyphArt::Glyph>& glyphs, int* pageWidth, int* pageHeight,
                     std::string* error);
    // The .fnt text of a packed font.
    static std::string fntText(const FontStyle& style, const GlyphArt::Font& font, int pageWidth,
                               int pageHeight);
    // The page picture of a packed font, RGBA rows top to bottom.
    static std::vector<uint8_t> page(const GlyphArt::Font& font, int pageWidth, int pageHeight);
};
