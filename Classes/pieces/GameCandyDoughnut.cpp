/*
 * Runs three kinds of goal piece in one class: eggs, candy jars and doughnuts. candyInit fixes
 * _isEgg from the data word, and that flag together with _color picks the look, the counter, the
 * sound and the death effect. A piece placed by a maker starts in a pending state and gets its
 * final look through showCandy, which leaves the counters alone. Collecting goes through the same
 * counter() choice as registering, so the flag and colour must lead to the same counter at both
 * moments.
 */
#include "GameCandyDoughnut.h"

#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlCandyNum.h"
#include "CtlTileMap.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"

namespace {

// Relies on the colours from red to orange being consecutive values; the pending colour 99 lies
// outside, so a piece in flight is not taken for a jar.
bool isCandyColour(int colour)
{
    return colour >= CANDY_COLOR_RED && colour <= CANDY_COLOR_ORANGE;
}

bool isShownStage(int stage)
{
    return stage == 1 || stage == 2 || stage == GameCandyDoughnut::kPendingEggStage;
}

} // namespace

GameCandyDoughnut::GameCandyDoughnut()
{
    setBehaviour(CandyBehaviour::kFallingColoured);
}

std::string GameCandyDoughnut::sceneFile(const std::string& suffix)
{
    return "Candy_Init_7_" + suffix + ".scenova";
}

// Replaces the current scene, so the piece never shows two scene nodes at once.
void GameCandyDoughnut::setSceneNode(const std::string& suffix)
{
    if (_sceneNode) _sceneNode->removeFromParent();
    _sceneNode = addSceneNode(sceneFile(suffix));
}

void GameCandyDoughnut::removePicture()
{
    if (_picture) _picture->removeFromParent();
    _picture = nullptr;
}

void GameCandyDoughnut::candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                  CANDY_FAKE fake)
{
    GameCandy::candyInit(cell, type, colour, data, fake);
    // Set here and not touched by showCandy, which is why a pending egg needs a data word other
    // than 0: with 0 it would count as a doughnut for good.
    _isEgg = data != 0;
    if (!_isEgg) {
        if (_color == CANDY_COLOR_PENDING) {
            const std::string name = getPicName(_type, _color, 0);
            _picture = fenmo2d::Sprite::createWithSpriteFrameName(name);
            if (_picture)
                addChild(_picture);
            else
                fenmo2d::logError("[ERROR]: doughnut %d: no picture %s; it shows nothing until it lands",
                                  _candyId, name.c_str());
        } else {
            setSceneNode(isCandyColour(_color) ? std::to_string(static_cast<int>(_color)) : "0");
        }
    } else if (_color == CANDY_COLOR_NONE && isShownStage(_data)) {
        setSceneNode("0_" + std::to_string(_data));
    }
    // Must follow the lines that set _isEgg and _color, since counter() chooses by them. Display
    // copies and re-created eggs skip it, which keeps one registration for each goal piece.
    if (fake == CANDY_FAKE_NONE) counter()->createOneCandy();
}

CtlCandyNum* GameCandyDoughnut::counter() const
{
    if (_isEgg) return CtlCandyNumEgg::getInstance();
    if (isCandyColour(_color)) return CtlCandyNumCandyjar::getInstance();
    // A doughnut, also while its maker's picture is in flight.
    return CtlCandyNumDoughnut::getInstance();
}

// An egg of stage 2 dies and puts a stage 1 egg in its cell without collecting; the hit on that
// one collects it. A pending egg, stage 99, takes the same path as stage 2. So an egg registered
// once is also collected once, however many stages it passes through.
void GameCandyDoughnut::beatSelf(bool)
{
    dead();
    CtlAudioMgr* audio = CtlAudioMgr::getInstance();
    if (_isEgg) {
        audio->playEffect(kEggSound, kHitSoundInterval);
        // The broken egg is this piece one stage on: it does not register again.
        if (_data >= 2 && game::_ctlTileMap)
            game::_ctlTileMap->createCandyWithFake(_logicPos, CANDY_TYPE_DOUGHNUT, CANDY_COLOR_NONE, 1,
                                                   CANDY_FAKE_RECREATE);
        else if (_data == 1)
            counter()->collectCandy();
        return;
    }
    if (_color != CANDY_COLOR_NONE) {
        // A jar, or a doughnut whose maker's picture is still in flight: it
        // leaves the counter it registered with.
        audio->playEffect(kJarSound, kHitSoundInterval);
        counter()->collectCandy();
        return;
    }
    // The timer belongs to this piece, so the node has to outlive it: the 1.0 s removal delay set
    // in dead() must stay longer than the 0.4 s sound delay.
    scheduleOnce([](float) { CtlAudioMgr::getInstance()->playEffect(kDoughnutSound, kHitSoundInterval); },
                 kDoughnutSoundDelay, kDoughnutSoundKey);
    counter()->collectCandy();
}

void GameCandyDoughnut::dead()
{
    deadWithWait(kDoughnutRemoveDelay);
}

// A doughnut keeps the empty suffix, and so does one still in flight, because 99 is not a candy
// colour.
void GameCandyDoughnut::showDeadEfx()
{
    std::string suffix;
    if (_isEgg)
        suffix = _data == 1 ? "_0_1" : "_0_2";
    else if (isCandyColour(_color))
        suffix = "_" + std::to_string(static_cast<int>(_color));
    if (CtlTileMap* board = game::_ctlTileMap)
        board->playEfxInLogicPos("efx_die_Candy_7" + suffix + ".scenova", "impact", _logicPos);
}

void GameCandyDoughnut::showCandy(int stage, CANDY_COLOR colour)
{
    // The piece may have been hit while its picture was still flying; a dead one must not get a
    // new look.
    if (_dead) return;
    if (stage < 1) {
        _color = colour;
        if (colour == CANDY_COLOR_NONE) {
            removePicture();
            setSceneNode("0");
            return;
        }
        const std::string name = getPicName(_type, colour, 0);
        // Created before the old picture is removed, so a missing frame leaves the piece with
        // something to show.
        fenmo2d::Sprite* picture = fenmo2d::Sprite::createWithSpriteFrameName(name);
        if (!picture) {
            fenmo2d::logError("[ERROR]: doughnut %d: no picture %s; it keeps its look", _candyId,
                              name.c_str());
            return;
        }
        removePicture();
        _picture = picture;
        addChild(_picture);
        return;
    }
    _data = stage;
    _color = CANDY_COLOR_NONE;
    if (_sceneNode) _sceneNode->removeFromParent();
    // Cleared because setSceneNode below would otherwise call removeFromParent on a node that may
    // already be gone.
    _sceneNode = nullptr;
    removePicture();
    // An unlisted stage borrows the look of stage 1 while _data keeps its value: stage 5 shows
    // "0_1" but still counts as 5 when hit.
    setSceneNode("0_" + std::to_string(isShownStage(stage) ? stage : 1));
}

void GameCandyDoughnut::doughnutPlayAnimate()
{
    if (!_dead && _sceneNode) _sceneNode->iPlayAnim("doughnutAnim");
}

void GameCandyDoughnut::eggPlayAnimate()
{
    // The stage test leaves out an egg in flight, whose _data is 99.
    if (!_dead && _sceneNode && (_data == 1 || _data == 2)) _sceneNode->iPlayAnim("efx");
}

void GameCandyDoughnut::candyjarPlayAnimate()
{
    if (!_dead && _sceneNode) _sceneNode->iPlayAnim(OrvUtil::randomInt(1, 2) == 1 ? "efx" : "efx_1");
}
