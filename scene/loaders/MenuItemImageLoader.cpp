/*
 * Creates image menu items and gives them their frames for the normal, selected and disabled
 * looks; other properties go on to MenuItemLoader.
 */
#include "MenuItemImageLoader.h"

#include "2d/MenuItem.h"

using fenmo2d::MenuItemImage;
using fenmo2d::Node;

namespace scenova {

Node* MenuItemImageLoader::createNode(Node*, SNVReader*)
{
    return MenuItemImage::create();
}

void MenuItemImageLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                      const std::string& propertyName,
                                                      fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader)
{
    auto* item = dynamic_cast<MenuItemImage*>(node);
    if (item && propertyName == "normalSpriteFrame") {
        // The null test sits inside the branch on purpose: a missing frame keeps the item's
        // current image, and the property ends here instead of reaching the base loader as an
        // unknown name.
        if (spriteFrame) item->setNormalSpriteFrame(spriteFrame);
    } else if (item && propertyName == "selectedSpriteFrame") {
        if (spriteFrame) item->setSelectedSpriteFrame(spriteFrame);
    } else if (item && propertyName == "disabledSpriteFrame") {
        if (spriteFrame) item->setDisabledSpriteFrame(spriteFrame);
    } else {
        MenuItemLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    }
}

} // namespace scenova
