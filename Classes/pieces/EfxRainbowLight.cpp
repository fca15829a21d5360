/*
 * Runs a colour bomb as a chain of timers: start() places the effect and its picture, search()
 * picks the targets, tick() sends out the lights, and each light calls back into
 * beatSingleEffectCandy() and then doWork(). _remaining ties the chain together: it starts as the
 * number of targets and lightDone() counts it down, so a dropped target has to be counted too. The
 * last count, an empty search and the watchdog all lead to playOut(), whose _ending flag lets one
 * of them through to end(). The kind must be set before start(), since delays, hint flag and
 * search depend on it.
 */
#include "EfxRainbowLight.h"

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "CensLaser.h"
#include "CtlAudioMgr.h"
#include "CtlCandyIdel.h"
#include "CtlCandyMerge.h"
#include "CtlGameLoop.h"
#include "CtlGamePool.h"
#include "CtlSpawnRate.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "GameCandy.h"
#include "GameCandyBomb.h"
#include "GameCandyHor.h"
#include "GameCandyNormal.h"
#include "GameCandyVer.h"
#include "LaserSprite.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "base/Log.h"
#include "game.h"
#include <cmath>
#include <new>

using fenmo2d::Vec2;

namespace {

// The kinds that put a special piece in place of each target. They also hold
// game::_candyNoConnectStatus from start() to end() and wait longer before the search.
bool converts(EFX_TYPE type)
{
    return type == EFX_TYPE_RAINBOW_BOMB || type == EFX_TYPE_RAINBOW_HV;
}

// The pieces a colour bomb's own effect beats at its end.
bool beatenAtEnd(GameCandy* piece)
{
    const CANDY_TYPE type = piece->getType();
    return type == CANDY_TYPE_NORMAL || type == CANDY_TYPE_DIAMOND || type == CANDY_TYPE_CLOCK;
}

// A move of the light: a flat single jump eased out at rate 2.
fenmo2d::ActionInterval* flight(float duration, const Vec2& to)
{
    return fenmo2d::EaseOut::create(fenmo2d::JumpTo::create(duration, to, 0.f, 1), 2.f);
}

} // namespace

