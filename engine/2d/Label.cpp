/*
 * Turns a string into textured quads, either one per glyph from the pages of a bitmap font or a
 * single one showing text drawn by SDL_ttf. Setters that change text, font or layout store their
 * value and call updateContent(), which drops the old quads, runs layoutBMFont() or renderTTF(),
 * and finishes with updateColor(). The create functions that take text hold _building true while
 * they set fields, so the layout runs once at the end. Quads sit in _batches, one batch per
 * texture, and _letters records their order in the text. Colour and opacity changes only rewrite
 * vertex colours.
 */
#include "2d/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>

#include "2d/FontFNT.h"
#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

// Opened TrueType fonts by path and pixel size; dropped all at once past the limit.
constexpr size_t kMaxOpenFonts = 32;

// Built on first use and shared by all labels; empty until setBMFontSizeRule() fills it.
Label::BMFontSizeRule& sizeRule()
{
    static Label::BMFontSizeRule rule;
    return rule;
}

float contentScale()
{
    float s = Director::getInstance()->getContentScaleFactor();
    // Callers divide by this, so zero or a negative factor becomes 1.
    return s > 0.f ? s : 1.f;
}

// Decodes UTF-8; a malformed sequence becomes U+FFFD. Stops at `limit` code points.
std::vector<uint32_t> decodeUtf8(const std::string& s, size_t limit, bool* truncated)
{
    std::vector<uint32_t> out;
    *truncated = false;
    size_t i = 0, n = s.size();
    while (i < n) {
        if (out.size() >= limit) {
            *truncated = true;
            break;
        }
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
            len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
            // The lead byte keeps only its payload bits and each following byte adds six: C3 A9
            // gives 3, then 3 * 64 + 41 = 233, U+00E9.
            uint32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            bool ok = i + len <= n;
            for (size_t k = 1; ok && k < len; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 0x2) ok = false;
                v = (v << 6) | (cc & 0x3F);
            }
            // Rejects values that a shorter sequence could hold, such as C0 80 for zero, as well
            // as surrogates and values past U+10FFFF.
            static const uint32_t minByLen[] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= minByLen[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                cp = v;
            } else {
                // Only the lead byte is consumed, so decoding resumes at the next byte and a valid
                // character after a broken one survives. C0 80 thus yields two U+FFFD.
                len = 1;
            }
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Expects a code point as decodeUtf8() yields it and checks nothing. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A half-open span of indices into the decoded code points, not bytes.
struct Range
{
    size_t begin, end;
};

// Splits text into lines at '\n' and, when maxWidth > 0, greedily at spaces
// so that each line's measured width fits. A word wider than a line is
// split between characters when breakWithoutSpace, else it overflows. Spaces
// at a wrap are dropped.
template <class Measure>
std::vector<Range> wrapLines(const std::vector<uint32_t>& cps, float maxWidth, bool breakWithoutSpace,
                             Measure measure)
{
    std::vector<Range> lines;
    size_t p0 = 0;
    const size_t n = cps.size();
    // The test includes n so that text ending in '\n' gets a last empty line: "a\n" gives the
    // ranges 0..1 and 2..2.
    while (p0 <= n) {
        size_t p1 = p0;
        while (p1 < n && cps[p1] != '\n')
            ++p1;
        if (maxWidth <= 0.f) {
            lines.push_back({p0, p1});
        } else {
            size_t cur = p0;
            bool first = true;
            // first lets an empty paragraph through once, so a blank line still takes up its
            // height.
            while (cur < p1 || first) {
                first = false;
                // j is the end accepted so far and k the end of the next candidate, spaces before
                // the word included. With 10 units per character and a width of 60, "aa bb cc"
                // measures 20, 50, then 80, so the line is 0..5 and the next one 6..8.
                size_t j = cur;
                size_t firstWordEnd = 0;
                while (j < p1) {
                    size_t k = j;
                    while (k < p1 && cps[k] == ' ')
                        ++k;
                    while (k < p1 && cps[k] != ' ')
                        ++k;
                    if (!firstWordEnd) firstWordEnd = k;
                    if (measure(cur, k) > maxWidth) break;
                    j = k;
                }
                if (j == cur && j < p1) {
                    // The first word alone is too wide.
                    size_t e = firstWordEnd;
                    if (breakWithoutSpace) {
                        // At least one character is taken even if it is too wide by itself, or cur
                        // would not advance and the loop would never end.
                        e = cur + 1;
                        while (e < firstWordEnd && measure(cur, e + 1) <= maxWidth)
                            ++e;
                    }
                    j = e;
                }
                lines.push_back({cur, j});
                cur = j;
                while (cur < p1 && cps[cur] == ' ')
                    ++cur;
            }
        }
        if (p1 >= n) break;
        p0 = p1 + 1;
    }
    return lines;
}

// Keeps invisible spaces at a line's end from counting towards its width, which would shift
// centred and right-aligned text.
size_t trimTrailingSpaces(const std::vector<uint32_t>& cps, Range r)
{
    size_t e = r.end;
    while (e > r.begin && cps[e - 1] == ' ')
        --e;
    return e;
}

struct OpenFont
{
    Data bytes; // TTF_OpenFontRW reads from here while the font is open
    TTF_Font* font = nullptr;
};

std::map<std::string, OpenFont>& openFonts()
{
    static auto* fonts = new std::map<std::string, OpenFont>();
    return *fonts;
}

// Returns a font owned by the table. A later call may close it when the table is full, so use the
// pointer at once and do not store it.
TTF_Font* openFont(const std::string& fullPath, int pixelSize)
{
    // Runs once per process; a failed start is remembered, and later calls return null without
    // another try.
    static const bool ttfReady = [] {
        if (TTF_Init() == 0) return true;
        logWarning("Label: cannot start SDL2_ttf: %s", TTF_GetError());
        return false;
    }();
    if (!ttfReady) return nullptr;
    std::string key = fullPath + "#" + std::to_string(pixelSize);
    auto& fonts = openFonts();
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.font;
    if (fonts.size() >= kMaxOpenFonts) {
        // Fonts are closed before clear() frees the bytes they read from.
        for (auto& kv : fonts)
            TTF_CloseFont(kv.second.font);
        fonts.clear();
    }
    OpenFont entry;
    entry.bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (entry.bytes.isNull()) {
        logWarning("Label: cannot read font '%s'", fullPath.c_str());
        return nullptr;
    }
    // Stored before opening because SDL keeps the address of the bytes; the entry of a std::map
    // does not move afterwards.
    OpenFont& stored = fonts.emplace(key, std::move(entry)).first->second;
    SDL_RWops* rw = SDL_RWFromConstMem(stored.bytes.getBytes(), static_cast<int>(stored.bytes.getSize()));
    // The 1 hands rw over to SDL_ttf, which closes it with the font or when opening fails.
    stored.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!stored.font) {
        logWarning("Label: cannot open font '%s': %s", fullPath.c_str(), TTF_GetError());
        fonts.erase(key);
        return nullptr;
    }
    return stored.font;
}

