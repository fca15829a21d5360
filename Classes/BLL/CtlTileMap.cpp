/*
 * Runs the level's board: it loads the layers from the scene file, fills them with cell
 * backgrounds, pieces and tiles, and turns touches into plays. onEnter drives the build, starting
 * the controllers and calling layout before it makes anything, because positions, scans and touch
 * tests rest on the offsets, bounds and scale found there. The arrays _candies and _tiles, one
 * slot per cell in row order, say what stands where, while the layers hold the nodes themselves.
 * Touches pass the input gate and then go by _touchState to normal or boost handling; normal taps
 * and replayed ones both end in CtlGameLoop::startWithUserExchange.
 */
#include "CtlTileMap.h"

#include <algorithm>
#include <new>
#include <vector>

#include "2d/ClippingNode.h"
#include "2d/DrawNode.h"
#include "CtlCandyDiamond.h"
#include "CtlCandyFilbert.h"
#include "CtlCandyGinger.h"
#include "CtlCandyIceEat.h"
#include "CtlCandyIdel.h"
#include "CtlCandyMerge.h"
#include "CtlCandyNum.h"
#include "CtlCandyPiggy.h"
#include "CtlCandyUfo.h"
#include "CtlGameCandyDrop.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlGameLose.h"
#include "CtlGrid.h"
#include "CtlSpawnRate.h"
#include "CtlUserActRec.h"
#include "CtlWinCondition.h"
#include "Game9PalacesConstruct.h"
#include "GameCandy.h"
#include "GameCandyFactory.h"
#include "GameCandyNormal.h"
#include "GameTile.h"
#include "LevelLayerHooks.h"
#include "LevelLinks.h"
#include "NodeLoaderLibrary.h"
#include "OrvUtil.h"
#include "SNVReader.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "game.h"

using fenmo2d::Node;
using fenmo2d::Rect;
using fenmo2d::Vec2;

CtlTileMap* CtlTileMap::create()
{
    auto* board = new (std::nothrow) CtlTileMap();
    if (board && board->init()) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

// Both loaders must be registered before the read, since the reader makes nodes through them and
// the cast below needs the root to be a CtlTileMap. Gives null when the library, the reader or a
// board root is lacking.
CtlTileMap* CtlTileMap::Layer()
{
    scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library) return nullptr;
    library->registerNodeLoader("CtlTileMap", CtlTileMapLoader::create());
    library->registerNodeLoader("RIdezLayer", RIdezLayerLoader::create());
    auto* reader = new (std::nothrow) scenova::SNVReader(library);
    if (!reader) return nullptr;
    reader->autorelease();
    Node* root = reader->readNodeGraphFromFile(kSceneFile);
    auto* board = dynamic_cast<CtlTileMap*>(root);
    if (!board) {
        fenmo2d::log("CtlTileMap: %s holds no board", kSceneFile);
        return nullptr;
    }
    board->setAnimManager(reader->getAnimationManagers());
    return board;
}

CtlTileMap::~CtlTileMap()
{
    // Cleared only while it still points here: another board may have entered and put itself there
    // before this one is destroyed.
    if (game::_ctlTileMap == this) game::_ctlTileMap = nullptr;
    if (_edgeFrame) _edgeFrame->release();
}

bool CtlTileMap::onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& memberName, Node* node)
{
    // The base class sees each assignment first and its answer is dropped; the result tells only
    // whether one of this board's own layers was set. A known name with a null node is reported
    // and leaves the field as it was.
    RIdezLayer::onAssignSNVMemberVariable(target, memberName, node);
    if (target != this) return false;
    struct Member
    {
        const char* name;
        Node** field;
    };
    const Member members[] = {{"lyTouch", &_lyTouch},
                              {"lyCandy", &_lyCandy},
                              {"lyMask", &_lyMask},
                              {"lyEdge", &_lyEdge},
                              {"lyStaticObj", &_lyStaticObj}};
    for (const Member& m : members) {
        if (memberName != m.name) continue;
        if (!node) {
            assertLine(m.name, __func__, __LINE__);
            return false;
        }
        *m.field = node;
        return true;
    }
    return false;
}

void CtlTileMap::onNodeLoaded(Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    clipCandyLayerToMask();
    installTouchListener();
}

