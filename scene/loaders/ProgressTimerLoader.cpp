/*
 * Builds a progress timer node and routes its own properties to the timer's setters. Each handler
 * casts the node and compares the name; if either test fails, the call goes on unchanged to the
 * NodeLoader handler of the same kind, which deals with the common properties. The loader keeps no
 * state of its own, so everything read ends up in the node passed in.
 */
#include "ProgressTimerLoader.h"

#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"

using fenmo2d::Node;
using fenmo2d::ProgressTimer;

namespace scenova {

Node* ProgressTimerLoader::createNode(Node*, SNVReader*)
{
    // The timer gets an empty sprite to wrap at once; "displayFrame" replaces that sprite later.
    return ProgressTimer::create(fenmo2d::Sprite::create());
}

void ProgressTimerLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent,
                                                         const std::string& propertyName, int value,
                                                         SNVReader* reader)
{
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    if (timer && propertyName == "type") {
        // Once the name is "type" the property is used up: a value of 2, for instance, keeps the
        // current type and does not reach NodeLoader.
        if (value == 0)
            timer->setType(ProgressTimer::Type::RADIAL);
        else if (value == 1)
            timer->setType(ProgressTimer::Type::BAR);
    } else {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
    }
}

void ProgressTimerLoader::onHandlePropTypePoint(Node* node, Node* parent, const std::string& propertyName,
                                                const fenmo2d::Vec2& point, SNVReader* reader)
{
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    if (timer && propertyName == "midpoint")
        timer->setMidpoint(point);
    else if (timer && propertyName == "barChangeRate")
        timer->setBarChangeRate(point);
    else
        NodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
}

void ProgressTimerLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& propertyName,
                                                float value, SNVReader* reader)
{
    // The cast gives null for a null node or one of another type, and the property then takes the
    // NodeLoader path.
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    if (timer && propertyName == "percentage")
        timer->setPercentage(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

void ProgressTimerLoader::onHandlePropTypeSpriteFrame(Node* node, Node* parent,
                                                      const std::string& propertyName,
                                                      fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader)
{
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    if (timer && propertyName == "displayFrame") {
        // Without a frame the timer keeps the sprite it has, and the property is not passed on.
        if (!spriteFrame) return;
        // setSprite is called only with a sprite that was really created, so a failed creation
        // also keeps the present one.
        if (fenmo2d::Sprite* sprite = fenmo2d::Sprite::createWithSpriteFrame(spriteFrame))
            timer->setSprite(sprite);
    } else {
        NodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, spriteFrame, reader);
    }
}

void ProgressTimerLoader::onHandlePropTypeByte(Node* node, Node* parent, const std::string& propertyName,
                                               uint8_t byte, SNVReader* reader)
{
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    if (timer && propertyName == "opacity")
        timer->setOpacity(byte);
    else
        NodeLoader::onHandlePropTypeByte(node, parent, propertyName, byte, reader);
}

} // namespace scenova
