/*
 * Creates a 9-slice sprite and applies its frame, preferred size and insets, leaving other names
 * to NodeLoader. Two names are swallowed on purpose rather than passed on, because NodeLoader
 * would otherwise be handed them. Those two checks look at the name alone, while the rest also
 * need the node to be a Scale9Sprite.
 */
#include "Scale9SpriteLoader.h"

#include "2d/Scale9Sprite.h"

using fenmo2d::Node;
using fenmo2d::Scale9Sprite;

namespace scenova {

Node* Scale9SpriteLoader::createNode(Node*, SNVReader*)
{
    Scale9Sprite* sprite = Scale9Sprite::create();
    // The anchor is set at creation, before the node can receive any property; a failed creation
    // skips it and returns null.
    if (sprite) sprite->setAnchorPoint(fenmo2d::Vec2(0.f, 0.f));
    return sprite;
}

void Scale9SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                     const std::string& propertyName,
                                                     fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader)
{
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && propertyName == "spriteFrame") {
        // A null frame leaves the sprite as it was, but the name still counts as handled.
        if (spriteFrame) sprite->setSpriteFrame(spriteFrame);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    }
}

void Scale9SpriteLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& propertyName,
                                                   const fenmo2d::BlendFunc& blendFunc, SNVReader* reader)
{
    // Returns before NodeLoader sees the value, whatever the type of the node.
    if (propertyName == "blendFunc") return;
    NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void Scale9SpriteLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& propertyName,
                                              const fenmo2d::Size& size, SNVReader* reader)
{
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    // Has to be tested before the fallback below. With "contentSize" 100 x 50 and "preferedSize"
    // 80 x 40, only the 80 x 40 reaches the sprite, in whichever order they arrive.
    if (propertyName == "contentSize") {
        // Taken and ignored: only the preferred size sizes a 9-slice sprite.
    } else if (sprite && propertyName == "preferedSize") {
        sprite->setPreferredSize(size);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

void Scale9SpriteLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& propertyName,
                                               float value, SNVReader* reader)
{
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    // Each inset has its own setter and arrives as a separate float, so an inset that is not given
    // keeps the sprite's current value.
    if (sprite && propertyName == "insetLeft")
        sprite->setInsetLeft(value);
    else if (sprite && propertyName == "insetTop")
        sprite->setInsetTop(value);
    else if (sprite && propertyName == "insetRight")
        sprite->setInsetRight(value);
    else if (sprite && propertyName == "insetBottom")
        sprite->setInsetBottom(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

} // namespace scenova