// New pieces wait above the top cells before they drop, over the goal panel and the score bar: the candy
// layer is drawn only where the mask layer (the stencil, drawn with the cell backgrounds) covers. The
// clipping node takes the candy layer's place among the layers; the mask layer leaves the board.
void CtlTileMap::clipCandyLayerToMask()
{
    Node* parent = _lyCandy ? _lyCandy->getParent() : nullptr;
    // The clip is made once. The two layers must share a parent, because the mask is then drawn as
    // the stencil from the clip's own space, and only with equal parents do its cells fall on the
    // candy layer's cells.
    if (_candyClip || !parent || !_lyMask || _lyMask->getParent() != parent) return;
    fenmo2d::ClippingNode* clip = fenmo2d::ClippingNode::create(_lyMask);
    if (!clip) return;
    // Siblings of equal z-order draw in the order they were added, so the candy layer and those
    // after it are taken out and added again. Children A, candy, mask, touch give the list candy,
    // touch and end as A, clip with candy inside, touch.
    std::vector<Node*> later;
    bool past = false;
    for (Node* child : parent->getChildren()) {
        if (child == _lyCandy) past = true;
        if (past && child != _lyMask) later.push_back(child);
    }
    _lyMask->removeFromParentAndCleanup(false);
    for (Node* child : later) {
        // The retain keeps the child alive while it has no parent; its release follows once it is
        // added again. Removal without cleanup leaves its running actions and listeners in place.
        child->retain();
        child->removeFromParentAndCleanup(false);
    }
    parent->addChild(clip, _lyCandy->getLocalZOrder());
    for (Node* child : later) {
        (child == _lyCandy ? static_cast<Node*>(clip) : parent)->addChild(child);
        child->release();
    }
    _candyClip = clip;
}

// In level-start order: the grid, the drop, the spawn rates, the turn loop,
// the hints, the input gate, the controllers of the pieces with turns and the
// goal-piece counters. Each controller the game gains takes its place here.
void CtlTileMap::initLevelControllers()
{
    CtlGrid::getInstance()->init();
    CtlGameCandyDrop::getInstance()->init();
    CtlSpawnRate::getInstance()->init();
    CtlGameLoop::getInstance()->init();
    CtlCandyIdel::getInstance()->init();
    CtlGameInput::getInstance()->init();
    CtlCandyGinger::getInstance()->init();
    CtlCandyIceEat::getInstance()->init();
    CtlCandyPiggy::getInstance()->init();
    CtlCandyUfo::getInstance()->init();
    CtlCandyDiamond::getInstance()->init();
    CtlCandyFilbert::getInstance()->init();
    CtlCandyNumCandyjar::getInstance()->init();
    CtlCandyNumDoughnut::getInstance()->init();
    CtlCandyNumEgg::getInstance()->init();
    CtlCandyNumGift::getInstance()->init();
    CtlCandyNumPiggy::getInstance()->init();
    CtlCandyNumSoap::getInstance()->init();
    CtlCandyNumUfo::getInstance()->init();
    // A win or a loss ends with its level.
    CtlWinCondition::getInstance()->resetGameWin();
    CtlGameLose::getInstance()->resetLost();
}

// Same order as the start. The goal-piece counters and the win and loss states have no step here;
// initLevelControllers sets them up again for the next level.
void CtlTileMap::exitLevelControllers()
{
    CtlGrid::getInstance()->exit();
    CtlGameCandyDrop::getInstance()->exit();
    CtlSpawnRate::getInstance()->exit();
    CtlGameLoop::getInstance()->exit();
    CtlCandyIdel::getInstance()->exit();
    CtlGameInput::getInstance()->exit();
    CtlCandyGinger::getInstance()->exit();
    CtlCandyIceEat::getInstance()->exit();
    CtlCandyPiggy::getInstance()->exit();
    CtlCandyUfo::getInstance()->exit();
    CtlCandyDiamond::getInstance()->exit();
    CtlCandyFilbert::getInstance()->exit();
}

// The order matters. Old content goes first, and the spawn counts are reset before the first piece
// is made. layout comes before whatever calls getGridPosition, and the tile tops are set after all
// tiles exist and before the edge frame, whose queries read them.
void CtlTileMap::onEnter()
{
    RIdezLayer::onEnter();
    // The touch layer's size is the area in which onTouchBegan accepts a touch, and the static
    // layer's width is used to place the drop road sign.
    const fenmo2d::Size size(kLayerWidth, kLayerHeight);
    for (Node* layer : {_lyCandy, _lyTouch, _lyEdge, _lyStaticObj, _lyMask})
        if (layer) layer->setContentSize(size);
    game::_ctlTileMap = this;
    clearBuiltContent();
    initLevelControllers();
    layout();
    createStartingPieces();
    createTiles();
    _touchState = 1;
    CtlCandyIdel::getInstance()->checkHaveEffectiveCandyExchangeOrder(true, true);
    createPortalMarkers();
    setTileTops();
    buildEdgeFrame();
}

