/*
 * Creates the empty game particle system that the inherited handlers then fill.
 */
#include "QRTCCParticleSystemQuadLoader.h"

namespace scenova {

fenmo2d::Node* QRTCCParticleSystemQuadLoader::createNode(fenmo2d::Node*, SNVReader*)
{
    return fenmo2d::QRTCCParticleSystemQuad::create();
}

} // namespace scenova
