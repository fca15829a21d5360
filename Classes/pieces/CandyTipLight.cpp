/*
 * Builds and animates the lit hint of a board piece. TipLook::start makes the light once, replaces
 * the tip picture on each call and then sets two endless actions going, the light's sweep and the
 * tip's rocking; stop hides both nodes and ends the actions. The piece owns both nodes as its
 * children, and TipLook keeps plain pointers, which are valid only while those children exist.
 */
#include "CandyTipLight.h"

#include "2d/ActionInterval.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "base/Log.h"

using fenmo2d::Vec2;

namespace candy_tip {

ens::ClightSprite* makeLight(fenmo2d::Node* piece)
{
    ens::ClightSprite* light = ens::ClightSprite::create(kLightFile);
    if (!light) {
        fenmo2d::logWarning("candy hint: the light %s could not be read", kLightFile);
        return nullptr;
    }
    light->setDiffuse({1.f, 1.f, 1.f, 1.f});
    light->setAmbient({1.f, 1.f, 1.f, 1.f});
    light->setZ(kLightZ);
    light->setPosition(kLightRest);
    light->setVisible(false);
    piece->addChild(light);
    return light;
}

ens::CnormalMappedSprite* makeTipSprite(fenmo2d::Node* piece, const std::string& picture,
                                        const std::string& normalMap, ens::ClightSprite* light, int zOrder)
{
    ens::CnormalMappedSprite* tip = ens::CnormalMappedSprite::create();
    if (!tip || !tip->init(picture, normalMap)) {
        fenmo2d::logWarning("candy hint: no tip picture %s with %s", picture.c_str(), normalMap.c_str());
        return nullptr;
    }
    tip->setMaterialDiffuse({1.f, 1.f, 1.f, 1.f});
    tip->setMaterialAmbient({0.5f, 0.5f, 0.5f, 1.f});
    tip->setKBump(1.f);
    tip->setPosition(Vec2::ZERO);
    piece->addChild(tip, zOrder);
    // The tip converts the light's position from its parent's space, so both must be children of
    // the same piece.
    tip->setLight(light);
    return tip;
}

// From the rest point (-50, 92) the light goes to (50, 92), back, to (-150, 92) and back. One
// round takes 4 * 0.15 + 1.5 = 2.1 seconds. The targets are absolute, so the rounds do not drift.
void runSweep(ens::ClightSprite* light, const Vec2& rest)
{
    const Vec2 sweep(kSweep, 0.f);
    light->runAction(fenmo2d::RepeatForever::create(fenmo2d::Sequence::create(
        fenmo2d::MoveTo::create(kStep, rest + sweep), fenmo2d::MoveTo::create(kStep, rest),
        fenmo2d::MoveTo::create(kStep, rest - sweep), fenmo2d::MoveTo::create(kStep, rest),
        fenmo2d::DelayTime::create(kPause))));
}

// Uses the same steps and pause as runSweep, so both stay in step when started together.
void runRock(fenmo2d::Node* node)
{
    node->runAction(fenmo2d::RepeatForever::create(fenmo2d::Sequence::create(
        fenmo2d::RotateTo::create(kStep, kAngle), fenmo2d::RotateTo::create(kStep, 0.f),
        fenmo2d::RotateTo::create(kStep, -kAngle), fenmo2d::RotateTo::create(kStep, 0.f),
        fenmo2d::DelayTime::create(kPause))));
}

bool TipLook::start(fenmo2d::Node* piece, const std::string& picture, const std::string& normalMap, int tipZ)
{
    if (!light) {
        light = makeLight(piece);
        if (!light) return false;
        lightPos = kLightRest;
    }
    // The old tip leaves the piece before the new one is made; if that fails, tip stays null and
    // stop returns false.
    if (tip) {
        tip->removeFromParent();
        tip = nullptr;
    }
    tip = makeTipSprite(piece, picture, normalMap, light, tipZ);
    if (!tip) return false;
    tip->setVisible(true);
    // Hiding the light does not darken the tip, which reads its position, colours and height
    // without regard to visibility.
    light->setVisible(false);
    // The light outlives a hint, so a sweep left from an earlier start would otherwise compete
    // with the new one.
    light->stopAllActions();
    tip->stopAllActions();
    runSweep(light, lightPos);
    runRock(tip);
    return true;
}

bool TipLook::stop()
{
    if (!light || !tip) return false;
    tip->setVisible(false);
    light->setVisible(false);
    light->stopAllActions();
    tip->stopAllActions();
    return true;
}

} // namespace candy_tip
