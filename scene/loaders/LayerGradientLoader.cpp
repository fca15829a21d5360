/*
 * Creates gradient layers and sets the two ends of the gradient, its direction vector and its
 * blending. Each handler takes the names it knows when the node is a LayerGradient and passes the
 * rest to LayerLoader, so the layer and node properties still work.
 */
#include "LayerGradientLoader.h"

#include "2d/LayerColor.h"

using fenmo2d::LayerGradient;
using fenmo2d::Node;

namespace scenova {

Node* LayerGradientLoader::createNode(Node*, SNVReader*)
{
    return LayerGradient::create();
}

void LayerGradientLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& propertyName,
                                                 const fenmo2d::Color3B& color, SNVReader* reader)
{
    auto* layer = dynamic_cast<LayerGradient*>(node);
    // A Color3B carries no alpha, so the opacity of each end comes separately, through
    // onHandlePropTypeByte.
    if (layer && propertyName == "startColor")
        layer->setStartColor(color);
    else if (layer && propertyName == "endColor")
        layer->setEndColor(color);
    else
        LayerLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
}

void LayerGradientLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& propertyName,
                                               uint8_t byte, SNVReader* reader)
{
    auto* layer = dynamic_cast<LayerGradient*>(node);
    // Start and end are set independently: opacities 255 and 0 make the gradient fade out from its
    // start to its end.
    if (layer && propertyName == "startOpacity")
        layer->setStartOpacity(byte);
    else if (layer && propertyName == "endOpacity")
        layer->setEndOpacity(byte);
    else
        LayerLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
}

void LayerGradientLoader::onHandlePropTypePoint(Node* node, Node* parent, const std::string& propertyName,
                                                const fenmo2d::Vec2& point, SNVReader* reader)
{
    auto* layer = dynamic_cast<LayerGradient*>(node);
    // The vector is passed on as stored; this loader does not normalise it.
    if (layer && propertyName == "vector")
        layer->setVector(point);
    else
        LayerLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

void LayerGradientLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& propertyName,
                                                    const fenmo2d::BlendFunc& blendFunc, SNVReader* reader)
{
    auto* layer = dynamic_cast<LayerGradient*>(node);
    // Matched here and not in LayerLoader, because this class does not derive from
    // LayerColorLoader.
    if (layer && propertyName == "blendFunc")
        layer->setBlendFunc(blendFunc);
    else
        LayerLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

} // namespace scenova
