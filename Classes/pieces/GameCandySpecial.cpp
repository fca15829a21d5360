/*
 * Builds the special's picture, switches it between its looks and turns a crush into an effect.
 * Subclasses supply the scene file and the effect type; candyInit has to run first, since it
 * creates the node that the looks animate.
 */
#include "GameCandySpecial.h"

#include "EfxCandyDieFactory.h"
#include "RIdezLayer.h"
#include "base/Log.h"

using fenmo2d::Vec2;

void GameCandySpecial::candyInit(Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data, CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    // Asked for after the base initialisation, because a subclass may build the name from _color.
    const std::string file = sceneFile();
    _sceneNode = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    if (!_sceneNode) {
        fenmo2d::logError("[ERROR]: GameCandySpecial: %s could not be read; the special shows nothing",
                          file.c_str());
        // _sceneNode stays null here, so each later use tests it; the piece itself still works and
        // can be crushed.
        return;
    }
    addChild(_sceneNode);
    _sceneNode->iPlayAnim("init");
}

void GameCandySpecial::startEffect()
{
    if (EfxCandyDie* effect = EfxCandyDieFactory::create(effectType())) effect->start(_logicPos, _color);
}

void GameCandySpecial::beatSelf(bool)
{
    dead();
    // The effect reads _logicPos and _color after dead(), so both must survive that call.
    if (!_spe) startEffect();
}

void GameCandySpecial::playInitAnim()
{
    if (!_waitForDead && _sceneNode) _sceneNode->iPlayAnim("init copy");
    removeConnectLayer();
}

void GameCandySpecial::playConnectAnim()
{
    if (_waitForDead) return;
    scheduleOnce(
        [this](float) {
            if (_sceneNode) _sceneNode->iPlayAnim("init copy");
            addConnectLayer();
        },
        kConnectDelay, kConnectKey);
}

void GameCandySpecial::setWaitForDeadForSpe()
{
    setWaitForDead();
    if (_sceneNode) _sceneNode->iPlayAnim("init on");
}
