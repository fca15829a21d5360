#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace fenmo2d {

// One glyph of a bitmap font; all values in page pixels.
struct BMFontGlyph
{
    Rect rect;           // in the page picture, origin at its top left
    float xOffset = 0.f; // from the pen to the glyph's left edge
    float yOffset = 0.f; // from the line top down to the glyph's top edge
    float xAdvance = 0.f;
    int page = 0;
};

// A parsed text ".fnt" bitmap font: "info", "common", "page", "chars",
// "char", "kernings" and "kerning" lines of key=value pairs. Other lines are
// ignored; any malformed known line rejects the whole file.
class FontFNT : public Ref
{
  public:
    // Limits on outside input; a file beyond any of them is rejected.
    static constexpr size_t MAX_FILE_SIZE = 4u * 1024u * 1024u;
    static constexpr size_t MAX_LINE_LENGTH = 4096;
    static constexpr size_t MAX_GLYPHS = 65536;
    static constexpr size_t MAX_KERNINGS = 262144;
    static constexpr int MAX_PAGES = 16;
    // Largest magnitude of any number in the file (pixels or ids).
    static constexpr long MAX_NUMBER = 1 << 21;

    // Parses text; null (with the reason in *error when given) on failure.
    // Page file names are kept as written. The result has a count of 1 and is not autoreleased.
    static FontFNT* parse(const char* bytes, size_t size, std::string* error = nullptr);

    // The cached font of a file (through FileUtils); loads and caches it on
    // first use. Page names are resolved beside the .fnt file. Null (logged)
    // for a missing or malformed file; a failure is not cached.
    static FontFNT* getOrLoad(const std::string& fntFile);
    static void purgeCache();

    const BMFontGlyph* getGlyph(uint32_t codePoint) const;
    // Extra advance between two code points (0 when none is defined).
    float getKerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return _glyphs.size(); }
    size_t getKerningCount() const { return _kernings.size(); }

    // "info size" (its magnitude; some tools write it negative).
    float getFontSize() const { return _fontSize; }
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    // Page pictures by page id (full paths once loaded through getOrLoad).
    const std::vector<std::string>& getPages() const { return _pages; }
    const std::string& getFace() const { return _face; }

  private:
    FontFNT() = default;

    std::unordered_map<uint32_t, BMFontGlyph> _glyphs;
    std::unordered_map<uint64_t, float> _kernings;
    std::vector<std::string> _pages;
    std::string _face;
    float _fontSize = 0.f;
    float _lineHeight = 0.f;
    float _base = 0.f;

    friend class FontFNTParser;
};

} // namespace fenmo2d