std::string defaultFontPath()
{
    return std::string(PLUMORA_DEFAULT_FONT_DIR) + "/" + Label::DEFAULT_FONT_FILE;
}

// Compares the end of the name without regard to case, so Title.TTF passes while a bare family
// name does not. ext has to be lower case.
bool looksLikeFontFile(const std::string& name)
{
    auto endsWith = [&](const char* ext) {
        size_t n = std::char_traits<char>::length(ext);
        if (name.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != ext[i]) return false;
        }
        return true;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

} // namespace

// Takes effect when a label next sets its bitmap font; sizes already chosen stay.
void Label::setBMFontSizeRule(BMFontSizeRule rule)
{
    sizeRule() = std::move(rule);
}

Label::Label() = default;

Label::~Label()
{
    setGLProgramState(nullptr);
    // Batches and _pages hold separate references to the same textures, so both sets are released.
    clearQuads();
    for (Texture2D* t : _pages)
        t->release();
    FENMO_SAFE_RELEASE(_bmFont);
    FENMO_SAFE_RELEASE(_textTexture);
}

Label* Label::create()
{
    auto* label = new (std::nothrow) Label();
    if (label && label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    setOpacityModifyRGB(true);
    return true;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text,
                               TextHAlignment hAlignment, int maxLineWidth, const Vec2& imageOffset)
{
    Label* label = create();
    if (!label) return nullptr;
    // Holds back the layouts that the setters below would start; updateContent() then runs once
    // with all fields in place.
    label->_building = true;
    label->_type = LabelType::BMFONT; // stays empty when the font fails
    label->_text = text;
    label->_hAlignment = hAlignment;
    label->_maxLineWidth = float(std::max(0, maxLineWidth));
    // Size 0 asks for the font's own size, unless a size rule decides otherwise.
    label->setBMFontFilePath(bmfontPath, imageOffset, 0.f);
    label->_building = false;
    label->updateContent();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth)
{
    Label* label = create();
    if (!label) return nullptr;
    label->_building = true;
    label->_text = text;
    label->_hAlignment = hAlignment;
    label->_maxLineWidth = float(std::max(0, maxLineWidth));
    label->setTTFConfig(ttfConfig);
    label->_building = false;
    label->updateContent();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    Label* label = create();
    if (!label) return nullptr;
    label->_building = true;
    label->_text = text;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    // Zero means the side follows the text, and negative sizes are treated the same.
    label->_labelWidth = std::max(0.f, dimensions.width);
    label->_labelHeight = std::max(0.f, dimensions.height);
    label->setTTFConfig(TTFConfig(fontFilePath, fontSize));
    label->_building = false;
    label->updateContent();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment)
{
    Label* label = create();
    if (!label) return nullptr;
    label->_building = true;
    label->_text = text;
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->_labelWidth = std::max(0.f, dimensions.width);
    label->_labelHeight = std::max(0.f, dimensions.height);
    label->_systemFont = font;
    label->_systemFontSize = fontSize;
    label->_type = LabelType::STRING_TEXTURE;
    label->_building = false;
    label->updateContent();
    return label;
}

// Loads the font and every page before it touches the label, so a failure returns false and leaves
// the old font showing.
bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize)
{
    FontFNT* font = FontFNT::getOrLoad(bmfontFilePath);
    if (!font) return false;
    TextureCache* textures = Director::getInstance()->getTextureCache();
    std::vector<Texture2D*> pages;
    for (const std::string& page : font->getPages()) {
        Texture2D* tex = textures ? textures->addImage(page) : nullptr;
        if (!tex) {
            logWarning("Label: cannot load page '%s' of '%s'", page.c_str(), bmfontFilePath.c_str());
            return false;
        }
        pages.push_back(tex);
    }
    // New pages are retained before the old ones are released: setting the same font again can put
    // the same textures in both lists, and the release could otherwise free them.
    for (Texture2D* t : pages)
        t->retain();
    for (Texture2D* t : _pages)
        t->release();
    _pages = std::move(pages);
    font->retain();
    FENMO_SAFE_RELEASE(_bmFont);
    _bmFont = font;
    _bmFontPath = bmfontFilePath;
    _imageOffset = imageOffset;
    const BMFontSizeRule& rule = sizeRule();
    if (rule) {
        _bmFontSize = rule(fontSize, font->getFontSize());
    } else {
        // A file size of 48 at content scale 2 gives 24 points.
        _bmFontSize = fontSize > FLT_EPSILON ? fontSize : font->getFontSize() / contentScale();
    }
    _type = LabelType::BMFONT;
    // The first page stands for all, since a label has one blend function.
    bool premultiplied = _pages.empty() || _pages[0]->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Node's version is called directly: the override would recolour quads that updateContent() is
    // about to replace.
    Node::setOpacityModifyRGB(premultiplied);
    updateContent();
    return true;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig)
{
    _ttfConfig = ttfConfig;
    _type = LabelType::TTF;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Node::setOpacityModifyRGB(true);
    updateContent();
    // Succeeds even if the font file is missing, as updateContent() then falls back to the default
    // font.
    return true;
}

