/*
 * Builds one textured quad and hands it to the renderer. The create functions lead through the
 * init variants to the three-argument initWithTexture, which resets the state and fills _quad.
 * Later setters write positions, texture coordinates or colours into _quad at once, so draw has
 * nothing to compute beyond a visibility test. applyTextureRect reads the texture, the flip flags
 * and the trim offset, so these must be set before it runs. The texture and the optional sprite
 * frame are held by reference count, and setting a texture or a rect directly drops the frame.
 */
#include "2d/Sprite.h"

#include <cstdio>
#include <new>
#include <typeinfo>
#include <utility>

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

// Pixels per point. A zero or negative factor becomes 1, which keeps texture coordinates from
// collapsing to a point or turning negative.
float contentScale()
{
    float s = Director::getInstance()->getContentScaleFactor();
    return s > 0.f ? s : 1.f;
}

} // namespace

// The init call is pasted behind "sprite->", so arguments of the enclosing create function can be
// used in it. A failed init deletes the object directly, which is right because autorelease has
// not been called yet. Both paths return from the enclosing function, so nothing after the macro
// runs.
#define FENMO_SPRITE_CREATE(expr)                                                                            \
    do {                                                                                                     \
        Sprite* sprite = new (std::nothrow) Sprite();                                                        \
        if (sprite && sprite->expr) {                                                                        \
            sprite->autorelease();                                                                           \
            return sprite;                                                                                   \
        }                                                                                                    \
        delete sprite;                                                                                       \
        return nullptr;                                                                                      \
    } while (0)

Sprite* Sprite::create()
{
    FENMO_SPRITE_CREATE(init());
}

