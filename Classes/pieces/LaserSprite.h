#pragma once

#include "2d/Node.h"

class CensLaser;

// A flying light that drags the end of its beam: every frame's update sets the
// beam's end to the light's own position (both share a parent). Its picture is
// a child added by its maker, which also starts the per-frame update.
class LaserSprite : public fenmo2d::Node
{
  public:
    static LaserSprite* create();
    ~LaserSprite() override;

    // Retains the new beam and releases the one before; null for none.
    void setBeam(CensLaser* beam);
    CensLaser* getBeam() const { return _beam; }

    void update(float dt) override;

  protected:
    LaserSprite() = default;

  private:
    CensLaser* _beam = nullptr; // retained
};
