/*
 * Creates a label and fills in its bitmap font, text and blend function as those properties
 * arrive; other names and node types go on to NodeLoader.
 */
#include "LabelBMFontLoader.h"

#include "2d/Label.h"

using fenmo2d::Label;
using fenmo2d::Node;

namespace scenova {

Node* LabelBMFontLoader::createNode(Node*, SNVReader*)
{
    // The label has neither font nor text at this point; both come later through the handlers.
    return Label::create();
}

void LabelBMFontLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& propertyName,
                                                  const fenmo2d::BlendFunc& blendFunc, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    if (label && propertyName == "blendFunc")
        label->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void LabelBMFontLoader::onHandlePropTypeFntFile(Node* node, Node* parent, const std::string& propertyName,
                                                const std::string& fntFile, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    // The offset is zero, and the size argument 0 stands for the font file's own size, so this
    // loader needs no size property.
    if (label && propertyName == "fntFile")
        label->setBMFontFilePath(fntFile, fenmo2d::Vec2(0.f, 0.f), 0.f);
    else
        NodeLoader::onHandlePropTypeFntFile(node, parent, propertyName, fntFile, reader);
}

void LabelBMFontLoader::onHandlePropTypeText(Node* node, Node* parent, const std::string& propertyName,
                                             const std::string& text, SNVReader* reader)
{
    auto* label = dynamic_cast<Label*>(node);
    // This matches "string" only when it arrives as the text type; the plain string handler is not
    // overridden here.
    if (label && propertyName == "string")
        label->setString(text);
    else
        NodeLoader::onHandlePropTypeText(node, parent, propertyName, text, reader);
}

} // namespace scenova
