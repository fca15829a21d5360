#pragma once

#include "2d/QRTCCParticleSystemQuad.h"
#include "ParticleLoader.h"

namespace scenova {

// Loader of "QRTParticleSystem": an empty game particle system (QRTCCParticleSystemQuad). Emitter, particle
// and colour properties, "blendFunc", a "texture" picture and the sprite frame "displayFrame".
class QRTCCParticleSystemQuadLoader : public ParticleLoader<fenmo2d::QRTCCParticleSystemQuad>
{
  public:
    SCENOVA_NODELOADER_CREATE(QRTCCParticleSystemQuadLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;

  protected:
    QRTCCParticleSystemQuadLoader() : ParticleLoader("displayFrame") {}
};

} // namespace scenova
