/*
 * Takes one booster button from selection to use. A tap puts a copy of the button on the level
 * layer and, once the level's animation has played, runs onBoostSelect(), which starts some kinds
 * at once. Kinds aimed at a cell put the board in state 2; the gesture methods then mark the
 * target and, on release, hand the cell to onBoostProcess(). onBoostUseFinish() spends one unit
 * and endUnspent() none; both drop the copy, deselect the button and clear
 * game::_boostClickDisable.
 */
#include "IG_Boost.h"

#include <chrono>
#include <new>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "CtlCandyIdel.h"
#include "CtlGameInput.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "EfxCandyDie.h"
#include "GameCandy.h"
#include "GameTables.h"
#include "GameTile.h"
#include "IG_BoostBar.h"
#include "LevelLinks.h"
#include "LyGame.h"
#include "NodeLoaderLibrary.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Vec2;

namespace {

const Vec2 kNoCell(-1.f, -1.f);

bool isNoCell(const Vec2& cell)
{
    // One coordinate at -1 is enough: (-1, 4) counts as no cell just as (-1, -1) does.
    return cell.x == -1.f || cell.y == -1.f;
}

} // namespace

const std::string& IG_Boost::artFile(int kind)
{
    // A kind outside the table borrows the rainbow's art instead of indexing past the end; the
    // caller's own kind is unchanged.
    if (kind < 0 || kind >= static_cast<int>(BOOST_CCBI.size())) kind = BOOST_KIND_1_RAINBOW;
    return BOOST_CCBI[static_cast<size_t>(kind)];
}

CANDY_TYPE IG_Boost::changeTargetType(int kind)
{
    // The default covers BOOST_KIND_1_HOR and also any kind without a case here.
    switch (kind) {
    case BOOST_KIND_1_VER:
        return CANDY_TYPE_VER;
    case BOOST_KIND_1_BOOM:
        return CANDY_TYPE_BOMB;
    default:
        return CANDY_TYPE_HOR;
    }
}

IG_Boost* IG_Boost::create()
{
    auto* button = new (std::nothrow) IG_Boost();
    if (button && button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

IG_Boost* IG_Boost::Layer()
{
    auto* button = dynamic_cast<IG_Boost*>(readScene(
        kSceneFile, {{"IG_Boost", IG_BoostLoader::create()}, {"RIdezLayer", RIdezLayerLoader::create()}}));
    if (!button) fenmo2d::log("IG_Boost: %s holds no booster button", kSceneFile);
    return button;
}

IG_Boost::~IG_Boost()
{
    // A copy and its bar button forget each other, whichever goes first.
    if (_copy && _copy->_copied == this) _copy->_copied = nullptr;
    if (_copied && _copied->_copy == this) _copied->_copy = nullptr;
    forgetGloveHolders();
    forgetBeeEfx();
}

void IG_Boost::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _imgIcon = bindMember<fenmo2d::Sprite>("imgIcon", __func__, __LINE__);
    _lbNum = bindMember<fenmo2d::Label>("lbNum", __func__, __LINE__);
    _lbBg = bindMember<fenmo2d::Sprite>("lbBg", __func__, __LINE__);
    _boostNd = bindMember<Node>("boostNd", __func__, __LINE__);
    _boostPos = bindMember<fenmo2d::Layer>("boostPos", __func__, __LINE__);
}

scenova::SEL_ControlHandler IG_Boost::onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                                    const std::string& selectorName)
{
    if (target == this && selectorName == kTapSelector) return snv_control_selector(IG_Boost::onBoostTapped);
    return nullptr;
}

void IG_Boost::showCount()
{
    if (_lbNum) _lbNum->setString(std::to_string(_count));
}

