#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FontStyle.h"

// The glyphs of one FontStyle rendered from its face with FreeType: each glyph
// a tight RGBA picture (shadow, then outline, then the gradient fill, composed
// in that order) and its metrics in a text .fnt's terms.
class GlyphArt
{
  public:
    struct Glyph
    {
        uint32_t id = 0;
        int width = 0, height = 0;    // 0 for a glyph with nothing to draw (a space)
        std::vector<uint8_t> rgba;    // rows top to bottom, straight alpha
        int xOffset = 0, yOffset = 0; // from the pen and from the line top to the picture's top left
        int xAdvance = 0;
        int x = 0, y = 0; // place on the page, set when packed
    };
    struct Kerning
    {
        uint32_t first = 0, second = 0;
        int amount = 0;
    };
    struct Font
    {
        std::string family;
        bool bold = false;
        int lineHeight = 0;
        int base = 0;              // from the line top to the baseline
        std::vector<Glyph> glyphs; // in the description's order
        std::vector<Kerning> kernings;
    };

    // Renders every character of the style from the face file; false with
    // *error when the face cannot be read or lacks one of the characters.
    static bool render(const FontStyle& style, const std::string& facePath, Font* out, std::string* error);
};
