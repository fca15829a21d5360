/*
 * Simulates a particle emitter: settings come from a dictionary, and update spawns particles at a
 * set rate, ages and moves them, then has the quads rebuilt. Particle state lives in parallel
 * arrays whose first _liveCount entries are the live ones, so spawning appends at the end and a
 * death moves the last particle into the gap. Setup allocates the storage first, because that step
 * also resets the modes and the blend function; the settings follow, and the texture comes last
 * because it settles the blending. A factor shared by all systems scales how many particles each
 * one aims for.
 */
#include "2d/QRTCCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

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

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.29578f;
// Below this length a position has no direction for the radial acceleration.
constexpr float MIN_RADIAL_LENGTH = 2e-37f;

// A function-local static is constructed on first use, so the hook also works for code that runs
// during static initialisation.
QRTParticleData::AllocationHook& allocationHook()
{
    static QRTParticleData::AllocationHook hook;
    return hook;
}

float& countFactor()
{
    static float factor = 1.f;
    return factor;
}

// The emitter's random sequence: one seed per emission call, then a 32-bit
// linear congruential step per value, turned into a float in [-1, 1).
struct EmitRandom
{
    // The low 15 bits of the seed fill the top mantissa bits of a float whose exponent gives [2,
    // 4), and subtracting 3 shifts that to [-1, 1). Low bits of 0 give 2.0 and so -1; 0x4000 gives
    // 3.0 and so 0. The step between neighbouring values is 1/16384.
    uint32_t seed;
    float next()
    {
        seed = seed * 134775813u + 1u;
        uint32_t bits = ((seed & 0x7fffu) << 8) | 0x40000000u;
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value - 3.f;
    }
};

// Truncates towards zero within [lo, hi]; NaN gives the value of [lo, hi] nearest 0.
int truncateClamped(float value, int lo, int hi)
{
    if (std::isnan(value)) return std::clamp(0, lo, hi);
    if (value <= static_cast<float>(lo)) return lo;
    // INT_MAX becomes 2147483648 as a float, so comparing with >= keeps that value away from the
    // cast below, where it would be undefined behaviour.
    if (value >= static_cast<float>(hi)) return hi;
    return std::clamp(static_cast<int>(value), lo, hi);
}

