#include "CnormalMappedSprite.h"

#include <new>

#include "CGLProgramWithUnifos.h"
#include "ClightSprite.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"
#include "platform/FileUtils.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Shaders.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using fenmo2d::Mat4;
using fenmo2d::Vec2;

namespace ens {

namespace {

const char* const kUniforms[] = {"u_diffuseM", "u_ambientM",    "u_diffuseL",
                                 "u_ambientL", "u_contentSize", "u_lightPosInLocalSpace",
                                 "u_kBump"};

// The shared lit program of slot 0, built on first use; null when its shader cannot be read or built.
CGLProgramWithUnifos* litProgram()
{
    CGLProgramWithUnifos* program = game::getShaderGLProgram(0);
    if (!program) return nullptr;
    if (program->isLinked()) return program;
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(CnormalMappedSprite::kFragmentShaderFile);
    const std::string fragment = path.empty() ? std::string() : files->getStringFromFile(path);
    if (fragment.empty()) {
        fenmo2d::log("CnormalMappedSprite: shader %s not found", CnormalMappedSprite::kFragmentShaderFile);
        return nullptr;
    }
    if (!program->initWithByteArrays(fenmo2d::shaders::positionTextureColor_noMVP_vert, fragment.c_str()) ||
        !program->link()) {
        fenmo2d::log("CnormalMappedSprite: shader %s failed to build",
                     CnormalMappedSprite::kFragmentShaderFile);
        return nullptr;
    }
    program->updateUniforms();
    for (const char* name : kUniforms)
        program->attachUniform(name);
    return program;
}

} // namespace

Vec2 M4TransV2(const Mat4& t, const Vec2& p)
{
    // Column-major: element (row r, column c) is m[c * 4 + r]; the point is (x, y, 1, 1).
    return Vec2(t.m[0] * p.x + t.m[4] * p.y + t.m[8] + t.m[12],
                t.m[1] * p.x + t.m[5] * p.y + t.m[9] + t.m[13]);
}

CnormalMappedSprite* CnormalMappedSprite::create()
{
    auto* sprite = new (std::nothrow) CnormalMappedSprite();
    if (sprite && sprite->fenmo2d::Sprite::init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

CnormalMappedSprite::~CnormalMappedSprite()
{
    if (_program) _program->release();
    if (_normalMap) _normalMap->release();
    if (_light) _light->release();
}

bool CnormalMappedSprite::init(const std::string& picture, const std::string& normalMap)
{
    if (!initWithFile(picture)) {
        fenmo2d::log("CnormalMappedSprite: the picture %s could not be read", picture.c_str());
        return false;
    }
    fenmo2d::Texture2D* map = fenmo2d::Director::getInstance()->getTextureCache()->addImage(normalMap);
    if (map) {
        map->retain();
        if (_normalMap) _normalMap->release();
        _normalMap = map;
    } else {
        fenmo2d::log("CnormalMappedSprite: the normal map %s could not be read", normalMap.c_str());
    }
    CGLProgramWithUnifos* program = litProgram();
    if (program) {
        program->retain();
        if (_program) _program->release();
        _program = program;
    }
    return true;
}

void CnormalMappedSprite::setLight(ClightSprite* light)
{
    if (light == _light) return;
    if (light) light->retain();
    if (_light) _light->release();
    _light = light;
}

void CnormalMappedSprite::lightPosInLocalSpace(float out[4]) const
{
    Vec2 local;
    if (_light) local = M4TransV2(getParentToNodeTransform(), _light->getPosition());
    out[0] = local.x;
    out[1] = local.y;
    out[2] = _light ? _light->getZ() : 0.f;
    out[3] = 1.f;
}

void CnormalMappedSprite::draw(fenmo2d::Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!_program || !_normalMap) {
        Sprite::draw(renderer, transform, flags);
        return;
    }
    if (!renderer || !_texture || _rect.size.width <= 0.f || _rect.size.height <= 0.f) return;
    setGLProgram(_program);
    _uniformCommand.init(_globalZOrder);
    _uniformCommand.func = [this, transform, flags] { onPassUnifoAndBindTex(transform, flags); };
    renderer->addCommand(&_uniformCommand);
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1,
                      transform, flags);
    renderer->addCommand(&_quadCommand);
}

void CnormalMappedSprite::onPassUnifoAndBindTex(const Mat4&, uint32_t)
{
    if (!_program) return;
    float light[4];
    lightPosInLocalSpace(light);
    _program->use();
    _program->setUniformsForBuiltins(Mat4::IDENTITY);
    const float diffuseM[4] = {_diffuseM.r, _diffuseM.g, _diffuseM.b, _diffuseM.a};
    const float ambientM[4] = {_ambientM.r, _ambientM.g, _ambientM.b, _ambientM.a};
    fenmo2d::Color4F dl = _light ? _light->getDiffuse() : fenmo2d::Color4F(1.f, 1.f, 1.f, 1.f);
    fenmo2d::Color4F al = _light ? _light->getAmbient() : fenmo2d::Color4F(1.f, 1.f, 1.f, 1.f);
    const float diffuseL[4] = {dl.r, dl.g, dl.b, dl.a};
    const float ambientL[4] = {al.r, al.g, al.b, al.a};
    const float size[2] = {_contentSize.width, _contentSize.height};
    _program->passUnifoValueNfv("u_diffuseM", diffuseM, 4);
    _program->passUnifoValueNfv("u_ambientM", ambientM, 4);
    _program->passUnifoValueNfv("u_diffuseL", diffuseL, 4);
    _program->passUnifoValueNfv("u_ambientL", ambientL, 4);
    _program->passUnifoValueNfv("u_contentSize", size, 2);
    _program->passUnifoValueNfv("u_lightPosInLocalSpace", light, 4);
    _program->passUnifoValue1f("u_kBump", _kBump);
    if (_normalMap) fenmo2d::GLStateCache::bindTexture2DN(1, _normalMap->getName());
}

} // namespace ens