void Label::setSystemFontName(const std::string& font)
{
    _systemFont = font;
    _type = LabelType::STRING_TEXTURE;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Node::setOpacityModifyRGB(true);
    updateContent();
}

void Label::setSystemFontSize(float fontSize)
{
    _systemFontSize = fontSize;
    _type = LabelType::STRING_TEXTURE;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Node::setOpacityModifyRGB(true);
    updateContent();
}

void Label::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    updateContent();
}

void Label::setDimensions(float width, float height)
{
    width = std::max(0.f, width);
    height = std::max(0.f, height);
    if (width == _labelWidth && height == _labelHeight) return;
    _labelWidth = width;
    _labelHeight = height;
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth)
{
    maxLineWidth = std::max(0.f, maxLineWidth);
    if (maxLineWidth == _maxLineWidth) return;
    _maxLineWidth = maxLineWidth;
    updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    if (breakWithoutSpace == _lineBreakWithoutSpace) return;
    _lineBreakWithoutSpace = breakWithoutSpace;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment)
{
    setAlignment(hAlignment, _vAlignment);
}

void Label::setVerticalAlignment(TextVAlignment vAlignment)
{
    setAlignment(_hAlignment, vAlignment);
}

void Label::setTextColor(const Color4B& color)
{
    _textColor = color;
    // Colour lives in the vertices, so the text is recoloured without a new layout.
    updateColor();
}