void CtlTileMap::onExit()
{
    RIdezLayer::onExit();
    exitLevelControllers();
}

// A board entering again starts from empty layers, as it did the first time.
void CtlTileMap::clearBuiltContent()
{
    _candies.fill(nullptr);
    _tiles.fill(nullptr);
    // onEnter sets the state to 1 only after filling the layers, so 0 means there is nothing to
    // take down yet. Tiles and backgrounds are children of the candy layer and go with it, which
    // is why the plain pointers to them are emptied as well.
    if (_touchState == 0) return;
    for (Node* layer : {_lyCandy, _lyEdge, _lyStaticObj, _lyMask})
        if (layer) layer->removeAllChildren();
    _background = nullptr;
    if (_edgeFrame) _edgeFrame->release();
    _edgeFrame = nullptr;
}

Vec2 CtlTileMap::cellAt(int index)
{
    return Vec2(static_cast<float>(index % kLevelColumns), static_cast<float>(index / kLevelColumns));
}

// Gives -1 for a cell off the board. The range is tested on the floats, before the cast, because
// -0.5 would otherwise truncate to 0; the negated form also turns away NaN, for which every
// comparison is false. With 9 columns, cell (4, 2) is slot 22.
int CtlTileMap::slotOf(const Vec2& cell)
{
    if (!(cell.x >= 0.f && cell.x < kLevelColumns && cell.y >= 0.f && cell.y < kLevelRows)) return -1;
    return static_cast<int>(cell.y) * kLevelColumns + static_cast<int>(cell.x);
}

GameCandy* CtlTileMap::getCandy(const Vec2& cell) const
{
    const int slot = slotOf(cell);
    return slot < 0 ? nullptr : _candies[slot];
}

GameTile* CtlTileMap::getTile(const Vec2& cell) const
{
    const int slot = slotOf(cell);
    return slot < 0 ? nullptr : _tiles[slot];
}

// Changes the slot only: the piece that stood there stays in the layer, and a null piece empties
// the slot. Moving a piece therefore takes one call for the old cell and one for the new.
void CtlTileMap::setCandy(const Vec2& cell, GameCandy* piece)
{
    const int slot = slotOf(cell);
    if (slot < 0) {
        fenmo2d::log("CtlTileMap: setCandy off the board at (%.1f, %.1f)", double(cell.x), double(cell.y));
        return;
    }
    _candies[slot] = piece;
}

GameCandy* CtlTileMap::createCandy(const Vec2& cell, CANDY_TYPE type, CANDY_COLOR colour, int data)
{
    return createCandyWithFake(cell, type, colour, data, CANDY_FAKE_NONE);
}

// The one place where a piece enters both the slot array and the candy layer. The cell should be
// empty beforehand, as an earlier occupant would lose its slot but stay in the layer. The z-order
// comes from the type and the row. Null means no candy layer, a cell off the board or a factory
// that made nothing.
GameCandy* CtlTileMap::createCandyWithFake(const Vec2& cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                           CANDY_FAKE fake)
{
    if (!_lyCandy || slotOf(cell) < 0) {
        fenmo2d::log("CtlTileMap: no piece made at (%.1f, %.1f): %s", double(cell.x), double(cell.y),
                     _lyCandy ? "off the board" : "the board has no candy layer");
        return nullptr;
    }
    GameCandy* piece = GameCandyFactory::creatCandy(cell, type, colour, data, fake);
    if (!piece) return nullptr;
    setCandy(cell, piece);
    _lyCandy->addChild(piece, GameCandy::candyZOrder(piece->getType(), cell.y));
    piece->setPosition(getGridPosition(cell));
    return piece;
}

// Rows count downwards while y grows upwards, hence the subtraction from 10: without offset, row 0
// has its centre 9.5 cells above the layer's origin and row 9 half a cell above it. The result is
// in the layers' own unscaled space.
Vec2 CtlTileMap::getGridPosition(const Vec2& cell) const
{
    return Vec2((cell.x + 0.5f) * kCellSize + _offsetX, (10.f - cell.y - 0.5f) * kCellSize + _offsetY);
}

