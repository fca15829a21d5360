#pragma once

#include <string>

#include "2d/Sprite.h"
#include "EnsHelpers.h"
#include "base/Types.h"
#include "renderer/CustomCommand.h"

namespace fenmo2d {
class Texture2D;
}

namespace ens {

class CGLProgramWithUnifos;
class ClightSprite;

// A picture lit by a point light through a normal map (the hint look of the
// candy pieces). It draws with the shared program of slot 0, built once from
// kFragmentShaderFile; a uniform step queued right before its quad passes the
// material, the light and the light's position in the sprite's own space.
// Without a light or a usable program it draws as a plain sprite.
class CnormalMappedSprite : public fenmo2d::Sprite
{
  public:
    static constexpr const char* kFragmentShaderFile = "normalMapped.fsh";
    static constexpr int kProgramSlot = 0;

    // An empty sprite; init() gives it its picture and normal map.
    static CnormalMappedSprite* create();
    ~CnormalMappedSprite() override;

    using fenmo2d::Sprite::init;
    // The picture file, the normal map through the texture cache, and the shared
    // program. False (logged) when the picture cannot be read; a missing normal
    // map or shader is logged and leaves the picture drawn plainly.
    bool init(const std::string& picture, const std::string& normalMap);

    // Retains the new light and releases the one before. The light must share the sprite's parent.
    void setLight(ClightSprite* light);
    ClightSprite* getLight() const { return _light; }
    void setMaterialDiffuse(const fenmo2d::Color4F& colour) { _diffuseM = colour; }
    const fenmo2d::Color4F& getMaterialDiffuse() const { return _diffuseM; }
    void setMaterialAmbient(const fenmo2d::Color4F& colour) { _ambientM = colour; }
    const fenmo2d::Color4F& getMaterialAmbient() const { return _ambientM; }
    void setKBump(float bump) { _kBump = bump; }
    float getKBump() const { return _kBump; }
    fenmo2d::Texture2D* getNormalMap() const { return _normalMap; }
    CGLProgramWithUnifos* getProgram() const { return _program; }

    // The light's (x, y, z, 1) in the sprite's own space (origin at the
    // picture's bottom-left corner): its position in the parent's space
    // through the parent-to-node transform. (0, 0, 0, 1) without a light.
    void lightPosInLocalSpace(float out[4]) const;

    void draw(fenmo2d::Renderer* renderer, const fenmo2d::Mat4& transform, uint32_t flags) override;
    // The uniform step: the program, its built-in uniforms, the seven lit
    // uniforms, and the normal map on texture unit 1 (unit 0 active again after).
    void onPassUnifoAndBindTex(const fenmo2d::Mat4& transform, uint32_t flags);

  protected:
    CnormalMappedSprite() = default;

  private:
    CGLProgramWithUnifos* _program = nullptr; // retained
    fenmo2d::Texture2D* _normalMap = nullptr; // retained
    ClightSprite* _light = nullptr;           // retained
    fenmo2d::Color4F _diffuseM{1.f, 1.f, 1.f, 1.f};
    fenmo2d::Color4F _ambientM{0.5f, 0.5f, 0.5f, 1.f};
    float _kBump = 1.f;
    fenmo2d::CustomCommand _uniformCommand;
};

} // namespace ens
