/*
 * Builds a frame name from prefix and index, such as "run_" and 3 giving "run_3.png", and shows
 * that frame if the cache has it.
 */
#include "2d/VXFrameActionSprite.h"

#include <new>

#include "2d/SpriteFrameCache.h"
#include "base/Log.h"

namespace fenmo2d {

VXFrameActionSprite* VXFrameActionSprite::create()
{
    auto* sprite = new (std::nothrow) VXFrameActionSprite();
    if (sprite && sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool VXFrameActionSprite::init()
{
    Sprite::init();
    return true;
}

void VXFrameActionSprite::setFrameIndex(int index)
{
    _frameIndex = index;
    updateFramePrefixAndIndex();
}

void VXFrameActionSprite::updateFramePrefixAndIndex()
{
    std::string name = _frameNamePrefix + std::to_string(_frameIndex) + ".png";
    // The cache is asked first, so setSpriteFrame() is called only for a name found there and a
    // gap in the series changes nothing on screen.
    if (!SpriteFrameCache::getInstance()->hasSpriteFrame(name)) {
        logWarning("VXFrameActionSprite: no sprite frame '%s'", name.c_str());
        return;
    }
    setSpriteFrame(name);
}

} // namespace fenmo2d
