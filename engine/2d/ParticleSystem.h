#pragma once

#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/DefaultInitAllocator.h"
#include "base/Types.h"
#include "base/Value.h"

namespace fenmo2d {

class Texture2D;

// A slot is written when its particle is emitted, so growing leaves it unwritten.
using ParticleArray = std::vector<float, DefaultInitAllocator<float>>;

// Per-particle storage, one array per property so each update pass walks
// contiguous memory. Live particles occupy slots 0 .. count-1.
struct ParticleData
{
    ParticleArray posx, posy;
    ParticleArray startPosX, startPosY;
    ParticleArray colorR, colorG, colorB, colorA;
    ParticleArray deltaColorR, deltaColorG, deltaColorB, deltaColorA;
    ParticleArray size, deltaSize;
    ParticleArray rotation, deltaRotation;
    ParticleArray timeToLive;
    // Gravity mode.
    ParticleArray dirX, dirY, radialAccel, tangentialAccel;
    // Radius mode: angles in radians.
    ParticleArray angle, degreesPerSecond, radius, deltaRadius;

    // Resizes every array to n, keeping the first min(n, old) entries; the
    // new ones are left unwritten (emission fills them).
    void resize(size_t n);
    // Slots stored: 0 until the system first emits, then at least its live particles.
    size_t capacity() const { return timeToLive.size(); }
    // Copies every property of slot `from` into slot `to`.
    void copyParticle(size_t to, size_t from);
};

// The engine's two-mode emitter (gravity and radius). It emits and ages its
// particles in update(dt), scheduled per frame while the node runs; drawing is
// the quad subclass's. Randomness comes from engineRand(), so a seeded run
// repeats exactly. Times are in seconds, angles in degrees, colours 0..1.
class ParticleSystem : public Node
{
  public:
    // Most particles one system may hold: bounds what a description file can allocate.
    static constexpr int kMaxTotalParticles = 65536;
    // Largest inflated "textureImageData" picture accepted.
    static constexpr size_t kMaxTextureImageBytes = 16u * 1024u * 1024u;
    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;

    enum class Mode
    {
        GRAVITY = 0,
        RADIUS = 1
    };
    // FREE: particles stay where they were emitted in the world; RELATIVE:
    // they follow the node's position in its parent; GROUPED: they move with the node.
    enum class PositionType
    {
        FREE = 0,
        RELATIVE = 1,
        GROUPED = 2
    };

    ~ParticleSystem() override;

    // 150 particles.
    bool init() override;
    virtual bool initWithTotalParticles(int numberOfParticles);
    // Sets the node's visibility without the restart or stop of setVisible.
    virtual void setVisibleOnly(bool visible);
    // Reads a plist particle description through FileUtils.
    bool initWithFile(const std::string& plistFile);
    // Reads the plist keys; texture names are taken relative to `dirname`
    // (empty, or ending in '/'). A texture is only created while a GL context
    // is current; without one the picture data is still decoded and checked.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);
    bool initWithDictionary(const ValueMap& dictionary) { return initWithDictionary(dictionary, ""); }

