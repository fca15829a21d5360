/*
 * Reads text bitmap font descriptions into glyph, kerning and page tables and keeps the loaded
 * fonts in a process-wide cache. getOrLoad() resolves the path, looks in the cache, and otherwise
 * reads the file and passes its bytes to parse(). There a FontFNTParser cuts the text into lines,
 * splits each into fields and writes the values straight into the new font, with checks across
 * lines left to finish(). A font that fails to parse is released, so callers never see a
 * half-filled one. The cache owns the reference that parse() creates; getOrLoad() lends the
 * pointer out without retaining it.
 */
#include "2d/FontFNT.h"

#include <cstdlib>
#include <map>
#include <new>
#include <string_view>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace fenmo2d {

namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool isSpace(char c)
{
    // '\r' counts as a space, so files with CRLF line ends parse like the others.
    return c == ' ' || c == '\t' || c == '\r';
}

// "key=value" pairs of one line; a value is a bare word or a double-quoted text.
struct Fields
{
    // The views point into the text being parsed, so a Fields must not outlive it; what the font
    // keeps is copied into std::string.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    // The search is linear and returns the first match, so a key repeated on one line keeps its
    // first value.
    const std::string_view* find(std::string_view key) const
    {
        for (auto& kv : pairs) {
            if (kv.first == key) return &kv.second;
        }
        return nullptr;
    }
};

// Walks the line once with the index i: first the tag, then pairs until the end. A blank line
// succeeds with an empty tag. For `char id=65 x=10` the tag is char and the pairs are (id, 65) and
// (x, 10).
bool splitFields(std::string_view line, Fields& out, std::string& error)
{
    size_t i = 0, n = line.size();
    auto skip = [&] {
        while (i < n && isSpace(line[i]))
            ++i;
    };
    skip();
    size_t start = i;
    while (i < n && !isSpace(line[i]))
        ++i;
    out.tag = line.substr(start, i - start);
    while (true) {
        skip();
        if (i >= n) return true;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && !isSpace(line[i]))
            ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        // Spaces around '=' are not accepted: `id = 5` stops here because the key ends at a space.
        if (i >= n || line[i] != '=') {
            error = "expected '=' after '" + std::string(key) + "'";
            return false;
        }
        ++i;
        std::string_view value;
        if (i < n && line[i] == '"') {
            // The closing quote is the next one found; there is no escape, and spaces inside are
            // kept as part of the value.
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "unterminated quote";
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && !isSpace(line[i]))
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        out.pairs.emplace_back(key, value);
    }
}

