#include "SNVActions.h"

#include <cmath>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/VXFrameActionSprite.h"
#include "SNVAnimationManager.h"
#include "audio/AudioEngine.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"

using fenmo2d::Node;
using fenmo2d::QRTCCParticleSystem;
using fenmo2d::Vec2;

namespace scenova {

namespace {

template <class T, class Init> T* make(Init&& init)
{
    return fenmo2d::detail::createAction<T>(std::forward<Init>(init));
}

} // namespace

// ---- Rotation ----

bool SNVRotateBase::initWithDuration(float duration, float angle)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endAngle = angle;
    return true;
}

void SNVRotateBase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startAngle = readAngle(target);
    _deltaAngle = _endAngle - _startAngle;
}

void SNVRotateBase::update(float time)
{
    if (_target) writeAngle(_target, std::fma(_deltaAngle, time, _startAngle));
}

SNVRotateTo* SNVRotateTo::create(float duration, float angle)
{
    return make<SNVRotateTo>([&](SNVRotateTo* a) { return a->initWithDuration(duration, angle); });
}

SNVRotateTo* SNVRotateTo::clone() const
{
    return create(_duration, _endAngle);
}

float SNVRotateTo::readAngle(const Node* node) const
{
    return node->getRotation();
}

void SNVRotateTo::writeAngle(Node* node, float angle) const
{
    node->setRotation(angle);
}

SNVRotateXTo* SNVRotateXTo::create(float duration, float angle)
{
    return make<SNVRotateXTo>([&](SNVRotateXTo* a) { return a->initWithDuration(duration, angle); });
}

SNVRotateXTo* SNVRotateXTo::clone() const
{
    return create(_duration, _endAngle);
}

float SNVRotateXTo::readAngle(const Node* node) const
{
    return node->getRotationSkewX();
}

void SNVRotateXTo::writeAngle(Node* node, float angle) const
{
    node->setRotationSkewX(angle);
}

SNVRotateYTo* SNVRotateYTo::create(float duration, float angle)
{
    return make<SNVRotateYTo>([&](SNVRotateYTo* a) { return a->initWithDuration(duration, angle); });
}

SNVRotateYTo* SNVRotateYTo::clone() const
{
    return create(_duration, _endAngle);
}

float SNVRotateYTo::readAngle(const Node* node) const
{
    return node->getRotationSkewY();
}

void SNVRotateYTo::writeAngle(Node* node, float angle) const
{
    node->setRotationSkewY(angle);
}

// ---- Frame index ----

SNVFrameIndexTo* SNVFrameIndexTo::create(float duration, int firstIndex, int lastIndex)
{
    return make<SNVFrameIndexTo>(
        [&](SNVFrameIndexTo* a) { return a->initWithDuration(duration, firstIndex, lastIndex); });
}

bool SNVFrameIndexTo::initWithDuration(float duration, int firstIndex, int lastIndex)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _firstIndex = firstIndex;
    _lastIndex = lastIndex;
    return true;
}

SNVFrameIndexTo* SNVFrameIndexTo::clone() const
{
    return create(_duration, _firstIndex, _lastIndex);
}

void SNVFrameIndexTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _delta = static_cast<float>(_lastIndex - _firstIndex);
    if (target && !dynamic_cast<fenmo2d::VXFrameActionSprite*>(target))
        fenmo2d::logWarning("SNVFrameIndexTo: the target is no frame-index sprite; nothing changes");
}

void SNVFrameIndexTo::update(float time)
{
    auto* sprite = dynamic_cast<fenmo2d::VXFrameActionSprite*>(_target);
    if (!sprite) return;
    const float index = std::fma(_delta, time, static_cast<float>(_firstIndex));
    sprite->setFrameIndex(static_cast<int>(index));
}

// ---- Particle tweens ----

bool SNVParticleTween::initWithDuration(float duration, const Vec2& end)
{
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = end;
    return true;
}

void SNVParticleTween::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* system = dynamic_cast<QRTCCParticleSystem*>(target);
    if (!system) {
        if (target) fenmo2d::logWarning("%s: the target is no particle system; nothing changes", tweenName());
        return;
    }
    _start = readPair(system);
    _delta = Vec2(_end.x - _start.x, _end.y - _start.y);
}

void SNVParticleTween::update(float time)
{
    auto* system = dynamic_cast<QRTCCParticleSystem*>(_target);
    if (!system) return;
    writePair(system, Vec2(std::fma(_delta.x, time, _start.x), std::fma(_delta.y, time, _start.y)));
}

SNVParticlePosVarTo* SNVParticlePosVarTo::create(float duration, const Vec2& end)
{
    return make<SNVParticlePosVarTo>(
        [&](SNVParticlePosVarTo* a) { return a->initWithDuration(duration, end); });
}

SNVParticlePosVarTo* SNVParticlePosVarTo::clone() const
{
    return create(_duration, _end);
}

