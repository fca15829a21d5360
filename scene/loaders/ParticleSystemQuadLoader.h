#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCParticleSystemQuad": an empty engine quad particle system. Emitter, particle and colour
// properties, "blendFunc", a "texture" picture and the sprite frame "texture".
class ParticleSystemQuadLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(ParticleSystemQuadLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               const fenmo2d::Vec2& point, SNVReader* reader) override;
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               float value, SNVReader* reader) override;
    void onHandlePropTypeInteger(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 int value, SNVReader* reader) override;
    void onHandlePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, int value,
                                        SNVReader* reader) override;
    void onHandlePropTypeFloatVar(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                  const fenmo2d::Vec2& floatVar, SNVReader* reader) override;
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                     const std::string& propertyName, fenmo2d::SpriteFrame* spriteFrame,
                                     SNVReader* reader) override;
    void onHandlePropTypeTexture(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 fenmo2d::Texture2D* texture, SNVReader* reader) override;
    void onHandlePropTypeColor4FVar(fenmo2d::Node* node, fenmo2d::Node* parent,
                                    const std::string& propertyName, const ColorVariance& colorVar,
                                    SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;

  protected:
    ParticleSystemQuadLoader() = default;
};

} // namespace scenova