Rect CtlTileMap::getCandyRect(const Vec2& cell) const
{
    const Vec2 centre = getGridPosition(cell);
    return Rect(centre.x - kCellSize / 2, centre.y - kCellSize / 2, kCellSize, kCellSize);
}

// Finds the cell under a point by the cells' squares, not by where the piece nodes are at the
// moment, so a piece still falling answers for the cell it is registered in. Empty cells never
// match. The scan runs by rows from the top and the first match wins; (-1, -1) means none.
Vec2 CtlTileMap::getCandyPos(const Vec2& point) const
{
    for (int y = _minY; y <= _maxY; ++y) {
        for (int x = _minX; x <= _maxX; ++x) {
            const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            if (getCandy(cell) && getCandyRect(cell).containsPoint(point)) return cell;
        }
    }
    return Vec2(-1.f, -1.f);
}

int CtlTileMap::getTileNum() const
{
    const auto& tiles = CtlLevelData::getInstance()->getTileMap();
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [](int word) { return word != 0; }));
}

// Each fitting piece has one entry in the list, so all are equally likely, apart from the slight
// bias of the remainder. Locked pieces and those in the merge controller's kill map are left out.
// Null when nothing fits.
GameCandy* CtlTileMap::randomFindCandy(const std::vector<CANDY_TYPE>& types) const
{
    std::vector<GameCandy*> candidates;
    for (int y = _minY; y <= _maxY; ++y) {
        for (int x = _minX; x <= _maxX; ++x) {
            const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            GameCandy* piece = getCandy(cell);
            if (!piece || piece->isLock() || CtlCandyMerge::getInstance()->posInKillMap(cell)) continue;
            if (std::find(types.begin(), types.end(), piece->getType()) != types.end())
                candidates.push_back(piece);
        }
    }
    if (candidates.empty()) return nullptr;
    // The cast comes before the remainder, so that the index stays in range even for a negative
    // random number. With 3 candidates, 7 gives index 1.
    return candidates[static_cast<size_t>(OrvUtil::rand()) % candidates.size()];
}

void CtlTileMap::layout()
{
    // The bounds start reversed, lowest at the far end and highest at 0, so that the first
    // existing cell sets all four.
    _minX = 8;
    _maxX = 0;
    _minY = 9;
    _maxY = 0;
    const auto& tiles = CtlLevelData::getInstance()->getTileMap();
    for (int i = 0; i < kLevelCells; ++i) {
        if (tiles[i] <= 0) continue;
        const int x = i % kLevelColumns, y = i / kLevelColumns;
        _minX = std::min(_minX, x);
        _maxX = std::max(_maxX, x);
        _minY = std::min(_minY, y);
        _maxY = std::max(_maxY, y);
    }
    // Centres the used part of the board. With columns 2 to 8 the x offset is (8 - 8 - 2) / 2 = -1
    // cell, to the left; with rows 0 to 7 the y offset is -(9 - 7 - 0) / 2 = -1 cell, downwards,
    // since the free rows lie at the bottom.
    _offsetX = (8 - _maxX - _minX) * kCellSize * 0.5f;
    _offsetY = -((9 - _maxY - _minY) * kCellSize * 0.5f);
    // The tighter direction decides: 9 columns by 10 rows give min(0.944, 0.95) = 0.944 before the
    // divisor. A small board would come out very large, so the result is held between kMinScale
    // and kMaxScale.
    float scale = std::min(8.5f / (_maxX - _minX + 1), 9.5f / (_maxY - _minY + 1)) / kScaleDivisor;
    if (scale >= kMaxScale)
        scale = kMaxScale;
    else if (scale <= kMinScale)
        scale = kMinScale;
    game::_tileMapScale = scale;
    // All five layers get the same scale, so a position from getGridPosition means the same place
    // in each, and touch points can be compared with cell squares directly.
    for (Node* layer : {_lyCandy, _lyTouch, _lyEdge, _lyStaticObj, _lyMask})
        if (layer) layer->setScale(scale);
    drawCellBackgrounds();
}