void IG_Boost::initWithName(int kind, int count)
{
    _kind = kind;
    _count = count;
    _given = true;
    // The plain icon gives way to the art; unSelect() shows it again when the count has run out.
    if (_imgIcon) _imgIcon->setVisible(false);
    Node* art = RIdezLayer::Layer(artFile(kind));
    if (!art) fenmo2d::log("IG_Boost: no art for booster %d (%s)", kind, artFile(kind).c_str());
    if (_boostNd) {
        // Clearing first allows a repeated call on the same button. _boostArt pointed at one of
        // these children, so it is reset along with them.
        _boostNd->removeAllChildren();
        _boostArt = nullptr;
        if (art) {
            art->setPosition(_boostPos ? _boostPos->getPosition() : Vec2::ZERO);
            _boostNd->addChild(art);
            _boostArt = art;
        }
        _boostNd->setVisible(true);
    }
    showCount();
    iPlayAnim(count < 1 ? kNoBoost : kGetBoost);
}

void IG_Boost::setBoostNodeVisible(bool visible)
{
    for (Node* node : {_boostNd, static_cast<Node*>(_lbBg), static_cast<Node*>(_lbNum)})
        if (node) node->setVisible(visible);
    // Hiding also disables: onBoostTapped() and playBoostSelected() test this flag before they
    // select.
    _enabled = visible;
}

// Scans the board with both bounds included and stops at the first clock piece. Both ways of
// selecting use it to hold back the clock booster when there is nothing for it to act on.
bool IG_Boost::haveCloCandy()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
        for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
            GameCandy* piece = board->getCandy(CtlTileMap::cellAt(x, y));
            if (piece && piece->getType() == CANDY_TYPE_CLOCK) return true;
        }
    return false;
}

bool IG_Boost::isHitCell(const Vec2& cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return false;
    // A piece decides alone, whatever its tile holds: a filbert rules the cell out even over
    // paper. Without a piece, a locked or papered tile still counts as a hit.
    if (GameCandy* piece = board->getCandy(cell)) return piece->getType() != CANDY_TYPE_FILBERT;
    GameTile* tile = board->getTile(cell);
    return tile && (tile->isLock() || tile->getPaperNum() > 0);
}

void IG_Boost::onBoostTapped(fenmo2d::Ref*, fenmo2d::extension::Control::EventType)
{
    // A tap on the copy cancels the selection. The bar button is deselected and the links are cut
    // on both sides before the copy goes.
    if (_isCopy) {
        IG_Boost* bar = _copied;
        // The flag is set when a gesture begins and cleared when one ends without a valid target,
        // so a booster cannot be cancelled while it is being aimed or used.
        if (!bar || bar->_boostTapDisabled) return;
        if (game::_lyGame) game::_lyGame->boostUnselectClick();
        bar->boostUnselect();
        bar->_copy = nullptr;
        _copied = nullptr;
        // The copy is freed here: nothing may touch it afterwards.
        removeFromParent();
        return;
    }
    if (game::_boostClickDisable || EfxCandyDie::isAllEfxNotCompleted() || !_enabled) return;
    if (!CtlGameInput::getInstance()->canInput()) {
        fenmo2d::logDebug("input forbidden!");
        return;
    }
    if (_selected) return;
    // The bar's earlier choice is dropped before this button marks itself, which keeps the new
    // mark out of that call's reach.
    if (game::_igBoostBar) game::_igBoostBar->unSelectBoost();
    _selected = true;
    if ((_kind == BOOST_KIND_2_CLOCK && !haveCloCandy()) || _count < 1) return;

    CtlAudioMgr::getInstance()->playEffect(kSelectSound);
    // From here on further taps on bar buttons return early. onBoostUseFinish() and endUnspent()
    // clear the flag.
    game::_boostClickDisable = true;

    Node* holder = game::_lyGame ? game::_lyGame->getForkBoostNode() : nullptr;
    // A copy left from an earlier selection goes before the new one comes.
    dropCopy();
    if (IG_Boost* copy = holder ? IG_Boost::Layer() : nullptr) {
        // Linked both ways: the copy needs the button to cancel it, and the button needs the copy
        // to drop it.
        _copy = copy;
        copy->_copied = this;
        copy->_isCopy = true;
        holder->addChild(copy);
        Node* parent = getParent();
        // The copy has to appear over the button although it hangs under another parent, so the
        // position goes through world space. With unscaled parents, the button's at (100, 20) and
        // the holder at (0, 50), a button at (30, 10) is at (130, 30) in the world and the copy
        // lands at (130, -20).
        const Vec2 world = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
        copy->setPosition(holder->convertToNodeSpace(world));
        copy->initWithName(_kind, _count);
        copy->iPlayAnim(kUseBoost);
    } else {
        fenmo2d::log("IG_Boost: no level layer to show the selected booster on");
    }

    // These kinds change the board's state ahead of the animation, while the glove waits for
    // onBoostSelect(). unSelect() returns the board to state 1.
    switch (_kind) {
    case BOOST_KIND_2_FORK:
    case BOOST_KIND_2_STRAW:
    case BOOST_KIND_2_HOR:
    case BOOST_KIND_2_VER:
    case BOOST_KIND_2_CHERRY:
    case BOOST_KIND_2_XCROSS:
        if (game::_ctlTileMap) game::_ctlTileMap->changeState(2);
        break;
    default:
        break;
    }

    // Without a level layer there is no animation to wait for, so the second step runs directly.
    if (game::_lyGame)
        game::_lyGame->iPlayAnim(
            kBoostIn, [this](float) { onBoostSelect(); }, kBoostInKey);
    else
        onBoostSelect();
}

