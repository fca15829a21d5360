/*
 * Draws half of a beam as one stretched, rotated sprite with an animated shader. Setting either
 * end point recomputes position, rotation and horizontal scale at once, while the per-frame update
 * advances the clock and encodes the current scale and the tint in the sprite's colour. The shader
 * therefore sees a new length only after the next updateParameters call. The colour is overwritten
 * every frame and cannot be used for anything else.
 */
#include "CensHalfLaser.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace {

constexpr float kPi = 3.14159265f;
// OpenGL ES 2.0 without extensions samples repeat-wrapped textures properly only when their sides
// are powers of two, so replacement pictures must keep to that.
const fenmo2d::Texture2D::TexParams kRepeatLinear{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};

// The cached texture of a file with linear filtering and repeat wrapping, retained; null (logged) when
// absent.
fenmo2d::Texture2D* repeatingTexture(const char* file)
{
    fenmo2d::Texture2D* texture = fenmo2d::Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) {
        fenmo2d::logWarning("CensHalfLaser: texture %s not found", file);
        return nullptr;
    }
    // The texture comes from the shared cache, so this wrapping applies to every other user of the
    // same file too.
    texture->setTexParameters(kRepeatLinear);
    texture->retain();
    return texture;
}

} // namespace

CensHalfLaser* CensHalfLaser::create()
{
    auto* half = new (std::nothrow) CensHalfLaser();
    if (half && half->init()) {
        half->autorelease();
        return half;
    }
    delete half;
    return nullptr;
}

CensHalfLaser::~CensHalfLaser()
{
    FENMO_SAFE_RELEASE(_maskTex);
    FENMO_SAFE_RELEASE(_maskTex2);
    FENMO_SAFE_RELEASE(_noiseTex);
    FENMO_SAFE_RELEASE(_noiseTex2);
}

bool CensHalfLaser::init()
{
    if (initWithFile(kPicture)) {
        _texture->setTexParameters(kRepeatLinear);
    } else {
        fenmo2d::logWarning("CensHalfLaser: picture %s not found", kPicture);
        Sprite::init();
    }
    _maskTex = repeatingTexture(kMask);
    _maskTex2 = repeatingTexture(kMask2);
    _noiseTex = repeatingTexture(kNoise);
    _noiseTex2 = repeatingTexture(kNoise2);

    fenmo2d::GLProgram* program = fenmo2d::GLProgramCache::getInstance()->getGLProgram(kProgramName);
    if (program && program->isLinked()) {
        _laserProgram = program;
        // A state of its own: each half has its own clock.
        fenmo2d::GLProgramState* state = fenmo2d::GLProgramState::create(program);
        setGLProgramState(state);
        // A texture that failed to load is passed as name 0, which is no texture in OpenGL, so the
        // setup continues without it.
        state->setUniformTexture("u_maskTex", _maskTex ? _maskTex->getName() : 0);
        state->setUniformTexture("u_maskTex2", _maskTex2 ? _maskTex2->getName() : 0);
        state->setUniformTexture("u_noiseTex", _noiseTex ? _noiseTex->getName() : 0);
        state->setUniformTexture("u_noiseTex2", _noiseTex2 ? _noiseTex2->getName() : 0);
    } else {
        fenmo2d::logWarning("CensHalfLaser: program %s not in the program cache", kProgramName);
    }
    // The fit comes first because updateParameters reads the horizontal scale it sets.
    updateStartAndEnd();
    updateParameters(getGLProgramState());
    scheduleUpdate();
    return true;
}

void CensHalfLaser::setStart(const fenmo2d::Vec2& point)
{
    _startPoint = point;
    updateStartAndEnd();
}

void CensHalfLaser::setEnd(const fenmo2d::Vec2& point)
{
    _endPoint = point;
    updateStartAndEnd();
}

void CensHalfLaser::updateStartAndEnd()
{
    setPosition(_startPoint.getMidpoint(_endPoint));
    const fenmo2d::Vec2 segment = _endPoint - _startPoint;
    const float length = segment.length();
    // A segment of length 0 has no direction: the division is skipped, the last rotation stays and
    // the scale below becomes 0.
    if (length > 0.f) {
        const fenmo2d::Vec2 d = segment / length;
        // Rounding can push d.x slightly past 1 or -1, where acos would return NaN.
        const float a = std::acos(std::clamp(d.x, -1.f, 1.f));
        // acos covers only 0 to 180 degrees, so the sign of d.y picks the half turn. The engine's
        // angles run clockwise: an end straight below the start gives 90, one straight above gives
        // 360 - 90 = 270.
        setRotation((d.y <= 0.f ? a : 2.f * kPi - a) * 180.f / kPi);
    }
    const float width = getContentSize().width;
    // A segment of 300 over a picture 200 wide gives a scale of 1.5; a picture without width gives
    // 0 rather than a division by zero.
    setScaleX(width > 0.f ? length / width : 0.f);
}

void CensHalfLaser::setBlendFunc(uint32_t source, uint32_t destination)
{
    fenmo2d::BlendFunc blend;
    blend.src = source;
    blend.dst = destination;
    Sprite::setBlendFunc(blend);
}

void CensHalfLaser::update(float dt)
{
    _shaderTime += dt;
    // At this size a float still resolves about a thousandth of a second, and the steps coarsen as
    // the value grows. The excess over the limit is dropped.
    if (_shaderTime >= kTimeWrap) _shaderTime = 0.f;
    updateParameters(getGLProgramState());
}

void CensHalfLaser::updateParameters(fenmo2d::GLProgramState* state)
{
    // Only the laser program has the clock (a shared plain state must stay untouched).
    if (state && _laserProgram && state->getGLProgram() == _laserProgram)
        state->setUniformFloat("u_time", _shaderTime);
    // Bytes: the whole part of the stretch (held at 255), then the hundredths of its fraction.
    float stretch = getScaleX();
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(stretch >= 0.f)) stretch = 0.f;
    const float whole = std::floor(stretch);
    const auto red = static_cast<uint8_t>(std::min(whole, 255.f));
    // A stretch of 2.5 gives red 2 and green 50. The fraction is taken from the whole part before
    // it is capped, so 300.25 gives red 255 and green 25.
    const auto green = static_cast<uint8_t>(std::min((stretch - whole) * 100.f, 99.f));
    setColor(fenmo2d::Color3B(red, green, static_cast<uint8_t>(std::clamp(_tint, 0, 255))));
}
