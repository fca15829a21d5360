/*
 * Applies the properties common to controls and passes other names and other node types to
 * NodeLoader; a button loader calls these handlers when a name is not its own.
 */
#include "ControlLoader.h"

#include "extension/Control.h"

using fenmo2d::Node;
using fenmo2d::extension::Control;

namespace scenova {

void ControlLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& propertyName,
                                          bool check, SNVReader* reader)
{
    auto* control = dynamic_cast<Control*>(node);
    if (control && propertyName == "enabled")
        control->setEnabled(check);
    else if (control && propertyName == "selected")
        control->setSelected(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void ControlLoader::onHandlePropTypeBlockControl(Node* node, Node* parent, const std::string& propertyName,
                                                 BlockControlData* blockControlData, SNVReader* reader)
{
    auto* control = dynamic_cast<Control*>(node);
    if (!control || propertyName != "ccControl") {
        NodeLoader::onHandlePropTypeBlockControl(node, parent, propertyName, blockControlData, reader);
        return;
    }
    // Incomplete data ends here: without a target or a callback nothing is registered, and the
    // property is not passed on. The null test on the data must stay first, since the other two
    // read through it.
    if (!blockControlData || !blockControlData->target || !blockControlData->selControlHandler) return;
    control->addTargetWithActionForControlEvents(
        blockControlData->target, blockControlData->selControlHandler, blockControlData->controlEvents);
}

} // namespace scenova
