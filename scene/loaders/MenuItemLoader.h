#pragma once

#include "NodeLoader.h"

namespace scenova {

// The base of the menu-item loaders (never registered alone): "block" (the
// activation callback) and "isEnabled".
class MenuItemLoader : public NodeLoader
{
  public:
    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override = 0;
    // "block": without resolved data the item keeps its callback.
    void onHandlePropTypeBlock(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               BlockData* blockData, SNVReader* reader) override;
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;

  protected:
    MenuItemLoader() = default;
};

} // namespace scenova
