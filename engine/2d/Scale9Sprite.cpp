#include "2d/Scale9Sprite.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace fenmo2d {

// The constructor is protected, so the creators build in place.
#define FENMO_SCALE9_CREATE(expr)                                                                            \
    do {                                                                                                     \
        Scale9Sprite* s = new (std::nothrow) Scale9Sprite();                                                 \
        if (s && s->expr) {                                                                                  \
            s->autorelease();                                                                                \
            return s;                                                                                        \
        }                                                                                                    \
        delete s;                                                                                            \
        return nullptr;                                                                                      \
    } while (0)

Scale9Sprite* Scale9Sprite::create()
{
    FENMO_SCALE9_CREATE(init());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return createWithSpriteFrame(frame, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) {
        log("Scale9Sprite: null sprite frame");
        return nullptr;
    }
    FENMO_SCALE9_CREATE(initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrameName(name, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame, capInsets);
}

#undef FENMO_SCALE9_CREATE

bool Scale9Sprite::init()
{
    return initWithSpriteFrame(nullptr, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    if (frame) setSpriteFrame(frame, capInsets);
    return true;
}

Scale9Sprite::~Scale9Sprite()
{
    setGLProgramState(nullptr); // Node's destructor leaves the program state held
    FENMO_SAFE_RELEASE(_spriteFrame);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Scale9Sprite: null sprite frame");
        return;
    }
    if (frame != _spriteFrame) {
        frame->retain();
        FENMO_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
    Texture2D* texture = frame->getTexture();
    bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Node::setOpacityModifyRGB(premultiplied);
    rebuild();
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) {
        log("Scale9Sprite: null sprite frame");
        return;
    }
    if (frame != _spriteFrame) {
        frame->retain();
        FENMO_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
    _insetsSet = false;
    setCapInsets(capInsets);
    setSpriteFrame(frame);
}

Size Scale9Sprite::getOriginalSize() const
{
    return _spriteFrame ? _spriteFrame->getOriginalSize() : Size::ZERO;
}

void Scale9Sprite::setPreferredSize(const Size& size)
{
    setContentSize(size);
}

void Scale9Sprite::setContentSize(const Size& size)
{
    _preferredSize = size;
    rebuild();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    if (capInsets.equals(Rect::ZERO)) {
        _insetsSet = false;
    } else {
        Size original = getOriginalSize();
        _insetLeft = capInsets.getMinX();
        _insetTop = capInsets.getMinY();
        _insetRight = std::max(0.f, original.width - capInsets.getMaxX());
        _insetBottom = std::max(0.f, original.height - capInsets.getMaxY());
        _insetsSet = true;
    }
    rebuild();
}

Rect Scale9Sprite::getCapInsets() const
{
    if (!_insetsSet) return Rect::ZERO;
    Size original = getOriginalSize();
    return Rect(_insetLeft, _insetTop, original.width - _insetLeft - _insetRight,
                original.height - _insetTop - _insetBottom);
}

void Scale9Sprite::setInsetLeft(float inset)
{
    _insetLeft = inset;
    _insetsSet = true;
    rebuild();
}

void Scale9Sprite::setInsetTop(float inset)
{
    _insetTop = inset;
    _insetsSet = true;
    rebuild();
}

void Scale9Sprite::setInsetRight(float inset)
{
    _insetRight = inset;
    _insetsSet = true;
    rebuild();
}

void Scale9Sprite::setInsetBottom(float inset)
{
    _insetBottom = inset;
    _insetsSet = true;
    rebuild();
}

Tex2F Scale9Sprite::texCoordAt(float cx, float cy) const
{
    Texture2D* texture = _spriteFrame->getTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return {};
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0.f) scale = 1.f;
    const Rect& rect = _spriteFrame->getRect();
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // Texture v runs down; a rotated frame is stored turned clockwise.
    if (_spriteFrame->isRotated())
        return {(rect.origin.x + cy) * scale / tw, (rect.origin.y + cx) * scale / th};
    return {(rect.origin.x + cx) * scale / tw, (rect.origin.y + rect.size.height - cy) * scale / th};
}

void Scale9Sprite::rebuild()
{
    if (_rebuilding) return;
    _rebuilding = true;
    _quads.clear();
    Size original = getOriginalSize();
    Size drawn = (_preferredSize.width > 0.f && _preferredSize.height > 0.f) ? _preferredSize : original;
    Node::setContentSize(drawn);
    if (!_spriteFrame || original.width <= 0.f || original.height <= 0.f || drawn.width <= 0.f ||
        drawn.height <= 0.f) {
        _rebuilding = false;
        return;
    }

    float left = _insetsSet ? _insetLeft : original.width / 3.f;
    float right = _insetsSet ? _insetRight : original.width / 3.f;
    float top = _insetsSet ? _insetTop : original.height / 3.f;
    float bottom = _insetsSet ? _insetBottom : original.height / 3.f;
    left = std::clamp(left, 0.f, original.width);
    right = std::clamp(right, 0.f, original.width - left);
    bottom = std::clamp(bottom, 0.f, original.height);
    top = std::clamp(top, 0.f, original.height - bottom);

    // Source cuts in the untrimmed picture and destination cuts in the drawn
    // size (y up). Caps wider than the drawn size shrink in proportion.
    auto destCuts = [](float a, float b, float size, float out[4]) {
        if (a + b > size && a + b > 0.f) {
            float k = size / (a + b);
            a *= k;
            b *= k;
        }
        out[0] = 0.f;
        out[1] = a;
        out[2] = size - b;
        out[3] = size;
    };
    float sx[4] = {0.f, left, original.width - right, original.width};
    float sy[4] = {0.f, bottom, original.height - top, original.height};
    float dx[4], dy[4];
    destCuts(left, right, drawn.width, dx);
    destCuts(bottom, top, drawn.height, dy);

    // Where the trimmed picture lies in the untrimmed one.
    const Rect& rect = _spriteFrame->getRect();
    const Vec2& offset = _spriteFrame->getOffset();
    float ox = (original.width - rect.size.width) / 2.f + offset.x;
    float oy = (original.height - rect.size.height) / 2.f + offset.y;

    // Clips source span [s0, s1] to the trimmed picture and maps it to the destination span.
    auto clipSpan = [](float s0, float s1, float d0, float d1, float lo, float hi, float* cs0, float* cs1,
                       float* cd0, float* cd1) {
        if (s1 <= s0) return false;
        float a = std::max(s0, lo), b = std::min(s1, hi);
        if (b <= a) return false;
        *cs0 = a;
        *cs1 = b;
        *cd0 = d0 + (a - s0) / (s1 - s0) * (d1 - d0);
        *cd1 = d0 + (b - s0) / (s1 - s0) * (d1 - d0);
        return *cd1 > *cd0;
    };

    Color4B color(_displayedColor, _displayedOpacity);
    for (int row = 0; row < 3; ++row) {
        float ys0, ys1, yd0, yd1;
        if (!clipSpan(sy[row], sy[row + 1], dy[row], dy[row + 1], oy, oy + rect.size.height, &ys0, &ys1, &yd0,
                      &yd1))
            continue;
        for (int col = 0; col < 3; ++col) {
            float xs0, xs1, xd0, xd1;
            if (!clipSpan(sx[col], sx[col + 1], dx[col], dx[col + 1], ox, ox + rect.size.width, &xs0, &xs1,
                          &xd0, &xd1))
                continue;
            V3F_C4B_T2F_Quad q;
            q.bl.vertices = Vec3(xd0, yd0, 0.f);
            q.br.vertices = Vec3(xd1, yd0, 0.f);
            q.tl.vertices = Vec3(xd0, yd1, 0.f);
            q.tr.vertices = Vec3(xd1, yd1, 0.f);
            q.bl.texCoords = texCoordAt(xs0 - ox, ys0 - oy);
            q.br.texCoords = texCoordAt(xs1 - ox, ys0 - oy);
            q.tl.texCoords = texCoordAt(xs0 - ox, ys1 - oy);
            q.tr.texCoords = texCoordAt(xs1 - ox, ys1 - oy);
            q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
            _quads.push_back(q);
        }
    }
    _rebuilding = false;
    updateColor();
}

void Scale9Sprite::updateColor()
{
    Color4B c(_displayedColor, _displayedOpacity);
    if (_opacityModifyRGB) {
        c.r = uint8_t(c.r * _displayedOpacity / 255);
        c.g = uint8_t(c.g * _displayedOpacity / 255);
        c.b = uint8_t(c.b * _displayedOpacity / 255);
    }
    for (auto& q : _quads)
        q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
}

void Scale9Sprite::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    updateColor();
}

void Scale9Sprite::setColor(const Color3B& color)
{
    Node::setColor(color);
    updateColor();
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Scale9Sprite::setOpacityModifyRGB(bool modify)
{
    Node::setOpacityModifyRGB(modify);
    updateColor();
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!renderer || !_spriteFrame || !_spriteFrame->getTexture() || _quads.empty()) return;
    _quadCommand.init(_globalZOrder, _spriteFrame->getTexture()->getName(), getGLProgramState(), _blendFunc,
                      _quads.data(), ptrdiff_t(_quads.size()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string Scale9Sprite::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<Scale9Sprite | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d
