/*
 * Ends the chain of loaders: property names that no derived loader took are applied here to the
 * node, and what is still unknown is logged and dropped without failing the read. Percentage
 * positions and sizes are resolved against the parent's content size, which the reader supplies,
 * since a node gets its properties before it is added to its parent.
 */
#include "builder/BuilderNodeLoader.h"

#include "base/Log.h"
#include "builder/BuilderReader.h"

using fenmo2d::Node;
using fenmo2d::Size;
using fenmo2d::Vec2;

namespace fenmobuilder {

// For a percent value of (50, 25) in a 480 by 320 parent the result is (240, 80). Other units pass
// x and y through unchanged.
fenmo2d::Vec2 absolutePosition(const LayoutValue& value, const Size& parentSize)
{
    if (value.unit == Unit::PercentOfParent)
        return Vec2(value.x * parentSize.width / 100.f, value.y * parentSize.height / 100.f);
    return Vec2(value.x, value.y);
}

fenmo2d::Size absoluteSize(const LayoutValue& value, const Size& parentSize)
{
    if (value.unit == Unit::PercentOfParent)
        return Size(value.x * parentSize.width / 100.f, value.y * parentSize.height / 100.f);
    return Size(value.x, value.y);
}

BuilderNodeLoader* BuilderNodeLoader::create()
{
    // Out of memory gives null instead of an exception, and the library ignores a null loader when
    // it is registered.
    auto* loader = new (std::nothrow) BuilderNodeLoader();
    if (loader) loader->autorelease();
    return loader;
}

Node* BuilderNodeLoader::createNode(Node*, BuilderReader*)
{
    return Node::create();
}

// Name and value type must both match. A "tag" that arrives as a Float therefore falls through to
// the log line instead of being read from the wrong field of the value.
void BuilderNodeLoader::onHandleProperty(Node* node, Node* parent, const LayoutProperty& p, BuilderReader* reader)
{
    const std::string& name = p.name;
    const LayoutValue& v = p.value;
    const ValueType type = v.type;
    // The parent is null for a layout's root; containerSize then answers with the size given to
    // the read, so percentages still have a base.
    if (name == "position" && type == ValueType::Position)
        node->setPosition(absolutePosition(v, reader->containerSize(parent)));
    else if (name == "contentSize" && type == ValueType::Size)
        node->setContentSize(absoluteSize(v, reader->containerSize(parent)));
    else if (name == "anchorPoint" && type == ValueType::Point)
        node->setAnchorPoint(Vec2(v.x, v.y));
    else if (name == "scale" && type == ValueType::Scale) {
        node->setScaleX(v.x);
        node->setScaleY(v.y);
    } else if (name == "rotation" && type == ValueType::Float)
        node->setRotation(v.x);
    else if (name == "skew" && type == ValueType::Point) {
        node->setSkewX(v.x);
        node->setSkewY(v.y);
    } else if (name == "tag" && type == ValueType::Integer)
        node->setTag(static_cast<int>(v.integer));
    else if (name == "visible" && type == ValueType::Check)
        node->setVisible(v.integer != 0);
    else if (name == "ignoreAnchorPointForPosition" && type == ValueType::Check)
        node->setIgnoreAnchorPointForPosition(v.integer != 0);
    else if (name == "opacity" && type == ValueType::Byte)
        node->setOpacity(static_cast<uint8_t>(v.integer));
    else if (name == "color" && type == ValueType::Color)
        node->setColor(fenmo2d::Color3B(v.r, v.g, v.b));
    else
        fenmo2d::log("BuilderReader: %s: property \"%s\" (type %d) is not known here; ignored",
                     reader->getCCBFileName().c_str(), name.c_str(), static_cast<int>(type));
}

} // namespace fenmobuilder
