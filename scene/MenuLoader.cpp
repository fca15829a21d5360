/*
 * Makes engine menus of zero size; property handling is inherited from LayerLoader.
 */
#include "MenuLoader.h"

#include "2d/Menu.h"

namespace scenova {

fenmo2d::Node* MenuLoader::createNode(fenmo2d::Node*, SNVReader*)
{
    fenmo2d::Menu* menu = fenmo2d::Menu::create();
    if (menu) menu->setContentSize(fenmo2d::Size(0.f, 0.f));
    return menu;
}

} // namespace scenova
