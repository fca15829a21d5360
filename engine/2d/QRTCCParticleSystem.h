#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "2d/Node.h"
#include "base/RefVector.h"
#include "base/Types.h"
#include "base/Value.h"

namespace fenmo2d {

class Texture2D;

// Per-particle storage, one array per property (structure of arrays), each
// entry 4 bytes. Arrays are null until init(); release() frees them.
class QRTParticleData
{
  public:
    // Test seam: called before each array allocation with its size in bytes;
    // returning false makes that allocation fail. Empty: allocations proceed.
    using AllocationHook = std::function<bool(size_t bytes)>;
    static void setAllocationHook(AllocationHook hook);
    // Allocates through the hook; null on failure or for 0 bytes.
    static void* allocate(size_t bytes);
    static void deallocate(void* block);

    QRTParticleData() = default;
    ~QRTParticleData() { release(); }
    QRTParticleData(const QRTParticleData&) = delete;
    QRTParticleData& operator=(const QRTParticleData&) = delete;

    // Allocates every array for `count` particles (frees nothing first); false
    // when any allocation failed (the ones obtained stay until release()).
    [[nodiscard]] bool init(unsigned int count);
    void release();
    // Copies particle `from` into slot `to`, every array entry.
    void copySlot(unsigned int to, unsigned int from);
    // Copies the first `count` particles of `other` into the same slots here.
    void copyFrom(const QRTParticleData& other, unsigned int count);
    void swap(QRTParticleData& other) noexcept;

    unsigned int capacity = 0;

    float* x = nullptr; // position
    float* y = nullptr;
    float* startX = nullptr; // where the system was when the particle was emitted
    float* startY = nullptr;
    float* red = nullptr;
    float* green = nullptr;
    float* blue = nullptr;
    float* alpha = nullptr;
    float* redPerSecond = nullptr;
    float* greenPerSecond = nullptr;
    float* bluePerSecond = nullptr;
    float* alphaPerSecond = nullptr;
    float* size = nullptr;
    float* sizePerSecond = nullptr;
    float* rotation = nullptr;
    float* rotationPerSecond = nullptr;
    float* lifeLeft = nullptr; // seconds; dead at 0 or less
    unsigned int* atlasSlot = nullptr;

    // Gravity mode.
    float* directionX = nullptr; // points per second
    float* directionY = nullptr;
    float* radialAcceleration = nullptr;
    float* tangentialAcceleration = nullptr;

    // Radius mode.
    float* angle = nullptr;          // radians
    float* anglePerSecond = nullptr; // radians per second
    float* radius = nullptr;
    float* radiusPerSecond = nullptr;
};

// Where a batched system's quads live: an atlas shared by several systems and
// drawn by its owner. A batched system writes its quads from its atlas start on.
class QRTParticleBatch
{
  public:
    virtual ~QRTParticleBatch() = default;
    virtual V3F_C4B_T2F_Quad* getAtlasQuads() = 0;
    // Number of quads the atlas holds.
    virtual size_t getAtlasCapacity() const = 0;
    virtual Texture2D* getTexture() const = 0;
    // Hides the quad in that atlas slot.
    virtual void disableParticle(unsigned int atlasSlot) = 0;
};

// The game's particle emitter: gravity or radius mode, emitting up to
// totalParticles, aged and moved once per frame while it is in the running
// scene. Drawing is left to QRTCCParticleSystemQuad. Main thread only.
class QRTCCParticleSystem : public Node
{
  public:
    // Largest capacity accepted; 16-bit quad indices address 4 x 16384 vertices.
    static constexpr int MAX_PARTICLES = 16384;
    // Capacity of init().
    static constexpr int DEFAULT_CAPACITY = 150;

    // Emitter modes.
    static constexpr int EMITTER_GRAVITY = 0;
    static constexpr int EMITTER_RADIUS = 1;
    // Position types: free particles stay where they were emitted in the
    // world, relative ones follow the node within its parent, grouped ones move with the node.
    static constexpr int POSITION_FREE = 0;
    static constexpr int POSITION_RELATIVE = 1;
    static constexpr int POSITION_GROUPED = 2;
    // Runs for ever.
    static constexpr float DURATION_FOREVER = -1.f;
    // End size (radius) equal to the start size (radius).
    static constexpr float END_SIZE_SAME_AS_START = -1.f;
    static constexpr float END_RADIUS_SAME_AS_START = -1.f;

