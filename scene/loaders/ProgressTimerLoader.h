#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCProgressTimer": a progress timer around a new empty sprite;
// "type", "midpoint", "barChangeRate", "percentage", "displayFrame", "opacity".
class ProgressTimerLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(ProgressTimerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    // "type": 0 radial, 1 bar; other values are ignored.
    void onHandlePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, int value,
                                        SNVReader* reader) override;
    void onHandlePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               const fenmo2d::Vec2& point, SNVReader* reader) override;
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               float value, SNVReader* reader) override;
    // "displayFrame": a new sprite of the frame becomes the timer's sprite.
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                     const std::string& propertyName, fenmo2d::SpriteFrame* spriteFrame,
                                     SNVReader* reader) override;
    void onHandlePropTypeByte(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              uint8_t byte, SNVReader* reader) override;

  protected:
    ProgressTimerLoader() = default;
};

} // namespace scenova