// Draws each shape twice, once as the visible background and once as the stencil. The stencil must
// cover all that should show in the candy layer: pieces and tiles outside these shapes are cut
// off.
void CtlTileMap::drawCellBackgrounds()
{
    if (!_lyCandy) return;
    fenmo2d::DrawNode* backgrounds = fenmo2d::DrawNode::create();
    if (!backgrounds) return;
    backgrounds->setLineWidth(2.f);
    backgrounds->setPosition(Vec2::ZERO);
    _lyCandy->addChild(backgrounds, kBackgroundZ);
    _background = backgrounds;
    // The same cells and strips, opaque, are the candy layer's stencil.
    fenmo2d::DrawNode* mask = _candyClip ? fenmo2d::DrawNode::create() : nullptr;
    if (mask) _lyMask->addChild(mask);
    const fenmo2d::Color4F colour(0.f, 0.f, 0.f, kBackgroundAlpha / 255.f);
    auto fill = [&](const Vec2& from, const Vec2& to) {
        backgrounds->drawSolidRect(from, to, colour);
        if (mask) mask->drawSolidRect(from, to, fenmo2d::Color4F::WHITE);
    };
    const auto& tiles = CtlLevelData::getInstance()->getTileMap();
    const float half = kCellSize / 2;
    for (int i = 0; i < kLevelCells; ++i) {
        if (tiles[i] <= 0) continue;
        const Vec2 cell = cellAt(i);
        const Rect square = getCandyRect(cell);
        fill(square.origin, Vec2(square.getMaxX(), square.getMaxY()));
        // A cell with nothing above it gets an extra strip over its upper edge. The row test comes
        // first because in row 0 the index i - kLevelColumns would be negative.
        if (cell.y == 0.f || tiles[i - kLevelColumns] == 0) {
            const Vec2 centre = getGridPosition(cell);
            fill(Vec2(centre.x - half, centre.y + half),
                 Vec2(centre.x + half, centre.y + half + kTopStripHeight));
        }
    }
}

// Fixed pieces are made at once; random cells are collected and dealt together, and dealt anew
// until the board has a possible move or kMaxDeals is reached. Only the random cells change
// between deals. On a drop level the random cells are left empty here.
void CtlTileMap::createStartingPieces()
{
    CtlLevelData* level = CtlLevelData::getInstance();
    const auto& words = level->getTileCandy();
    std::vector<s_rule_grp_cfg> randomCells;
    for (int i = 0; i < kLevelCells; ++i) {
        const unsigned int word = words[i];
        const Vec2 cell = cellAt(i);
        if (word == 0) continue;
        // Word 1 names the rule group by the bare prefix. It has to be caught here, as its top
        // four bits are 0 and it would otherwise be decoded as a fixed piece.
        if (word == 1) {
            randomCells.push_back({cell.x, cell.y, kRuleGroupPrefix});
            continue;
        }
        // The top four bits hold the group's number plus one, so that 0 can mean a fixed piece:
        // 0x30000000 gives 3 and the name ends in "2".
        const unsigned int group = word >> 28;
        if (group != 0) {
            randomCells.push_back({cell.x, cell.y, kRuleGroupPrefix + std::to_string(group - 1)});
            continue;
        }
        const CandyWord fixed = CandyWord::decode(word);
        if (fixed.type == CANDY_TYPE_NONE) {
            fenmo2d::logError("[ERROR]: unrecognized candy type!!!!!\n");
            continue;
        }
        if (GameCandy* piece = createCandy(cell, fixed.type, fixed.colour, fixed.data))
            LevelLinks::recordTileCandy(piece, cell);
    }

    _dealCount = 0;
    if (level->isDropLevel() || randomCells.empty()) return;
    CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
    for (;;) {
        ++_dealCount;
        fenmo2d::logDebug("有随机糖果,开始初始化随机糖果 - %d\n", static_cast<int>(randomCells.size()));
        for (const s_rule_grp_cfg& config : randomCells)
            spawn->spawnInitCandy(config);
        if (CtlCandyIdel::getInstance()->checkHaveEffectiveCandyExchange()) return;
        if (_dealCount >= kMaxDeals) {
            fenmo2d::log("CtlTileMap: no tappable group after %d deals; the last deal stays", kMaxDeals);
            return;
        }
        for (const s_rule_grp_cfg& config : randomCells) {
            const Vec2 cell(config.x, config.y);
            // A cell can be empty here, since spawnInitCandy may give null. Removal also takes the
            // colour out of the spawn counts, so repeated deals do not add up.
            if (GameCandy* piece = getCandy(cell)) removeCandyWithoutCrush(piece);
        }
    }
}

