/*
 * Connects menu items to their activation callback and sets whether they are enabled; other names
 * and node types go on to NodeLoader.
 */
#include "MenuItemLoader.h"

#include "2d/MenuItem.h"

using fenmo2d::MenuItem;
using fenmo2d::Node;
using fenmo2d::Ref;

namespace scenova {

void MenuItemLoader::onHandlePropTypeBlock(Node* node, Node* parent, const std::string& propertyName,
                                           BlockData* blockData, SNVReader* reader)
{
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item || propertyName != "block") {
        NodeLoader::onHandlePropTypeBlock(node, parent, propertyName, blockData, reader);
        return;
    }
    // Returns before setCallback, so missing data never replaces a callback with an empty one.
    if (!blockData || !blockData->target || !blockData->selMenuHandler) return;
    // Not retained: the target is the document root or the reader's owner, which hold the item's tree.
    Ref* target = blockData->target;
    // Target and handler are copied out, so the callback does not refer to the BlockData after
    // this method returns.
    SEL_MenuHandler handler = blockData->selMenuHandler;
    // On activation the member function runs on the target, with the sender given by the menu
    // item.
    item->setCallback([target, handler](Ref* sender) { (target->*handler)(sender); });
}

void MenuItemLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& propertyName,
                                           bool check, SNVReader* reader)
{
    auto* item = dynamic_cast<MenuItem*>(node);
    if (item && propertyName == "isEnabled")
        item->setEnabled(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

} // namespace scenova
