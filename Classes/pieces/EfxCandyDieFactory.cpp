/*
 * Maps an effect kind to a new effect object through one switch. The caller gets it unstarted and
 * has to call start() with a cell and a colour.
 */
#include "EfxCandyDieFactory.h"

#include "EfxCandyBigBomb.h"
#include "EfxCandyBigCross.h"
#include "EfxCandyBigCrossHor.h"
#include "EfxCandyBigCrossVer.h"
#include "EfxCandyBomb.h"
#include "EfxCandyH.h"
#include "EfxCandySmallCross.h"
#include "EfxCandyV.h"
#include "EfxRainbowLight.h"
#include "EfxRainbowLightKillAll.h"

EfxCandyDie* EfxCandyDieFactory::create(EFX_TYPE type)
{
    switch (type) {
    case EFX_TYPE_VER:
        return EfxCandyV::create();
    case EFX_TYPE_BOMB:
        return EfxCandyBomb::create();
    case EFX_TYPE_SMALL_CROSS:
        return EfxCandySmallCross::create();
    case EFX_TYPE_BIG_CROSS:
        return EfxCandyBigCross::create();
    case EFX_TYPE_BIG_BOMB:
        return EfxCandyBigBomb::create();
    case EFX_TYPE_RAINBOW:
    case EFX_TYPE_RAINBOW_BOMB:
    case EFX_TYPE_RAINBOW_HV: {
        // One class serves three kinds, so the kind is handed over here, before start() can run. A
        // failed creation is passed on as null.
        EfxRainbowLight* effect = EfxRainbowLight::create();
        if (effect) effect->setEfxType(type);
        return effect;
    }
    case EFX_TYPE_KILL_ALL:
        return EfxRainbowLightKillAll::create();
    case EFX_TYPE_BIG_CROSS_HOR:
        return EfxCandyBigCrossHor::create();
    case EFX_TYPE_BIG_CROSS_VER:
        return EfxCandyBigCrossVer::create();
    // EFX_TYPE_HOR arrives here too, having no case of its own. A new kind added without a case
    // would silently become a row effect.
    default:
        return EfxCandyH::create();
    }
}
