/*
 * Makes engine layers and sets their touch and accelerometer switches, leaving other check
 * properties to NodeLoader.
 */
#include "LayerLoader.h"

#include "2d/Layer.h"

namespace scenova {

fenmo2d::Node* LayerLoader::createNode(fenmo2d::Node*, SNVReader*)
{
    return fenmo2d::Layer::create();
}

void LayerLoader::onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, bool check, SNVReader* reader)
{
    // Null when the node is not a layer; the two switches then fall through to NodeLoader, which
    // keeps them as custom properties.
    auto* layer = dynamic_cast<fenmo2d::Layer*>(node);
    if (layer && propertyName == "isTouchEnabled") {
        layer->setTouchEnabled(check);
    } else if (layer && propertyName == "isAccelerometerEnabled") {
        layer->setAccelerometerEnabled(check);
    } else if (propertyName == "isMouseEnabled" || propertyName == "isKeyboardEnabled") {
        // Taken and ignored: the game has neither.
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
    }
}

} // namespace scenova