void IG_Boost::recordUse(const Vec2& cell, uint8_t value)
{
    CtlUserActRec::getInstance()->recordBoostStep(cell, value);
}

void IG_Boost::lockInput()
{
    // Has to be matched by releaseInput(), which names the same kBoostUse.
    CtlGameInput::getInstance()->enableInput(false, CtlGameInput::kBoostUse);
}

void IG_Boost::releaseInput()
{
    CtlGameInput::getInstance()->enableInput(true, CtlGameInput::kBoostUse);
}

void IG_Boost::playLevelBoostOut()
{
    if (game::_lyGame)
        game::_lyGame->iPlayAnim(
            kBoostOut, [](float) {}, kBoostOutKey);
}

void IG_Boost::clearEffectLayer()
{
    if (Node* layer = LevelLinks::effectLayer()) layer->removeAllChildren();
}

void IG_Boost::onBoostSelect()
{
    switch (_kind) {
    case BOOST_KIND_2_GLOVE:
        if (game::_ctlTileMap) game::_ctlTileMap->changeState(2);
        break;
    case BOOST_KIND_1_HOR:
    case BOOST_KIND_1_VER:
    case BOOST_KIND_1_BOOM:
        // These kinds have no chosen cell, so the step is recorded with kNoCell, and before the
        // work changes the board.
        recordUse(kNoCell, 2);
        lockInput();
        onChangeCandyTypeDoWork(_kind);
        playLevelBoostOut();
        break;
    case BOOST_KIND_2_REROLL:
        recordUse(kNoCell, 1);
        lockInput();
        // The work comes after a delay; the input lock taken above keeps the player from moving
        // pieces meanwhile.
        scheduleOnce(
            [this](float) {
                onReroll();
                playLevelBoostOut();
            },
            kRerollDelay, kRerollKey);
        break;
    default:
        break;
    }
    // Both picks start empty, which is how onBoostProcess() tells the glove's first cell from its
    // second.
    _glovePick1 = kNoCell;
    _glovePick2 = kNoCell;
    // No hint should run while a target is being chosen; boostUnselect() schedules it again.
    CtlCandyIdel::getInstance()->stopTip();
    if (fenmo2d::Director* director = fenmo2d::Director::getInstance())
        director->getEventDispatcher()->dispatchCustomEvent(kEventBoostSelect);
}

