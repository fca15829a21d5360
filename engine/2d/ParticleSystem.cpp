/*
 * Simulates a particle emitter on the CPU, from loading its description to handing each frame's
 * results to updateParticleQuads(). The init methods set capacity, settings and texture; the
 * particle arrays are created by the first emission. On each frame update() turns elapsed time
 * into a number of new particles, addParticles() rolls their starting values and per-second
 * changes, dead ones are squeezed out, and the rest are moved and recoloured. Live particles
 * occupy slots 0 to _particleCount - 1 of parallel arrays, an invariant that every loop here
 * relies on. The texture is reference counted and also decides which blend mode is used.
 */
#include "2d/ParticleSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Base64.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "base/ZipUtils.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

constexpr int kDefaultTotalParticles = 150;
// Passed opacities from this up keep the saved blend; lower ones blend additively.
constexpr uint8_t kOpaqueBlendOpacity = 100;
constexpr float kDegToRad = 0.017453292f;
// Below this length a position has no usable direction for radial acceleration.
constexpr float kMinRadialLength = 2e-37f;

// One engineRand() seeds a short linear congruential sequence for a whole
// emission call; each value is a float in [-1, 1).
class EmissionRandom
{
  public:
    explicit EmissionRandom(uint32_t seed) : _seed(seed) {}
    // Fifteen seed bits become the top mantissa bits of a float whose exponent is fixed for [2,
    // 4), and subtracting 3 centres it. Bits 0x0000 give 2 - 3 = -1, and 0x4000 gives 3 - 3 = 0.
    // Neighbouring values are 1/16384 apart.
    float next()
    {
        _seed = _seed * 134775813u + 1u;
        const uint32_t bits = ((_seed & 0x7fffu) << 8) | 0x40000000u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f - 3.f;
    }

  private:
    uint32_t _seed;
};

float clamp01(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Whole particles owed, in [0, room]; NaN and infinities never reach an int.
int emitCount(float owed, int room)
{
    // The negated comparison also catches NaN, which a plain owed <= 0 would let through. The room
    // test has to come before the cast, because converting an out-of-range float to int is
    // undefined. An owed value of 2.7 with room 10 gives 2, and 12 with room 5 gives 5.
    if (room <= 0 || !(owed > 0.f)) return 0;
    if (owed >= static_cast<float>(room)) return room;
    return static_cast<int>(owed);
}

// A missing key reads as 0, so a description may leave out any setting that should be zero.
float readFloat(const ValueMap& d, const char* key)
{
    auto it = d.find(key);
    return it == d.end() ? 0.f : it->second.asFloat();
}

int readInt(const ValueMap& d, const char* key, int fallback = 0)
{
    auto it = d.find(key);
    return it == d.end() ? fallback : it->second.asInt();
}

Color4F readColor(const ValueMap& d, const std::string& prefix)
{
    return Color4F(readFloat(d, (prefix + "Red").c_str()), readFloat(d, (prefix + "Green").c_str()),
                   readFloat(d, (prefix + "Blue").c_str()), readFloat(d, (prefix + "Alpha").c_str()));
}

bool hasGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

// Frees the particles' storage; a system that never emitted has none (resize fills every array together).
void releaseStorage(ParticleData& p)
{
    // Replacing the whole object takes the arrays back to the state before any emission, which
    // allocateParticles() and addParticles() recognise by zero capacity.
    if (p.timeToLive.capacity() != 0) p = ParticleData();
}

} // namespace

// Index i means the same particle in all arrays, so they must have equal lengths. A new
// per-particle array has to be added both to this list and to the one in copyParticle(); otherwise
// it is left unsized, or its values stay behind when a particle changes slot.
void ParticleData::resize(size_t n)
{
    for (ParticleArray* v :
         {&posx,       &posy,        &startPosX,       &startPosY,     &colorR,           &colorG,
          &colorB,     &colorA,      &deltaColorR,     &deltaColorG,   &deltaColorB,      &deltaColorA,
          &size,       &deltaSize,   &rotation,        &deltaRotation, &timeToLive,       &dirX,
          &dirY,       &radialAccel, &tangentialAccel, &angle,         &degreesPerSecond, &radius,
          &deltaRadius}) {
        v->resize(n);
    }
}

