/*
 * Creates the empty quad particle system that the inherited handlers then fill.
 */
#include "ParticleSystemQuadLoader.h"

namespace scenova {

fenmo2d::Node* ParticleSystemQuadLoader::createNode(fenmo2d::Node*, SNVReader*)
{
    return fenmo2d::ParticleSystemQuad::create();
}

} // namespace scenova