// Accepts an optional sign followed by decimal digits and nothing else, so empty text, a lone sign
// and "1.5" fail. out is written only on success, which lets callers preset a default.
bool parseNumber(std::string_view text, long& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value at or below 2097152, so the next step reaches at
        // most 20971529 and cannot overflow a 32-bit long.
        if (value > FontFNT::MAX_NUMBER) return false;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

// Builds a FontFNT from text, one line at a time.
class FontFNTParser
{
  public:
    explicit FontFNTParser(FontFNT* font) : _font(font) {}

    bool run(std::string_view text, std::string& error)
    {
        if (text.size() > FontFNT::MAX_FILE_SIZE) return fail(error, 0, "file too large");
        if (text.substr(0, 3) == "BMF") return fail(error, 0, "binary .fnt files are not supported");
        // A UTF-8 byte order mark would otherwise become part of the first tag and hide that line.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        size_t lineNo = 0;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            // Without a final newline end is text.size(), so pos moves past the end and the loop
            // stops.
            pos = end + 1;
            ++lineNo;
            if (line.size() > FontFNT::MAX_LINE_LENGTH) return fail(error, lineNo, "line too long");
            if (line.find('\0') != std::string_view::npos) return fail(error, lineNo, "NUL byte");
            std::string why;
            if (!parseLine(line, why)) return fail(error, lineNo, why);
        }
        return finish(error);
    }

  private:
    bool fail(std::string& error, size_t line, const std::string& why)
    {
        error = line ? "line " + std::to_string(line) + ": " + why : why;
        return false;
    }

    // Reads an optional number field into out; false for a malformed one.
    bool number(const Fields& f, std::string_view key, long& out, std::string& why, bool required = false)
    {
        const std::string_view* v = f.find(key);
        if (!v) {
            if (required) why = "missing " + std::string(key);
            return !required;
        }
        if (!parseNumber(*v, out)) {
            why = "bad number for " + std::string(key);
            return false;
        }
        return true;
    }

    bool parseLine(std::string_view line, std::string& why)
    {
        Fields f;
        if (!splitFields(line, f, why)) return false;
        if (f.tag.empty()) return true;
        if (f.tag == "info") return parseInfo(f, why);
        if (f.tag == "common") return parseCommon(f, why);
        if (f.tag == "page") return parsePage(f, why);
        if (f.tag == "char") return parseChar(f, why);
        if (f.tag == "kerning") return parseKerning(f, why);
        return true; // "chars", "kernings" and unknown tags carry nothing we need
    }

    bool parseInfo(const Fields& f, std::string& why)
    {
        long size = 0;
        if (!number(f, "size", size, why)) return false;
        _font->_fontSize = static_cast<float>(size < 0 ? -size : size);
        if (const std::string_view* face = f.find("face")) _font->_face = std::string(*face);
        return true;
    }

    bool parseCommon(const Fields& f, std::string& why)
    {
        long lineHeight = 0, base = 0, pages = 1;
        if (!number(f, "lineHeight", lineHeight, why, true) || !number(f, "base", base, why) ||
            !number(f, "pages", pages, why)) {
            return false;
        }
        if (lineHeight <= 0) {
            why = "lineHeight must be positive";
            return false;
        }
        if (pages < 0 || pages > FontFNT::MAX_PAGES) {
            why = "too many pages";
            return false;
        }
        _font->_lineHeight = static_cast<float>(lineHeight);
        _font->_base = static_cast<float>(base);
        _sawCommon = true;
        return true;
    }

    bool parsePage(const Fields& f, std::string& why)
    {
        long id = 0;
        if (!number(f, "id", id, why, true)) return false;
        if (id < 0 || id >= FontFNT::MAX_PAGES) {
            why = "page id out of range";
            return false;
        }
        const std::string_view* file = f.find("file");
        if (!file || file->empty()) {
            why = "page without a file";
            return false;
        }
        auto& pages = _font->_pages;
        // Pages may come in any order: id 2 on its own grows the table to three, with 0 and 1
        // empty until their lines arrive. finish() rejects entries still empty.
        if (pages.size() <= static_cast<size_t>(id)) pages.resize(static_cast<size_t>(id) + 1);
        pages[static_cast<size_t>(id)] = std::string(*file);
        return true;
    }

    bool parseChar(const Fields& f, std::string& why)
    {
        long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, adv = 0, page = 0;
        if (!number(f, "id", id, why, true) || !number(f, "x", x, why) || !number(f, "y", y, why) ||
            !number(f, "width", w, why) || !number(f, "height", h, why) || !number(f, "xoffset", xo, why) ||
            !number(f, "yoffset", yo, why) || !number(f, "xadvance", adv, why) ||
            !number(f, "page", page, why)) {
            return false;
        }
        if (id < 0 || id > static_cast<long>(kMaxCodePoint)) {
            why = "char id out of range";
            return false;
        }
        if (x < 0 || y < 0 || w < 0 || h < 0) {
            why = "negative glyph rectangle";
            return false;
        }
        // Only the fixed limit can be tested here, as page lines may still follow; finish()
        // compares with the real page table.
        if (page < 0 || page >= FontFNT::MAX_PAGES) {
            why = "char page out of range";
            return false;
        }
        auto& glyphs = _font->_glyphs;
        // At the limit a known id still passes, because it replaces a glyph instead of adding one;
        // the last line for an id wins.
        if (glyphs.size() >= FontFNT::MAX_GLYPHS && !glyphs.count(static_cast<uint32_t>(id))) {
            why = "too many glyphs";
            return false;
        }
        BMFontGlyph& g = glyphs[static_cast<uint32_t>(id)];
        g.rect = Rect(float(x), float(y), float(w), float(h));
        g.xOffset = float(xo);
        g.yOffset = float(yo);
        g.xAdvance = float(adv);
        g.page = static_cast<int>(page);
        return true;
    }

    bool parseKerning(const Fields& f, std::string& why)
    {
        long first = 0, second = 0, amount = 0;
        if (!number(f, "first", first, why, true) || !number(f, "second", second, why, true) ||
            !number(f, "amount", amount, why)) {
            return false;
        }
        if (first < 0 || second < 0 || first > long(kMaxCodePoint) || second > long(kMaxCodePoint)) {
            why = "kerning id out of range";
            return false;
        }
        auto& kernings = _font->_kernings;
        // The pair is packed with first in the high 32 bits; getKerning() must build its key the
        // same way. First 65 and second 86 give 0x4100000056.
        uint64_t key = (uint64_t(first) << 32) | uint64_t(second);
        if (kernings.size() >= FontFNT::MAX_KERNINGS && !kernings.count(key)) {
            why = "too many kerning pairs";
            return false;
        }
        kernings[key] = float(amount);
        return true;
    }

    bool finish(std::string& error)
    {
        if (!_sawCommon) return fail(error, 0, "no common line");
        if (_font->_pages.empty()) return fail(error, 0, "no page");
        for (auto& p : _font->_pages) {
            if (p.empty()) return fail(error, 0, "page ids have a gap");
        }
        if (_font->_glyphs.empty()) return fail(error, 0, "no glyphs");
        for (auto& kv : _font->_glyphs) {
            // Label indexes its page list with a glyph's page number, so each page named by a
            // glyph must exist.
            if (static_cast<size_t>(kv.second.page) >= _font->_pages.size()) {
                return fail(error, 0, "char " + std::to_string(kv.first) + " names a missing page");
            }
        }
        return true;
    }

    FontFNT* _font;
    bool _sawCommon = false;
};

