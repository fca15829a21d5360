/*
 * Creates a frame action sprite and adds its frame index and frame name prefix to what
 * SpriteLoader already handles. Picture, flip and blend properties come through the inherited
 * handlers.
 */
#include "VXFrameActionSpriteLoader.h"

#include "2d/VXFrameActionSprite.h"

using fenmo2d::Node;
using fenmo2d::VXFrameActionSprite;

namespace scenova {

Node* VXFrameActionSpriteLoader::createNode(Node*, SNVReader*)
{
    return VXFrameActionSprite::create();
}

void VXFrameActionSpriteLoader::onHandlePropTypeByte(Node* node, Node* parent,
                                                     const std::string& propertyName, uint8_t byte,
                                                     SNVReader* reader)
{
    auto* sprite = dynamic_cast<VXFrameActionSprite*>(node);
    // The index arrives as one byte, so it lies between 0 and 255.
    if (sprite && propertyName == "frameIndex")
        sprite->setFrameIndex(byte);
    else
        SpriteLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
}

void VXFrameActionSpriteLoader::onHandlePropTypeString(Node* node, Node* parent,
                                                       const std::string& propertyName,
                                                       const std::string& value, SNVReader* reader)
{
    auto* sprite = dynamic_cast<VXFrameActionSprite*>(node);
    // Falls back to SpriteLoader by name; that class has no string handler of its own, so the call
    // lands in the one it inherits from NodeLoader.
    if (sprite && propertyName == "frameNamePrefix")
        sprite->setFrameNamePrefix(value);
    else
        SpriteLoader::onHandlePropTypeString(node, parent, propertyName, value, reader);
}

} // namespace scenova