// A second way to select, without a copy or the level's animation: the button itself plays
// kUseBoost and onBoostSelect() follows at once. Called on a selected button, it deselects
// instead.
void IG_Boost::playBoostSelected()
{
    if (!_enabled) return;
    if (!CtlGameInput::getInstance()->canInput()) {
        fenmo2d::logDebug("input forbidden!");
        return;
    }
    if (_selected) {
        boostUnselect();
        return;
    }
    if (game::_igBoostBar) game::_igBoostBar->unSelectBoost();
    if ((_kind == BOOST_KIND_2_CLOCK && !haveCloCandy()) || _count < 1) return;
    _selected = true;
    CtlAudioMgr::getInstance()->playEffect(kSelectSound);
    iPlayAnim(kUseBoost);
    onBoostSelect();
}

void IG_Boost::unSelect()
{
    // A button that is not selected must leave the board's state alone, since another booster may
    // be using it.
    if (!_selected) return;
    _selected = false;
    if (_count < 1) {
        if (_imgIcon) _imgIcon->setVisible(true);
        if (_boostNd) _boostNd->setVisible(false);
        iPlayAnim(kNoBoost);
    } else {
        iPlayAnim(kGetBoost);
    }
    if (game::_ctlTileMap) game::_ctlTileMap->changeState(1);
    if (_kind == BOOST_KIND_2_GLOVE) {
        // One holder without the other means the glove stopped after its first pick, so the picked
        // piece is shown again and the glove leaves. This needs _glovePick1, which is why the
        // picks are reset last.
        if (_gloveHolder1 && !_gloveHolder2) {
            if (game::_ctlTileMap)
                if (GameCandy* piece = game::_ctlTileMap->getCandy(_glovePick1)) piece->setVisible(true);
            Node* holder = _gloveHolder1;
            // The extra reference keeps the holder alive while the members forget it and its
            // removal is arranged; release() below gives it back.
            holder->retain();
            forgetGloveHolders();
            if (RIdezLayer* glove = gloveOf(holder)) {
                glove->iPlayAnim(
                    "out", [holder](float) { holder->removeFromParent(); }, "glovePt1_out");
            } else {
                holder->removeFromParent();
            }
            holder->release();
        }
        _glovePick1 = kNoCell;
        _glovePick2 = kNoCell;
    }
}

// Adds the sound and the restart of the hint to unSelect(), which the finishing methods call
// without either.
void IG_Boost::boostUnselect()
{
    CtlAudioMgr::getInstance()->playEffect(kUnselectSound);
    unSelect();
    CtlCandyIdel::getInstance()->scheduleTip();
}

void IG_Boost::dropCopy()
{
    if (!_copy) return;
    // Both links are cut before the removal, which may free the copy, so neither side keeps a
    // pointer to the other.
    IG_Boost* copy = _copy;
    _copy = nullptr;
    copy->_copied = nullptr;
    copy->removeFromParent();
}

void IG_Boost::onBoostUseFinish()
{
    dropCopy();
    // The count drops before unSelect(), which picks the look from it: going from 3 to 2 shows the
    // ready state, from 1 to 0 the empty one.
    _count -= 1;
    showCount();
    unSelect();
    game::_boostClickDisable = false;
}

void IG_Boost::endUnspent()
{
    dropCopy();
    unSelect();
    game::_boostClickDisable = false;
}

Vec2 IG_Boost::touchCell(fenmo2d::Touch* touch)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board || !touch) return kNoCell;
    Node* layer = board->getLyTouch();
    // The cell is worked out from a point in the touch layer's space; without that layer the touch
    // location is used as it is.
    const Vec2 point = layer ? layer->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return board->getCandyPos(point);
}

void IG_Boost::onBoostGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    _boostTapDisabled = true;
    const Vec2 cell = touchCell(touch);
    // The tile lookup doubles as the bounds test: a touch that finds no tile leaves no target.
    if (game::_ctlTileMap && game::_ctlTileMap->getTile(cell)) {
        _targetCell = cell;
        onBoostTip(cell);
    } else {
        _targetCell = kNoCell;
    }
}