namespace {
// The map is allocated once and never deleted, so it is still usable while static objects are
// being destroyed at exit.
std::map<std::string, FontFNT*>& cache()
{
    static auto* c = new std::map<std::string, FontFNT*>();
    return *c;
}
} // namespace

FontFNT* FontFNT::parse(const char* bytes, size_t size, std::string* error)
{
    std::string why;
    auto* font = new (std::nothrow) FontFNT();
    if (!font) return nullptr;
    FontFNTParser parser(font);
    if (!bytes || !parser.run(std::string_view(bytes, size), why)) {
        if (!bytes) why = "no data";
        if (error) *error = why;
        font->release();
        return nullptr;
    }
    return font;
}

FontFNT* FontFNT::getOrLoad(const std::string& fntFile)
{
    FileUtils* fu = FileUtils::getInstance();
    std::string fullPath = fntFile.empty() ? std::string() : fu->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        logWarning("FontFNT: cannot find '%s'", fntFile.c_str());
        return nullptr;
    }
    auto& c = cache();
    auto it = c.find(fullPath);
    if (it != c.end()) return it->second;

    // Tested before reading so that an oversized file is not loaded into memory first.
    if (fu->getFileSize(fullPath) > static_cast<long>(MAX_FILE_SIZE)) {
        logWarning("FontFNT: '%s' is too large", fullPath.c_str());
        return nullptr;
    }
    Data data = fu->getDataFromFile(fullPath);
    if (data.isNull()) {
        logWarning("FontFNT: cannot read '%s'", fullPath.c_str());
        return nullptr;
    }
    std::string error;
    FontFNT* font = parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), &error);
    if (!font) {
        log("FontFNT: malformed '%s': %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    std::string dir;
    // For /fonts/a.fnt dir is /fonts/, and the page a.png becomes /fonts/a.png; a page that starts
    // with '/' is kept.
    size_t slash = fullPath.find_last_of('/');
    if (slash != std::string::npos) dir = fullPath.substr(0, slash + 1);
    for (std::string& page : font->_pages) {
        if (!page.empty() && page[0] != '/') page = dir + page;
    }
    // The map takes over the font's first reference; purgeCache() gives it back.
    c.emplace(fullPath, font);
    return font;
}

// Only the cache's own references are dropped: a font that someone retained lives on, while an
// unretained pointer from getOrLoad() must not be used afterwards.
void FontFNT::purgeCache()
{
    auto& c = cache();
    for (auto& kv : c)
        kv.second->release();
    c.clear();
}

const BMFontGlyph* FontFNT::getGlyph(uint32_t codePoint) const
{
    auto it = _glyphs.find(codePoint);
    // The pointer leads into the glyph table and is valid as long as the font lives.
    return it == _glyphs.end() ? nullptr : &it->second;
}

float FontFNT::getKerning(uint32_t first, uint32_t second) const
{
    if (_kernings.empty()) return 0.f;
    auto it = _kernings.find((uint64_t(first) << 32) | uint64_t(second));
    return it == _kernings.end() ? 0.f : it->second;
}

} // namespace fenmo2d
