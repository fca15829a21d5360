/*
 * Runs the ordinary candy from creation to death and lends its death effect and conversion glow to
 * other pieces through static methods. candyInit raises the colour count in CtlSpawnRate, and
 * beatSelf lowers it and announces the hit before the piece dies. One child sprite is the picture;
 * it is hidden while the hint runs and moves into the glow on conversion. Death effects are
 * borrowed from CtlGamePool, handed to the effect layer and collected again after their timeline.
 */
#include "GameCandyNormal.h"

#include <string>

#include "2d/ActionInterval.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Sprite.h"
#include "CandyTipLight.h"
#include "ClightSprite.h"
#include "CnormalMappedSprite.h"
#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "CtlSpawnRate.h"
#include "CtlTileMap.h"
#include "GameCandyClock.h"
#include "GameCandyDiamond.h"
#include "LevelLinks.h"
#include "RIdezLayer.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

namespace {

// The particle systems restarted by each death-effect strength, and its timeline.
struct DeadEfxStrength
{
    // Both ends are inclusive and become node names: the second row restarts "node11" to "node19".
    int firstNode;
    int lastNode;
    const char* timeline;
};
// Indexed by the piece's getDeadLowEfx(), so the order of the rows matters. Strength 3 has no row;
// showColourDeadEfx returns before the lookup.
constexpr DeadEfxStrength kDeadEfx[] = {{1, 9, "impact h"}, {11, 19, "impact m"}, {21, 24, "impact l"}};

} // namespace

GameCandyNormal::GameCandyNormal()
{
    setBehaviour(CandyBehaviour::kColourCandy);
}

void GameCandyNormal::candyInit(Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data, CANDY_FAKE fake)
{
    // Replaced before the base call so that the base and the picture name both get 1.
    if (data == 0) data = 1;
    GameCandy::candyInit(cell, type, colour, data, fake);
    // A display copy (the glove's) is no board piece: its colour is not counted.
    if (fake != CANDY_FAKE_DISPLAY) CtlSpawnRate::getInstance()->incNorColor(colour);
    const std::string name = getPicName(type, colour, data);
    _picture = fenmo2d::Sprite::createWithSpriteFrameName(name);
    // The colour is already counted at this point, so a candy without a picture still balances the
    // decrement in beatSelf.
    if (!_picture) {
        fenmo2d::logError("[ERROR]: GameCandyNormal: no picture %s; the candy shows nothing", name.c_str());
        return;
    }
    addChild(_picture);
}

// Kind and colour stay as they are, so the spawn controller's count needs no update. Without a
// picture the data is left unchanged too.
void GameCandyNormal::changeData(int data)
{
    if (!_picture) return;
    _data = data >= 1 && data <= 6 ? data : 1;
    _picture->setSpriteFrame(getPicName(_type, _color, _data));
}

void GameCandyNormal::beatSelf(bool flying)
{
    CtlSpawnRate::getInstance()->decNorColor(_color);
    // Lives in this stack frame: a listener that needs the values after the dispatch has to copy
    // them.
    s_beat_color_candy beaten{1, _color, _logicPos};
    fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventBeatColorCandy,
                                                                                &beaten);
    if (flying)
        deadWithoutEfx();
    else
        dead();
}

void GameCandyNormal::showDeadEfx()
{
    showColourDeadEfx(*this);
}

void GameCandyNormal::showColourDeadEfx(GameCandy& piece)
{
    const int strength = piece.getDeadLowEfx();
    // Leaves before an effect is taken from the pool, so there is nothing to give back.
    if (strength == 3) return;
    CtlGamePool* pool = CtlGamePool::getInstance();
    const int colour = piece.getColor();
    RIdezLayer* efx = pool->getCandyNormalDieEfx(colour);
    if (!efx) {
        fenmo2d::logWarning("GameCandyNormal: no death effect of colour %d", colour);
        return;
    }
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    CtlTileMap* board = game::_ctlTileMap;
    if (!layer || !board) {
        fenmo2d::logWarning("GameCandyNormal: no effect layer; the death effect of candy %d is not shown",
                            piece.getCandyId());
        // The effect has already left the pool, so this path must return it or it would be lost to
        // later deaths.
        pool->collectCandyNormalDieEfx(efx, colour);
        return;
    }
    layer->addChild(efx, kDeadEfxZOrder);
    // The layer holds the effect now: should the level end before the effect
    // does, it goes with the layer. The collect takes a reference back.
    efx->release();
    efx->setPosition(board->getGridPosition(piece.getLogicPos()));
    // A strength outside the table plays nothing and keeps the duration at 0, so the effect is
    // collected without waiting for a timeline.
    float duration = 0.f;
    if (strength >= 0 && strength < 3) {
        const DeadEfxStrength& s = kDeadEfx[strength];
        for (int n = s.firstNode; n <= s.lastNode; ++n)
            if (fenmo2d::ParticleSystemQuad* p = efx->getParticle("node" + std::to_string(n)))
                p->resetSystem();
        efx->iPlayAnim(s.timeline);
        duration = efx->iAnimTime(s.timeline);
    }
    // The effect may be released by the collect: nothing touches it afterwards.
    efx->scheduleOnce(
        [efx, colour](float) {
            // The layer may hold the last reference, so without this retain the removal could
            // destroy the effect before the pool gets it. Effect and colour are captured by value
            // because the piece may be gone by now.
            efx->retain();
            efx->removeFromParent();
            CtlGamePool::getInstance()->collectCandyNormalDieEfx(efx, colour);
        },
        duration, kDeadEfxKey);
}

