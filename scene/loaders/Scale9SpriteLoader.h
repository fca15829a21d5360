#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCScale9Sprite": an empty 9-slice sprite anchored at (0, 0).
// Only "preferedSize" sizes it: its "contentSize" and "blendFunc" are taken
// and ignored. Also "spriteFrame" and the four cap insets.
class Scale9SpriteLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(Scale9SpriteLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                     const std::string& propertyName, fenmo2d::SpriteFrame* spriteFrame,
                                     SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;
    void onHandlePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const fenmo2d::Size& size, SNVReader* reader) override;
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               float value, SNVReader* reader) override;

  protected:
    Scale9SpriteLoader() = default;
};

} // namespace scenova