int toInt(float value)
{
    return truncateClamped(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// Change per second to go from `from` to `to` within `life`; none for a life that has run out.
float perSecond(float from, float to, float life)
{
    // Going from 1 to 0 within 2 seconds gives -0.5. A zero or NaN life fails the test and gives
    // 0, so no infinity gets into the arrays.
    return life > 0.f ? (to - from) / life : 0.f;
}

const Value* findKey(const ValueMap& dict, const char* key)
{
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}
// A missing key reads as 0, like an explicit 0. Where absence has to mean something else, the
// caller uses findKey itself, as for yCoordFlipped.
float readFloat(const ValueMap& dict, const char* key)
{
    const Value* v = findKey(dict, key);
    return v ? v->asFloat() : 0.f;
}
int readInt(const ValueMap& dict, const char* key)
{
    const Value* v = findKey(dict, key);
    return v ? v->asInt() : 0;
}
bool readBool(const ValueMap& dict, const char* key)
{
    const Value* v = findKey(dict, key);
    return v ? v->asBool() : false;
}
std::string readString(const ValueMap& dict, const char* key)
{
    const Value* v = findKey(dict, key);
    return v ? v->asString() : std::string();
}

} // namespace

// ---- QRTParticleData ------------------------------------------------------

void QRTParticleData::setAllocationHook(AllocationHook hook)
{
    // Replaces the one hook shared by all particle storage. An empty hook lets every request
    // through to malloc.
    allocationHook() = std::move(hook);
}

void* QRTParticleData::allocate(size_t bytes)
{
    if (bytes == 0) return nullptr;
    // A hook that returns false makes the request fail exactly as if memory had run out. The
    // memory from malloc is not cleared, so a slot has no meaningful values until addParticles
    // fills it.
    if (allocationHook() && !allocationHook()(bytes)) return nullptr;
    return std::malloc(bytes);
}

void QRTParticleData::deallocate(void* block)
{
    std::free(block);
}

// Every per-particle array, once.
// clang-format off
#define QRT_PARTICLE_ARRAYS(X)                                                                  \
    X(x) X(y) X(startX) X(startY)                                                               \
    X(red) X(green) X(blue) X(alpha)                                                            \
    X(redPerSecond) X(greenPerSecond) X(bluePerSecond) X(alphaPerSecond)                        \
    X(size) X(sizePerSecond) X(rotation) X(rotationPerSecond) X(lifeLeft) X(atlasSlot)          \
    X(directionX) X(directionY) X(radialAcceleration) X(tangentialAcceleration)                 \
    X(angle) X(anglePerSecond) X(radius) X(radiusPerSecond)
// clang-format on

bool QRTParticleData::init(unsigned int count)
{
    static_assert(sizeof(float) == 4 && sizeof(unsigned int) == 4, "particle entries are 4 bytes");
    // Existing pointers are overwritten without being freed, so release() has to run first on
    // storage already in use.
    capacity = count;
    if (count == 0) return true;
    const size_t bytes = size_t(count) * 4u;
    bool ok = true;
#define QRT_ALLOC(a)                                                                                         \
    a = static_cast<decltype(a)>(allocate(bytes));                                                           \
    ok = ok && a != nullptr;
    // Every array is requested even after one has failed, so each pointer ends up either valid or
    // null. The caller must then call release() to free those that succeeded, as
    // initWithTotalParticles does.
    QRT_PARTICLE_ARRAYS(QRT_ALLOC)
#undef QRT_ALLOC
    return ok;
}

// Pointers are set to null after freeing, so a second call does nothing harmful, and the storage
// can be initialised again.
void QRTParticleData::release()
{
#define QRT_FREE(a)                                                                                          \
    deallocate(a);                                                                                           \
    a = nullptr;
    QRT_PARTICLE_ARRAYS(QRT_FREE)
#undef QRT_FREE
    capacity = 0;
}

void QRTParticleData::copySlot(unsigned int to, unsigned int from)
{
    // Indices outside the capacity are ignored, as is copying a slot onto itself, which happens
    // when the dead particle is already the last one.
    if (to == from || to >= capacity || from >= capacity) return;
#define QRT_COPY_ONE(a) a[to] = a[from];
    QRT_PARTICLE_ARRAYS(QRT_COPY_ONE)
#undef QRT_COPY_ONE
}

void QRTParticleData::copyFrom(const QRTParticleData& other, unsigned int count)
{
    // Limits the copy to what both sides can hold. The target is not enlarged: copying 100 entries
    // into storage for 60 copies 60.
    count = std::min({count, capacity, other.capacity});
    if (count == 0) return;
    const size_t bytes = size_t(count) * 4u;
#define QRT_COPY_ALL(a) std::memcpy(a, other.a, bytes);
    QRT_PARTICLE_ARRAYS(QRT_COPY_ALL)
#undef QRT_COPY_ALL
}

void QRTParticleData::swap(QRTParticleData& other) noexcept
{
    // Only pointers and the capacity change hands, so nothing is allocated and the exchange cannot
    // fail.
    std::swap(capacity, other.capacity);
#define QRT_SWAP(a) std::swap(a, other.a);
    QRT_PARTICLE_ARRAYS(QRT_SWAP)
#undef QRT_SWAP
}

#undef QRT_PARTICLE_ARRAYS

// ---- QRTCCParticleSystem: creation ----------------------------------------

Vector<QRTCCParticleSystem*>& QRTCCParticleSystem::getAllQRTCCParticleSystems()
{
    static Vector<QRTCCParticleSystem*> systems;
    return systems;
}

void QRTCCParticleSystem::setTotalParticleCountFactor(float factor)
{
    // Takes effect in running systems at their next emission step, since emissionTarget reads the
    // factor each time.
    countFactor() = factor;
}

float QRTCCParticleSystem::getTotalParticleCountFactor()
{
    return countFactor();
}

QRTCCParticleSystem::QRTCCParticleSystem() = default;

QRTCCParticleSystem::~QRTCCParticleSystem()
{
    // The arrays are plain malloc blocks and have to be freed explicitly; the texture reference is
    // the one taken in setTexture.
    _particles.release();
    FENMO_SAFE_RELEASE_NULL(_texture);
}

QRTCCParticleSystem* QRTCCParticleSystem::create(const std::string& file)
{
    auto* system = new (std::nothrow) QRTCCParticleSystem();
    if (system && system->initWithFile(file)) {
        system->autorelease();
        return system;
    }
    // Covers both failures: deleting null is harmless when the allocation failed, and a system
    // whose setup failed is destroyed before the caller can see it.
    delete system;
    return nullptr;
}

QRTCCParticleSystem* QRTCCParticleSystem::createWithTotalParticles(int count)
{
    auto* system = new (std::nothrow) QRTCCParticleSystem();
    if (system && system->initWithTotalParticles(count)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool QRTCCParticleSystem::init()
{
    return initWithTotalParticles(DEFAULT_CAPACITY);
}

bool QRTCCParticleSystem::initWithTotalParticles(int count)
{
    // The upper limit bounds the allocation, since the count may come straight from a description
    // file. Zero is accepted and gives a system without storage that emits nothing.
    if (count < 0 || count > MAX_PARTICLES) {
        logWarning("QRTCCParticleSystem: capacity %d outside 0..%d", count, MAX_PARTICLES);
        return false;
    }
    _totalParticles = count;
    // The old arrays have to go before init overwrites their pointers. Live particles are lost
    // with them, so calling this on a running system empties it.
    _particles.release();
    _liveCount = 0; // fresh storage holds no particle
    if (!_particles.init(static_cast<unsigned int>(count))) {
        logWarning("QRTCCParticleSystem: cannot allocate storage for %d particles", count);
        _particles.release();
        // With a capacity of 0 the emission target is 0 as well, so a system that failed here
        // cannot write to missing arrays.
        _capacity = 0;
        return false;
    }
    _capacity = count;
    // Particle i starts out with atlas slot i. The mapping can change later, when particles move
    // to other array positions.
    if (_batch)
        for (int i = 0; i < count; ++i)
            _particles.atlasSlot[i] = static_cast<unsigned int>(i);
    _active = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = POSITION_FREE;
    _emitterMode = EMITTER_GRAVITY;
    _autoRemoveOnFinish = false;
    _transformDirty = false;
    return true;
}

bool QRTCCParticleSystem::initWithFile(const std::string& file)
{
    _fileName = file;
    // The full path is kept because it later forms part of the cache key for a picture embedded in
    // the description.
    _descriptionPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (_descriptionPath.empty()) {
        logWarning("QRTCCParticleSystem: description file \"%s\" not found", file.c_str());
        return false;
    }
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(_descriptionPath);
    if (dict.empty()) {
        logWarning("QRTCCParticleSystem: description file \"%s\" is empty or unreadable", file.c_str());
        return false;
    }
    // The directory keeps its trailing slash, so it can be joined directly to a file name:
    // "fx/fire.plist" gives "fx/", and "fire.plist" gives an empty string.
    size_t slash = file.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    return initWithDictionary(dict, directory);
}

bool QRTCCParticleSystem::initWithDictionary(const ValueMap& dictionary)
{
    return initWithDictionary(dictionary, "");
}

float QRTCCParticleSystem::rateForLife(int count) const
{
    // Emitting count particles per lifetime keeps about count of them alive: 200 particles living
    // 2 seconds need 100 per second. A life of zero, below zero, infinite or NaN gives 0, which
    // update treats as no emission.
    if (_life > 0.f && std::isfinite(_life)) return static_cast<float>(count) / _life;
    logWarning("QRTCCParticleSystem: particle life %g is not positive; emission rate set to 0",
               double(_life));
    return 0.f;
}

bool QRTCCParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& directory)
{
    // Has to come before any other value is read, because it resets the blend function and the
    // emitter mode. A missing maxParticles reads as 0, which is a valid but empty system.
    if (!initWithTotalParticles(readInt(dict, "maxParticles"))) return false;

    _configName = readString(dict, "configName");
    // A description with a configName has a few numbers read through another type: the blend
    // source as a truncated float, and three of the radius values as integers.
    const bool typed = !_configName.empty();

    _angle = readFloat(dict, "angle");
    _angleVar = readFloat(dict, "angleVariance");
    _duration = readFloat(dict, "duration");
    _blendFunc.src = static_cast<uint32_t>(typed ? toInt(readFloat(dict, "blendFuncSource"))
                                                 : readInt(dict, "blendFuncSource"));
    _blendFunc.dst = static_cast<uint32_t>(readInt(dict, "blendFuncDestination"));

    _startColor = Color4F(readFloat(dict, "startColorRed"), readFloat(dict, "startColorGreen"),
                          readFloat(dict, "startColorBlue"), readFloat(dict, "startColorAlpha"));
    _startColorVar =
        Color4F(readFloat(dict, "startColorVarianceRed"), readFloat(dict, "startColorVarianceGreen"),
                readFloat(dict, "startColorVarianceBlue"), readFloat(dict, "startColorVarianceAlpha"));
    _endColor = Color4F(readFloat(dict, "finishColorRed"), readFloat(dict, "finishColorGreen"),
                        readFloat(dict, "finishColorBlue"), readFloat(dict, "finishColorAlpha"));
    _endColorVar =
        Color4F(readFloat(dict, "finishColorVarianceRed"), readFloat(dict, "finishColorVarianceGreen"),
                readFloat(dict, "finishColorVarianceBlue"), readFloat(dict, "finishColorVarianceAlpha"));

    _startSize = readFloat(dict, "startParticleSize");
    _startSizeVar = readFloat(dict, "startParticleSizeVariance");
    _endSize = readFloat(dict, "finishParticleSize");
    _endSizeVar = readFloat(dict, "finishParticleSizeVariance");

    setPosition(readFloat(dict, "sourcePositionx"), readFloat(dict, "sourcePositiony"));
    _posVar = Vec2(readFloat(dict, "sourcePositionVariancex"), readFloat(dict, "sourcePositionVariancey"));

    _startSpin = readFloat(dict, "rotationStart");
    _startSpinVar = readFloat(dict, "rotationStartVariance");
    _endSpin = readFloat(dict, "rotationEnd");
    _endSpinVar = readFloat(dict, "rotationEndVariance");

    _emitterMode = readInt(dict, "emitterType");
    if (_emitterMode == EMITTER_GRAVITY) {
        _gravity = Vec2(readFloat(dict, "gravityx"), readFloat(dict, "gravityy"));
        _speed = readFloat(dict, "speed");
        _speedVar = readFloat(dict, "speedVariance");
        _radialAccel = readFloat(dict, "radialAcceleration");
        _radialAccelVar = readFloat(dict, "radialAccelVariance");
        _tangentialAccel = readFloat(dict, "tangentialAcceleration");
        _tangentialAccelVar = readFloat(dict, "tangentialAccelVariance");
        _rotationIsDir = readBool(dict, "rotationIsDir");
    } else if (_emitterMode == EMITTER_RADIUS) {
        auto number = [&](const char* key) {
            return typed ? static_cast<float>(readInt(dict, key)) : readFloat(dict, key);
        };
        _startRadius = number("maxRadius");
        _startRadiusVar = readFloat(dict, "maxRadiusVariance");
        _endRadius = number("minRadius");
        _endRadiusVar = readFloat(dict, "minRadiusVariance");
        _rotatePerSecond = number("rotatePerSecond");
        _rotatePerSecondVar = readFloat(dict, "rotatePerSecondVariance");
    } else {
        logWarning("QRTCCParticleSystem: unknown emitter type %d", _emitterMode);
        // Puts back a known mode before failing, so the object is not left holding a value that
        // setEmitterMode would refuse.
        _emitterMode = EMITTER_GRAVITY;
        return false;
    }

    _life = readFloat(dict, "particleLifespan");
    _lifeVar = readFloat(dict, "particleLifespanVariance");
    // Needs both _life and _totalParticles, so it follows their assignment. Setting either one
    // later does not by itself recompute the rate here.
    _emissionRate = rateForLife(_totalParticles);

    const Value* flipped = findKey(dict, "yCoordFlipped");
    // The value multiplies particle movement, so a missing key must give 1; a default of 0 would
    // stop gravity particles from moving at all.
    _yCoordFlipped = flipped ? flipped->asInt() : 1;

    // With a batch set, the description's texture is not loaded and the current texture stays as
    // it is.
    if (!_batch) {
        _opacityModifyRGB = false;
        if (!applyDictionaryTexture(dict, directory)) return false;
    }
    return true;
}

bool QRTCCParticleSystem::applyDictionaryTexture(const ValueMap& dict, const std::string& directory)
{
    std::string textureName = readString(dict, "textureFileName");
    size_t slash = textureName.rfind('/');
    // The description's own directory wins over the one stored in the name. With directory "fx/",
    // both "a.png" and "old/a.png" become "fx/a.png", while "fx/a.png" stays as it is. Without a
    // directory the name is used unchanged.
    if (slash != std::string::npos) {
        std::string textureDir = textureName.substr(0, slash + 1);
        if (!directory.empty() && textureDir != directory)
            textureName = directory + textureName.substr(slash + 1);
    } else if (!directory.empty() && !textureName.empty()) {
        textureName = directory + textureName;
    }

    if (!textureName.empty()) {
        auto* frames = SpriteFrameCache::getInstance();
        // Sources are tried in order: a loaded sprite frame, then an image file, then the picture
        // embedded in the description. The first hit ends the search.
        if (frames->hasSpriteFrame(textureName)) {
            SpriteFrame* frame = frames->getSpriteFrameByName(textureName);
            setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                               frame->getOriginalSize());
            return true;
        }
        FileUtils* files = FileUtils::getInstance();
        // A missing file is an expected case here, since an embedded picture may follow, so the
        // popup is switched off for this one load. The earlier setting is restored straight
        // afterwards because the FileUtils instance is shared.
        bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureName);
        files->setPopupNotify(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    const Value* data = findKey(dict, "textureImageData");
    std::string encoded = data ? data->asString() : std::string();
    // Having no picture at all is not an error: setup succeeds with a warning, and a texture can
    // be set later. Data that is present but cannot be decoded does make setup fail.
    if (encoded.empty()) {
        if (!_texture)
            logWarning("QRTCCParticleSystem: texture \"%s\" not found; the system has no texture",
                       textureName.c_str());
        return true;
    }
    std::vector<unsigned char> compressed;
    if (!base64Decode(encoded, compressed) || compressed.empty()) {
        logWarning("QRTCCParticleSystem: textureImageData is not base64");
        return false;
    }
    std::vector<unsigned char> picture;
    if (!ZipUtils::inflateMemory(compressed.data(), compressed.size(), picture)) {
        logWarning("QRTCCParticleSystem: textureImageData does not inflate");
        return false;
    }
    auto* image = new (std::nothrow) Image();
    if (!image) return false;
    bool decoded = image->initWithImageData(picture.data(), static_cast<ssize_t>(picture.size()));
    if (!decoded) {
        logWarning("QRTCCParticleSystem: textureImageData is not a picture");
        image->release();
        return false;
    }
    // The key joins the description path and the texture name, so embedded pictures with the same
    // name in different descriptions get separate cache entries.
    Texture2D* texture =
        Director::getInstance()->getTextureCache()->addImage(image, _descriptionPath + textureName);
    // Gives up the reference from new whether or not a texture was made, which is why it comes
    // before the check.
    image->release();
    if (!texture) {
        logWarning("QRTCCParticleSystem: textureImageData cannot become a texture");
        return false;
    }
    setTexture(texture);
    return true;
}

// ---- Running --------------------------------------------------------------

int QRTCCParticleSystem::emissionTarget() const
{
    // 200 particles with a factor of 0.5 give 100; with a factor of 2 they give 400, which is cut
    // to a capacity of 200. A NaN product gives 0.
    float target = static_cast<float>(_totalParticles) * countFactor();
    return truncateClamped(target, 0, _capacity);
}

void QRTCCParticleSystem::addParticles(int count)
{
    if (_paused) return;
    EmitRandom rng{static_cast<uint32_t>(engineRand())};
    // Captures the generator by reference so that all loops below share one sequence. Values are
    // drawn array by array, so reordering the loops changes which random number each particle
    // gets.
    auto rnd = [&rng] { return rng.next(); };

    const int start = _liveCount;
    // With 90 live and a capacity of 100, a request for 20 adds 10. A negative count cuts
    // particles off the end of the arrays and returns before anything is filled in.
    count = std::clamp(count, -start, _capacity - start);
    _liveCount += count;
    if (count <= 0) return;
    const int end = _liveCount;
    QRTParticleData& d = _particles;

    // Life comes first because every change per second below divides by it.
    for (int i = start; i < end; ++i)
        d.lifeLeft[i] = std::max(0.f, _life + _lifeVar * rnd());
    for (int i = start; i < end; ++i)
        d.x[i] = _sourcePosition.x + _posVar.x * rnd();
    for (int i = start; i < end; ++i)
        d.y[i] = _sourcePosition.y + _posVar.y * rnd();

    auto setColor = [&](float* channel, float base, float var) {
        for (int i = start; i < end; ++i)
            channel[i] = std::clamp(base + var * rnd(), 0.f, 1.f);
    };
    setColor(d.red, _startColor.r, _startColorVar.r);
    setColor(d.green, _startColor.g, _startColorVar.g);
    setColor(d.blue, _startColor.b, _startColorVar.b);
    setColor(d.alpha, _startColor.a, _startColorVar.a);
    // The end colour is drawn into the change arrays, then turned into a change per second.
    setColor(d.redPerSecond, _endColor.r, _endColorVar.r);
    setColor(d.greenPerSecond, _endColor.g, _endColorVar.g);
    setColor(d.bluePerSecond, _endColor.b, _endColorVar.b);
    setColor(d.alphaPerSecond, _endColor.a, _endColorVar.a);
    // Converts in place: delta holds the end value on entry and the rate on exit. Red going from 1
    // to 0.2 over 4 seconds becomes -0.2. The start colours and lives must already be filled in.
    auto toChange = [&](float* delta, const float* from) {
        for (int i = start; i < end; ++i)
            delta[i] = perSecond(from[i], delta[i], d.lifeLeft[i]);
    };
    toChange(d.redPerSecond, d.red);
    toChange(d.greenPerSecond, d.green);
    toChange(d.bluePerSecond, d.blue);
    toChange(d.alphaPerSecond, d.alpha);

    for (int i = start; i < end; ++i)
        d.size[i] = std::max(0.f, _startSize + _startSizeVar * rnd());
    // This marker value means no change in size, so it must not be used as a size, and no random
    // values are drawn for it.
    if (_endSize == END_SIZE_SAME_AS_START) {
        for (int i = start; i < end; ++i)
            d.sizePerSecond[i] = 0.f;
    } else {
        for (int i = start; i < end; ++i) {
            float endSize = std::max(0.f, _endSize + _endSizeVar * rnd());
            d.sizePerSecond[i] = perSecond(d.size[i], endSize, d.lifeLeft[i]);
        }
    }

    for (int i = start; i < end; ++i)
        d.rotation[i] = _startSpin + _startSpinVar * rnd();
    for (int i = start; i < end; ++i) {
        float endSpin = _endSpin + _endSpinVar * rnd();
        d.rotationPerSecond[i] = perSecond(d.rotation[i], endSpin, d.lifeLeft[i]);
    }

    // The emitter's place at birth is stored with each particle: in world space for free
    // particles, in the parent's space for relative ones. Grouped particles keep the default
    // vector.
    Vec2 origin;
    if (_positionType == POSITION_FREE)
        origin = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == POSITION_RELATIVE)
        origin = _position;
    for (int i = start; i < end; ++i)
        d.startX[i] = origin.x;
    for (int i = start; i < end; ++i)
        d.startY[i] = origin.y;

    // Only the arrays of the current mode are filled; those of the other mode keep whatever they
    // held before.
    if (_emitterMode == EMITTER_GRAVITY) {
        for (int i = start; i < end; ++i)
            d.radialAcceleration[i] = _radialAccel + _radialAccelVar * rnd();
        for (int i = start; i < end; ++i)
            d.tangentialAcceleration[i] = _tangentialAccel + _tangentialAccelVar * rnd();
        for (int i = start; i < end; ++i) {
            float a = (_angle + _angleVar * rnd()) * DEG_TO_RAD;
            float s = _speed + _speedVar * rnd();
            d.directionX[i] = std::cos(a) * s;
            d.directionY[i] = std::sin(a) * s;
            // Replaces the start spin chosen above, while the spin rate computed from it still
            // applies. A particle moving along (0, 1) gets -90 degrees. This is set once at birth,
            // so later changes of direction do not turn the particle.
            if (_rotationIsDir) d.rotation[i] = -std::atan2(d.directionY[i], d.directionX[i]) * RAD_TO_DEG;
        }
    } else {
        for (int i = start; i < end; ++i)
            d.radius[i] = _startRadius + _startRadiusVar * rnd();
        // Angles are converted to radians here so that update can pass them straight to cos and
        // sin.
        for (int i = start; i < end; ++i)
            d.angle[i] = (_angle + _angleVar * rnd()) * DEG_TO_RAD;
        for (int i = start; i < end; ++i)
            d.anglePerSecond[i] = (_rotatePerSecond + _rotatePerSecondVar * rnd()) * DEG_TO_RAD;
        // As with the size, a marker value means the radius stays constant, and no random values
        // are drawn for it.
        if (_endRadius == END_RADIUS_SAME_AS_START) {
            for (int i = start; i < end; ++i)
                d.radiusPerSecond[i] = 0.f;
        } else {
            for (int i = start; i < end; ++i) {
                float endRadius = _endRadius + _endRadiusVar * rnd();
                d.radiusPerSecond[i] = perSecond(d.radius[i], endRadius, d.lifeLeft[i]);
            }
        }
    }
}

void QRTCCParticleSystem::resetSystem()
{
    _active = true;
    _elapsedTime = 0.f;
    // Particles are only marked as dead here; the next update that runs removes them through its
    // usual path, which also deals with the batch.
    for (int i = 0; i < _liveCount; ++i)
        _particles.lifeLeft[i] = 0.f;
}

void QRTCCParticleSystem::stopSystem()
{
    // Only emission ends: live particles are left to finish their lives. Clearing the pending time
    // keeps a later restart from beginning with a burst.
    _active = false;
    _elapsedTime = _duration;
    _pendingEmission = 0.f;
}

bool QRTCCParticleSystem::isFull() const
{
    return _liveCount == _totalParticles;
}

void QRTCCParticleSystem::setEmitFirstFrameEnabled(bool enabled)
{
    // Pending emission is counted in seconds, not particles. A rate of 100 stores 100 seconds,
    // worth 10000 particles, and the next emission step cuts that to the room left below the
    // target.
    if (enabled) _pendingEmission = _emissionRate;
}

void QRTCCParticleSystem::updateWithNoTime()
{
    // Nothing ages or moves on, but dead particles are removed, the quads are rebuilt, and
    // emission time still pending can produce particles.
    update(0.f);
}

void QRTCCParticleSystem::update(float dt)
{
    // The whole step is skipped, so particles neither age nor move while hidden and continue from
    // the same state later.
    if (FenmoConfig::isParticleUpdateOptimize() && !_visible) return;

    // The test keeps the division below valid. The elapsed time is counted in this block too, so
    // the duration does not run while the rate is 0.
    if (_active && _emissionRate != 0.f) {
        // Despite its name this is seconds per particle. At 100 per second it is 0.01; with 0.035
        // seconds pending, 3.5 particles are owed, 3 are emitted and 0.005 seconds carry over to
        // the next update.
        float rate = 1.f / _emissionRate;
        int target = emissionTarget();
        // No time is saved up while the system is full; otherwise a burst would follow as soon as
        // particles died.
        if (_liveCount < target) {
            _pendingEmission += dt;
            if (_pendingEmission < 0.f) _pendingEmission = 0.f;
        }
        // The room is negative when the total or the factor was lowered. With 80 live and a target
        // of 50 the count becomes -30, and addParticles drops the last 30.
        float owed = std::min(static_cast<float>(target - _liveCount), _pendingEmission / rate);
        int count = truncateClamped(owed, -_liveCount, _capacity - _liveCount);
        addParticles(count);
        _pendingEmission -= rate * static_cast<float>(count);
        _elapsedTime += dt;
        if (_elapsedTime < 0.f) _elapsedTime = 0.f;
        if (_duration != DURATION_FOREVER && _duration < _elapsedTime) stopSystem();
    }

    // Particles emitted just above age as well, so one whose life is no longer than dt is gone
    // before it is ever drawn.
    QRTParticleData& d = _particles;
    for (int i = 0; i < _liveCount; ++i)
        d.lifeLeft[i] -= dt;

    // Closes gaps without keeping the order. With slots dead, A, B, dead, the last one is dropped,
    // B moves to slot 0 and the live part becomes B, A. If nothing alive follows slot i, the copy
    // does nothing and only the count shrinks.
    for (int i = 0; i < _liveCount; ++i) {
        if (d.lifeLeft[i] > 0.f) continue;
        // Dead particles at the end go first, so the one moved into slot i is alive
        // (the scan stops at i: a live particle below it is never dropped).
        int last = _liveCount - 1;
        while (last > i && d.lifeLeft[last] <= 0.f) {
            // A batch draws every atlas slot: hide the dropped one too.
            if (_batch) _batch->disableParticle(static_cast<unsigned int>(_atlasStart) + d.atlasSlot[last]);
            --_liveCount;
            --last;
        }
        d.copySlot(static_cast<unsigned int>(i), static_cast<unsigned int>(last));
        if (_batch) {
            unsigned int atlasSlot = d.atlasSlot[i];
            _batch->disableParticle(static_cast<unsigned int>(_atlasStart) + atlasSlot);
            d.atlasSlot[last] = atlasSlot;
        }
        --_liveCount;
        if (_liveCount == 0 && _autoRemoveOnFinish) {
            unscheduleUpdate();
            retain(); // the parent may hold the last reference
            removeFromParentAndCleanup(true);
            // This may destroy the object, so the function returns at once and touches no member
            // afterwards.
            release();
            return;
        }
    }

    if (_emitterMode == EMITTER_GRAVITY) {
        for (int i = 0; i < _liveCount; ++i) {
            Vec2 radial;
            float length = std::sqrt(d.x[i] * d.x[i] + d.y[i] * d.y[i]);
            // A particle right at the centre gets no radial or tangential pull, which avoids
            // dividing by zero; gravity alone then moves it.
            if (length >= MIN_RADIAL_LENGTH) radial = Vec2(d.x[i] / length, d.y[i] / length);
            // The outward direction turned by 90 degrees: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel =
                radial * d.radialAcceleration[i] + tangential * d.tangentialAcceleration[i] + _gravity;
            // Velocity changes before position, so the new velocity already counts in this step.
            // With gravity -10, dt 0.1 and a vertical speed of 5, the speed becomes 4 and y moves
            // by 0.4.
            d.directionX[i] += accel.x * dt;
            d.directionY[i] += accel.y * dt;
        }
        // In this mode the flip factor scales movement on both axes; in radius mode it applies to
        // y alone.
        const float flip = static_cast<float>(_yCoordFlipped);
        for (int i = 0; i < _liveCount; ++i)
            d.x[i] += d.directionX[i] * dt * flip;
        for (int i = 0; i < _liveCount; ++i)
            d.y[i] += d.directionY[i] * dt * flip;
    } else {
        for (int i = 0; i < _liveCount; ++i)
            d.angle[i] += d.anglePerSecond[i] * dt;
        for (int i = 0; i < _liveCount; ++i)
            d.radius[i] += d.radiusPerSecond[i] * dt;
        // Positions are computed afresh from angle and radius, so the x and y chosen at emission
        // do not last in this mode. Angle 0 with radius 10 gives x = -10.
        for (int i = 0; i < _liveCount; ++i)
            d.x[i] = -std::cos(d.angle[i]) * d.radius[i];
        const float flip = static_cast<float>(_yCoordFlipped);
        for (int i = 0; i < _liveCount; ++i)
            d.y[i] = -std::sin(d.angle[i]) * d.radius[i] * flip;
    }

    // The rates were fixed at birth, so values change linearly and reach their end values as the
    // life runs out.
    auto advance = [&](float* value, const float* delta) {
        for (int i = 0; i < _liveCount; ++i)
            value[i] += delta[i] * dt;
    };
    advance(d.red, d.redPerSecond);
    advance(d.green, d.greenPerSecond);
    advance(d.blue, d.bluePerSecond);
    advance(d.alpha, d.alphaPerSecond);
    advance(d.size, d.sizePerSecond);
    // Start and end sizes are at least 0, but repeated additions can round a shrinking particle to
    // slightly below it.
    for (int i = 0; i < _liveCount; ++i)
        d.size[i] = std::max(0.f, d.size[i]);
    advance(d.rotation, d.rotationPerSecond);

    updateParticleQuads();
    // Cleared after the quads are rebuilt, so the flag is still set while updateParticleQuads
    // runs.
    _transformDirty = false;
    if (_visible && !_batch) postStep();
}

// ---- Lifecycle ------------------------------------------------------------

void QRTCCParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdateWithPriority(1);
    getAllQRTCCParticleSystems().pushBack(this);
}

