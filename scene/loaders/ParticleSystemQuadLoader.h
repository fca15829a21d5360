#pragma once

#include "2d/ParticleSystemQuad.h"
#include "ParticleLoader.h"

namespace scenova {

// Loader of "CCParticleSystemQuad": an empty engine quad particle system. Emitter, particle and colour
// properties, "blendFunc", a "texture" picture and the sprite frame "texture".
class ParticleSystemQuadLoader : public ParticleLoader<fenmo2d::ParticleSystemQuad>
{
  public:
    SCENOVA_NODELOADER_CREATE(ParticleSystemQuadLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;

  protected:
    ParticleSystemQuadLoader() : ParticleLoader("texture") {}
};

} // namespace scenova