    // Running. Reset: active again, elapsed 0, live particles expire at the
    // next update. Stop: no more emission; live particles finish their life.
    void resetSystem();
    void stopSystem();
    bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == _totalParticles; }
    int getParticleCount() const { return _particleCount; }
    float getElapsedTime() const { return _elapsed; }
    // Remove from the parent (with clean-up) in the update that ends the last particle.
    void setAutoRemoveOnFinish(bool autoRemove) { _isAutoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    // An update with no time passing.
    void updateWithNoTime() { update(0.f); }
    // Emits, ages and moves the particles, then rebuilds the quads. Does
    // nothing while hidden when FenmoConfig's ParticleUpdateOptimize is on.
    void update(float dt) override;
    // When enabled, the next update emits as if a whole second of the current
    // emission rate were owed (capped by the free capacity); false changes nothing.
    void setEmitFirstFrameEnabled(bool enabled);

    const ParticleData& getParticleData() const { return _particleData; }

    // Emitter values.
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    // Particles per second.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    int getTotalParticles() const { return _totalParticles; }
    // The count the emitter fills up to; the quad subclass re-allocates.
    virtual void setTotalParticles(int count);

    float getLife() const { return _life; }
    void setLife(float v) { _life = v; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getAngle() const { return _angle; }
    void setAngle(float v) { _angle = v; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float v) { _angleVar = v; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float v) { _startSize = v; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float v) { _startSpin = v; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float v) { _endSpin = v; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }

    // Gravity mode values.
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& g) { _gravity = g; }
    float getSpeed() const { return _speed; }
    void setSpeed(float v) { _speed = v; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float v) { _speedVar = v; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float v) { _tangentialAccel = v; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float v) { _radialAccel = v; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }

    // Radius mode values (rotation in degrees per second).
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float v) { _startRadius = v; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float v) { _startRadiusVar = v; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float v) { _endRadius = v; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float v) { _endRadiusVar = v; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float v) { _rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { _rotatePerSecondVar = v; }

    // Texture (retained) and blending. A texture with the default blend
    // (ONE, ONE_MINUS_SRC_ALPHA) premultiplies colours when its alpha is
    // premultiplied and switches to (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) otherwise.
    Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    // The texture with a region of it in points; a rotated region is stored
    // turned 90 degrees clockwise. Offset and untrimmed size are kept only.
    virtual void setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& untrimmedSize);
    void setTextureWithRect(Texture2D* texture, const Rect& rect)
    {
        setTextureWithRect(texture, rect, false, Vec2::ZERO, rect.size);
    }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc);
    bool isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }
    void setBlendAdditive(bool additive);

    // While FenmoConfig's ParticleVisibleReset is on, a change of visibility
    // restarts the system when shown and stops it when hidden.
    void setVisible(bool visible) override;
    // While FenmoConfig's ParticleOpacity is on, newly emitted particles take
    // the colours saved at the first such call with their RGB scaled by the
    // passed opacity, and the blend is additive for an opacity of 99 or less.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    void onEnter() override;
    void onExit() override;

    // The name the file initialiser was given, and the full path it resolved to.
    const std::string& getFileName() const { return _fileName; }
    const std::string& getDescriptionPath() const { return _descriptionPath; }

  protected:
    ParticleSystem() = default;

    // Node's settings and every emitter setting of `other` (texture and blend included);
    // the particles are not copied: this system holds none until it emits.
    void copyEmitterSettingsFrom(const ParticleSystem& other);

    // Emits `count` particles into the free slots.
    void addParticles(int count);
    // Room for `capacity` particles, keeping live ones; false when out of bounds. Nothing is
    // stored before the first emission, which stores up to the total (most systems read
    // from a scene file hold far fewer than the default capacity, and many never emit).
    bool allocateParticles(int capacity);
    // Resizes what is stored per slot to `slots`, keeping the first live ones (subclasses
    // resize their own per-particle storage and call this).
    virtual void resizeStorage(size_t slots);
    void updateBlendFunc();
    // Rebuilds what the subclass draws from the live particles.
    virtual void updateParticleQuads() {}
    // Applies the texture rectangle to every quad (subclass).
    virtual void initTexCoordsWithRect(const Rect& /*pointRect*/, bool /*rotated*/) {}
    // Loads the texture a description names; false when its picture data is bad.
    bool loadTextureFromDictionary(const ValueMap& dictionary, const std::string& dirname);

    ParticleData _particleData;
    int _particleCount = 0;
    int _allocatedParticles = 0;
    int _totalParticles = 0;

    bool _isActive = true;
    bool _isAutoRemoveOnFinish = false;
    float _elapsed = 0.f;
    float _emitCounter = 0.f;

    Mode _emitterMode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _duration = 0.f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _emissionRate = 0.f;
    float _life = 0.f, _lifeVar = 0.f;
    float _angle = 0.f, _angleVar = 0.f;
    float _startSize = 0.f, _startSizeVar = 0.f, _endSize = 0.f, _endSizeVar = 0.f;
    float _startSpin = 0.f, _startSpinVar = 0.f, _endSpin = 0.f, _endSpinVar = 0.f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;

    Vec2 _gravity;
    float _speed = 0.f, _speedVar = 0.f;
    float _tangentialAccel = 0.f, _tangentialAccelVar = 0.f;
    float _radialAccel = 0.f, _radialAccelVar = 0.f;

    float _startRadius = 0.f, _startRadiusVar = 0.f, _endRadius = 0.f, _endRadiusVar = 0.f;
    float _rotatePerSecond = 0.f, _rotatePerSecondVar = 0.f;

    // 1, or -1 for descriptions authored with y pointing down.
    int _yCoordFlipped = 1;

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    // Colours and blend saved at the first opacity update with ParticleOpacity on.
    struct OpacitySnapshot
    {
        bool taken = false;
        Color4F startColor, startColorVar, endColor, endColorVar;
        BlendFunc blendFunc;
    } _opacitySnapshot;

    std::string _fileName;
    std::string _descriptionPath;
};

} // namespace fenmo2d
