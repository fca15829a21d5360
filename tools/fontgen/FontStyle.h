#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One bitmap font of the package as its description gives it: the face it is
// rendered from, the pixel size, the characters, and the look of every glyph
// (a vertical fill gradient, an outline, a drop shadow).
struct FontStyle
{
    // Limits on a description; a font beyond any of them is rejected.
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 512;
    static constexpr size_t kMaxChars = 1024;
    static constexpr size_t kMaxFillStops = 8;
    static constexpr int kMaxEffectPixels = 64; // outline width, shadow offset, tracking

    using Colour = std::array<uint8_t, 4>; // RGBA, straight alpha

    std::string file;            // the .fnt written; its page is the same name with ".png"
    std::string face;            // a font file name, looked up in the font folders
    int size = 0;                // pixels per em
    std::vector<uint32_t> chars; // code points, in description order
    std::vector<Colour> fill;    // stops spread evenly from the cap height down to the baseline
    int outlineWidth = 0;        // pixels around the fill; 0 for none
    Colour outlineColour{0, 0, 0, 255};
    int shadowX = 0, shadowY = 0;    // pixels right and down; the shadow is the outlined shape
    Colour shadowColour{0, 0, 0, 0}; // alpha 0: no shadow
    int tracking = 0;                // extra pixels added to every advance

    bool hasShadow() const { return shadowColour[3] > 0 && (shadowX != 0 || shadowY != 0); }
    // The page picture's name.
    std::string pageName() const;
};

// Reads a description: {"fonts": [{"file": ..., "face": ..., ...}, ...]}. False
// with *error naming the font and the field on anything malformed, out of
// range or repeated (file names, characters).
bool parseFontStyles(const std::string& text, std::vector<FontStyle>* fonts, std::string* error);

// A character for messages: 'A' for printable ASCII, else U+00D7.
std::string describeChar(uint32_t cp);