    // Called on exit with the file name the system was made from.
    using ExitCallback = std::function<void(const std::string& fileName, QRTCCParticleSystem* system)>;

    static QRTCCParticleSystem* create(const std::string& file);
    static QRTCCParticleSystem* createWithTotalParticles(int count);

    // Systems that are in the running scene, in the order they entered (retained).
    static Vector<QRTCCParticleSystem*>& getAllQRTCCParticleSystems();
    // Scales the emission target of every system (default 1).
    static void setTotalParticleCountFactor(float factor);
    static float getTotalParticleCountFactor();

    ~QRTCCParticleSystem() override;

    bool init() override;
    virtual bool initWithTotalParticles(int count);
    bool initWithFile(const std::string& file);
    bool initWithDictionary(const ValueMap& dictionary);
    // Texture names in the dictionary are taken relative to `directory` when it is not empty.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);

    // Emits `count` new particles (a negative count drops that many from the top slots).
    void addParticles(int count);
    void resetSystem();
    void stopSystem();
    bool isFull() const;
    // Starts emitting at the next update with (rate + dt) x rate particles at once.
    void setEmitFirstFrameEnabled(bool enabled);
    void setCbOnExit(ExitCallback callback) { _exitCallback = std::move(callback); }

    // Writes the live particles' quads (nothing here).
    virtual void updateParticleQuads() {}
    // Uploads them after an update (nothing here).
    virtual void postStep() {}
    // An update with dt 0.
    virtual void updateWithNoTime();
    virtual bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { _autoRemoveOnFinish = value; }

    // Gravity mode.
    virtual const Vec2& getGravity() const { return _gravity; }
    virtual void setGravity(const Vec2& gravity) { _gravity = gravity; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual float getSpeedVar() const { return _speedVar; }
    virtual void setSpeedVar(float value) { _speedVar = value; }
    virtual float getTangentialAccel() const { return _tangentialAccel; }
    virtual void setTangentialAccel(float value) { _tangentialAccel = value; }
    virtual float getTangentialAccelVar() const { return _tangentialAccelVar; }
    virtual void setTangentialAccelVar(float value) { _tangentialAccelVar = value; }
    virtual float getRadialAccel() const { return _radialAccel; }
    virtual void setRadialAccel(float value) { _radialAccel = value; }
    virtual float getRadialAccelVar() const { return _radialAccelVar; }
    virtual void setRadialAccelVar(float value) { _radialAccelVar = value; }
    virtual bool getRotationIsDir() const { return _rotationIsDir; }
    virtual void setRotationIsDir(bool value) { _rotationIsDir = value; }
    // Radius mode (rotation in degrees per second).
    virtual float getStartRadius() const { return _startRadius; }
    virtual void setStartRadius(float value) { _startRadius = value; }
    virtual float getStartRadiusVar() const { return _startRadiusVar; }
    virtual void setStartRadiusVar(float value) { _startRadiusVar = value; }
    virtual float getEndRadius() const { return _endRadius; }
    virtual void setEndRadius(float value) { _endRadius = value; }
    virtual float getEndRadiusVar() const { return _endRadiusVar; }
    virtual void setEndRadiusVar(float value) { _endRadiusVar = value; }
    virtual float getRotatePerSecond() const { return _rotatePerSecond; }
    virtual void setRotatePerSecond(float value) { _rotatePerSecond = value; }
    virtual float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float value) { _rotatePerSecondVar = value; }

    virtual bool isActive() const { return _active; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    virtual QRTParticleBatch* getBatchNode() const { return _batch; }
    // The batch is not retained.
    virtual void setBatchNode(QRTParticleBatch* batch);
    virtual int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int count);
    virtual Texture2D* getTexture() const { return _texture; }
    // Retains the texture and adapts the blend function to its alpha.
    virtual void setTexture(Texture2D* texture);
    virtual void setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& untrimmedSize);
    virtual void setBlendFunc(const BlendFunc& blendFunc);
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void start() { resetSystem(); }
    virtual void stop() { stopSystem(); }
    // Sets the visibility without restarting or stopping.
    virtual void setVisibleOnly(bool visible) { Node::setVisible(visible); }
    virtual bool isPaused() const { return _paused; }
    // New particles stop while paused; live ones age and move on.
    virtual void pauseEmissions() { _paused = true; }
    virtual void resumeEmissions() { _paused = false; }
    virtual void updateBlendFunc();