void QRTCCParticleSystem::onExit()
{
    // The callback runs before anything is torn down, while the system is still scheduled and
    // listed. Systems that were not created from a file do not report.
    if (_exitCallback && !_fileName.empty()) _exitCallback(_fileName, this);
    unscheduleUpdate();
    Node::onExit();
    getAllQRTCCParticleSystems().eraseObject(this);
}

void QRTCCParticleSystem::setVisible(bool visible)
{
    // The comparison needs the old _visible, so it precedes the call to Node. Showing the system
    // restarts it and hiding it stops emission; setting the same value again does neither.
    if (visible != _visible) {
        if (visible)
            resetSystem();
        else
            stopSystem();
    }
    Node::setVisible(visible);
}

void QRTCCParticleSystem::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    if (!FenmoConfig::getParticleOpacity()) return;
    // The originals are stored once, and each call scales from them rather than from the current
    // colours. Two calls with half opacity therefore give half, not a quarter.
    if (!_colorsSaved) {
        _savedStartColor = _startColor;
        _savedStartColorVar = _startColorVar;
        _savedEndColor = _endColor;
        _savedEndColorVar = _endColorVar;
        _savedBlendFunc = _blendFunc;
        _colorsSaved = true;
    }
    // A parent opacity of 128 keeps the saved blending and scales a red of 0.8 to about 0.4; 51
    // switches to additive blending and gives 0.16. Alpha is left alone. Only particles emitted
    // later are affected, since colours are read at emission.
    _blendFunc = parentOpacity >= 100 ? _savedBlendFunc : BlendFunc::ADDITIVE;
    const float k = static_cast<float>(parentOpacity) / 255.f;
    auto scaled = [k](const Color4F& c) { return Color4F(c.r * k, c.g * k, c.b * k, c.a); };
    _startColor = scaled(_savedStartColor);
    _startColorVar = scaled(_savedStartColorVar);
    _endColor = scaled(_savedEndColor);
    _endColorVar = scaled(_savedEndColorVar);
}

