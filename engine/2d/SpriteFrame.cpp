/*
 * Describes a texture region as a reference-counted object that sprites and the frame cache can
 * share. The create functions and clone end in the five-argument createWithTexture, which fills
 * the frame through its setters. Those for rect, offset and original size store the value in
 * points together with a pixel copy.
 */
#include "2d/SpriteFrame.h"

#include <new>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

float contentScale()
{
    float s = Director::getInstance()->getContentScaleFactor();
    return s > 0.f ? s : 1.f;
}

} // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize)
{
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        logWarning("SpriteFrame: no texture for \"%s\"", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

// Succeeds even with a null texture, so callers that need one must check first.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize)
{
    setTexture(texture);
    setRect(rect);
    _rotated = rotated;
    setOffset(offset);
    setOriginalSize(originalSize);
    return true;
}

SpriteFrame::~SpriteFrame()
{
    FENMO_SAFE_RELEASE(_texture);
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    if (texture == _texture) return;
    // The new texture is retained before the old one is released, and the destructor gives up the
    // last one held.
    FENMO_SAFE_RETAIN(texture);
    FENMO_SAFE_RELEASE(_texture);
    _texture = texture;
}

// At a scale of 2, the rect (10,20,30,40) is stored in pixels as (20,40,60,80). The pixel copy
// uses the scale at the time of the call and does not follow later changes.
void SpriteFrame::setRect(const Rect& rect)
{
    float s = contentScale();
    _rect = rect;
    _rectInPixels = Rect(rect.origin * s, rect.size * s);
}

void SpriteFrame::setOffset(const Vec2& offset)
{
    _offset = offset;
    _offsetInPixels = offset * contentScale();
}

void SpriteFrame::setOriginalSize(const Size& size)
{
    _originalSize = size;
    _originalSizeInPixels = size * contentScale();
}

// The copy is a separate autoreleased frame that shares the texture.
SpriteFrame* SpriteFrame::clone() const
{
    return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

} // namespace fenmo2d
