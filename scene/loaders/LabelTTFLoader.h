#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "CCLabelTTF": an empty engine label; "fontName", "fontSize",
// "string", "blendFunc", "horizontalAlignment", "verticalAlignment", "dimensions".
class LabelTTFLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LabelTTFLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const fenmo2d::BlendFunc& blendFunc,
                                   SNVReader* reader) override;
    // "fontName": a font file when such a file exists, else a system font name.
    void onHandlePropTypeFontTTF(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 const std::string& fontTTF, SNVReader* reader) override;
    void onHandlePropTypeText(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const std::string& text, SNVReader* reader) override;
    // "fontSize": the font file's size after a file "fontName", else the system font size.
    void onHandlePropTypeFloatScale(fenmo2d::Node* node, fenmo2d::Node* parent,
                                    const std::string& propertyName, float floatScale,
                                    SNVReader* reader) override;
    void onHandlePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent,
                                        const std::string& propertyName, int value,
                                        SNVReader* reader) override;
    void onHandlePropTypeSize(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                              const fenmo2d::Size& size, SNVReader* reader) override;

  protected:
    LabelTTFLoader() = default;

  private:
    // Whether the last "fontName" this loader handled named an existing file.
    // One loader serves every label of a library, so this carries over from
    // one label to the next.
    bool _fontIsFile = false;
};

} // namespace scenova
