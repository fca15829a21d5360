#include "ClightSprite.h"

#include <new>

#include "base/Log.h"

namespace ens {

ClightSprite* ClightSprite::create(const std::string& file)
{
    auto* light = new (std::nothrow) ClightSprite();
    if (light && light->initWithFile(file)) {
        light->autorelease();
        return light;
    }
    fenmo2d::log("ClightSprite: the light picture %s could not be read", file.c_str());
    delete light;
    return nullptr;
}

} // namespace ens
