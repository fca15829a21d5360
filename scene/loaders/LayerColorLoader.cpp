/*
 * Creates colour layers and applies their blend function, leaving other properties to LayerLoader.
 */
#include "LayerColorLoader.h"

#include "2d/LayerColor.h"

using fenmo2d::LayerColor;
using fenmo2d::Node;

namespace scenova {

Node* LayerColorLoader::createNode(Node*, SNVReader*)
{
    return LayerColor::create();
}

void LayerColorLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& propertyName,
                                                 const fenmo2d::BlendFunc& blendFunc, SNVReader* reader)
{
    auto* layer = dynamic_cast<LayerColor*>(node);
    // Both tests must hold: a node that is not a LayerColor goes to the base handler even under
    // this name.
    if (layer && propertyName == "blendFunc")
        layer->setBlendFunc(blendFunc);
    else
        LayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

} // namespace scenova
