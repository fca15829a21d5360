#pragma once

#include "LayerLoader.h"

namespace scenova {

// Loader of "CCLayerColor": an engine colour layer with the layer switches
// and "blendFunc"; colour and opacity come from the plain "color" and "opacity".
class LayerColorLoader : public LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LayerColorLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;

  protected:
    LayerColorLoader() = default;
};

} // namespace scenova
