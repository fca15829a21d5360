/*
 * Declares the loader for bitmap-font labels, which adds three properties to those of NodeLoader
 * and holds no state between labels.
 */
#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCLabelBMFont": an empty engine label; "fntFile" (the font
// file's own size is kept), "string", "blendFunc".
class LabelBMFontLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LabelBMFontLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;
    // The path goes straight to the label, without an existence check in this loader.
    void onHandlePropTypeFntFile(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 const std::string& fntFile, SNVReader* reader) override;
    // Independent of the font handler: neither one looks at whether the other has run.
    void onHandlePropTypeText(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const std::string& text, SNVReader* reader) override;

  protected:
    // Reachable only from the class itself and subclasses.
    LabelBMFontLoader() = default;
};

} // namespace scenova
