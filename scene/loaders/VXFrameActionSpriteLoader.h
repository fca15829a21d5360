#pragma once

#include "SpriteLoader.h"

namespace scenova {

// Loader of "VXFrameActionSprite": the frame-index sprite, with the sprite's
// names plus "frameIndex" and "frameNamePrefix".
class VXFrameActionSpriteLoader : public SpriteLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(VXFrameActionSpriteLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeByte(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              uint8_t byte, SNVReader* reader) override;
    void onHandlePropTypeString(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                const std::string& value, SNVReader* reader) override;

  protected:
    VXFrameActionSpriteLoader() = default;
};

} // namespace scenova
