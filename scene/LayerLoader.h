#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCLayer": an engine layer with its touch and accelerometer switches.
class LayerLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LayerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    // "isTouchEnabled", "isAccelerometerEnabled"; "isMouseEnabled" and "isKeyboardEnabled" are ignored.
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;

  protected:
    LayerLoader() = default;
};

} // namespace scenova
