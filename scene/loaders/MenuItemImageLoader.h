#pragma once

#include "MenuItemLoader.h"

namespace scenova {

// Loader of "CCMenuItemImage": an empty image menu item; the item names plus
// "normalSpriteFrame", "selectedSpriteFrame", "disabledSpriteFrame".
class MenuItemImageLoader : public MenuItemLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(MenuItemImageLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                     const std::string& propertyName, fenmo2d::SpriteFrame* spriteFrame,
                                     SNVReader* reader) override;

  protected:
    MenuItemImageLoader() = default;
};

} // namespace scenova
