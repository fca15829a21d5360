#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCScrollView": the engine's scroll view with its defaults.
// "contentSize" sets the view (window) size, not the scrolled content's;
// "container" makes an embedded file's root the scrolled content. Also
// "direction", "clipsToBounds", "bounces" and a uniform float "scale".
class ScrollViewLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(ScrollViewLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, int value,
                                        SNVReader* reader) override;
    void onHandlePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const fenmo2d::Size& size, SNVReader* reader) override;
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;
    // "container": a missing embedded file leaves the view's own container.
    void onHandlePropTypeSNVFile(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 fenmo2d::Node* fileNode, SNVReader* reader) override;
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               float value, SNVReader* reader) override;

  protected:
    ScrollViewLoader() = default;
};

} // namespace scenova