// Takes a piece off the board without the effects of a crush. Whatever reads the piece comes
// before removeFromParent, which can destroy it; the forgetPiece calls let the controllers drop it
// before that.
void CtlTileMap::removeCandyWithoutCrush(GameCandy* piece)
{
    if (!piece) return;
    const Vec2 cell = piece->getLogicPos();
    // The slot is emptied only if it still holds this piece, so a different one registered in that
    // cell keeps its place.
    if (getCandy(cell) == piece) setCandy(cell, nullptr);
    // A moving piece gives back its share of the running drop, as a dying one does.
    if (game::_inputForbiddenDisable && piece->getDropStatus()) {
        piece->setDropStep1Status(false);
        piece->setDropStatus(false);
    }
    CtlGameCandyDrop::getInstance()->removeCandyAnimCounter(piece);
    // Its colour was counted when it was made: it leaves the count with the board.
    if (dynamic_cast<GameCandyNormal*>(piece)) CtlSpawnRate::getInstance()->decNorColor(piece->getColor());
    if (piece->getType() == CANDY_TYPE_PIGGY) CtlCandyNumPiggy::getInstance()->collectCandy();
    if (piece->getType() == CANDY_TYPE_UFO) CtlCandyNumUfo::getInstance()->collectCandy();
    CtlCandyGinger::getInstance()->forgetPiece(piece);
    CtlCandyIceEat::getInstance()->forgetPiece(piece);
    CtlCandyPiggy::getInstance()->forgetPiece(piece);
    CtlCandyUfo::getInstance()->forgetPiece(piece);
    CtlCandyDiamond::getInstance()->forgetPiece(piece);
    piece->removeFromParent();
}

void CtlTileMap::createTiles()
{
    if (!_lyCandy) return;
    const auto& tiles = CtlLevelData::getInstance()->getTileMap();
    for (int i = 0; i < kLevelCells; ++i) {
        if (!(tiles[i] & TILE_ATTR_EXIST)) continue;
        GameTile* tile = GameTile::create();
        if (!tile) continue;
        _lyCandy->addChild(tile, kTileZ);
        // Stored before init, so that the tile's pictures can ask the board for the cell.
        _tiles[i] = tile;
        tile->init(cellAt(i), tiles[i]);
    }
}

void CtlTileMap::createPortalMarkers()
{
    if (!_lyStaticObj) return;
    // Each shown portal gets two markers, one at the entry and one at the exit. They are read
    // separately, so a file that fails costs only its own marker.
    for (const s_portal& portal : CtlLevelData::getInstance()->getPortals()) {
        if (!portal.shown) continue;
        const Vec2 entry(static_cast<float>(portal.entryCol), static_cast<float>(portal.entryRow));
        const Vec2 exit(static_cast<float>(portal.exitCol), static_cast<float>(portal.exitRow));
        for (const auto& [file, cell] :
             {std::pair{kPortalEntryFile, entry}, std::pair{kPortalExitFile, exit}}) {
            Node* marker = RIdezLayer::Layer(file);
            if (!marker) {
                fenmo2d::log("CtlTileMap: the portal marker %s could not be read", file);
                continue;
            }
            _lyStaticObj->addChild(marker, kPortalZ);
            marker->setPosition(getGridPosition(cell));
        }
    }
}

// Needs a pass of its own, after all tiles are stored: a tile is a top when the cell above has
// none. Off the board getTile gives null, so tiles in the top row count as tops too.
void CtlTileMap::setTileTops()
{
    for (int i = 0; i < kLevelCells; ++i) {
        if (!_tiles[i]) continue;
        _tiles[i]->setTileTop(getTile(OrvUtil::up(cellAt(i))) == nullptr);
    }
}

void CtlTileMap::buildEdgeFrame()
{
    Game9PalacesConstruct* frame = Game9PalacesConstruct::create(kEdgePicture, false);
    if (!frame) {
        fenmo2d::log("CtlTileMap: no edge frame without %s", kEdgePicture);
        return;
    }
    // This reference belongs to _edgeFrame and is given back by clearBuiltContent or the
    // destructor.
    frame->retain();
    _edgeFrame = frame;
    // Both queries and the layer are set before build. The queries hold a plain pointer to the
    // board, so the frame must not ask them once the board is gone.
    frame->setQuery([this](const Vec2& cell) { return queryTile(cell); });
    frame->setQueryIsTop([this](const Vec2& cell) { return queryTileIsTop(cell); });
    frame->setLayer(_lyEdge, kEdgeZ);
    frame->build();
}

bool CtlTileMap::queryTile(const Vec2& cell) const
{
    return getTile(cell) != nullptr;
}

bool CtlTileMap::queryTileIsTop(const Vec2& cell) const
{
    GameTile* tile = getTile(cell);
    return tile && tile->getTileTop();
}

