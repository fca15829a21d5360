/*
 * Declares the sprite loader, which overrides just the three value kinds a sprite adds to and
 * inherits the rest from NodeLoader. It also serves as the base of VXFrameActionSpriteLoader, so a
 * change here reaches that loader too.
 */
#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCSprite": an empty engine sprite; "displayFrame", "flip", "blendFunc".
class SpriteLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(SpriteLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                     const std::string& propertyName, fenmo2d::SpriteFrame* spriteFrame,
                                     SNVReader* reader) override;
    void onHandlePropTypeFlip(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const FlipFlags& flip, SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;

  protected:
    // Protected rather than private, so that a derived loader can still run it.
    SpriteLoader() = default;
};

} // namespace scenova
