/*
 * Lays two half-beams over the same segment and forwards each end point to both, so that they
 * always coincide.
 */
#include "CensLaser.h"

#include <new>

#include "CensHalfLaser.h"
#include "base/Types.h"

CensLaser* CensLaser::create()
{
    auto* beam = new (std::nothrow) CensLaser();
    if (beam && beam->init()) {
        beam->autorelease();
        return beam;
    }
    delete beam;
    return nullptr;
}

CensLaser::~CensLaser()
{
    FENMO_SAFE_RELEASE(_half1);
    FENMO_SAFE_RELEASE(_half2);
}

bool CensLaser::init()
{
    if (!Node::init()) return false;
    for (int i = 0; i < 2; ++i) {
        CensHalfLaser* half = CensHalfLaser::create();
        // A half that could not be made is left out and its pointer stays null, which is why the
        // setters test each one.
        if (!half) continue;
        // Source and destination are added, so the overlapping halves brighten each other.
        half->setBlendFunc(fenmo2d::blend::ONE, fenmo2d::blend::ONE);
        half->setScaleY(kHalfScaleY);
        half->setTint(i == 0 ? kFirstTint : kSecondTint);
        addChild(half);
        // This reference is separate from the parent's and is given back in the destructor.
        half->retain();
        (i == 0 ? _half1 : _half2) = half;
    }
    return true;
}

void CensLaser::setStart(const fenmo2d::Vec2& point)
{
    _startPoint = point;
    if (_half1) _half1->setStart(point);
    if (_half2) _half2->setStart(point);
}

void CensLaser::setEnd(const fenmo2d::Vec2& point)
{
    _endPoint = point;
    if (_half1) _half1->setEnd(point);
    if (_half2) _half2->setEnd(point);
}
