#pragma once

#include <string>

#include "2d/Sprite.h"
#include "base/Types.h"

namespace ens {

// The point light of a lit sprite: a sprite (normally kept invisible) whose
// position, colours and height the lit sprite reads every frame. It lives in
// the same parent as the sprite it lights.
class ClightSprite : public fenmo2d::Sprite
{
  public:
    // A light showing the picture file when made visible; null when it cannot be read.
    static ClightSprite* create(const std::string& file);
    ~ClightSprite() override;

    void setDiffuse(const fenmo2d::Color4F& colour) { _diffuse = colour; }
    const fenmo2d::Color4F& getDiffuse() const { return _diffuse; }
    void setAmbient(const fenmo2d::Color4F& colour) { _ambient = colour; }
    const fenmo2d::Color4F& getAmbient() const { return _ambient; }
    // Height above the lit picture, in its units.
    void setZ(float z) { _z = z; }
    float getZ() const { return _z; }

  protected:
    ClightSprite() = default;

  private:
    fenmo2d::Color4F _diffuse{1.f, 1.f, 1.f, 1.f};
    fenmo2d::Color4F _ambient{1.f, 1.f, 1.f, 1.f};
    float _z = 0.f;
};

} // namespace ens