// Overwrites slot to and leaves slot from as it was; update() then drops the old slot by lowering
// _particleCount. Neither index is checked, so both must be within the current size.
void ParticleData::copyParticle(size_t to, size_t from)
{
    for (ParticleArray* v :
         {&posx,       &posy,        &startPosX,       &startPosY,     &colorR,           &colorG,
          &colorB,     &colorA,      &deltaColorR,     &deltaColorG,   &deltaColorB,      &deltaColorA,
          &size,       &deltaSize,   &rotation,        &deltaRotation, &timeToLive,       &dirX,
          &dirY,       &radialAccel, &tangentialAccel, &angle,         &degreesPerSecond, &radius,
          &deltaRadius}) {
        (*v)[to] = (*v)[from];
    }
}

ParticleSystem::~ParticleSystem()
{
    FENMO_SAFE_RELEASE(_texture);
}

bool ParticleSystem::init()
{
    return initWithTotalParticles(kDefaultTotalParticles);
}

// Zero is a valid count and gives a system that emits nothing. The old storage is released before
// allocateParticles(), so that call only records the capacity and a system that never emits costs
// no particle memory. Blend, position type and mode are defaults that a description may override
// afterwards.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    if (!Node::init()) return false;
    if (numberOfParticles < 0 || numberOfParticles > kMaxTotalParticles) {
        logWarning("ParticleSystem: %d particles is outside 0..%d", numberOfParticles, kMaxTotalParticles);
        return false;
    }
    releaseStorage(_particleData);
    _particleCount = 0;
    _allocatedParticles = 0;
    if (!allocateParticles(numberOfParticles)) return false;
    _totalParticles = numberOfParticles;
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    return true;
}

// Copies the settings and the emission clock but not the live particles: this system starts empty,
// at the same point of its duration as the other one.
void ParticleSystem::copyEmitterSettingsFrom(const ParticleSystem& other)
{
    copySettingsFrom(other);
    releaseStorage(_particleData);
    _particleCount = 0;
    _allocatedParticles = other._allocatedParticles;
    _totalParticles = other._totalParticles;
    _isActive = other._isActive;
    _isAutoRemoveOnFinish = other._isAutoRemoveOnFinish;
    _elapsed = other._elapsed;
    _emitCounter = other._emitCounter;
    _emitterMode = other._emitterMode;
    _positionType = other._positionType;
    _duration = other._duration;
    _sourcePosition = other._sourcePosition;
    _posVar = other._posVar;
    _emissionRate = other._emissionRate;
    _life = other._life;
    _lifeVar = other._lifeVar;
    _angle = other._angle;
    _angleVar = other._angleVar;
    _startSize = other._startSize;
    _startSizeVar = other._startSizeVar;
    _endSize = other._endSize;
    _endSizeVar = other._endSizeVar;
    _startSpin = other._startSpin;
    _startSpinVar = other._startSpinVar;
    _endSpin = other._endSpin;
    _endSpinVar = other._endSpinVar;
    _startColor = other._startColor;
    _startColorVar = other._startColorVar;
    _endColor = other._endColor;
    _endColorVar = other._endColorVar;
    _gravity = other._gravity;
    _speed = other._speed;
    _speedVar = other._speedVar;
    _tangentialAccel = other._tangentialAccel;
    _tangentialAccelVar = other._tangentialAccelVar;
    _radialAccel = other._radialAccel;
    _radialAccelVar = other._radialAccelVar;
    _startRadius = other._startRadius;
    _startRadiusVar = other._startRadiusVar;
    _endRadius = other._endRadius;
    _endRadiusVar = other._endRadiusVar;
    _rotatePerSecond = other._rotatePerSecond;
    _rotatePerSecondVar = other._rotatePerSecondVar;
    _yCoordFlipped = other._yCoordFlipped;
    if (other._texture != _texture) {
        // Each system holds its own reference, because each destructor releases one.
        FENMO_SAFE_RETAIN(other._texture);
        FENMO_SAFE_RELEASE(_texture);
        _texture = other._texture;
    }
    _blendFunc = other._blendFunc;
    // The current colours may already be scaled for opacity. Taking the snapshot along lets the
    // copy keep scaling from the unscaled values.
    _opacitySnapshot = other._opacitySnapshot;
    _fileName = other._fileName;
    _descriptionPath = other._descriptionPath;
}

