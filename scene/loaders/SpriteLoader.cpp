/*
 * Creates an empty sprite and applies its frame, its flips and its blend function. Each handler
 * acts only when the node really is a Sprite and the name matches; otherwise NodeLoader receives
 * the same arguments.
 */
#include "SpriteLoader.h"

#include "2d/Sprite.h"

using fenmo2d::Node;
using fenmo2d::Sprite;

namespace scenova {

Node* SpriteLoader::createNode(Node*, SNVReader*)
{
    return Sprite::create();
}

void SpriteLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent, const std::string& propertyName,
                                               fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader)
{
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && propertyName == "displayFrame") {
        // A missing frame keeps the sprite's current picture, and the property still ends here.
        if (spriteFrame) sprite->setSpriteFrame(spriteFrame);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    }
}

void SpriteLoader::onHandlePropTypeFlip(Node* node, Node* parent, const std::string& propertyName,
                                        const FlipFlags& flip, SNVReader* reader)
{
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && propertyName == "flip") {
        // Both axes are written every time, so a false flag also clears a flip set earlier: flipX
        // true with flipY false leaves only the horizontal flip.
        sprite->setFlippedX(flip.flipX);
        sprite->setFlippedY(flip.flipY);
    } else {
        NodeLoader::onHandlePropTypeFlip(node, parent, propertyName, flip, reader);
    }
}

void SpriteLoader::onHandlePropTypeBlendFunc(Node* node, Node* parent, const std::string& propertyName,
                                             const fenmo2d::BlendFunc& blendFunc, SNVReader* reader)
{
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && propertyName == "blendFunc")
        sprite->setBlendFunc(blendFunc);
    else
        NodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

} // namespace scenova