bool CtlTileMap::queryBubble(const Vec2& cell) const
{
    GameTile* tile = getTile(cell);
    return tile && tile->getPaperNum() > 0;
}

bool CtlTileMap::queryBubbleIsTop(const Vec2& cell) const
{
    return queryTileIsTop(cell);
}

// The end of the drop road is the marked cell furthest down and, within that row, furthest right,
// since the scan goes row by row: marks at (4, 3), (4, 4) and (4, 5) give (4, 5). Without marks
// _dropPos stays (-1, -1), which hides the sign. Run it after layout, as the sign's height and
// scale come from there.
void CtlTileMap::initDropRoad()
{
    game::_dropPos = Vec2(-1.f, -1.f);
    const auto& tiles = CtlLevelData::getInstance()->getTileMap();
    int dropRow = -1, dropColumn = -1;
    for (int i = 0; i < kLevelCells; ++i) {
        if ((tiles[i] & TILE_ATTR_DROP_ROAD) != TILE_ATTR_DROP_ROAD) continue;
        dropRow = std::max(dropRow, i / kLevelColumns);
        dropColumn = i % kLevelColumns;
    }
    if (dropColumn >= 0) game::_dropPos = Vec2(static_cast<float>(dropColumn), static_cast<float>(dropRow));
    LevelLayerHooks* layer = LevelLayerHooks::current();
    placeDropRoadSign(layer ? layer->getDropRoad() : nullptr);
}

void CtlTileMap::placeDropRoadSign(Node* sign) const
{
    if (!sign) return;
    if (game::_dropPos.x < 0.f) {
        sign->setVisible(false);
        return;
    }
    sign->setVisible(true);
    // The sign has a parent of its own, so the row's height goes through world space into that
    // parent's space. Only y is taken over; the sign keeps its x.
    if (_lyStaticObj && sign->getParent()) {
        const Vec2 onBoard(_lyStaticObj->getContentSize().width / 2, getGridPosition(game::_dropPos).y);
        const Vec2 there = sign->getParent()->convertToNodeSpace(_lyStaticObj->convertToWorldSpace(onBoard));
        sign->setPositionY(there.y);
    }
    sign->setScale(1.f, game::_tileMapScale);
}

void CtlTileMap::playEfxInLogicPos(const std::string& file, const std::string& timeline, const Vec2& cell)
{
    auto* efx = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(file));
    Node* layer = LevelLinks::effectLayer();
    if (!efx || !layer) {
        fenmo2d::log("CtlTileMap: effect %s not shown at (%d, %d)", file.c_str(), static_cast<int>(cell.x),
                     static_cast<int>(cell.y));
        return;
    }
    layer->addChild(efx);
    // The cell's position is used in the effect layer as it is, without conversion from the
    // board's space.
    efx->setPosition(getGridPosition(cell));
    efx->iPlayAnimOnce(timeline);
}

void CtlTileMap::installTouchListener()
{
    if (_touchListener) return;
    if (!_lyTouch) {
        fenmo2d::log("CtlTileMap: no touch layer; the board takes no taps");
        return;
    }
    auto* listener = fenmo2d::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    // False lets a touch outside the layer go on to others. Inside, the touch is claimed and
    // swallowed even while input is closed, so it cannot reach what lies beneath; only the gesture
    // is skipped. The gate is asked again at each later event, as it may open or close during a
    // touch.
    listener->onTouchBegan = [this](fenmo2d::Touch* touch, fenmo2d::Event* event) {
        const Vec2 point = touchPoint(touch);
        const fenmo2d::Size size = _lyTouch->getContentSize();
        if (!Rect(0.f, 0.f, size.width, size.height).containsPoint(point)) {
            fenmo2d::logDebug("你点到CANDY层外了");
            return false;
        }
        if (CtlGameInput::getInstance()->canInput())
            onCandyGestureBegin(touch, event);
        else
            fenmo2d::logDebug("input forbidden!");
        return true;
    };
    listener->onTouchMoved = [this](fenmo2d::Touch* touch, fenmo2d::Event* event) {
        if (CtlGameInput::getInstance()->canInput())
            onCandyGestureMove(touch, event);
        else
            fenmo2d::logDebug("input forbidden!");
    };
    listener->onTouchEnded = [this](fenmo2d::Touch* touch, fenmo2d::Event* event) {
        if (CtlGameInput::getInstance()->canInput())
            onCandyGestureEnd(touch, event);
        else
            fenmo2d::logDebug("input forbidden!");
    };
    fenmo2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   _lyTouch);
    _touchListener = listener;
}

