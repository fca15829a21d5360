#include "ParticleSystemQuadLoader.h"

#include "2d/ParticleSystemQuad.h"
#include "ParticleLoaderRules.h"

using fenmo2d::Node;
using System = fenmo2d::ParticleSystemQuad;

namespace scenova {

namespace {
constexpr const char* kFrameProperty = "texture";
} // namespace

Node* ParticleSystemQuadLoader::createNode(Node*, SNVReader*)
{
    return System::create();
}

void ParticleSystemQuadLoader::onHandlePropTypePoint(Node* node, Node* parent,
                                                     const std::string& propertyName,
                                                     const fenmo2d::Vec2& point, SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::point(system, propertyName, point))
        NodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeFloat(Node* node, Node* parent,
                                                     const std::string& propertyName, float value,
                                                     SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::floatValue(system, propertyName, value))
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeInteger(Node* node, Node* parent,
                                                       const std::string& propertyName, int value,
                                                       SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::integer(system, propertyName, value))
        NodeLoader::onHandlePropTypeInteger(node, parent, propertyName, value, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent,
                                                              const std::string& propertyName, int value,
                                                              SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::integerLabeled(system, propertyName, value))
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeFloatVar(Node* node, Node* parent,
                                                        const std::string& propertyName,
                                                        const fenmo2d::Vec2& floatVar, SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::floatVar(system, propertyName, floatVar))
        NodeLoader::onHandlePropTypeFloatVar(node, parent, propertyName, floatVar, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeCheck(Node* node, Node* parent,
                                                     const std::string& propertyName, bool check,
                                                     SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::check(system, propertyName, check))
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                           const std::string& propertyName,
                                                           fenmo2d::SpriteFrame* spriteFrame,
                                                           SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::spriteFrame(system, propertyName, kFrameProperty, spriteFrame))
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeTexture(Node* node, Node* parent,
                                                       const std::string& propertyName,
                                                       fenmo2d::Texture2D* texture, SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::texture(system, propertyName, texture))
        NodeLoader::onHandlePropTypeTexture(node, parent, propertyName, texture, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeColor4FVar(Node* node, Node* parent,
                                                          const std::string& propertyName,
                                                          const ColorVariance& colorVar, SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::color4FVar(system, propertyName, colorVar))
        NodeLoader::onHandlePropTypeColor4FVar(node, parent, propertyName, colorVar, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent,
                                                         const std::string& propertyName,
                                                         const fenmo2d::BlendFunc& blendFunc,
                                                         SNVReader* reader)
{
    auto* system = dynamic_cast<System*>(node);
    if (!system || !particle_rules::blendFunc(system, propertyName, blendFunc))
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

} // namespace scenova
