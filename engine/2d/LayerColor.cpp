/*
 * Fills a rectangle with one colour or a gradient by drawing a single quad with a colour at each
 * corner. Data flows one way: a setter changes the node's size, colour or opacity, updateVertices
 * or updateColor rewrites _quad from it, and draw only hands that quad to the renderer.
 * updateColor is virtual, so the gradient reuses the sizing, initialisation and drawing of the
 * plain layer and replaces just the corner colours. Initialisation has to come before drawing,
 * since it fetches the white texture without which draw does nothing.
 */
#include "2d/LayerColor.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

// Shared body of the create functions; the callable picks which init overload runs. A failed init
// deletes the layer and gives null. A successful one is autoreleased, so the caller must retain it
// or add it to a parent to keep it.
template <class T, class Init> T* createLayer(Init&& init)
{
    T* layer = new (std::nothrow) T();
    if (layer && init(layer)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

uint8_t toByte(float v)
{
    // Clamp before the cast: a mix that came out at 1.003 would round to 256, which uint8_t wraps
    // to 0. Halves round up, so 0.5 gives 127.5 and then 128.
    v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    return uint8_t(std::lround(v * 255.f));
}

} // namespace

LayerColor* LayerColor::create()
{
    return createLayer<LayerColor>([](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color)
{
    return createLayer<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return createLayer<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

LayerColor::~LayerColor()
{
    setGLProgramState(nullptr); // Node's destructor leaves the program state held
    FENMO_SAFE_RELEASE(_whiteTexture);
}

bool LayerColor::init()
{
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    // Retained once: a repeated init finds the texture already held, which matches the single
    // release in the destructor.
    if (!_whiteTexture) {
        _whiteTexture = Director::getInstance()->getTextureCache()->getWhiteTexture();
        FENMO_SAFE_RETAIN(_whiteTexture);
    }
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Written straight to the fields, so the updateColor call at the end is what carries them into
    // the quad.
    _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    _quad.bl.texCoords = {0.f, 1.f};
    _quad.br.texCoords = {1.f, 1.f};
    _quad.tl.texCoords = {0.f, 0.f};
    _quad.tr.texCoords = {1.f, 0.f};
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    // The virtual setContentSize also places the quad's corners.
    setContentSize(Size(width, height));
    updateColor();
    return true;
}

// Keeps the current height; passing through setContentSize makes the vertices follow.
void LayerColor::changeWidth(float width)
{
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

void LayerColor::setContentSize(const Size& size)
{
    // The base call comes first because updateVertices reads _contentSize.
    Layer::setContentSize(size);
    updateVertices();
}

// The lower-left corner stays at the node's origin, so a 200 by 100 layer gets tr = (200, 100, 0).
// The transform is not applied here; draw passes it along with the command.
void LayerColor::updateVertices()
{
    float w = _contentSize.width, h = _contentSize.height;
    _quad.bl.vertices = Vec3(0.f, 0.f, 0.f);
    _quad.br.vertices = Vec3(w, 0.f, 0.f);
    _quad.tl.vertices = Vec3(0.f, h, 0.f);
    _quad.tr.vertices = Vec3(w, h, 0.f);
}

void LayerColor::setOpacity(uint8_t opacity)
{
    // updateColor reads the displayed values, so it has to follow the base call that may change
    // them. The next three overrides keep the same order.
    Layer::setOpacity(opacity);
    updateColor();
}

void LayerColor::setColor(const Color3B& color)
{
    Layer::setColor(color);
    updateColor();
}

// Without this override, opacity handed down from a parent would leave the old alpha in the quad.
void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Layer::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor)
{
    Layer::updateDisplayedColor(parentColor);
    updateColor();
}

void LayerColor::updateColor()
{
    Color4B c(_displayedColor, _displayedOpacity);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = c;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // An empty or negative size queues no command, nor does a layer whose texture was never
    // fetched.
    if (!renderer || !_whiteTexture || _contentSize.width <= 0.f || _contentSize.height <= 0.f) return;
    // The command is given the address of _quad, and the renderer the address of _quadCommand.
    // Both are members, not locals, so that they outlast this call.
    _quadCommand.init(_globalZOrder, _whiteTexture->getName(), getGLProgramState(), _blendFunc, &_quad, 1,
                      transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string LayerColor::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<LayerColor | Tag = %d>", _tag);
    return buf;
}

LayerGradient* LayerGradient::create()
{
    return createLayer<LayerGradient>([](LayerGradient* l) { return l->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return createLayer<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    return createLayer<LayerGradient>([&](LayerGradient* l) { return l->initWithColor(start, end, vector); });
}

bool LayerGradient::init()
{
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end)
{
    return initWithColor(start, end, Vec2(0.f, -1.f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    // The gradient's fields are set first, because LayerColor::initWithColor ends in the virtual
    // updateColor, which already reads them.
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _alongVector = vector;
    _compressedInterpolation = true;
    // Opacity 255 rather than start.a: updateColor scales both ends by the layer's opacity, so
    // passing a start.a of 0 would make the end colour transparent too.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setStartColor(const Color3B& color)
{
    _startColor = color;
    updateColor();
}

void LayerGradient::setEndColor(const Color3B& color)
{
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity)
{
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity)
{
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector)
{
    _alongVector = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed)
{
    _compressedInterpolation = compressed;
    updateColor();
}

// Gives each corner a share of the start colour from the vector's direction; its length is divided
// out. With the default (0, -1), stretching makes u = (0, -1.414), so the top corners get share 1
// and the bottom ones 0. Without compression u stays (0, -1) and the shares are about 0.854 and
// 0.146, so neither pure colour is reached.
void LayerGradient::updateColor()
{
    float h = _alongVector.length();
    // A zero vector has no direction and would divide by zero; the corners keep the colours they
    // had.
    if (h == 0.f) return;
    // The square root of 2 is the largest |x| + |y| of a unit vector, reached at 45 degrees, which
    // keeps the shares below within 0 to 1.
    const float c = std::sqrt(2.f);
    Vec2 u(_alongVector.x / h, _alongVector.y / h);
    // Stretch so the start colour is reached at a corner whatever the angle.
    if (_compressedInterpolation) u = u * (c / (std::fabs(u.x) + std::fabs(u.y)));

    // The layer's opacity scales both ends: a start opacity of 200 at displayed opacity 128 comes
    // out as 100. The displayed colour plays no part.
    float opacity = _displayedOpacity / 255.f;
    float s[4] = {_startColor.r / 255.f, _startColor.g / 255.f, _startColor.b / 255.f,
                  _startOpacity * opacity / 255.f};
    float e[4] = {_endColor.r / 255.f, _endColor.g / 255.f, _endColor.b / 255.f,
                  _endOpacity * opacity / 255.f};
    // A share of 1 yields the start colour and 0 the end colour. For the vector (1, 1), bl gets 1,
    // br and tl 0.5, and tr 0.
    auto mix = [&](float t) {
        return Color4B(toByte(e[0] + (s[0] - e[0]) * t), toByte(e[1] + (s[1] - e[1]) * t),
                       toByte(e[2] + (s[2] - e[2]) * t), toByte(e[3] + (s[3] - e[3]) * t));
    };
    // Each corner's share of the start colour: how far it lies against the vector.
    _quad.bl.colors = mix((c + u.x + u.y) / (2.f * c));
    _quad.br.colors = mix((c - u.x + u.y) / (2.f * c));
    _quad.tl.colors = mix((c + u.x - u.y) / (2.f * c));
    _quad.tr.colors = mix((c - u.x - u.y) / (2.f * c));
}

std::string LayerGradient::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<LayerGradient | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d