void GameCandyNormal::candyShake()
{
    // A swap's slide is not cut short where it is: the candy is put on its cell first.
    endSlide();
    // Also ends an earlier shake, which would otherwise compete with the new one for scale and
    // rotation.
    stopAllActions();
    CtlAudioMgr::getInstance()->playEffect(kShakeSound);
    // All targets are absolute, so even after an interrupted shake the candy ends at scale 1 and
    // rotation 0. The steps add up to 0.015 + 4 × 0.03 + 0.015 = 0.15 s.
    runAction(fenmo2d::Sequence::create(
        fenmo2d::ScaleTo::create(0.015f, 0.9f), fenmo2d::RotateTo::create(0.03f, 20.f),
        fenmo2d::RotateTo::create(0.03f, 0.f), fenmo2d::RotateTo::create(0.03f, -20.f),
        fenmo2d::RotateTo::create(0.03f, 0.f), fenmo2d::ScaleTo::create(0.015f, 1.f)));
}

void GameCandyNormal::tipAnim(int)
{
    if (!_picture) return;
    if (!_tip.start(this, getPngTipName(_type, _color, _data), getPngNormalName())) {
        fenmo2d::logWarning("GameCandyNormal: no tip picture for candy %d; the hint shows the plain picture",
                            _candyId);
        return;
    }
    // Hidden only once the tip has started; hiding it earlier would leave the candy invisible when
    // the tip picture is missing.
    _picture->setVisible(false);
}

void GameCandyNormal::tipAnimStop()
{
    if (!_picture || !_tip.stop()) return;
    _picture->setVisible(true);
}

void GameCandyNormal::setWaitForDeadForSpe()
{
    if (_dead) return;
    if (_tip.tip) _tip.tip->setVisible(false);
    setLocalZOrder(kConversionZOrder);
    // A repeated call hides the tip and sets the z-order again but does not add a second glow. If
    // the look could not be read, the pointer is still null and the next call tries once more.
    if (_conversionNode) return;
    _conversionNode = addConversionLook(*this, [this](fenmo2d::Node* holder) {
        if (_picture) _picture->changeToOtherParent(holder);
    });
}

// moveLook runs inside this call, before "init" starts, and only if the scene has a "candyNd".
// Without that node the glow is still added, and the picture stays where it was.
fenmo2d::Node* GameCandyNormal::addConversionLook(GameCandy& piece,
                                                  const std::function<void(fenmo2d::Node*)>& moveLook)
{
    auto* conversion = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kConversionFile));
    if (!conversion) {
        fenmo2d::logWarning("GameCandyNormal: %s could not be read; piece %d keeps its look", kConversionFile,
                            piece.getCandyId());
        return nullptr;
    }
    piece.addChild(conversion);
    if (fenmo2d::Node* holder = conversion->getByName("candyNd")) moveLook(holder);
    conversion->iPlayAnim("init");
    return conversion;
}

std::string GameCandyNormal::getPngNormalName()
{
    static const char* const kByColour[] = {"candy_red_normal.png",    "candy_yellow_normal.png",
                                            "candy_blue_normal.png",   "candy_green_normal.png",
                                            "candy_purple_normal.png", "candy_orange_normal.png"};
    switch (_data) {
    case 1:
        // Colours start at 1 and the table at 0: red (1) reads entry 0, orange (6) entry 5.
        // Another colour leaves the switch and gets the red map.
        if (_color >= CANDY_COLOR_RED && _color <= CANDY_COLOR_ORANGE) return kByColour[_color - 1];
        break;
    case 2:
        return "candy_h_normal.png";
    case 3:
        return "candy_v_normal.png";
    case 5:
        return "candy_bomb_normal.png";
    case 6:
        return "candy_rainbow_normal.png";
    default:
        break;
    }
    return "candy_red_normal.png";
}

std::string GameCandyNormal::getPngTipName(CANDY_TYPE type, CANDY_COLOR colour, int withData)
{
    std::string name =
        "candy_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(static_cast<int>(colour));
    // withData only switches the suffix on; the number comes from _data. Kind 1, colour 3 and
    // _data 5 give "candy_1_3_5_tip.png" for any withData other than 0.
    if (withData) name += "_" + std::to_string(_data);
    return name + "_tip.png";
}

bool GameCandyNormal::setWaitForDeadLookOf(GameCandy* piece)
{
    if (!piece) return false;
    // The cast alone is not enough, because this class also serves kinds without a class of their
    // own; the kind check keeps those from getting the look.
    if (auto* normal = dynamic_cast<GameCandyNormal*>(piece); normal && piece->getType() == CANDY_TYPE_NORMAL)
        normal->setWaitForDeadForSpe();
    else if (auto* clock = dynamic_cast<GameCandyClock*>(piece))
        clock->setWaitForDeadForSpe();
    else if (auto* diamond = dynamic_cast<GameCandyDiamond*>(piece))
        diamond->setWaitForDeadForSpe();
    else
        return false;
    return true;
}