// The new effect is autoreleased, so it lives on only if something retains it; start() sees to
// that by adding it to the effect layer. Null when the allocation or init() fails.
EfxRainbowLight* EfxRainbowLight::create()
{
    auto* effect = new (std::nothrow) EfxRainbowLight();
    if (effect && effect->init()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

// The flag is shared by the whole game, so it is reset here only by an effect that set it in
// start() and did not reach end().
EfxRainbowLight::~EfxRainbowLight()
{
    // Freed before its end (its level left): the hints may look for groups again.
    if (converts(_type) && _started && !_ended) game::_candyNoConnectStatus = false;
}

void EfxRainbowLight::start(Vec2 cell, CANDY_COLOR colour)
{
    _cell = cell;
    _colour = colour;
    _startDelay = kSearchDelay;
    _hitPieces.clear();
    _beams.clear();
    _lights.clear();
    CtlCandyIdel::getInstance()->stopTip();
    CtlTileMap* board = game::_ctlTileMap;
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    if (!board || !layer) {
        fenmo2d::logWarning("EfxRainbowLight: no board or effect layer; the colour-bomb effect does not run");
        return;
    }
    // Set after the early return above and together with _started, so that an effect which did not
    // run leaves the flag alone in its destructor.
    if (converts(_type)) game::_candyNoConnectStatus = true;
    _started = true;

    _picture = CtlGamePool::getInstance()->getCCBIEfxCandyRainbow(colour);
    if (_picture) {
        layer->addChild(_picture, 2);
        // The effect layer holds the picture now; the end gives the pool's reference back.
        _picture->release();
        _picture->setPosition(board->getGridPosition(cell));
        if (converts(_type)) {
            _startDelay = kConvertSearchDelay;
            _picture->setVisible(false);
            scheduleOnce(
                [this](float) {
                    // end() clears _picture when it hands the picture back, so the pointer is
                    // checked when the timer fires.
                    if (!_picture) return;
                    _picture->setVisible(true);
                    _picture->iPlayAnim("attack");
                },
                kShowDelay, "SCHEDULE_KEY_EfX_CANDY_RAINBOW_START_ANIM");
        } else {
            _picture->iPlayAnim("singleattack");
        }
    } else {
        fenmo2d::logWarning("EfxRainbowLight: no picture of colour %d", static_cast<int>(colour));
        if (converts(_type)) _startDelay = kConvertSearchDelay;
    }

    // Paired with reduceEfxCounter() in end(); the early return above comes before it, so a start
    // that fails leaves the count unchanged.
    addEfxCounter();
    layer->addChild(this);
    setPosition(board->getGridPosition(cell));
    scheduleOnce([this](float) { search(); }, _startDelay, kStartKey);
}

void EfxRainbowLight::search()
{
    _soundId = CtlAudioMgr::getInstance()->playEffect(kSound);
    findMatchCandy(_type);
    if (_targets.empty()) {
        // With no target no light will reach lightDone(), which otherwise stops the search's
        // sound, so the end is told to stop it.
        playOut(true);
        return;
    }
    schedule([this](float) { tick(); }, kTickInterval, kTickKey);
}

// Scans the used area row by row, and the lights later go out in that same order. A kind this
// effect does not handle, or a missing board, leaves the list empty and _remaining at 0, which
// search() treats as nothing to do.
void EfxRainbowLight::findMatchCandy(EFX_TYPE type)
{
    _targets.clear();
    CtlTileMap* board = game::_ctlTileMap;
    CtlCandyMerge* merge = CtlCandyMerge::getInstance();
    const bool ours = type == EFX_TYPE_RAINBOW || converts(type);
    if (board && ours) {
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
            for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
                const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
                // A cell already in the kill map belongs to another hit; taking it as well would
                // have two effects act on one piece.
                if (merge->posInKillMap(cell)) continue;
                GameCandy* piece = board->getCandy(cell);
                if (!piece || piece->getColor() != _colour || !piece->isNormalCandyType() ||
                    piece->getDropStatus())
                    continue;
                merge->setKillMap({cell.x, cell.y, true});
                _targets.push_back(cell);
            }
    }
    // Counts lights still to be sent as well as those in flight: with 3 targets it is 3 before the
    // first light leaves, so an early return cannot end the effect while targets wait.
    _remaining = static_cast<int>(_targets.size());
}

void EfxRainbowLight::tick()
{
    // Armed before step(), because step() can run through lightDone() into playOut(), which
    // unschedules this key; armed afterwards, the timer would outlive that. It ends the effect
    // even if some light does not report back.
    scheduleOnce([this](float) { playOut(false); }, kWatchdog, kWatchdogKey);
    step();
}

void EfxRainbowLight::step()
{
    // The tick after the last target stops the timer: 3 targets take three ticks to send and a
    // fourth to unschedule. The effect itself goes on until the lights are back.
    if (_targets.empty()) {
        unschedule(kTickKey);
        return;
    }
    const Vec2 target = _targets.front();
    CtlTileMap* board = game::_ctlTileMap;
    // Taken off the list before the checks, so a target is used up whether or not a light goes to
    // it.
    _targets.erase(_targets.begin());
    if (!board || !board->getCandy(target)) {
        // Its piece has gone: no light goes to it.
        fenmo2d::logWarning("EfxRainbowLight: the target (%d, %d) has no piece; it is dropped",
                            static_cast<int>(target.x), static_cast<int>(target.y));
        // The target was counted in _remaining, so it is counted out here; otherwise the effect
        // would have to wait for the watchdog.
        lightDone();
        return;
    }
    showLight(target);
}

void EfxRainbowLight::showLight(Vec2 target)
{
    CtlTileMap* board = game::_ctlTileMap;
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    if (!board || !layer) return;
    const Vec2 a = board->getGridPosition(_cell);
    const Vec2 b = board->getGridPosition(target);

    CensLaser* beam = CensLaser::create();
    if (beam) {
        layer->addChild(beam);
        // Both ends begin on the bomb's cell, so the beam has no length until its end is moved.
        beam->setStart(a);
        beam->setEnd(a);
        _beams.pushBack(beam);
    }
    // The lights are added at 2, the order the picture was given in start(); lowering the picture
    // to 1 draws them above it.
    if (_picture) _picture->setLocalZOrder(1);

    LaserSprite* light = LaserSprite::create();
    // A light without its picture still flies, since its action sequence is what acts on the
    // target and counts it out.
    if (fenmo2d::Node* pot = RIdezLayer::Layer(kLightFile))
        light->addChild(pot);
    else
        fenmo2d::logWarning("EfxRainbowLight: %s could not be read; the light shows no picture", kLightFile);
    light->setBeam(beam);
    layer->addChild(light, 2);
    light->setPosition(a);
    light->scheduleUpdate();
    _lights.pushBack(light);

    GameCandy* piece = board->getCandy(target);
    // The retain is matched by the release in the deleter of `held`. The piece therefore stays
    // valid for the callback even if it leaves the board during the flight, and is let go when the
    // action is destroyed.
    piece->retain();
    std::shared_ptr<GameCandy> held(piece, [](GameCandy* p) { p->release(); });
    light->runAction(fenmo2d::Sequence::create(
        flight(kOutTime, b), fenmo2d::DelayTime::create(kActWait),
        fenmo2d::CallFunc::create([this, held] { beatSingleEffectCandy(held.get()); }),
        fenmo2d::DelayTime::create(kBackWait), flight(kBackTime, a),
        fenmo2d::CallFunc::create([this, target] { doWork(target); })));
}

// Called by a light at its target. The plain kind only marks the piece and leaves the beating to
// beatAllEffectCandy(); the converting kinds swap it for a special piece here. A piece that died
// during the flight is left alone.
void EfxRainbowLight::beatSingleEffectCandy(GameCandy* piece)
{
    if (!piece || piece->isCandyDead()) return;
    CtlTileMap* board = game::_ctlTileMap;
    if (_type == EFX_TYPE_RAINBOW) {
        GameCandyNormal::setWaitForDeadLookOf(piece);
        return;
    }
    if (!converts(_type) || !board) return;
    const CANDY_COLOR colour = piece->getColor();
    const Vec2 cell = piece->getLogicPos();
    CANDY_TYPE made = CANDY_TYPE_BOMB;
    if (_type == EFX_TYPE_RAINBOW_HV) {
        // Any draw other than CANDY_TYPE_HOR becomes CANDY_TYPE_VER, so `made` is one of the two
        // stripes.
        made = OrvUtil::randomInt(CANDY_TYPE_HOR, CANDY_TYPE_VER) == CANDY_TYPE_HOR ? CANDY_TYPE_HOR
                                                                                    : CANDY_TYPE_VER;
        CtlUserActRec::getInstance()->recordOneRandomCandyType(made);
    }
    // The candy leaves the board without dying: its colour no longer counts there
    // (every candy class piece was counted when made, whatever its kind).
    if (dynamic_cast<GameCandyNormal*>(piece)) CtlSpawnRate::getInstance()->decNorColor(colour);
    // The hint layer hangs in the candy layer, not under the piece, so removing the piece alone
    // would leave it on screen.
    piece->removeConnectLayer();
    piece->removeFromParent();
    // Emptied only while it still holds this piece, so a different piece entered there meanwhile
    // is not wiped by this line. The light's `held` reference keeps the comparison valid after the
    // removal.
    if (board->getCandy(cell) == piece) board->setCandy(cell, nullptr);
    GameCandy* special = board->createCandy(cell, made, colour, 0);
    if (!special) return;
    special->setNoConnectStatus(true);
    if (auto* bomb = dynamic_cast<GameCandyBomb*>(special)) bomb->setWaitForDeadForSpe();
    if (auto* hor = dynamic_cast<GameCandyHor*>(special)) hor->setWaitForDeadForSpe();
    if (auto* ver = dynamic_cast<GameCandyVer*>(special)) ver->setWaitForDeadForSpe();
}

void EfxRainbowLight::doWork(Vec2 target)
{
    CtlTileMap* board = game::_ctlTileMap;
    GameCandy* piece = board ? board->getCandy(target) : nullptr;
    // The board is read again on return, so what is collected is the piece now on the cell; for a
    // converting kind that can be the new special. An empty cell is still counted out below.
    if (piece && piece->getLogicPos() == target) _hitPieces.pushBack(piece);
    lightDone();
}

void EfxRainbowLight::lightDone()
{
    _remaining -= 1;
    fenmo2d::logDebug("一个彩色糖消除时的计数器为%d,_efxType:%d", _remaining, static_cast<int>(_type));
    // With two lights out, the first return leaves 1 and stops here, the second leaves 0 and goes
    // on. Once playOut() has begun, late returns change nothing but the count.
    if (_remaining > 0 || _ending) return;
    CtlAudioMgr* audio = CtlAudioMgr::getInstance();
    audio->stopEffect(_soundId);
    audio->playEffect(kFinishSound);
    beatAllEffectCandy();
    playOut(false);
}

void EfxRainbowLight::beatAllEffectCandy()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (_type == EFX_TYPE_RAINBOW && board) {
        // Beating runs code outside this loop, so it works on a copy that also keeps the pieces
        // referenced.
        const fenmo2d::Vector<GameCandy*> hit = _hitPieces;
        for (GameCandy* was : hit) {
            // Beats what the board holds at the piece's present cell, and beatenAtEnd() passes
            // over a cell that now holds a bomb or a stripe.
            GameCandy* piece = board->getCandy(was->getLogicPos());
            if (!piece || !beatenAtEnd(piece)) continue;
            // Set before beat(), since the beat may kill the piece at once.
            piece->setDeadLowEfx(1);
            piece->beat(true, false);
        }
    }
    _hitPieces.clear();
    for (CensLaser* beam : _beams)
        beam->runAction(fenmo2d::RemoveSelf::create());
    _beams.clear();
    for (LaserSprite* light : _lights)
        light->removeFromParent();
    _lights.clear();
    // Let go before "attack out" is played; end() repeats it for the paths that do not come
    // through here.
    CtlGameLoop::getInstance()->setHasWaitForDead(false);
}