Vec2 SNVParticlePosVarTo::readPair(const QRTCCParticleSystem* system) const
{
    return system->getPosVar();
}

void SNVParticlePosVarTo::writePair(QRTCCParticleSystem* system, const Vec2& pair) const
{
    system->setPosVar(pair);
}

SNVGravityTo* SNVGravityTo::create(float duration, const Vec2& end)
{
    return make<SNVGravityTo>([&](SNVGravityTo* a) { return a->initWithDuration(duration, end); });
}

SNVGravityTo* SNVGravityTo::clone() const
{
    return create(_duration, _end);
}

Vec2 SNVGravityTo::readPair(const QRTCCParticleSystem* system) const
{
    return system->getGravity();
}

void SNVGravityTo::writePair(QRTCCParticleSystem* system, const Vec2& pair) const
{
    system->setGravity(pair);
}

// ---- SNVSetSpriteFrame ----

SNVSetSpriteFrame* SNVSetSpriteFrame::create(fenmo2d::SpriteFrame* frame)
{
    return make<SNVSetSpriteFrame>([&](SNVSetSpriteFrame* a) { return a->initWithSpriteFrame(frame); });
}

SNVSetSpriteFrame::~SNVSetSpriteFrame()
{
    FENMO_SAFE_RELEASE(_spriteFrame);
}

bool SNVSetSpriteFrame::initWithSpriteFrame(fenmo2d::SpriteFrame* frame)
{
    FENMO_SAFE_RETAIN(frame);
    FENMO_SAFE_RELEASE(_spriteFrame);
    _spriteFrame = frame;
    return true;
}

SNVSetSpriteFrame* SNVSetSpriteFrame::clone() const
{
    return create(_spriteFrame);
}

SNVSetSpriteFrame* SNVSetSpriteFrame::reverse() const
{
    return clone();
}

void SNVSetSpriteFrame::update(float)
{
    _updateDone = true;
    auto* sprite = dynamic_cast<fenmo2d::Sprite*>(_target);
    if (sprite && _spriteFrame) sprite->setSpriteFrame(_spriteFrame);
}

// ---- SNVAnimation ----

SNVAnimation* SNVAnimation::create(int animationId)
{
    return make<SNVAnimation>([&](SNVAnimation* a) { return a->initWithAnimationId(animationId); });
}

bool SNVAnimation::initWithAnimationId(int animationId)
{
    _animationId = animationId;
    _usesDoneFlag = false;
    return true;
}

SNVAnimation* SNVAnimation::clone() const
{
    return create(_animationId);
}

SNVAnimation* SNVAnimation::reverse() const
{
    return clone();
}

void SNVAnimation::update(float)
{
    SNVAnimationManager* manager = SNVAnimationManager::fromNode(_target);
    if (!manager) return;
    if (_animationId == kAutoPlayId || _animationId == kAutoPlayIdAlt) {
        _animationId = manager->getAutoPlaySequenceId();
        if (_animationId == kAutoPlayId) {
            manager->refreshStatusOnFirstFream(kAutoPlayId, 0.f);
            return;
        }
    }
    manager->runAnimationsForSequenceIdTweenDuration(_animationId, 0.f, nullptr);
}

// ---- SNVSoundEffect ----

SNVSoundEffect* SNVSoundEffect::actionWithSoundFile(const std::string& file, float pitch, float pan,
                                                    float gain)
{
    return make<SNVSoundEffect>(
        [&](SNVSoundEffect* a) { return a->initWithSoundFile(file, pitch, pan, gain); });
}

bool SNVSoundEffect::initWithSoundFile(const std::string& file, float pitch, float pan, float gain)
{
    _soundFile = file;
    _pitch = pitch;
    _pan = pan;
    _gain = gain;
    return true;
}

SNVSoundEffect* SNVSoundEffect::clone() const
{
    return actionWithSoundFile(_soundFile, _pitch, _pan, _gain);
}

SNVSoundEffect* SNVSoundEffect::reverse() const
{
    return clone();
}

void SNVSoundEffect::update(float)
{
    _updateDone = true;
    if (fenmo2d::FenmoConfig::getCCBAudioEnable()) fenmo2d::AudioEngine::play2d(_soundFile, false, 1.0f);
}

// ---- SNVEaseInstant ----

SNVEaseInstant* SNVEaseInstant::create(fenmo2d::ActionInterval* action)
{
    if (!action) return nullptr;
    return make<SNVEaseInstant>([&](SNVEaseInstant* a) { return a->initWithAction(action); });
}

SNVEaseInstant* SNVEaseInstant::clone() const
{
    return create(_inner);
}

SNVEaseInstant* SNVEaseInstant::reverse() const
{
    return _inner ? create(_inner->reverse()) : nullptr;
}

void SNVEaseInstant::update(float time)
{
    if (_inner) _inner->update(time < 0.f ? 0.f : 1.f);
}

} // namespace scenova