float Label::getLineHeight() const
{
    if (_type == LabelType::BMFONT) {
        if (!_bmFont) return 0.f;
        float file = _bmFont->getFontSize();
        // Must match the scale in layoutBMFont(). A line height of 60 in a font of size 48 shown
        // at 24 gives 30 points.
        float scale = file > 0.f && _bmFontSize > 0.f ? _bmFontSize / file : 1.f / contentScale();
        return _bmFont->getLineHeight() * scale;
    }
    const bool ttf = _type == LabelType::TTF;
    float size = ttf ? _ttfConfig.fontSize : _systemFontSize;
    std::string path = ttf ? _ttfConfig.fontFilePath : _systemFont;
    // The font is opened in pixels and the result divided back to points: size 24 at content scale
    // 2 opens 48 pixels.
    int px = int(std::lround(std::clamp(size * contentScale(), 1.f, MAX_FONT_SIZE)));
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() || (!ttf && !looksLikeFontFile(path))) full = defaultFontPath();
    TTF_Font* font = openFont(full, px);
    return font ? float(TTF_FontLineSkip(font)) / contentScale() : 0.f;
}

// _letters holds indices into _batches, so the two are emptied together.
void Label::clearQuads()
{
    for (Batch& b : _batches)
        FENMO_SAFE_RELEASE(b.texture);
    _batches.clear();
    _letters.clear();
}

void Label::updateContent()
{
    if (_building) return;
    clearQuads();
    _numLines = 0;
    if (_type == LabelType::BMFONT) {
        layoutBMFont();
    } else if (_type == LabelType::TTF) {
        std::string full;
        if (!_ttfConfig.fontFilePath.empty())
            full = FileUtils::getInstance()->fullPathForFilename(_ttfConfig.fontFilePath);
        if (full.empty()) {
            logWarning("Label: cannot find font '%s'; using %s", _ttfConfig.fontFilePath.c_str(),
                       DEFAULT_FONT_FILE);
            full = defaultFontPath();
        }
        renderTTF(full, _ttfConfig.fontSize);
    } else {
        std::string full;
        if (looksLikeFontFile(_systemFont)) full = FileUtils::getInstance()->fullPathForFilename(_systemFont);
        renderTTF(full.empty() ? defaultFontPath() : full, _systemFontSize);
    }
    // Runs last because the new quads have not been given their colour yet.
    updateColor();
}

