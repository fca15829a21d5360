/*
 * Declares the loader for gradient layers, which extends LayerLoader with handlers for colour,
 * byte, point and blend properties and holds no state of its own.
 */
#pragma once

#include "LayerLoader.h"

namespace scenova {

// Loader of "CCLayerGradient": an engine gradient layer with the layer
// switches; "startColor", "endColor", "startOpacity", "endOpacity", "vector", "blendFunc".
class LayerGradientLoader : public LayerLoader
{
  public:
    // The class has no public constructor, so the creation code supplied by this macro has to stay
    // inside the class.
    SCENOVA_NODELOADER_CREATE(LayerGradientLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeColor3(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                const fenmo2d::Color3B& color, SNVReader* reader) override;
    // One byte per end, from 0 to 255.
    void onHandlePropTypeByte(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              uint8_t byte, SNVReader* reader) override;
    // Takes only "vector"; other point names go to LayerLoader.
    void onHandlePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               const fenmo2d::Vec2& point, SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;

  protected:
    // Lets subclasses construct the base part while outside code cannot.
    LayerGradientLoader() = default;
};

} // namespace scenova
