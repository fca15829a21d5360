#pragma once

#include <functional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class FontFNT;
class Texture2D;

// A TrueType font request. Only the path and size select the font; the other
// fields are kept for callers that read them back.
struct TTFConfig
{
    std::string fontFilePath;
    float fontSize = 12.f;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig(const std::string& path = "", float size = 12.f) : fontFilePath(path), fontSize(size) {}
};

// Text in one of three font kinds: a bitmap font (".fnt" with page
// pictures; one quad per glyph), a TrueType file, or the system font (both
// rendered with SDL2_ttf into one texture). A font that cannot be loaded is
// logged and leaves the label empty; the font it had before stays.
class Label : public Node
{
  public:
    enum class LabelType
    {
        BMFONT,
        TTF,
        STRING_TEXTURE
    };

    // Longest text laid out, in code points (one quad each for bitmap fonts).
    static constexpr size_t MAX_GLYPHS = 16384;
    // Largest side of a rendered TrueType texture, in pixels.
    static constexpr int MAX_TEXTURE_SIDE = 4096;
    static constexpr float MAX_FONT_SIZE = 512.f;
    // The font used for the system font and in place of a missing TTF file.
    static constexpr const char* DEFAULT_FONT_FILE = "DejaVuSans.ttf";

    // Decides a bitmap label's font size from the requested size and the
    // size stored in the .fnt file. The default keeps a positive request and
    // otherwise takes the file's size divided by the content scale factor.
    using BMFontSizeRule = std::function<float(float requestedSize, float fileFontSize)>;
    static void setBMFontSizeRule(BMFontSizeRule rule);

    static Label* create();
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2(0.f, 0.f));
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    ~Label() override;

    // Switches to a bitmap font; imageOffset shifts every glyph rectangle in
    // the page (pixels). False (logged) when the font or a page fails to load.
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath,
                                   const Vec2& imageOffset = Vec2(0.f, 0.f), float fontSize = 0.f);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    float getBMFontSize() const { return _bmFontSize; }

    // Switches to a TrueType font (a missing file falls back to the default font, logged).
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }

    // Switches to the system font.
    virtual void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }

    LabelType getLabelType() const { return _type; }

    // UTF-8 text; "\n" breaks lines.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringNumLines() const { return _numLines; }

    // The text box in points; 0 on a side means "fit the text". A width
    // wraps lines at it.
    void setDimensions(float width, float height);
    Size getDimensions() const { return Size(_labelWidth, _labelHeight); }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    float getWidth() const { return _labelWidth; }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    float getHeight() const { return _labelHeight; }
    // Wraps lines at this width (points) when no box width is set; 0 for none.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // Lets wrapping break inside a word that does not fit a line.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);

    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Multiplies the node colour; white by default.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // Line advance in points.
    float getLineHeight() const;

    // The quads in node space, glyphs in text order (one quad for TrueType).
    std::vector<V3F_C4B_T2F_Quad> getQuads() const;
    // The texture a quad of getQuads() samples (glyph page or rendered text).
    Texture2D* getQuadTexture(size_t quadIndex) const;

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setOpacityModifyRGB(bool modify) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

  protected:
    Label();

    // Rebuilds quads and content size from text, font and box.
    void updateContent();
    void layoutBMFont();
    void renderTTF(const std::string& fontPath, float fontSize);
    void updateColor();
    void clearQuads();

    struct Batch
    {
        Texture2D* texture = nullptr; // retained
        std::vector<V3F_C4B_T2F_Quad> quads;
        QuadCommand command;
    };

    LabelType _type = LabelType::STRING_TEXTURE;
    std::string _text;
    int _numLines = 0;

    std::string _bmFontPath;
    FontFNT* _bmFont = nullptr;     // retained
    std::vector<Texture2D*> _pages; // retained, by page id
    Vec2 _imageOffset;
    float _bmFontSize = 0.f;

    TTFConfig _ttfConfig;
    std::string _systemFont;
    float _systemFontSize = 12.f;
    Texture2D* _textTexture = nullptr; // retained

    float _labelWidth = 0.f, _labelHeight = 0.f;
    float _maxLineWidth = 0.f;
    bool _lineBreakWithoutSpace = false;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Color4B _textColor = Color4B::WHITE;

    std::vector<Batch> _batches;                     // one per texture
    std::vector<std::pair<size_t, size_t>> _letters; // text order: batch, quad index
    bool _building = false;                          // creators set several fields before one layout
};

} // namespace fenmo2d