void Label::layoutBMFont()
{
    Size box(_labelWidth, _labelHeight);
    if (!_bmFont) {
        Node::setContentSize(box);
        return;
    }
    const FontFNT& font = *_bmFont;
    float file = font.getFontSize();
    const float scale = file > 0.f && _bmFontSize > 0.f ? _bmFontSize / file : 1.f / contentScale();

    bool truncated = false;
    std::vector<uint32_t> cps = decodeUtf8(_text, MAX_GLYPHS, &truncated);
    if (truncated) log("Label: text longer than %zu characters is cut", MAX_GLYPHS);

    // Walks the pen as the placing loop below does; if the two differ, alignment and wrapping no
    // longer fit the glyphs. A code point without a glyph has no width and leaves the kerning pair
    // around it intact.
    auto measure = [&](size_t b, size_t e) {
        float pen = 0.f;
        uint32_t prev = 0;
        bool hasPrev = false;
        for (size_t i = b; i < e; ++i) {
            const BMFontGlyph* g = font.getGlyph(cps[i]);
            if (!g) continue;
            if (hasPrev) pen += font.getKerning(prev, cps[i]);
            pen += g->xAdvance;
            prev = cps[i];
            hasPrev = true;
        }
        return pen * scale;
    };
    // A set label width takes precedence over the maximum line width; 0 in both turns wrapping
    // off.
    float wrapWidth = _labelWidth > 0.f ? _labelWidth : _maxLineWidth;
    std::vector<Range> lines;
    // wrapLines() returns one empty line for empty text, so it is skipped here to keep the line
    // count at zero.
    if (!cps.empty()) lines = wrapLines(cps, wrapWidth, _lineBreakWithoutSpace, measure);
    _numLines = int(lines.size());

    std::vector<float> widths;
    float textWidth = 0.f;
    for (const Range& r : lines) {
        widths.push_back(measure(r.begin, trimTrailingSpaces(cps, r)));
        textWidth = std::max(textWidth, widths.back());
    }
    const float lineHeight = font.getLineHeight() * scale;
    const float textHeight = lineHeight * float(lines.size());
    if (box.width <= 0.f) box.width = textWidth;
    float top = 0.f; // from the box top down to the first line's top
    if (box.height <= 0.f) {
        box.height = textHeight;
    } else if (_vAlignment == TextVAlignment::CENTER) {
        // Box 100 and text 60 leave 20 above; text taller than the box gives a negative top and
        // sticks out equally at both ends.
        top = (box.height - textHeight) / 2.f;
    } else if (_vAlignment == TextVAlignment::BOTTOM) {
        top = box.height - textHeight;
    }

    // One batch per page with the page id as its index, which the lookup by g->page relies on.
    _batches.resize(_pages.size());
    for (size_t p = 0; p < _pages.size(); ++p) {
        _batches[p].texture = _pages[p];
        _pages[p]->retain();
    }
    bool reportedMissing = false;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Range& r = lines[li];
        float x = 0.f;
        if (_hAlignment == TextHAlignment::CENTER) x = (box.width - widths[li]) / 2.f;
        if (_hAlignment == TextHAlignment::RIGHT) x = box.width - widths[li];
        // y grows upwards, so lines count down from the top edge: height 100, top 20 and line
        // height 30 put the second line's top at 50.
        const float lineTop = box.height - top - lineHeight * float(li);
        float pen = 0.f;
        uint32_t prev = 0;
        bool hasPrev = false;
        for (size_t i = r.begin; i < r.end; ++i) {
            const BMFontGlyph* g = font.getGlyph(cps[i]);
            if (!g) {
                if (!reportedMissing && cps[i] != '\n') {
                    logWarning("Label: '%s' has no glyph for U+%04X", _bmFontPath.c_str(), unsigned(cps[i]));
                    reportedMissing = true;
                }
                continue;
            }
            if (hasPrev) pen += font.getKerning(prev, cps[i]) * scale;
            prev = cps[i];
            hasPrev = true;
            const float left = x + pen + g->xOffset * scale;
            pen += g->xAdvance * scale;
            // A glyph without area, such as a space, moves the pen but needs no quad.
            if (g->rect.size.width <= 0.f || g->rect.size.height <= 0.f) continue;
            const float topY = lineTop - g->yOffset * scale;
            const float right = left + g->rect.size.width * scale;
            const float bottom = topY - g->rect.size.height * scale;

            // In range because FontFNT rejects glyphs that name a missing page and _pages has one
            // texture per font page.
            Batch& batch = _batches[size_t(g->page)];
            Texture2D* tex = batch.texture;
            float pw = float(std::max(1, tex->getPixelsWide()));
            float ph = float(std::max(1, tex->getPixelsHigh()));
            // Page pixels become texture coordinates: x 64 and width 32 on a page 256 wide give
            // 0.25 to 0.375. _imageOffset shifts the lookup for a page that sits inside a larger
            // picture.
            float u0 = (g->rect.origin.x + _imageOffset.x) / pw;
            float v0 = (g->rect.origin.y + _imageOffset.y) / ph;
            float u1 = u0 + g->rect.size.width / pw;
            float v1 = v0 + g->rect.size.height / ph;

            V3F_C4B_T2F_Quad q{};
            q.tl.vertices = Vec3(left, topY, 0.f);
            q.bl.vertices = Vec3(left, bottom, 0.f);
            q.tr.vertices = Vec3(right, topY, 0.f);
            q.br.vertices = Vec3(right, bottom, 0.f);
            q.tl.texCoords = {u0, v0};
            q.bl.texCoords = {u0, v1};
            q.tr.texCoords = {u1, v0};
            q.br.texCoords = {u1, v1};
            // Recorded in text order, since batches group the quads by page.
            _letters.emplace_back(size_t(g->page), batch.quads.size());
            batch.quads.push_back(q);
        }
    }
    Node::setContentSize(box);
}