void QRTCCParticleSystem::setScale(float scale)
{
    // The mark stays until an update runs through to the end; the other scale setters and the
    // rotation setter work the same way.
    _transformDirty = true;
    Node::setScale(scale);
}

void QRTCCParticleSystem::setScaleX(float scaleX)
{
    _transformDirty = true;
    Node::setScaleX(scaleX);
}

void QRTCCParticleSystem::setScaleY(float scaleY)
{
    _transformDirty = true;
    Node::setScaleY(scaleY);
}

void QRTCCParticleSystem::setRotation(float degrees)
{
    _transformDirty = true;
    Node::setRotation(degrees);
}

// ---- Values with rules ----------------------------------------------------

void QRTCCParticleSystem::setEmitterMode(int mode)
{
    if (mode != EMITTER_GRAVITY && mode != EMITTER_RADIUS) {
        logWarning("QRTCCParticleSystem: unknown emitter mode %d ignored", mode);
        return;
    }
    // A live particle has values only for the mode it was emitted in, so change the mode while no
    // particle is alive.
    _emitterMode = mode;
}

void QRTCCParticleSystem::setPositionType(int type)
{
    // The range check relies on free being the lowest type value and grouped the highest.
    // Particles already emitted keep their stored start point.
    if (type < POSITION_FREE || type > POSITION_GROUPED) {
        logWarning("QRTCCParticleSystem: unknown position type %d ignored", type);
        return;
    }
    _positionType = type;
}

