/*
 * Builds a progress timer that takes a sprite's place on screen: same parent, position, scale and
 * rotation, with the sprite hidden but left in the tree.
 */
#include "UIUtil.h"

#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/Log.h"

using namespace fenmo2d;

ProgressTimer* UIUtil::createCCProgressTimeFromCCSprite(Sprite* sprite, const s_progress_args& args)
{
    if (!sprite) {
        logWarning("UIUtil: no sprite for the progress timer");
        return nullptr;
    }
    ProgressTimer* timer = ProgressTimer::create(sprite);
    if (!timer) return nullptr;
    // Only 1 selects the bar; every other value gives the radial form.
    timer->setType(args.type == 1 ? ProgressTimer::Type::BAR : ProgressTimer::Type::RADIAL);
    timer->setMidpoint(Vec2(args.midpointX, args.midpointY));
    timer->setBarChangeRate(Vec2(args.barChangeRateX, args.barChangeRateY));
    timer->setReverseDirection(args.reverseDirection);
    timer->setScaleX(sprite->getScaleX());
    timer->setScaleY(sprite->getScaleY());
    timer->setPosition(sprite->getPosition());
    timer->setRotation(sprite->getRotation());
    // For a sprite without a parent the timer stays unattached, and the caller has to add it.
    if (Node* parent = sprite->getParent()) parent->addChild(timer);
    sprite->setVisible(false);
    return timer;
}
