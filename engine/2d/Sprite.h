#pragma once

#include <string>

#include "2d/Node.h"
#include "base/Types.h"
#include "renderer/QuadCommand.h"

namespace fenmo2d {

class SpriteFrame;
class Texture2D;

// A textured quad: a whole texture, a rectangle of it, or a sheet frame
// (rotated and trimmed frames are placed as the untrimmed picture would be).
// The anchor is the centre; the content size is the untrimmed size in points.
// Draws one quad command with the position-texture-colour program (vertices
// are transformed on the CPU by the renderer).
class Sprite : public Node
{
  public:
    // A sprite without a picture (it shows the white texture once given a rect).
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    // A rectangle (points) of the picture.
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the sprite-frame cache; null (logged) when absent.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    // Shows the frame (its texture, rectangle, rotation, offset and original size).
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Shows the cached frame of that name. An uncached name loads the picture
    // file of that name into a new cached frame while FenmoConfig's
    // AutoAddSingleImage2Cache is on; otherwise, and for an empty name, nothing changes.
    virtual void setSpriteFrame(const std::string& name);
    // The frame shown: the one set, or one describing the current texture and rect.
    virtual SpriteFrame* getSpriteFrame() const;
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;

    // Null gives the white texture. A texture change keeps the rect.
    virtual void setTexture(Texture2D* texture);
    virtual void setTexture(const std::string& filename);
    virtual Texture2D* getTexture() const { return _texture; }

    // The shown rectangle of the texture, in points; the content size becomes its size.
    virtual void setTextureRect(const Rect& rect);
    // The shown rectangle with rotation, and the untrimmed size the quad is placed in.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the trimmed quad sits inside the content size (bottom-left corner, points).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Moves the sprite under another parent keeping its running actions and
    // timers (retain, remove without clean-up, add, release). Nothing without a parent given.
    void changeToOtherParent(Node* parent);

    // The quad as drawn, in node space (corner order tl, bl, tr, br).
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;
    Node* cloneSettings() const override;

  protected:
    Sprite();
    // The quad's colours from the displayed colour and opacity.
    virtual void updateColor();
    // Picks the blend function and opacity-modifies-RGB from the texture's alpha kind.
    void updateBlendFunc();
    void setTextureInternal(Texture2D* texture);
    void setTextureCoords(const Rect& rect);
    void setVertexRect(const Rect& rect);
    void setSpriteFrameInternal(SpriteFrame* frame);
    void applyTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);

    Texture2D* _texture = nullptr;       // retained
    SpriteFrame* _spriteFrame = nullptr; // retained, null when set by texture and rect
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
};

} // namespace fenmo2d