// Sets the upper limit for live particles. Shrinking drops those in the highest slots: with 100
// alive and a capacity of 40, slots 0 to 39 survive. The count is lowered together with the arrays
// so that no loop runs past their end. Without storage only the number is recorded, and
// addParticles() allocates later.
bool ParticleSystem::allocateParticles(int capacity)
{
    if (capacity < 0 || capacity > kMaxTotalParticles) {
        logWarning("ParticleSystem: %d particles is outside 0..%d", capacity, kMaxTotalParticles);
        return false;
    }
    _allocatedParticles = capacity;
    _particleCount = std::min(_particleCount, capacity);
    if (_particleData.capacity() > 0) resizeStorage(static_cast<size_t>(capacity));
    return true;
}

void ParticleSystem::resizeStorage(size_t slots)
{
    _particleData.resize(slots);
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    auto* fu = FileUtils::getInstance();
    _fileName = plistFile;
    // Must be set before initWithDictionary(), since the texture loader builds its cache key from
    // this path.
    _descriptionPath = plistFile.empty() ? std::string() : fu->fullPathForFilename(plistFile);
    if (_descriptionPath.empty()) {
        logWarning("ParticleSystem: particle file '%s' not found", plistFile.c_str());
        return false;
    }
    ValueMap dictionary = fu->getValueMapFromFile(_descriptionPath);
    if (dictionary.empty()) {
        logWarning("ParticleSystem: particle file '%s' is empty or malformed", plistFile.c_str());
        return false;
    }
    // The directory keeps its trailing slash: "fx/fire.plist" gives "fx/", and "fire.plist" gives
    // an empty string.
    const size_t slash = plistFile.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
    if (!initWithDictionary(dictionary, dirname)) {
        logWarning("ParticleSystem: particle file '%s' is not a usable description", plistFile.c_str());
        return false;
    }
    return true;
}

