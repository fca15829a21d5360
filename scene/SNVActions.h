#pragma once

// The timeline actions that scene-file keyframes turn into where no engine
// action fits: tweens that capture their start value when they start and
// interpolate linearly in the (eased) progress, instant actions fired at a
// keyframe, and the wrapper of easing code 0. No tween has a reverse.

#include <string>

#include "2d/ActionEase.h"
#include "2d/ActionInterval.h"
#include "2d/ActionTimelineTween.h"
#include "2d/QRTCCParticleSystem.h"
#include "math/Vec2.h"

namespace fenmo2d {
class SpriteFrame;
} // namespace fenmo2d

namespace scenova {

// ---- Rotation ----

// Turns one rotation property from its value at start to an end angle in degrees.
class SNVRotateBase : public fenmo2d::ActionInterval
{
  public:
    bool initWithDuration(float duration, float angle);
    void startWithTarget(fenmo2d::Node* target) override;
    void update(float time) override;
    // Null: the tweens have no reverse.
    SNVRotateBase* reverse() const override { return nullptr; }

    float getStartAngle() const { return _startAngle; }
    float getEndAngle() const { return _endAngle; }

  protected:
    virtual float readAngle(const fenmo2d::Node* node) const = 0;
    virtual void writeAngle(fenmo2d::Node* node, float angle) const = 0;

    float _startAngle = 0.f;
    float _endAngle = 0.f;
    float _deltaAngle = 0.f;
};

// Both axes ("rotation").
class SNVRotateTo : public SNVRotateBase
{
  public:
    static SNVRotateTo* create(float duration, float angle);
    SNVRotateTo* clone() const override;

  protected:
    float readAngle(const fenmo2d::Node* node) const override;
    void writeAngle(fenmo2d::Node* node, float angle) const override;
};

// The x axis alone ("rotationX", the rotation skew of x).
class SNVRotateXTo : public SNVRotateBase
{
  public:
    static SNVRotateXTo* create(float duration, float angle);
    SNVRotateXTo* clone() const override;

  protected:
    float readAngle(const fenmo2d::Node* node) const override;
    void writeAngle(fenmo2d::Node* node, float angle) const override;
};

// The y axis alone ("rotationY").
class SNVRotateYTo : public SNVRotateBase
{
  public:
    static SNVRotateYTo* create(float duration, float angle);
    SNVRotateYTo* clone() const override;