Vec2 CtlTileMap::touchPoint(fenmo2d::Touch* touch) const
{
    return _lyTouch ? _lyTouch->convertToNodeSpace(touch->getLocation()) : Vec2(-1.f, -1.f);
}

// State 1 is normal play and 2 is a boost being aimed; in other states the touch does nothing. The
// move and end handlers divide the same way.
void CtlTileMap::onCandyGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    if (!CtlGameInput::getInstance()->canInput()) return;
    if (_touchState == 1)
        onNormalGestureBegin(touch, event);
    else if (_touchState == 2)
        onBoostGestureBegin(touch, event);
}

void CtlTileMap::onCandyGestureMove(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    if (!CtlGameInput::getInstance()->canInput()) return;
    if (_touchState == 1)
        onNormalGestureMove(touch, event);
    else if (_touchState == 2)
        onBoostGestureMove(touch, event);
}

void CtlTileMap::onCandyGestureEnd(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    if (!CtlGameInput::getInstance()->canInput()) return;
    if (_touchState == 1)
        onNormalGestureEnd(touch, event);
    else if (_touchState == 2)
        onBoostGestureEnd(touch, event);
}

void CtlTileMap::onNormalGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    const Vec2 point = touchPoint(touch);
    const Vec2 cell = getCandyPos(point);
    if (cell.x < 0.f) return;
    _touchBeginPos = cell;
    _touchBeginPoint = point;
    fenmo2d::logDebug("pox1 y: %f, x: %f\n", double(cell.y), double(cell.x));
}

// Plays the tap when the finger lifts over a piece that can be crushed. The start cell goes along
// and may differ from the end cell. Without a start cell, as when input was closed at the
// beginning, nothing happens.
void CtlTileMap::onNormalGestureEnd(fenmo2d::Touch* touch, fenmo2d::Event*)
{
    if (_touchBeginPos.x == -1.f) return;
    const Vec2 cell = getCandyPos(touchPoint(touch));
    if (cell.x == -1.f) return;
    fenmo2d::logDebug("touch leave: %f, %f\n", double(cell.x), double(cell.y));
    // A release over any piece stops the hint, even if that piece cannot be crushed.
    CtlCandyIdel::getInstance()->stopTip();
    GameCandy* piece = getCandy(cell);
    if (piece && piece->canCrush()) {
        _touchEndPos = cell;
        CtlGameLoop::getInstance()->startWithUserExchange(_touchBeginPos, _touchEndPos);
    }
    // The start cell is used up here, so another end without a new start is ignored.
    _touchBeginPos = Vec2(-1.f, -1.f);
}

void CtlTileMap::onBoostGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    LevelLinks::boostGesture(0, touch, event);
}

void CtlTileMap::onBoostGestureMove(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    LevelLinks::boostGesture(1, touch, event);
}

void CtlTileMap::onBoostGestureEnd(fenmo2d::Touch* touch, fenmo2d::Event* event)
{
    LevelLinks::boostGesture(2, touch, event);
}

// Plays a recorded tap through the same call as a live one, but without the input gate and the
// canCrush test. The record supplies the end cell only; the start cell is passed as it stands and
// then reset.
void CtlTileMap::onUserPlayCandy()
{
    _touchEndPos = CtlUserActRec::getInstance()->popUsrAction();
    CtlGameLoop::getInstance()->startWithUserExchange(_touchBeginPos, _touchEndPos);
    _touchBeginPos = Vec2(-1.f, -1.f);
    if (LevelLayerHooks* layer = LevelLayerHooks::current()) layer->playStep();
}

void CtlTileMap::onUserPlayBoost()
{
    uint8_t kind = 0;
    const Vec2 cell = CtlUserActRec::getInstance()->popBoostAction(&kind);
    // The cell (10, 10) lies off the board and marks a tap on the gift bag; any other cell is the
    // target of a boost of the recorded kind.
    if (cell == Vec2(10.f, 10.f))
        LevelLinks::replayGiftBagTap();
    else
        LevelLinks::replayBoost(cell, kind);
    if (LevelLayerHooks* layer = LevelLayerHooks::current()) layer->playStep();
}

// Lets the scene reader make the board itself as the root node, which Layer relies on.
Node* CtlTileMapLoader::createNode(Node*, scenova::SNVReader*)
{
    return CtlTileMap::create();
}