// initWithTotalParticles() has to run first, because it resets fields that the lines below fill
// in. A missing maxParticles counts as 0 and is accepted. A false return further down leaves the
// settings read so far in place.
bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname)
{
    if (!initWithTotalParticles(readInt(d, "maxParticles"))) return false;

    _angle = readFloat(d, "angle");
    _angleVar = readFloat(d, "angleVariance");
    _duration = readFloat(d, "duration");
    _blendFunc.src = static_cast<uint32_t>(readInt(d, "blendFuncSource"));
    _blendFunc.dst = static_cast<uint32_t>(readInt(d, "blendFuncDestination"));
    _startColor = readColor(d, "startColor");
    _startColorVar = readColor(d, "startColorVariance");
    _endColor = readColor(d, "finishColor");
    _endColorVar = readColor(d, "finishColorVariance");
    _startSize = readFloat(d, "startParticleSize");
    _startSizeVar = readFloat(d, "startParticleSizeVariance");
    _endSize = readFloat(d, "finishParticleSize");
    _endSizeVar = readFloat(d, "finishParticleSizeVariance");
    setPosition(readFloat(d, "sourcePositionx"), readFloat(d, "sourcePositiony"));
    _posVar = Vec2(readFloat(d, "sourcePositionVariancex"), readFloat(d, "sourcePositionVariancey"));
    _startSpin = readFloat(d, "rotationStart");
    _startSpinVar = readFloat(d, "rotationStartVariance");
    _endSpin = readFloat(d, "rotationEnd");
    _endSpinVar = readFloat(d, "rotationEndVariance");

    const int emitterType = readInt(d, "emitterType");
    // The number is checked before the cast, so _emitterMode cannot receive a value outside the
    // two modes. Only the keys of the chosen mode are read after that.
    if (emitterType != 0 && emitterType != 1) {
        logWarning("ParticleSystem: unknown emitterType %d", emitterType);
        return false;
    }
    _emitterMode = static_cast<Mode>(emitterType);
    if (_emitterMode == Mode::GRAVITY) {
        _gravity = Vec2(readFloat(d, "gravityx"), readFloat(d, "gravityy"));
        _speed = readFloat(d, "speed");
        _speedVar = readFloat(d, "speedVariance");
        _radialAccel = readFloat(d, "radialAcceleration");
        _radialAccelVar = readFloat(d, "radialAccelVariance");
        _tangentialAccel = readFloat(d, "tangentialAcceleration");
        _tangentialAccelVar = readFloat(d, "tangentialAccelVariance");
    } else {
        // In this mode a particle travels from maxRadius to minRadius over its life, whichever of
        // the two is larger.
        _startRadius = readFloat(d, "maxRadius");
        _startRadiusVar = readFloat(d, "maxRadiusVariance");
        _endRadius = readFloat(d, "minRadius");
        _endRadiusVar = readFloat(d, "minRadiusVariance");
        _rotatePerSecond = readFloat(d, "rotatePerSecond");
        _rotatePerSecondVar = readFloat(d, "rotatePerSecondVariance");
    }

    _life = readFloat(d, "particleLifespan");
    _lifeVar = readFloat(d, "particleLifespanVariance");
    // At this rate the births in one lifespan equal the maximum: 150 particles living 3 seconds
    // need 50 per second. A zero lifespan with a positive count gives infinity, which update()
    // turns into a zero interval and emitCount() into filling the free room.
    _emissionRate = static_cast<float>(_totalParticles) / _life;

    // The key is optional; without it the FREE setting from initWithTotalParticles() stays.
    if (d.count("positionType")) {
        const int type = readInt(d, "positionType");
        if (type < 0 || type > 2) {
            logWarning("ParticleSystem: unknown positionType %d", type);
            return false;
        }
        _positionType = static_cast<PositionType>(type);
    }
    // Used by update() as a factor on movement, so 1 leaves directions as they are and -1 mirrors
    // them.
    _yCoordFlipped = readInt(d, "yCoordFlipped", 1);

    // Cleared before the texture is loaded, because updateBlendFunc() may set it again during the
    // load. The blend function must also have been read by then, as it is checked there.
    _opacityModifyRGB = false;
    return loadTextureFromDictionary(d, dirname);
}

// Looks for a sprite frame first, then a texture file, then the embedded picture. Having neither a
// usable name nor embedded data still counts as success and leaves the texture unchanged, while
// embedded data that is present but broken fails the load.
bool ParticleSystem::loadTextureFromDictionary(const ValueMap& d, const std::string& dirname)
{
    std::string textureName;
    if (auto it = d.find("textureFileName"); it != d.end()) textureName = it->second.asString();
    const size_t slash = textureName.rfind('/');
    if (slash != std::string::npos) {
        // A texture path pointing elsewhere is moved next to the description: with dirname "fx/",
        // "old/spark.png" becomes "fx/spark.png", and so does "fx/sub/spark.png". A name already
        // directly in that directory is kept.
        if (!dirname.empty() && textureName.compare(0, slash + 1, dirname) != 0) {
            textureName = dirname + textureName.substr(slash + 1);
        }
    } else if (!dirname.empty() && !textureName.empty()) {
        textureName = dirname + textureName;
    }

    // Textures need GL; without a context (fuzzing, headless tools) only the
    // embedded picture is decoded, so its errors are still reported.
    const bool gl = hasGLContext();
    if (gl && !textureName.empty()) {
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        if (frames->hasSpriteFrame(textureName)) {
            SpriteFrame* frame = frames->getSpriteFrameByName(textureName);
            setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                               frame->getOriginalSize());
            return true;
        }
        FileUtils* fu = FileUtils::getInstance();
        // A missing file is no error yet, since embedded data may follow, so the popup is switched
        // off for this one lookup and the caller's setting is put back.
        const bool notify = fu->isPopupNotify();
        fu->setPopupNotify(false);
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureName);
        fu->setPopupNotify(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    std::string encoded;
    if (auto it = d.find("textureImageData"); it != d.end()) encoded = it->second.asString();
    if (encoded.empty()) {
        if (gl && !textureName.empty())
            logWarning("ParticleSystem: texture '%s' not found", textureName.c_str());
        return true;
    }
    std::vector<unsigned char> compressed;
    if (!base64Decode(encoded, compressed) || compressed.empty()) {
        logWarning("ParticleSystem: textureImageData is not base64");
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!ZipUtils::inflateMemory(compressed.data(), compressed.size(), bytes, kMaxTextureImageBytes)) {
        logWarning("ParticleSystem: textureImageData does not inflate");
        return false;
    }
    auto* image = new (std::nothrow) Image();
    if (!image) return false;
    bool ok = image->initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()));
    if (!ok) {
        logWarning("ParticleSystem: textureImageData is not a picture");
    } else if (gl) {
        // The key joins the description's path and the texture name, so embedded pictures with the
        // same name in different descriptions get separate cache entries.
        Texture2D* texture =
            Director::getInstance()->getTextureCache()->addImage(image, _descriptionPath + textureName);
        if (texture) {
            setTexture(texture);
        } else {
            logWarning("ParticleSystem: no texture from textureImageData");
            ok = false;
        }
    }
    // Reached on success and on failure alike, so the local reference is dropped either way.
    image->release();
    return ok;
}