  protected:
    float readAngle(const fenmo2d::Node* node) const override;
    void writeAngle(fenmo2d::Node* node, float angle) const override;
};

// ---- Frame index ----

// Steps a frame-index sprite from one index to another.
class SNVFrameIndexTo : public fenmo2d::FrameIndexTween<SNVFrameIndexTo>
{
  public:
    static constexpr const char* kTweenName = "SNVFrameIndexTo";
};

// ---- Particle tweens ----

// Moves a pair of the particle copy (value and variance, or a vector's x and
// y) from its value at start to an end pair.
using SNVParticleTween = fenmo2d::ParticleTween<fenmo2d::QRTCCParticleSystem>;

#define SCENOVA_PARTICLE_TWEEN(Name, Get, Set, GetVar, SetVar)                                               \
    class Name : public fenmo2d::ParticlePairTween<Name, fenmo2d::QRTCCParticleSystem,                       \
                                                   &fenmo2d::QRTCCParticleSystem::Get,                       \
                                                   &fenmo2d::QRTCCParticleSystem::Set,                       \
                                                   &fenmo2d::QRTCCParticleSystem::GetVar,                    \
                                                   &fenmo2d::QRTCCParticleSystem::SetVar>                    \
    {                                                                                                        \
      public:                                                                                                \
        static constexpr const char* kTweenName = #Name;                                                     \
    };

SCENOVA_PARTICLE_TWEEN(SNVParticleSpeedTo, getSpeed, setSpeed, getSpeedVar, setSpeedVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleLifeTo, getLife, setLife, getLifeVar, setLifeVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleStartSizeTo, getStartSize, setStartSize, getStartSizeVar, setStartSizeVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleEndSizeTo, getEndSize, setEndSize, getEndSizeVar, setEndSizeVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleStartSpinTo, getStartSpin, setStartSpin, getStartSpinVar, setStartSpinVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleEndSpinTo, getEndSpin, setEndSpin, getEndSpinVar, setEndSpinVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleAngleTo, getAngle, setAngle, getAngleVar, setAngleVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleTangentialAccelTo, getTangentialAccel, setTangentialAccel,
                       getTangentialAccelVar, setTangentialAccelVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleRadialAccelTo, getRadialAccel, setRadialAccel, getRadialAccelVar,
                       setRadialAccelVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleStartRadiusTo, getStartRadius, setStartRadius, getStartRadiusVar,
                       setStartRadiusVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleEndRadiusTo, getEndRadius, setEndRadius, getEndRadiusVar, setEndRadiusVar)
SCENOVA_PARTICLE_TWEEN(SNVParticleRotatePerSecondTo, getRotatePerSecond, setRotatePerSecond,
                       getRotatePerSecondVar, setRotatePerSecondVar)

#undef SCENOVA_PARTICLE_TWEEN

// The position variance, a vector (x, y).
class SNVParticlePosVarTo
    : public fenmo2d::ParticleVectorTween<SNVParticlePosVarTo, fenmo2d::QRTCCParticleSystem,
                                          &fenmo2d::QRTCCParticleSystem::getPosVar,
                                          &fenmo2d::QRTCCParticleSystem::setPosVar>
{
  public:
    static constexpr const char* kTweenName = "SNVParticlePosVarTo";
};

// The gravity, a vector (x, y).
class SNVGravityTo : public fenmo2d::ParticleVectorTween<SNVGravityTo, fenmo2d::QRTCCParticleSystem,
                                                         &fenmo2d::QRTCCParticleSystem::getGravity,
                                                         &fenmo2d::QRTCCParticleSystem::setGravity>
{
  public:
    static constexpr const char* kTweenName = "SNVGravityTo";
};

// ---- Instant actions ----

// Shows a sprite frame on a sprite target (retained; other targets and a
// null frame change nothing). Marks itself done.
class SNVSetSpriteFrame : public fenmo2d::ActionInstant
{
  public:
    static SNVSetSpriteFrame* create(fenmo2d::SpriteFrame* frame);
    ~SNVSetSpriteFrame() override;
    bool initWithSpriteFrame(fenmo2d::SpriteFrame* frame);

    SNVSetSpriteFrame* clone() const override;
    // A copy.
    SNVSetSpriteFrame* reverse() const override;
    void update(float time) override;

    fenmo2d::SpriteFrame* getSpriteFrame() const { return _spriteFrame; }

  private:
    fenmo2d::SpriteFrame* _spriteFrame = nullptr;
};

// Runs a sequence of the embedded scene file whose root is the target, through
// the root's own animation manager (nothing when it has none). The ids -1 and
// -2 stand for that file's auto-play sequence; the resolved id is kept. Sets
// no done flag, so every update runs the sequence again.
class SNVAnimation : public fenmo2d::ActionInstant
{
  public:
    // The ids that name the embedded file's auto-play sequence.
    static constexpr int kAutoPlayId = -1;
    static constexpr int kAutoPlayIdAlt = -2;

    static SNVAnimation* create(int animationId);
    bool initWithAnimationId(int animationId);

    SNVAnimation* clone() const override;
    // A copy.
    SNVAnimation* reverse() const override;
    void update(float time) override;

    int getAnimationId() const { return _animationId; }

  private:
    int _animationId = kAutoPlayId;
};

// Plays a sound file once (not looping, volume 1) while scene sounds are
// switched on. Pitch, pan and gain are carried but not applied. Marks itself done.
class SNVSoundEffect : public fenmo2d::ActionInstant
{
  public:
    static SNVSoundEffect* actionWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    bool initWithSoundFile(const std::string& file, float pitch, float pan, float gain);

    SNVSoundEffect* clone() const override;
    // A copy.
    SNVSoundEffect* reverse() const override;
    void update(float time) override;

    const std::string& getSoundFile() const { return _soundFile; }
    float getPitch() const { return _pitch; }
    float getPan() const { return _pan; }
    float getGain() const { return _gain; }

  private:
    std::string _soundFile;
    float _pitch = 1.f;
    float _pan = 0.f;
    float _gain = 1.f;
};

// ---- Easing code 0 ----

// Holds the inner action at its end value from the first step on.
using SNVEaseInstant = fenmo2d::EaseInstant;

} // namespace scenova