// Draws all lines into one pixel canvas, uploads it as a texture and shows that as a single quad.
// Sizes are pixels until the quad is built; csf converts between them and points.
void Label::renderTTF(const std::string& fontPath, float fontSize)
{
    const float csf = contentScale();
    Size box(_labelWidth, _labelHeight);
    int px = int(std::lround(std::clamp(fontSize * csf, 1.f, MAX_FONT_SIZE)));
    TTF_Font* font = openFont(fontPath, px);
    bool truncated = false;
    std::vector<uint32_t> cps = decodeUtf8(_text, MAX_GLYPHS, &truncated);
    if (truncated) log("Label: text longer than %zu characters is cut", MAX_GLYPHS);
    if (!font || cps.empty()) {
        Node::setContentSize(box);
        return;
    }

    auto encode = [&](size_t b, size_t e) {
        std::string s;
        for (size_t i = b; i < e; ++i)
            appendUtf8(s, cps[i]);
        return s;
    };
    auto measure = [&](size_t b, size_t e) {
        int w = 0, h = 0;
        std::string s = encode(b, e);
        // A text that cannot be measured counts as zero wide, so it never forces a wrap.
        if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.f;
        return float(w);
    };
    float wrapWidth = (_labelWidth > 0.f ? _labelWidth : _maxLineWidth) * csf;
    std::vector<Range> lines = wrapLines(cps, wrapWidth, _lineBreakWithoutSpace, measure);
    _numLines = int(lines.size());

    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    std::vector<float> widths;
    float textWidth = 0.f;
    for (const Range& r : lines) {
        widths.push_back(measure(r.begin, trimTrailingSpaces(cps, r)));
        textWidth = std::max(textWidth, widths.back());
    }
    const float textHeight = float(lineSkip) * float(lines.size());
    // A set dimension fixes the side, otherwise it follows the text. The fractions are kept for
    // aligning, while the canvas is rounded up to whole pixels.
    float boxW = box.width > 0.f ? box.width * csf : textWidth;
    float boxH = box.height > 0.f ? box.height * csf : textHeight;
    int texW = int(std::ceil(boxW)), texH = int(std::ceil(boxH));
    if (texW > MAX_TEXTURE_SIDE || texH > MAX_TEXTURE_SIDE) {
        log("Label: text of %dx%d pixels is cut to %d", texW, texH, MAX_TEXTURE_SIDE);
        texW = std::min(texW, MAX_TEXTURE_SIDE);
        texH = std::min(texH, MAX_TEXTURE_SIDE);
    }
    // Taken from the canvas, not the text, so that content size and texture agree: 101 pixels at
    // content scale 2 make 50.5 points.
    if (box.width <= 0.f) box.width = float(texW) / csf;
    if (box.height <= 0.f) box.height = float(texH) / csf;
    // Text made of spaces or line breaks alone has no width, and gets no canvas unless a label
    // width is set.
    if (texW <= 0 || texH <= 0) {
        Node::setContentSize(box);
        return;
    }
    float top = 0.f;
    if (_vAlignment == TextVAlignment::CENTER) top = (boxH - textHeight) / 2.f;
    if (_vAlignment == TextVAlignment::BOTTOM) top = boxH - textHeight;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        logWarning("Label: cannot make a %dx%d surface: %s", texW, texH, SDL_GetError());
        Node::setContentSize(box);
        return;
    }
    SDL_FillRect(canvas, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        std::string s = encode(lines[li].begin, trimTrailingSpaces(cps, lines[li]));
        if (s.empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, s.c_str(), white);
        // A line that fails to render is left blank and the others are still drawn.
        if (!line) continue;
        float x = 0.f;
        if (_hAlignment == TextHAlignment::CENTER) x = (boxW - widths[li]) / 2.f;
        if (_hAlignment == TextHAlignment::RIGHT) x = boxW - widths[li];
        SDL_Rect dst{int(std::lround(x)), int(std::lround(top + float(lineSkip) * float(li))), line->w,
                     line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(line, nullptr, canvas, &dst);
        SDL_FreeSurface(line);
    }
    // Blending white glyphs onto transparent black leaves premultiplied pixels.
    SDL_LockSurface(canvas);
    // Copied row by row because pitch, the bytes per surface row, may be larger than texW * 4.
    std::vector<uint8_t> pixels(size_t(texW) * size_t(texH) * 4);
    for (int y = 0; y < texH; ++y) {
        std::copy_n(static_cast<uint8_t*>(canvas->pixels) + size_t(y) * size_t(canvas->pitch),
                    size_t(texW) * 4, pixels.data() + size_t(y) * size_t(texW) * 4);
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);

    auto* tex = new (std::nothrow) Texture2D();
    Size texSize(float(texW) / csf, float(texH) / csf);
    if (!tex || !tex->initWithData(pixels.data(), ssize_t(pixels.size()), texW, texH, texSize, true)) {
        logWarning("Label: cannot make the text texture");
        FENMO_SAFE_RELEASE(tex);
        Node::setContentSize(box);
        return;
    }
    // The old texture goes only once the new one exists; _textTexture takes its first reference
    // and the batch adds its own.
    FENMO_SAFE_RELEASE(_textTexture);
    _textTexture = tex;

    // The texture covers the box from its top left.
    V3F_C4B_T2F_Quad q{};
    // Measured from the top of the box, so a canvas cut to the size limit loses its lower and
    // right parts.
    float left = 0.f, right = texSize.width, topY = box.height, bottom = box.height - texSize.height;
    q.tl.vertices = Vec3(left, topY, 0.f);
    q.bl.vertices = Vec3(left, bottom, 0.f);
    q.tr.vertices = Vec3(right, topY, 0.f);
    q.br.vertices = Vec3(right, bottom, 0.f);
    q.tl.texCoords = {0.f, 0.f};
    q.bl.texCoords = {0.f, 1.f};
    q.tr.texCoords = {1.f, 0.f};
    q.br.texCoords = {1.f, 1.f};
    _batches.resize(1);
    _batches[0].texture = tex;
    tex->retain();
    _batches[0].quads.push_back(q);
    _letters.emplace_back(0, 0);
    Node::setContentSize(box);
}