// Changes only the target. Emission stops at the smaller of this and the allocated capacity, so
// going above the capacity also takes allocateParticles(). After lowering it, surplus particles
// live out their time while emitCount() sees no room and returns 0. The emission rate is not
// recalculated.
void ParticleSystem::setTotalParticles(int count)
{
    _totalParticles = count;
}

// Live particles are not removed here; their remaining time is set to zero and the next update()
// clears them out.
void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0.f;
    std::fill_n(_particleData.timeToLive.begin(), _particleCount, 0.f);
}

// Ends emission only; update() keeps moving the live particles until they expire. Clearing the
// counter keeps leftover emission time from being paid out after a later restart.
void ParticleSystem::stopSystem()
{
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.f;
}

void ParticleSystem::addParticles(int count)
{
    const int start = _particleCount;
    // Limiting count to the free slots before adding keeps the sum from overflowing. With 90
    // alive, capacity 100 and count 50, end is 100. A zero or negative count ends at the return
    // below, before a random number is used.
    const int end = start + std::min(count, _allocatedParticles - start);
    if (end <= start) return;
    // Storage is sized for the whole target at once instead of growing with each emission. With
    // capacity 200, target 150 and end 3, it gets 150 slots.
    if (static_cast<size_t>(end) > _particleData.capacity())
        resizeStorage(static_cast<size_t>(std::min(_allocatedParticles, std::max(end, _totalParticles))));
    ParticleData& p = _particleData;
    EmissionRandom rnd(static_cast<uint32_t>(engineRand()));

    // Lifespans come first because the per-second changes below divide by them. All loops draw
    // from one sequence, so reordering them changes the values a given seed produces.
    for (int i = start; i < end; ++i)
        p.timeToLive[i] = std::max(0.f, _life + _lifeVar * rnd.next());
    for (int i = start; i < end; ++i)
        p.posx[i] = _sourcePosition.x + _posVar.x * rnd.next();
    for (int i = start; i < end; ++i)
        p.posy[i] = _sourcePosition.y + _posVar.y * rnd.next();

    // Start colours, then end colours parked in the delta arrays until the
    // per-second change is known.
    const float startBase[] = {_startColor.r, _startColor.g, _startColor.b, _startColor.a};
    const float startVar[] = {_startColorVar.r, _startColorVar.g, _startColorVar.b, _startColorVar.a};
    const float endBase[] = {_endColor.r, _endColor.g, _endColor.b, _endColor.a};
    const float endVar[] = {_endColorVar.r, _endColorVar.g, _endColorVar.b, _endColorVar.a};
    ParticleArray* const colour[] = {&p.colorR, &p.colorG, &p.colorB, &p.colorA};
    ParticleArray* const delta[] = {&p.deltaColorR, &p.deltaColorG, &p.deltaColorB, &p.deltaColorA};
    for (int c = 0; c < 4; ++c) {
        for (int i = start; i < end; ++i)
            (*colour[c])[i] = clamp01(startBase[c] + startVar[c] * rnd.next());
    }
    for (int c = 0; c < 4; ++c) {
        for (int i = start; i < end; ++i)
            (*delta[c])[i] = clamp01(endBase[c] + endVar[c] * rnd.next());
    }
    // Turns end colours into change per second: from 1.0 to 0.25 over 3 seconds is -0.25. A
    // lifespan of 0 makes this division infinite or NaN, but update() with a non-negative dt
    // removes such a particle before applying its changes.
    for (int c = 0; c < 4; ++c) {
        for (int i = start; i < end; ++i)
            (*delta[c])[i] = ((*delta[c])[i] - (*colour[c])[i]) / p.timeToLive[i];
    }

    for (int i = start; i < end; ++i)
        p.size[i] = std::max(0.f, _startSize + _startSizeVar * rnd.next());
    // The special end value means a constant size, and no random numbers are drawn for it.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        for (int i = start; i < end; ++i)
            p.deltaSize[i] = 0.f;
    } else {
        for (int i = start; i < end; ++i) {
            const float endSize = std::max(0.f, _endSize + _endSizeVar * rnd.next());
            p.deltaSize[i] = (endSize - p.size[i]) / p.timeToLive[i];
        }
    }

    for (int i = start; i < end; ++i)
        p.rotation[i] = _startSpin + _startSpinVar * rnd.next();
    for (int i = start; i < end; ++i) {
        const float endAngle = _endSpin + _endSpinVar * rnd.next();
        p.deltaRotation[i] = (endAngle - p.rotation[i]) / p.timeToLive[i];
    }

    // Stores where the node stood at emission: in world space for FREE, in its parent's space for
    // RELATIVE. update() does not recompute these values for particles already alive.
    Vec2 origin;
    if (_positionType == PositionType::FREE) {
        origin = convertToWorldSpace(Vec2::ZERO);
    } else if (_positionType == PositionType::RELATIVE) {
        origin = _position;
    }
    std::fill(p.startPosX.begin() + start, p.startPosX.begin() + end, origin.x);
    std::fill(p.startPosY.begin() + start, p.startPosY.begin() + end, origin.y);

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = start; i < end; ++i)
            p.radialAccel[i] = _radialAccel + _radialAccelVar * rnd.next();
        for (int i = start; i < end; ++i)
            p.tangentialAccel[i] = _tangentialAccel + _tangentialAccelVar * rnd.next();
        // The direction arrays hold a velocity, not a unit vector: angle 90 with speed 50 gives
        // about (0, 50).
        for (int i = start; i < end; ++i) {
            const float a = (_angle + _angleVar * rnd.next()) * kDegToRad;
            const float s = _speed + _speedVar * rnd.next();
            p.dirX[i] = std::cos(a) * s;
            p.dirY[i] = std::sin(a) * s;
        }
    } else {
        for (int i = start; i < end; ++i)
            p.radius[i] = _startRadius + _startRadiusVar * rnd.next();
        for (int i = start; i < end; ++i)
            p.angle[i] = (_angle + _angleVar * rnd.next()) * kDegToRad;
        for (int i = start; i < end; ++i) {
            // The stored value is in radians per second despite the array's name, since update()
            // adds it straight to an angle in radians. A setting of 180 is stored as about 3.14.
            p.degreesPerSecond[i] = (_rotatePerSecond + _rotatePerSecondVar * rnd.next()) * kDegToRad;
        }
        if (_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            for (int i = start; i < end; ++i)
                p.deltaRadius[i] = 0.f;
        } else {
            for (int i = start; i < end; ++i) {
                const float endRadius = _endRadius + _endRadiusVar * rnd.next();
                p.deltaRadius[i] = (endRadius - p.radius[i]) / p.timeToLive[i];
            }
        }
    }
    _particleCount = end;
}