    // Node overrides.
    // Restarts when shown, stops when hidden (only on a change).
    void setVisible(bool visible) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    using Node::setScale;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setRotation(float degrees) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setOpacityModifyRGB(bool value) override { _opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // Plain emitter values.
    float getDuration() const { return _duration; }
    void setDuration(float value) { _duration = value; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& value) { _sourcePosition = value; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& value) { _posVar = value; }
    float getLife() const { return _life; }
    void setLife(float value) { _life = value; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float value) { _lifeVar = value; }
    float getAngle() const { return _angle; }
    void setAngle(float value) { _angle = value; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float value) { _angleVar = value; }
    int getEmitterMode() const { return _emitterMode; }
    // Modes other than gravity and radius are refused (logged).
    void setEmitterMode(int mode);
    int getPositionType() const { return _positionType; }
    // Types other than free, relative and grouped are refused (logged).
    void setPositionType(int type);
    float getStartSize() const { return _startSize; }
    void setStartSize(float value) { _startSize = value; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float value) { _startSizeVar = value; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float value) { _endSize = value; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float value) { _endSizeVar = value; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& value) { _startColor = value; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& value) { _startColorVar = value; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& value) { _endColor = value; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& value) { _endColorVar = value; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float value) { _startSpin = value; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float value) { _startSpinVar = value; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float value) { _endSpin = value; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float value) { _endSpinVar = value; }
    // Particles per second.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float value) { _emissionRate = value; }
    int getYCoordFlipped() const { return _yCoordFlipped; }
    void setYCoordFlipped(int value) { _yCoordFlipped = value; }

    // State, read-only.
    int getLiveCount() const { return _liveCount; }
    int getCapacity() const { return _capacity; }
    float getElapsedTime() const { return _elapsedTime; }
    float getPendingEmission() const { return _pendingEmission; }
    int getAtlasStart() const { return _atlasStart; }
    void setAtlasStart(int index) { _atlasStart = index; }
    bool isTransformDirty() const { return _transformDirty; }
    const QRTParticleData& getParticleData() const { return _particles; }
    const std::string& getConfigName() const { return _configName; }
    const std::string& getDescriptionPath() const { return _descriptionPath; }
    const std::string& getFileName() const { return _fileName; }

  protected:
    QRTCCParticleSystem();

    // The texture named by a dictionary (frame, file or embedded picture); false when embedded data is bad.
    bool applyDictionaryTexture(const ValueMap& dictionary, const std::string& directory);
    // Emission rate for `count` particles over the life, 0 (logged) when the life is not positive.
    float rateForLife(int count) const;
    // The emission target this frame: totalParticles x factor, within the capacity.
    int emissionTarget() const;

    bool _autoRemoveOnFinish = false;
    std::string _descriptionPath;
    float _elapsedTime = 0.f;

    Vec2 _gravity;
    float _speed = 0.f, _speedVar = 0.f;
    float _tangentialAccel = 0.f, _tangentialAccelVar = 0.f;
    float _radialAccel = 0.f, _radialAccelVar = 0.f;
    bool _rotationIsDir = false;

    float _startRadius = 0.f, _startRadiusVar = 0.f;
    float _endRadius = 0.f, _endRadiusVar = 0.f;
    float _rotatePerSecond = 0.f, _rotatePerSecondVar = 0.f;

    QRTParticleData _particles;
    std::string _configName;
    float _pendingEmission = 0.f;

    QRTParticleBatch* _batch = nullptr;
    int _atlasStart = 0;
    bool _transformDirty = false;
    int _capacity = 0;
    bool _active = true;
    int _liveCount = 0;

    float _duration = 0.f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0.f, _lifeVar = 0.f;
    float _angle = 0.f, _angleVar = 0.f;
    int _emitterMode = EMITTER_GRAVITY;
    float _startSize = 0.f, _startSizeVar = 0.f;
    float _endSize = 0.f, _endSizeVar = 0.f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    Color4F _savedStartColor, _savedStartColorVar, _savedEndColor, _savedEndColorVar;
    float _startSpin = 0.f, _startSpinVar = 0.f;
    float _endSpin = 0.f, _endSpinVar = 0.f;
    float _emissionRate = 0.f;
    int _totalParticles = 0;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BlendFunc _savedBlendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    int _yCoordFlipped = 1;
    int _positionType = POSITION_FREE;
    bool _paused = false;
    bool _colorsSaved = false;
    ExitCallback _exitCallback;
    std::string _fileName;
};

} // namespace fenmo2d
