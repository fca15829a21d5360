#pragma once

#include "NodeLoader.h"

namespace scenova {

// The base of the button loaders (never registered alone): "enabled",
// "selected" and "ccControl" (a target and callback for a set of control events).
class ControlLoader : public NodeLoader
{
  public:
    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override = 0;
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;
    void onHandlePropTypeBlockControl(fenmo2d::Node* node, fenmo2d::Node* parent,
                                      const std::string& propertyName, BlockControlData* blockControlData,
                                      SNVReader* reader) override;

  protected:
    ControlLoader() = default;
};

} // namespace scenova
