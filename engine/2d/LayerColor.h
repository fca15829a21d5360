#pragma once

#include "2d/Layer.h"
#include "base/Types.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class Texture2D;

// A layer filled with one colour and opacity. Drawn as one quad of the white
// texture with straight (not premultiplied) colours, so the default blend is
// source alpha / one minus source alpha.
class LayerColor : public Layer
{
  public:
    // Transparent black, the size of the visible area.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    ~LayerColor() override;

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void setContentSize(const Size& size) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    // The quad as drawn, in node space.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    LayerColor() = default;

  protected:
    // The quad's corner colours from the displayed colour and opacity.
    virtual void updateColor();
    void updateVertices();

    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Texture2D* _whiteTexture = nullptr; // retained
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
};

// A colour layer shading from a start colour and opacity to an end colour and
// opacity along a vector (default (0, -1): start at the top). With compressed
// interpolation (the default) a diagonal vector still reaches both colours
// at the corners.
class LayerGradient : public LayerColor
{
  public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool init() override;
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& color);
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return _alongVector; }
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    std::string getDescription() const override;

    LayerGradient() = default;

  protected:
    void updateColor() override;

    Color3B _startColor = Color3B::BLACK;
    Color3B _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    Vec2 _alongVector{0.f, -1.f};
    bool _compressedInterpolation = true;
};

} // namespace fenmo2d
