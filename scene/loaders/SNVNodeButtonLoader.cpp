/*
 * Creates a node button and sends three properties to it: a check, a size and a float. Every other
 * name, or a node that is not an SNVNodeButton, goes to the ControlLoader handler with the same
 * arguments, so the control's properties keep working.
 */
#include "SNVNodeButtonLoader.h"

#include "SNVNodeButton.h"

using fenmo2d::Node;

namespace scenova {

Node* SNVNodeButtonLoader::createNode(Node*, SNVReader*)
{
    return SNVNodeButton::create();
}

void SNVNodeButtonLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& propertyName,
                                                bool check, SNVReader* reader)
{
    auto* button = dynamic_cast<SNVNodeButton*>(node);
    if (button && propertyName == "zoomOnTouchDown")
        button->setZoomOnTouchDown(check);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void SNVNodeButtonLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& propertyName,
                                               const fenmo2d::Size& size, SNVReader* reader)
{
    auto* button = dynamic_cast<SNVNodeButton*>(node);
    // The name is matched letter for letter, with its single r, while the setter is spelled with
    // two; changing the string would send the property to ControlLoader instead.
    if (button && propertyName == "preferedSize")
        button->setPreferredSize(size);
    else
        ControlLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

void SNVNodeButtonLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& propertyName,
                                                float value, SNVReader* reader)
{
    auto* button = dynamic_cast<SNVNodeButton*>(node);
    if (button && propertyName == "scaleRatio")
        button->setScaleRatio(value);
    else
        ControlLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

} // namespace scenova