void QRTCCParticleSystem::setTotalParticles(int count)
{
    if (count < 0) {
        logWarning("QRTCCParticleSystem: negative particle count %d ignored", count);
        return;
    }
    // Neither the storage nor the emission rate changes. A total above the capacity is accepted
    // here and cut in emissionTarget; a lower one trims live particles at the next emission step.
    _totalParticles = count;
}

void QRTCCParticleSystem::setBatchNode(QRTParticleBatch* batch)
{
    _batch = batch;
    // All slots are renumbered up to the capacity, not just the live ones, so particles emitted
    // later have an atlas slot too. This method takes no reference to the batch.
    if (batch)
        for (int i = 0; i < _capacity; ++i)
            _particles.atlasSlot[i] = static_cast<unsigned int>(i);
}

void QRTCCParticleSystem::setTexture(Texture2D* texture)
{
    if (texture == _texture) return;
    // The new texture is retained before the old one is released, in case the old one holds the
    // last other reference to it. Null is allowed and removes the texture.
    FENMO_SAFE_RETAIN(texture);
    FENMO_SAFE_RELEASE(_texture);
    _texture = texture;
    updateBlendFunc();
}

void QRTCCParticleSystem::setTextureWithRect(Texture2D* texture, const Rect&, bool, const Vec2&, const Size&)
{
    // This implementation uses the whole texture; the rectangle, rotation and offset of a sprite
    // frame have no effect here.
    setTexture(texture);
}

void QRTCCParticleSystem::setBlendFunc(const BlendFunc& blendFunc)
{
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

void QRTCCParticleSystem::updateBlendFunc()
{
    if (!_texture) return;
    _opacityModifyRGB = false;
    // Premultiplied blending fits only textures with premultiplied alpha. For others the blend
    // function itself is replaced, so getting it back takes another call that sets it.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (_texture->hasPremultipliedAlpha())
            _opacityModifyRGB = true;
        else
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

bool QRTCCParticleSystem::isBlendAdditive() const
{
    return _blendFunc == BlendFunc::ADDITIVE;
}

void QRTCCParticleSystem::setBlendAdditive(bool additive)
{
    // With no texture yet, the premultiplied choice is provisional: setTexture runs
    // updateBlendFunc, which corrects it to suit the texture.
    if (additive)
        _blendFunc = BlendFunc::ADDITIVE;
    else if (_texture && !_texture->hasPremultipliedAlpha())
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    else
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
}

} // namespace fenmo2d