// Multiplies the node's displayed colour by the text colour, each as a part of 255: 255 and 128
// give 128.
void Label::updateColor()
{
    Color4B c(
        uint8_t(_displayedColor.r * _textColor.r / 255), uint8_t(_displayedColor.g * _textColor.g / 255),
        uint8_t(_displayedColor.b * _textColor.b / 255), uint8_t(_displayedOpacity * _textColor.a / 255));
    // Premultiplied blending expects colour already scaled by alpha: red 200 at alpha 128 becomes
    // 100.
    if (_opacityModifyRGB) {
        c.r = uint8_t(c.r * c.a / 255);
        c.g = uint8_t(c.g * c.a / 255);
        c.b = uint8_t(c.b * c.a / 255);
    }
    for (Batch& b : _batches) {
        for (V3F_C4B_T2F_Quad& q : b.quads) {
            q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
        }
    }
}

void Label::setColor(const Color3B& color)
{
    // Node goes first, since updateColor() reads the displayed values. The overrides below keep
    // the same order.
    Node::setColor(color);
    updateColor();
}

void Label::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    updateColor();
}

void Label::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Label::setOpacityModifyRGB(bool modify)
{
    Node::setOpacityModifyRGB(modify);
    updateColor();
}

// Copies the quads in text order, which can differ from batch order when the text mixes pages.
std::vector<V3F_C4B_T2F_Quad> Label::getQuads() const
{
    std::vector<V3F_C4B_T2F_Quad> out;
    out.reserve(_letters.size());
    for (auto& [batch, index] : _letters)
        out.push_back(_batches[batch].quads[index]);
    return out;
}

Texture2D* Label::getQuadTexture(size_t quadIndex) const
{
    // The index counts as in getQuads(); the texture is lent, not retained.
    if (quadIndex >= _letters.size()) return nullptr;
    return _batches[_letters[quadIndex].first].texture;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer) return;
    // One command per page, whatever the length of the text; pages without a letter are skipped.
    for (Batch& b : _batches) {
        if (!b.texture || b.quads.empty()) continue;
        b.command.init(_globalZOrder, b.texture->getName(), getGLProgramState(), _blendFunc, b.quads.data(),
                       ptrdiff_t(b.quads.size()), transform, flags);
        renderer->addCommand(&b.command);
    }
}

std::string Label::getDescription() const
{
    char buf[160];
    // %.64s limits the text to 64 bytes, so the closing quote and bracket always fit into buf.
    std::snprintf(buf, sizeof(buf), "<Label | Tag = %d, Label = '%.64s'>", _tag, _text.c_str());
    return buf;
}

} // namespace fenmo2d
