#pragma once

#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class SpriteFrame;

// A sprite frame cut into nine parts by cap insets (points from each edge of
// the untrimmed picture): corners keep their size, edges stretch along one
// axis, the centre along both, to fill the preferred size. Without insets the
// cuts are at the thirds. Rotated and trimmed frames are handled. Drawn as up
// to nine quads of one quad command; the anchor is the centre.
class Scale9Sprite : public Node
{
  public:
    static Scale9Sprite* create();
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // capInsets: the stretched centre, origin at the picture's top left (Rect::ZERO for thirds).
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // The cached frame of that name; null (logged) when absent.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    bool init() override;
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    // Shows the frame; insets already set are kept.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Shows the frame with new cap insets (Rect::ZERO for thirds).
    virtual void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }

    // The drawn size; zero means the picture's own size. Sets the content size.
    virtual void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    // The untrimmed picture size in points.
    Size getOriginalSize() const;

    void setCapInsets(const Rect& capInsets);
    // The centre rectangle from the insets; Rect::ZERO while none are set.
    Rect getCapInsets() const;
    void setInsetLeft(float inset);
    float getInsetLeft() const { return _insetLeft; }
    void setInsetTop(float inset);
    float getInsetTop() const { return _insetTop; }
    void setInsetRight(float inset);
    float getInsetRight() const { return _insetRight; }
    void setInsetBottom(float inset);
    float getInsetBottom() const { return _insetBottom; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The drawn quads in node space.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    void setContentSize(const Size& size) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

  protected:
    Scale9Sprite() = default;
    void rebuild();
    void updateColor();
    // Texture coordinates of a point of the trimmed picture (points, y up from its bottom left).
    Tex2F texCoordAt(float cx, float cy) const;

    SpriteFrame* _spriteFrame = nullptr; // retained
    Size _preferredSize;
    bool _insetsSet = false;
    float _insetLeft = 0.f, _insetTop = 0.f, _insetRight = 0.f, _insetBottom = 0.f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
    bool _rebuilding = false;
};

namespace extension {
using ::fenmo2d::Scale9Sprite;
} // namespace extension

} // namespace fenmo2d