Sprite* Sprite::create(const std::string& filename)
{
    FENMO_SPRITE_CREATE(initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    FENMO_SPRITE_CREATE(initWithFile(filename, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    FENMO_SPRITE_CREATE(initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    FENMO_SPRITE_CREATE(initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    FENMO_SPRITE_CREATE(initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    FENMO_SPRITE_CREATE(initWithSpriteFrameName(name));
}

#undef FENMO_SPRITE_CREATE

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    setGLProgramState(nullptr); // Node's destructor leaves the program state held
    FENMO_SAFE_RELEASE(_spriteFrame);
    FENMO_SAFE_RELEASE(_texture);
}

// The null texture is replaced by the white one in setTextureInternal, and the zero rect makes
// draw return early until a rect with an area is set.
bool Sprite::init()
{
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithFile(const std::string& filename)
{
    if (filename.empty()) {
        logWarning("Sprite: empty file name");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    // The content size is in points, as the rect must be; setTextureCoords does the scaling to
    // pixels.
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    if (filename.empty()) {
        logWarning("Sprite: empty file name");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture) {
        log("Sprite: null texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init()) return false;
    _flippedX = _flippedY = false;
    _rectRotated = rotated;
    // Cleared before applyTextureRect below, which adds this offset to the quad's position.
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _quad = V3F_C4B_T2F_Quad();
    for (V3F_C4B_T2F* v : {&_quad.tl, &_quad.bl, &_quad.tr, &_quad.br})
        v->colors = Color4B::WHITE;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    // The texture comes before the rect because the texture coordinates are fractions of its pixel
    // size.
    setTextureInternal(texture);
    applyTextureRect(rect, rotated, rect.size);
    // Needed even though setTextureInternal may already have coloured the quad:
    // setOpacityModifyRGB returns early when the flag does not change, which would leave the quad
    // at plain white.
    updateColor();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: null sprite frame");
        return false;
    }
    // This first pass places the bare rect, with the rect's size as content size.
    // setSpriteFrameInternal then repeats the placement with the trim offset and the original
    // size, and stores the frame.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrameInternal(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    if (name.empty()) {
        logWarning("Sprite: empty sprite frame name");
        return false;
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return false;
    return initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: null sprite frame");
        return;
    }
    setSpriteFrameInternal(frame);
}

void Sprite::setSpriteFrame(const std::string& name)
{
    if (name.empty()) return;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* frame = nullptr;
    // Asking first avoids the warning that getSpriteFrameByName logs for a missing name, since the
    // next branch may still supply the frame.
    if (frames->hasSpriteFrame(name)) {
        frame = frames->getSpriteFrameByName(name);
    } else if (FenmoConfig::getAutoAddSingleImage2Cache()) {
        // The picture file of that name becomes a whole-texture frame under the name.
        if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(name)) {
            const Size& size = texture->getContentSize();
            frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
            // Caching it under the name lets the next call for this name take the first branch
            // instead of building another frame.
            if (frame) frames->addSpriteFrame(frame, name);
        }
    } else {
        frame = frames->getSpriteFrameByName(name); // logs the unknown name
    }
    // When no branch found a frame, the sprite keeps showing what it had.
    if (frame) setSpriteFrameInternal(frame);
}

// Setting the frame already held skips the reference counting but still reads its fields again, so
// changes made to a frame show up once it is set anew.
void Sprite::setSpriteFrameInternal(SpriteFrame* frame)
{
    if (frame != _spriteFrame) {
        frame->retain();
        FENMO_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    setTextureInternal(frame->getTexture());
    // Goes to applyTextureRect rather than setTextureRect, because the latter would release the
    // frame just stored. The offset above must already be in place.
    applyTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

Node* Sprite::cloneSettings() const
{
    // An exact type match is required: a subclass gets null here instead of a plain Sprite that
    // lacks its extra state.
    if (typeid(*this) != typeid(Sprite)) return nullptr;
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    sprite->copySettingsFrom(*this);
    // The new sprite already holds the white texture from init, so that reference is released.
    // Retaining first keeps the count right when both sprites use the same texture.
    FENMO_SAFE_RETAIN(_texture);
    FENMO_SAFE_RELEASE(sprite->_texture);
    sprite->_texture = _texture;
    FENMO_SAFE_RETAIN(_spriteFrame);
    FENMO_SAFE_RELEASE(sprite->_spriteFrame);
    sprite->_spriteFrame = _spriteFrame;
    sprite->_rect = _rect;
    sprite->_rectRotated = _rectRotated;
    sprite->_offsetPosition = _offsetPosition;
    sprite->_unflippedOffsetPositionFromCenter = _unflippedOffsetPositionFromCenter;
    sprite->_flippedX = _flippedX;
    sprite->_flippedY = _flippedY;
    sprite->_blendFunc = _blendFunc;
    // The fields are copied directly, without the setters, so the finished quad is copied too
    // instead of being rebuilt.
    sprite->_quad = _quad;
    return sprite;
}

// Without a stored frame, each call builds a new autoreleased one that the sprite does not keep. A
// caller who needs it for longer must retain it.
SpriteFrame* Sprite::getSpriteFrame() const
{
    if (_spriteFrame) return _spriteFrame;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

// Compares field values, not pointers, so a different frame object describing the same region also
// matches. The original size takes no part.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    if (!frame) return false;
    return frame->getTexture() == _texture && frame->getRect().equals(_rect) &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

// The stored frame describes the former texture, so it is dropped. Corner positions stay as they
// are and just the texture coordinates are worked out again.
void Sprite::setTexture(Texture2D* texture)
{
    FENMO_SAFE_RELEASE_NULL(_spriteFrame);
    setTextureInternal(texture);
    // The rect's texture coordinates depend on the texture's pixel size.
    setTextureCoords(_rect);
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    // A picture that does not load leaves texture, frame and rect unchanged.
    if (!texture) return;
    setTexture(texture);
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureInternal(Texture2D* texture)
{
    if (!texture) texture = Director::getInstance()->getTextureCache()->getWhiteTexture();
    if (texture != _texture) {
        FENMO_SAFE_RETAIN(texture);
        FENMO_SAFE_RELEASE(_texture);
        _texture = texture;
    }
    // Runs even when the texture stays the same, and overwrites a blend function given to
    // setBlendFunc. A custom one must therefore be set after the texture or frame.
    updateBlendFunc();
}

// Premultiplied textures have their RGB already scaled by alpha, so fading must scale the sprite's
// RGB as well; otherwise a half-transparent sprite would look too bright. A missing texture is
// treated as premultiplied.
void Sprite::updateBlendFunc()
{
    if (!_texture || _texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    // A frame kept here would make getSpriteFrame report a region that is no longer shown.
    FENMO_SAFE_RELEASE_NULL(_spriteFrame);
    applyTextureRect(rect, rotated, untrimmedSize);
}

// Places the trimmed rect inside the untrimmed box. For a content size of 100x80, a rect of 60x40
// and an offset of (5,-3), the corner is x = 5 + (100-60)/2 = 25 and y = -3 + (80-40)/2 = 17, so
// the quad spans (25,17) to (85,57). Flipped in x, the offset becomes -5 and the quad starts at x
// = 15. The content size and _rect must be stored first, as the offset is computed from them.
void Sprite::applyTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relativeOffset.x = -relativeOffset.x;
    if (_flippedY) relativeOffset.y = -relativeOffset.y;
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2.f;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2.f;

    float x1 = _offsetPosition.x;
    float y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width;
    float y2 = y1 + _rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0.f);
    _quad.br.vertices = Vec3(x2, y1, 0.f);
    _quad.tl.vertices = Vec3(x1, y2, 0.f);
    _quad.tr.vertices = Vec3(x2, y2, 0.f);
}

void Sprite::setVertexRect(const Rect& rect)
{
    _rect = rect;
}

void Sprite::setTextureCoords(const Rect& rectInPoints)
{
    if (!_texture) return;
    float scale = contentScale();
    // Points become pixels here because the divisors below are the texture's pixel dimensions.
    Rect rect(rectInPoints.origin * scale, rectInPoints.size * scale);
    float atlasWidth = float(_texture->getPixelsWide());
    float atlasHeight = float(_texture->getPixelsHigh());
    // An empty texture would mean a division by zero; the former coordinates are kept.
    if (atlasWidth <= 0.f || atlasHeight <= 0.f) return;

    // Texture v runs down the picture: "top" is the smaller v.
    if (_rectRotated) {
        // Width and height change places, as the region lies turned in the texture. With origin
        // (10,20), size 60x40, scale 1 and a 200x100 texture, left is 0.05, right 50/200 = 0.25,
        // top 0.2 and bottom 80/100 = 0.8. Going right across the sprite means going down the
        // texture, which is why an x flip swaps top and bottom here.
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.height) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
    } else {
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.width) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        // Node space has y up while v runs down, so the bottom corners take the larger v.
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
    }
}

void Sprite::setFlippedX(bool flipped)
{
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    // A flip mirrors the trim offset as well as the texture coordinates, so the whole quad is
    // rebuilt. Passing the current content size keeps the untrimmed box, and the stored frame
    // survives.
    applyTextureRect(_rect, _rectRotated, _contentSize);
}

void Sprite::setFlippedY(bool flipped)
{
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    applyTextureRect(_rect, _rectRotated, _contentSize);
}

void Sprite::setOpacity(uint8_t opacity)
{
    // The base call comes first because updateColor reads the displayed opacity, not the argument.
    // The colour setter and the two updateDisplayed methods follow the same order.
    Node::setOpacity(opacity);
    updateColor();
}

void Sprite::setColor(const Color3B& color)
{
    Node::setColor(color);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::setOpacityModifyRGB(bool modify)
{
    // Avoids recolouring on each texture change that keeps the same alpha kind.
    if (_opacityModifyRGB == modify) return;
    Node::setOpacityModifyRGB(modify);
    updateColor();
}

// With opacity modifying RGB, a red of 200 at opacity 128 becomes 200 * 128 / 255 = 100, rounded
// down, and alpha stays 128. The product is computed as int, so its maximum of 65025 does not
// overflow the byte.
void Sprite::updateColor()
{
    Color4B c(_displayedColor, _displayedOpacity);
    if (_opacityModifyRGB) {
        c.r = uint8_t(c.r * _displayedOpacity / 255);
        c.g = uint8_t(c.g * _displayedOpacity / 255);
        c.b = uint8_t(c.b * _displayedOpacity / 255);
    }
    _quad.bl.colors = c;
    _quad.br.colors = c;
    _quad.tl.colors = c;
    _quad.tr.colors = c;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer || !_texture || _rect.size.width <= 0.f || _rect.size.height <= 0.f) return;
    // The test uses the untrimmed content box, not the smaller trimmed quad.
    if (!renderer->checkVisibility(transform, _contentSize)) return;
    // The quad and the command are both passed by address, which is why they are members and not
    // locals of this call.
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1,
                      transform, flags);
    renderer->addCommand(&_quadCommand);
}

void Sprite::changeToOtherParent(Node* parent)
{
    if (!parent) return;
    // The old parent may hold the last reference, so without this the removal could destroy the
    // sprite before addChild.
    retain();
    removeFromParentAndCleanup(false);
    parent->addChild(this);
    release();
}

std::string Sprite::getDescription() const
{
    char buf[128];
    std::snprintf(buf, sizeof(buf), "<Sprite | Tag = %d, TextureID = %u>", _tag,
                  _texture ? _texture->getName() : 0u);
    return buf;
}

} // namespace fenmo2d
