/*
 * Creates the light from a picture file; a failed load deletes the object and yields null.
 */
#include "ClightSprite.h"

#include <new>

namespace ens {

ClightSprite* ClightSprite::create(const std::string& file)
{
    auto* light = new (std::nothrow) ClightSprite();
    if (light && light->initWithFile(file)) {
        light->autorelease();
        return light;
    }
    delete light;
    return nullptr;
}

ClightSprite::~ClightSprite() = default;

} // namespace ens
