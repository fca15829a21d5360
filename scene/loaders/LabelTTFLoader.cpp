/*
 * Creates labels whose font is either a font file or a system font, and applies their text, size,
 * alignment and blending. The font name handler decides which kind it is and records that in
 * _fontIsFile; the font size handler reads the flag to choose the matching setter. The name
 * therefore has to be handled before the size of the same label. Other names and node types go on
 * to NodeLoader.
 */
#include "LabelTTFLoader.h"

#include "2d/Label.h"
#include "platform/FileUtils.h"

using fenmo2d::Label;
using fenmo2d::Node;

namespace scenova {

Node* LabelTTFLoader::createNode(Node*, SNVReader*)
{
    return Label::create();
}

void LabelTTFLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& propertyName,
                                               const fenmo2d::BlendFunc& blendFunc, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    if (label && propertyName == "blendFunc")
        label->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void LabelTTFLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& propertyName,
                                             const std::string& fontTTF, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    if (!label || propertyName != "fontName") {
        NodeLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontTTF, reader);
        return;
    }
    // Set again for each "fontName" on a label, so a system font after a file font turns the flag
    // back to false.
    _fontIsFile = fenmo2d::FileUtils::getInstance()->isFileExist(fontTTF);
    if (_fontIsFile) {
        // Starts from the label's current configuration and replaces only the path, so a size or
        // other setting already in it is kept.
        fenmo2d::TTFConfig config = label->getTTFConfig();
        config.fontFilePath = fontTTF;
        label->setTTFConfig(config);
    } else {
        label->setSystemFontName(fontTTF);
    }
}

void LabelTTFLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& propertyName,
                                          const std::string& text, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    if (label && propertyName == "string")
        label->setString(text);
    else
        NodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
}

void LabelTTFLoader::onHandlePropTypeFloatScale(Node* node, Node* parent, const std::string& propertyName,
                                                float floatScale, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    if (!label || propertyName != "fontSize") {
        NodeLoader::onHandlePropTypeFloatScale(node, parent, propertyName, floatScale, reader);
        return;
    }
    // The size must go to the kind of font chosen by the last "fontName". Before any name has been
    // handled the flag is false, and the system font size is set.
    if (_fontIsFile) {
        fenmo2d::TTFConfig config = label->getTTFConfig();
        // Here too only one field of the current configuration changes; building a fresh one would
        // lose the font path set earlier.
        config.fontSize = floatScale;
        label->setTTFConfig(config);
    } else {
        label->setSystemFontSize(floatScale);
    }
}

void LabelTTFLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const std::string& propertyName,
                                                    int value, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    // The stored integer is cast directly, so its numbering has to agree with the values of
    // TextHAlignment, and below with those of TextVAlignment.
    if (label && propertyName == "horizontalAlignment")
        label->setHorizontalAlignment(static_cast<fenmo2d::TextHAlignment>(value));
    else if (label && propertyName == "verticalAlignment")
        label->setVerticalAlignment(static_cast<fenmo2d::TextVAlignment>(value));
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
}

void LabelTTFLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& propertyName,
                                          const fenmo2d::Size& size, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    // The label takes width and height as two separate arguments, and both are passed on
    // unchanged.
    if (label && propertyName == "dimensions")
        label->setDimensions(size.width, size.height);
    else
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

} // namespace scenova
