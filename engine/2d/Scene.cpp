#include "2d/Scene.h"

#include <cstdio>

#include "base/Director.h"

namespace fenmo2d {

Scene* Scene::create()
{
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init()
{
    if (!Node::init()) return false;
    // Positioned by its bottom-left corner, sized to the whole design area.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Scene::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<Scene | tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d
