#pragma once

#include <string>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace fenmo2d {

class Texture2D;

// A region of a texture shown by a sprite. The rectangle is in points, in the
// texture with origin at the top left; when rotated, the region is stored
// turned 90 degrees clockwise, so it covers rect.size.height x rect.size.width
// of the texture. A trimmed frame keeps the untrimmed (original) size and the
// offset of the trimmed centre from the original centre (y up).
class SpriteFrame : public Ref
{
  public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // Loads `filename` through the texture cache; null when it does not load.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    ~SpriteFrame() override;

    // The texture is retained.
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    // The rectangle in pixels (points times the content scale factor).
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    // Offset of the trimmed centre, in points.
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset);
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    // Untrimmed size in points.
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    SpriteFrame* clone() const;

  protected:
    SpriteFrame() = default;

    Texture2D* _texture = nullptr;
    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
};

} // namespace fenmo2d