void ParticleSystem::update(float dt)
{
    // Skips everything, including ageing, so a hidden system freezes and later continues where it
    // was.
    if (!_visible && FenmoConfig::isParticleUpdateOptimize()) return;
    if (_isActive && _emissionRate != 0.f) {
        // This is the interval in seconds between particles. At 50 per second it is 0.02, so 0.05
        // seconds on the counter owe 2.5 particles: 2 are emitted and about 0.01 seconds stay for
        // the next frame.
        const float rate = 1.f / _emissionRate;
        const int target = std::min(_totalParticles, _allocatedParticles);
        // Time is only added while there is room; otherwise a full system would build up a backlog
        // and release it in a burst.
        if (_particleCount < target) {
            _emitCounter += dt;
            if (_emitCounter < 0.f) _emitCounter = 0.f;
        }
        const int n = emitCount(_emitCounter / rate, target - _particleCount);
        addParticles(n);
        _emitCounter -= rate * static_cast<float>(n);
        _elapsed += dt;
        if (_elapsed < 0.f) _elapsed = 0.f;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    ParticleData& p = _particleData;
    for (int i = 0; i < _particleCount; ++i)
        p.timeToLive[i] -= dt;

    // Dead particles are replaced by the last live one, so live ones stay packed.
    for (int i = 0; i < _particleCount;) {
        if (p.timeToLive[i] > 0.f) {
            ++i;
            continue;
        }
        int last = _particleCount - 1;
        // Dead particles at the end are trimmed first, so the one copied into the gap is alive.
        // With remaining times 1, 0, 2, 0 and i = 1, slot 3 is dropped, slot 2 moves to slot 1,
        // and two particles remain. Their order is not preserved.
        while (last > i && p.timeToLive[last] <= 0.f) {
            --_particleCount;
            --last;
        }
        if (last != i) p.copyParticle(static_cast<size_t>(i), static_cast<size_t>(last));
        --_particleCount;
        // Reached only when this call removed the last particle, so a system that has not emitted
        // yet stays attached to its parent.
        if (_particleCount == 0 && _isAutoRemoveOnFinish) {
            unscheduleUpdate();
            // May free this node: nothing is touched after it.
            if (_parent) _parent->removeChild(this, true);
            return;
        }
    }

    const int n = _particleCount;
    if (_emitterMode == Mode::GRAVITY) {
        const float flip = static_cast<float>(_yCoordFlipped);
        for (int i = 0; i < n; ++i) {
            float rx = 0.f, ry = 0.f;
            const float px = p.posx[i], py = p.posy[i];
            if (px != 0.f || py != 0.f) {
                const float length = std::sqrt(px * px + py * py);
                if (length >= kMinRadialLength) {
                    rx = px / length;
                    ry = py / length;
                }
            }
            // The tangent is the outward direction turned by 90 degrees: at (3, 4) outward is
            // (0.6, 0.8) and the tangent is (-0.8, 0.6). At the origin both stay zero and gravity
            // alone acts.
            const float tx = -ry, ty = rx;
            const float ra = p.radialAccel[i], ta = p.tangentialAccel[i];
            // Velocity is updated before position, so this frame's acceleration already affects
            // this frame's movement; swapping the steps would change the paths.
            p.dirX[i] += (rx * ra + tx * ta + _gravity.x) * dt;
            p.dirY[i] += (ry * ra + ty * ta + _gravity.y) * dt;
        }
        for (int i = 0; i < n; ++i)
            p.posx[i] += p.dirX[i] * dt * flip;
        for (int i = 0; i < n; ++i)
            p.posy[i] += p.dirY[i] * dt * flip;
    } else {
        for (int i = 0; i < n; ++i)
            p.angle[i] += p.degreesPerSecond[i] * dt;
        for (int i = 0; i < n; ++i)
            p.radius[i] += p.deltaRadius[i] * dt;
        // Position is computed afresh from angle and radius, replacing the one given at emission.
        // The minus signs put the particle opposite its angle: angle 0 with radius 10 gives x =
        // -10.
        for (int i = 0; i < n; ++i)
            p.posx[i] = -std::cos(p.angle[i]) * p.radius[i];
        const float flip = static_cast<float>(_yCoordFlipped);
        for (int i = 0; i < n; ++i)
            p.posy[i] = -std::sin(p.angle[i]) * p.radius[i] * flip;
    }

    // No clamp is needed beyond rounding: expired particles are already gone, so a colour is still
    // between its two clamped end values.
    for (int i = 0; i < n; ++i)
        p.colorR[i] += p.deltaColorR[i] * dt;
    for (int i = 0; i < n; ++i)
        p.colorG[i] += p.deltaColorG[i] * dt;
    for (int i = 0; i < n; ++i)
        p.colorB[i] += p.deltaColorB[i] * dt;
    for (int i = 0; i < n; ++i)
        p.colorA[i] += p.deltaColorA[i] * dt;
    for (int i = 0; i < n; ++i)
        p.size[i] = std::max(0.f, p.size[i] + p.deltaSize[i] * dt);
    for (int i = 0; i < n; ++i)
        p.rotation[i] += p.deltaRotation[i] * dt;

    // Comes last so that it sees the packed arrays with this frame's values.
    updateParticleQuads();
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (!texture) {
        if (_texture) {
            FENMO_SAFE_RELEASE_NULL(_texture);
            updateBlendFunc();
        }
        return;
    }
    const Size& size = texture->getContentSize();
    setTextureWithRect(texture, Rect(0.f, 0.f, size.width, size.height), false, Vec2::ZERO, size);
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated,
                                        const Vec2& /*offset*/, const Size& /*untrimmedSize*/)
{
    // Choosing another rectangle of the same texture skips the reference and blend work and only
    // recomputes the texture coordinates.
    if (texture != _texture) {
        FENMO_SAFE_RETAIN(texture);
        FENMO_SAFE_RELEASE(_texture);
        _texture = texture;
        updateBlendFunc();
    }
    initTexCoordsWithRect(rect, rotated);
}

// The stored result can differ from the request: premultiplied blending on a texture without
// premultiplied alpha is replaced in updateBlendFunc().
void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc)
{
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc()
{
    // Without a texture the alpha format is unknown, so the choice waits until one is set.
    if (!_texture) return;
    _opacityModifyRGB = false;
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (_texture->hasPremultipliedAlpha()) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

void ParticleSystem::setBlendAdditive(bool additive)
{
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
    } else if (!_texture || _texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void ParticleSystem::setVisible(bool visible)
{
    // The comparison needs the old _visible, so it must come before Node::setVisible(). Setting
    // the same visibility again neither restarts nor stops the emitter.
    if (FenmoConfig::getParticleVisibleReset() && visible != _visible) {
        if (visible) {
            resetSystem();
        } else {
            stopSystem();
        }
    }
    Node::setVisible(visible);
}

// Changes visibility without the restart or stop that setVisible() may trigger.
void ParticleSystem::setVisibleOnly(bool visible)
{
    Node::setVisible(visible);
}

// With a rate of 50 the counter becomes 50 seconds, which owes 2500 particles; emitCount() cuts
// that to the free room, so the next active update() fills the system at once. Passing false
// leaves the counter alone.
void ParticleSystem::setEmitFirstFrameEnabled(bool enabled)
{
    // The counter is in seconds of emission owed; update() adds dt and emits counter * rate.
    if (enabled) _emitCounter = _emissionRate;
}

void ParticleSystem::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    if (!FenmoConfig::getParticleOpacity()) return;
    OpacitySnapshot& saved = _opacitySnapshot;
    // The snapshot is taken once and each call scales from it, so repeated fades do not multiply
    // up. Emitter colours assigned after the first call are therefore overwritten by the next one.
    if (!saved.taken) {
        saved.taken = true;
        saved.startColor = _startColor;
        saved.startColorVar = _startColorVar;
        saved.endColor = _endColor;
        saved.endColorVar = _endColorVar;
        saved.blendFunc = _blendFunc;
    }
    _blendFunc = parentOpacity >= kOpaqueBlendOpacity ? saved.blendFunc : BlendFunc::ADDITIVE;
    // An opacity of 128 gives a factor of about 0.5, halving red, green and blue while alpha
    // stays. Particles already alive keep their colours, since these settings are read at
    // emission.
    const float k = static_cast<float>(parentOpacity) / 255.f;
    auto scaled = [k](const Color4F& c) { return Color4F(c.r * k, c.g * k, c.b * k, c.a); };
    _startColor = scaled(saved.startColor);
    _startColorVar = scaled(saved.startColorVar);
    _endColor = scaled(saved.endColor);
    _endColorVar = scaled(saved.endColorVar);
}

// Updates run only between entering and leaving; onExit() undoes the two steps in reverse order.
void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

} // namespace fenmo2d
