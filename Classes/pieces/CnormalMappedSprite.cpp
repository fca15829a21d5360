/*
 * Draws a sprite lit through a normal map by a ClightSprite. init loads the picture, map and
 * effect program, setLight attaches the light, and draw queues a callback that passes the
 * uniforms, followed by the quad itself. As long as the program, map or light is missing, the
 * sprite is drawn as a plain one. The light is read anew for each frame, so moving it needs no
 * further call here.
 */
#include "CnormalMappedSprite.h"

#include <array>
#include <new>

#include "CGLProgramWithUnifos.h"
#include "ClightSprite.h"
#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace ens {

namespace {
std::array<float, 4> rgba(const fenmo2d::Color4F& c)
{
    // Callers take data() of the returned temporary, which lives until the end of the full call
    // expression; the pointer must not be stored.
    return {c.r, c.g, c.b, c.a};
}
} // namespace

CnormalMappedSprite* CnormalMappedSprite::create()
{
    auto* sprite = new (std::nothrow) CnormalMappedSprite();
    if (sprite && sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

CnormalMappedSprite::~CnormalMappedSprite()
{
    FENMO_SAFE_RELEASE(_program);
    FENMO_SAFE_RELEASE(_normalMap);
    FENMO_SAFE_RELEASE(_light);
}

bool CnormalMappedSprite::init(const std::string& picture, const std::string& normalMap)
{
    if (!initWithFile(picture)) {
        fenmo2d::logWarning("CnormalMappedSprite: picture %s not found", picture.c_str());
        return false;
    }
    fenmo2d::Texture2D* map = fenmo2d::Director::getInstance()->getTextureCache()->addImage(normalMap);
    // A missing map does not fail init; draw then falls back to the plain sprite.
    if (!map) fenmo2d::logWarning("CnormalMappedSprite: normal map %s not found", normalMap.c_str());
    // Retaining the new map before releasing the old one keeps it alive when init is repeated with
    // the same file. The program below is swapped in the same order.
    FENMO_SAFE_RETAIN(map);
    FENMO_SAFE_RELEASE(_normalMap);
    _normalMap = map;

    CGLProgramWithUnifos* program =
        sharedEffectProgram(kProgramSlot, kFragmentShaderFile,
                            {"u_diffuseM", "u_ambientM", "u_diffuseL", "u_ambientL", "u_contentSize",
                             "u_lightPosInLocalSpace", "u_kBump"});
    FENMO_SAFE_RETAIN(program);
    FENMO_SAFE_RELEASE(_program);
    _program = program;
    return true;
}

void CnormalMappedSprite::setLight(ClightSprite* light)
{
    if (light == _light) return;
    // The sprite holds its own reference, so the light stays readable even after it is removed
    // from its parent.
    FENMO_SAFE_RETAIN(light);
    FENMO_SAFE_RELEASE(_light);
    _light = light;
}

void CnormalMappedSprite::lightPosInLocalSpace(float out[4]) const
{
    fenmo2d::Vec2 p;
    // The light's position is in its parent's space, and this sprite's inverse transform is
    // applied to it directly, so the two must share a parent. Because the transform includes
    // rotation, a rocking sprite sees the light move the opposite way.
    if (_light) p = getParentToNodeTransform().transformPoint(_light->getPosition());
    out[0] = p.x;
    out[1] = p.y;
    out[2] = _light ? _light->getZ() : 0.f;
    out[3] = 1.f;
}

void CnormalMappedSprite::draw(fenmo2d::Renderer* renderer, const fenmo2d::Mat4& transform, uint32_t flags)
{
    if (!_program || !_light || !_normalMap) {
        Sprite::draw(renderer, transform, flags);
        return;
    }
    if (!renderer || !_texture || _rect.size.width <= 0.f || _rect.size.height <= 0.f) return;
    if (!renderer->checkVisibility(transform, _contentSize)) return;
    // Has to come before the quad command is filled, which takes its program state from
    // getGLProgramState.
    setGLProgram(_program);
    _uniformCommand.init(_globalZOrder, transform, flags);
    // The callback runs later, when the renderer works through its queue, so the transform is
    // captured by value. The sprite is captured as a bare pointer and must still exist then.
    _uniformCommand.func = [this, transform, flags]() { onPassUnifoAndBindTex(transform, flags); };
    // Queued ahead of the quad with the same global z-order, so that the uniforms and the normal
    // map are in place when the quad is drawn.
    renderer->addCommand(&_uniformCommand);
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1,
                      transform, flags);
    renderer->addCommand(&_quadCommand);
}

void CnormalMappedSprite::onPassUnifoAndBindTex(const fenmo2d::Mat4& transform, uint32_t)
{
    // Checked again because the callback runs after draw has returned.
    if (!_program) return;
    float light[4];
    lightPosInLocalSpace(light);
    // Uniform calls act on the program in use, so it is made current first. The values stay in the
    // program object, and sprites drawn with the same program would otherwise inherit each
    // other's.
    _program->use();
    _program->setUniformsForBuiltins(transform);
    const fenmo2d::Color4F noLight(0.f, 0.f, 0.f, 0.f);
    _program->passUnifoValueNfv("u_diffuseM", rgba(_diffuseM).data(), 4);
    _program->passUnifoValueNfv("u_ambientM", rgba(_ambientM).data(), 4);
    _program->passUnifoValueNfv("u_diffuseL", rgba(_light ? _light->getDiffuse() : noLight).data(), 4);
    _program->passUnifoValueNfv("u_ambientL", rgba(_light ? _light->getAmbient() : noLight).data(), 4);
    const float size[2] = {_contentSize.width, _contentSize.height};
    _program->passUnifoValueNfv("u_contentSize", size, 2);
    _program->passUnifoValueNfv("u_lightPosInLocalSpace", light, 4);
    _program->passUnifoValue1f("u_kBump", _kBump);
    // The normal map goes to texture unit 1, apart from the picture, whose texture name travels
    // with the quad command.
    fenmo2d::GLStateCache::bindTexture2DN(1, _normalMap ? _normalMap->getName() : 0);
}

} // namespace ens