void IG_Boost::onBoostGestureMove(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    // Markers of the previous cell go first, or they would pile up along the finger's path. The
    // glove is exempt.
    if (_kind != BOOST_KIND_2_GLOVE) clearEffectLayer();
    const Vec2 cell = touchCell(touch);
    if (game::_ctlTileMap && game::_ctlTileMap->getTile(cell)) {
        _targetCell = cell;
        onBoostTip(cell);
    }
    _targetCell = kNoCell;
}

void IG_Boost::onBoostGestureLeave(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    const Vec2 cell = touchCell(touch);
    if (game::_ctlTileMap && game::_ctlTileMap->getTile(cell)) {
        _targetCell = cell;
        // The tip runs once more because its result decides: true uses the booster here, while
        // false, like a release off the tiles, leaves it selected and lets the copy cancel it
        // again.
        if (onBoostTip(cell)) {
            onBoostProcess(cell);
            return;
        }
    }
    _boostTapDisabled = false;
}

bool IG_Boost::onBoostTip(const Vec2& cell)
{
    switch (_kind) {
    case BOOST_KIND_2_FORK:
        return startForkTip(cell, true);
    case BOOST_KIND_2_GLOVE:
        return startGloveTip(cell, true);
    case BOOST_KIND_2_STRAW:
        return startStrawTip(cell, true);
    case BOOST_KIND_2_HOR:
        // Both directions share startBeeTip(), so the direction is set before the call.
        _beeVertical = false;
        return startBeeTip(cell, true);
    case BOOST_KIND_2_VER:
        _beeVertical = true;
        return startBeeTip(cell, true);
    case BOOST_KIND_2_CHERRY:
        return startCherryTip(cell, true);
    case BOOST_KIND_2_XCROSS:
        return startXcrossTip(cell, true);
    default:
        return false;
    }
}

void IG_Boost::tipSingleCandy(const Vec2& cell)
{
    if (isNoCell(cell)) return;
    Node* layer = LevelLinks::effectLayer();
    CtlTileMap* board = game::_ctlTileMap;
    if (!layer || !board) return;
    fenmo2d::Sprite* marker = fenmo2d::Sprite::createWithSpriteFrameName(kTipFrame);
    if (!marker) {
        fenmo2d::log("IG_Boost: no picture %s for a target marker", kTipFrame);
        return;
    }
    marker->setPosition(board->getGridPosition(cell));
    // No pointer to the marker is kept; clearEffectLayer() removes it with the layer's other
    // children.
    layer->addChild(marker);
}

void IG_Boost::onBoostProcess(const Vec2& cell)
{
    // The glove needs two releases, one for each cell. It returns before the closing animation and
    // the clearing below, which would come too early after the first pick.
    if (_kind == BOOST_KIND_2_GLOVE) {
        recordUse(cell, 2);
        if (isNoCell(_glovePick1))
            onGlovePick1(cell);
        else
            onGlovePick2(cell);
        return;
    }
    playLevelBoostOut();
    // Cleared ahead of the work, so that effects the booster adds to this layer are not wiped
    // along with the markers.
    clearEffectLayer();
    switch (_kind) {
    case BOOST_KIND_2_FORK:
        recordUse(cell, 2);
        onForkDoWork(cell);
        break;
    case BOOST_KIND_2_STRAW:
        recordUse(cell, 1);
        onStrawDoWork(cell);
        break;
    case BOOST_KIND_2_HOR:
    case BOOST_KIND_2_VER:
        recordUse(cell, 2);
        // Taken from the kind again, so the work does not rely on an earlier tip having set it.
        _beeVertical = _kind == BOOST_KIND_2_VER;
        onBeeDoWork(cell);
        break;
    case BOOST_KIND_2_CHERRY:
        recordUse(cell, 1);
        onCherryDoWork(cell);
        break;
    case BOOST_KIND_2_XCROSS:
        recordUse(cell, 1);
        onXcrossDoWork(cell);
        break;
    default:
        break;
    }
}

Node* IG_BoostLoader::createNode(Node*, scenova::SNVReader*)
{
    return IG_Boost::create();
}
