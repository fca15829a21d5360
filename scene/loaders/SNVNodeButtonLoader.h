/*
 * Declares the button's loader as a thin layer over ControlLoader: it creates the node and
 * overrides only the handlers for value kinds where the button adds a name, leaving the other
 * kinds inherited.
 */
#pragma once

#include "ControlLoader.h"

namespace scenova {

// Loader of "SNVNodeButton": the node button; "zoomOnTouchDown",
// "preferedSize", "scaleRatio" and the control names.
class SNVNodeButtonLoader : public ControlLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(SNVNodeButtonLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;
    void onHandlePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const fenmo2d::Size& size, SNVReader* reader) override;
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               float value, SNVReader* reader) override;

  protected:
    // Protected, so code outside this class and its subclasses cannot construct a loader directly.
    SNVNodeButtonLoader() = default;
};

} // namespace scenova
