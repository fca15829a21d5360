/*
 * Creates control buttons and applies their typed properties. Each handler casts the node to
 * ControlButton and compares the property name; a match is handled on the button, while a node of
 * another type or an unknown name goes on to the same handler of ControlLoader. Names that exist
 * once per button state pass through stateSuffix, which checks the base name and yields the state
 * for the setter. The loader itself keeps nothing between calls.
 */
#include "ControlButtonLoader.h"

#include "extension/ControlButton.h"

using fenmo2d::Node;
using fenmo2d::extension::Control;
using fenmo2d::extension::ControlButton;

namespace scenova {

namespace {

// The control state a per-state name ends in ("|1", "|2", "|3"), when the
// name is `base` followed by one of them.
bool stateSuffix(const std::string& name, const char* base, Control::State& state)
{
    // The bar belongs to the prefix, so base "title" cannot claim "titleTTF|1".
    const std::string prefix = std::string(base) + "|";
    // Exactly one character may follow the prefix. With base "title" the prefix has 6 characters,
    // so "title|2" with 7 passes, while "title" and "title|12" fail. The length test also
    // guarantees that the name is not empty when back() is called below.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return false;
    switch (name.back()) {
    case '1':
        state = Control::State::NORMAL;
        return true;
    case '2':
        state = Control::State::HIGH_LIGHTED;
        return true;
    case '3':
        state = Control::State::DISABLED;
        return true;
    // An ending such as "title|4" names no state here. The output is left unset, so callers may
    // read it only after a true result.
    default:
        return false;
    }
}

} // namespace

Node* ControlButtonLoader::createNode(Node*, SNVReader*)
{
    return ControlButton::create();
}

void ControlButtonLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& propertyName,
                                                bool check, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    if (button && propertyName == "zoomOnTouchDown")
        button->setZoomOnTouchDown(check);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void ControlButtonLoader::onHandlePropTypeFloatScale(Node* node, Node* parent,
                                                     const std::string& propertyName, float floatScale,
                                                     SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    Control::State state;
    // The condition itself fills the state, so it is read only in the branch where stateSuffix
    // returned true: "titleTTFSize|2" sets the size for the highlighted state.
    if (button && stateSuffix(propertyName, "titleTTFSize", state))
        button->setTitleTTFSizeForState(floatScale, state);
    else
        ControlLoader::onHandlePropTypeFloatScale(node, parent, propertyName, floatScale, reader);
}

void ControlButtonLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& propertyName,
                                               const fenmo2d::Size& size, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    // The key has a single "r" in its middle, unlike the setter's name. The comparison is exact,
    // so respelling it would send the property to the base loader.
    if (button && propertyName == "preferedSize")
        button->setPreferredSize(size);
    else
        ControlLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

void ControlButtonLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                      const std::string& propertyName,
                                                      fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    Control::State state;
    if (button && stateSuffix(propertyName, "backgroundSpriteFrame", state)) {
        // A null frame leaves the button's background for that state as it is. The property still
        // counts as handled and is not passed to the base loader.
        if (spriteFrame) button->setBackgroundSpriteFrameForState(spriteFrame, state);
    } else {
        ControlLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    }
}

void ControlButtonLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& propertyName,
                                                float value, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    if (button && propertyName == "scaleRatio")
        button->setScaleRatio(value);
    else
        ControlLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

void ControlButtonLoader::onHandlePropTypePoint(Node* node, Node* parent, const std::string& propertyName,
                                                const fenmo2d::Vec2& point, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    if (button && propertyName == "labelAnchorPoint")
        button->setLabelAnchorPoint(point);
    else
        ControlLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

void ControlButtonLoader::onHandlePropTypeString(Node* node, Node* parent, const std::string& propertyName,
                                                 const std::string& value, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    Control::State state;
    // Only the text comes through here; the font name for the same state arrives as "titleTTF|1"
    // to "titleTTF|3" in onHandlePropTypeFontTTF.
    if (button && stateSuffix(propertyName, "title", state))
        button->setTitleForState(value, state);
    else
        ControlLoader::onHandlePropTypeString(node, parent, propertyName, value, reader);
}

void ControlButtonLoader::onHandlePropTypeFontTTF(Node* node, Node* parent, const std::string& propertyName,
                                                  const std::string& fontTTF, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    Control::State state;
    // The name is handed over as given, without the file test that LabelTTFLoader makes for
    // "fontName".
    if (button && stateSuffix(propertyName, "titleTTF", state))
        button->setTitleTTFForState(fontTTF, state);
    else
        ControlLoader::onHandlePropTypeFontTTF(node, parent, propertyName, fontTTF, reader);
}

void ControlButtonLoader::onHandlePropTypeColor3(Node* node, Node* parent, const std::string& propertyName,
                                                 const fenmo2d::Color3B& color, SNVReader* reader)
{
    auto* button = dynamic_cast<ControlButton*>(node);
    Control::State state;
    // "titleColor|3" sets the colour for the disabled state, while "titleColor" with no ending
    // goes to the base loader.
    if (button && stateSuffix(propertyName, "titleColor", state))
        button->setTitleColorForState(color, state);
    else
        ControlLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
}

} // namespace scenova
