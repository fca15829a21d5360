/*
 * Holds one reference to its beam, from setBeam until another beam replaces it or the light is
 * destroyed.
 */
#include "LaserSprite.h"

#include <new>

#include "CensLaser.h"

LaserSprite* LaserSprite::create()
{
    auto* light = new (std::nothrow) LaserSprite();
    if (light && light->init()) {
        light->autorelease();
        return light;
    }
    delete light;
    return nullptr;
}

LaserSprite::~LaserSprite()
{
    FENMO_SAFE_RELEASE(_beam);
}

void LaserSprite::setBeam(CensLaser* beam)
{
    if (beam == _beam) return;
    // Retained before the old beam is released, in case that release would drop its last
    // reference.
    FENMO_SAFE_RETAIN(beam);
    FENMO_SAFE_RELEASE(_beam);
    _beam = beam;
}

void LaserSprite::update(float)
{
    if (_beam) _beam->setEnd(getPosition());
}