void EfxRainbowLight::playOut(bool stopSound)
{
    // Makes the end happen once: the last light, an empty search and the watchdog can each arrive
    // here.
    if (_ending) return;
    _ending = true;
    unschedule(kTickKey);
    unschedule(kWatchdogKey);
    if (!_picture) {
        end(stopSound);
        return;
    }
    _picture->iPlayAnim(
        "attack out", [this, stopSound](float) { end(stopSound); }, kOutKey);
}

void EfxRainbowLight::end(bool stopSound)
{
    if (stopSound) CtlAudioMgr::getInstance()->stopEffect(_soundId);
    _ended = true;
    _remaining = 0;
    game::_candyNoConnectStatus = false;
    // Lights still out (a watchdog end) call back into this effect: they go first.
    for (LaserSprite* light : _lights)
        light->removeFromParent();
    _lights.clear();
    for (CensLaser* beam : _beams)
        beam->removeFromParent();
    _beams.clear();
    CtlCandyMerge::getInstance()->setKillAll(false);
    CtlGameLoop::getInstance()->setHasWaitForDead(false);
    if (_picture) {
        RIdezLayer* picture = _picture;
        _picture = nullptr;
        // The layer's reference goes with removeFromParent(), so the picture is retained first and
        // reaches the pool alive.
        picture->retain();
        picture->removeFromParent();
        CtlGamePool::getInstance()->collectCCBIEfxCandyRainbow(picture, _colour);
    }
    // Counting out may free this node: nothing of it is touched afterwards.
    finishAni();
    reduceEfxCounter();
}

float EfxRainbowLight::radianToDegree(float radian)
{
    return radian * 180.f / static_cast<float>(M_PI);
}

// atan2 gives -180 to 180 degrees, and negative results are moved up by a full turn: from (0, 0)
// to (0, -1) gives -90, returned as 270. Two equal points give 0.
float EfxRainbowLight::angleOfLine(Vec2 from, Vec2 to)
{
    float degrees = radianToDegree(std::atan2(to.y - from.y, to.x - from.x));
    if (degrees < 0.f) degrees += 360.f;
    return degrees;
}
