/*
 * Implements rotation tweens and three instant actions that swap a sprite frame, start an embedded
 * animation or play a sound. The rotation classes share one base that captures the start angle and
 * interpolates, while each subclass only chooses which node property is read and written. Every
 * static creator passes its arguments to an init method through a common helper, and clones go
 * through the same creators, so they carry the configured values and no start state. The instant
 * actions do their work in update() and ignore its progress argument.
 */
#include "SNVActions.h"

#include <cmath>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "SNVAnimationManager.h"
#include "audio/AudioEngine.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace scenova {

namespace {

// `init` is a callable that receives the new action and returns its init result. The lambdas
// passed here capture the creator's arguments by reference, so they must not outlive that call.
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
    // The difference isn't wrapped to the shorter way round: going from 350 to 10 gives -340,
    // nearly a full turn backwards.
    _deltaAngle = _endAngle - _startAngle;
}

void SNVRotateBase::update(float time)
{
    // Computes start + delta * time in one rounding. From 30 to 90 the delta is 60, so time 0.25
    // writes 45; an easing that overshoots to 1.1 writes 96, as nothing is clamped.
    if (_target) writeAngle(_target, std::fma(_deltaAngle, time, _startAngle));
}

SNVRotateTo* SNVRotateTo::create(float duration, float angle)
{
    return make<SNVRotateTo>([&](SNVRotateTo* a) { return a->initWithDuration(duration, angle); });
}

SNVRotateTo* SNVRotateTo::clone() const
{
    // The start angle is left out, since the copy reads its own from its target when it starts.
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
    // Retain before release: if the same frame is set again, releasing first could destroy it
    // while it is still needed.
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
    // Set before the target is checked, so the action counts as done even when the target isn't a
    // sprite or there is no frame.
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
    // Matches update() below, which leaves `_updateDone` alone, unlike the other two instant
    // actions.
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
    // Returning here leaves an auto-play id unresolved, so a later update can still look it up.
    if (!manager) return;
    if (_animationId == kAutoPlayId || _animationId == kAutoPlayIdAlt) {
        // Overwrites the member: if the id was -2 and the manager answers 3, later updates run 3
        // without asking again, and clones made from then on carry 3 too.
        _animationId = manager->getAutoPlaySequenceId();
        // The manager answered -1, so there is no sequence to run and only the status is
        // refreshed. The stored -1 makes the next update ask again.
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
    // The switch is read when the keyframe fires, not when the action is created. The done flag is
    // already set by then, so a muted sound counts as done too.
    if (fenmo2d::FenmoConfig::getCCBAudioEnable()) fenmo2d::AudioEngine::play2d(_soundFile, false, 1.0f);
}

} // namespace scenova
