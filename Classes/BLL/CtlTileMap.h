#pragma once

// The board of the running level: a layer of the level scene holding the 9 by
// 10 cells, each with at most one piece and at most one tile. When it enters
// the scene it resets the per-level controllers, lays the board out for the
// level's used area, creates the starting pieces and tiles from the level
// data (CtlLevelData), draws the cell backgrounds, the portal markers and the
// edge frame, and publishes itself as game::_ctlTileMap, the host of every
// gameplay timer. Cells are logic positions (column x 0 to 8, row y 0 to 9,
// row 0 at the top); points are in the board layers' space (810 by 900, a
// cell 90 units square). Main thread only.

#include <array>
#include <string>
#include <vector>

#include "CandyKinds.h"
#include "CtlLevelData.h"
#include "RIdezLayer.h"
#include "math/Geometry.h"
#include "math/Vec2.h"

class GameCandy;
class GameTile;
class Game9PalacesConstruct;

namespace fenmo2d {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace fenmo2d

class CtlTileMap : public RIdezLayer
{
  public:
    static constexpr float kCellSize = 90.f;
    static constexpr float kLayerWidth = 810.f;
    static constexpr float kLayerHeight = 900.f;
    // The board scale's bounds, and the divisor of the used area's fit.
    static constexpr float kMaxScale = 0.8f;
    static constexpr float kMinScale = 0.75555557f;
    static constexpr float kScaleDivisor = 1.3235294f;
    // Starting boards dealt at most before one without a tappable group is kept.
    static constexpr int kMaxDeals = 100;

    static constexpr const char* kSceneFile = "CtlTileMap.scenova";
    static constexpr const char* kEdgePicture = "img_edge.png";
    static constexpr const char* kPortalEntryFile = "efx_portal_A.scenova";
    static constexpr const char* kPortalExitFile = "efx_portal_B.scenova";
    // Group name of a random-fill cell; groups past it add their number.
    static constexpr const char* kRuleGroupPrefix = "Initialization";

    // Local z-orders in the board's layers.
    static constexpr int kTileZ = 0;
    static constexpr int kBackgroundZ = 1;
    static constexpr int kEdgeZ = 2;
    static constexpr int kPortalZ = 117;
    // Cell backgrounds: black at this alpha (of 255), with a strip this high above a top cell.
    static constexpr int kBackgroundAlpha = 110;
    static constexpr float kTopStripHeight = 18.f;

    // Slot index of a cell on the board (index y * 9 + x), or -1 off the board ([0, 9) by [0, 10)).
    static int slotOf(const fenmo2d::Vec2& cell);
    // The cell of a slot index, and the cell of a column and row.
    static fenmo2d::Vec2 cellAt(int index);
    static fenmo2d::Vec2 cellAt(int x, int y)
    {
        return fenmo2d::Vec2(static_cast<float>(x), static_cast<float>(y));
    }

    static CtlTileMap* create();
    // A board read from its own scene file (kSceneFile), not yet in a parent; null when unreadable.
    static CtlTileMap* Layer();
    ~CtlTileMap() override;

    void onEnter() override;
    void onExit() override;
    bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& memberName,
                                   fenmo2d::Node* node) override;
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    // The piece at the cell; null off the board ([0, 9) by [0, 10)) or when empty.
    GameCandy* getCandy(const fenmo2d::Vec2& cell) const;
    // The tile at the cell; null off the board or where no tile exists.
    GameTile* getTile(const fenmo2d::Vec2& cell) const;
    // Stores the piece (or none) in the cell's slot; the node is not touched. Off the board: logged, nothing.
    void setCandy(const fenmo2d::Vec2& cell, GameCandy* piece);
    // Makes a new board piece (CANDY_FAKE_NONE), stores it in the cell's slot,
    // adds it to the candy layer at its z-order and the cell's grid position;
    // null (logged) off the board, without a candy layer or when the factory makes none.
    GameCandy* createCandy(const fenmo2d::Vec2& cell, CANDY_TYPE type, CANDY_COLOR colour, int data);
    GameCandy* createCandyWithFake(const fenmo2d::Vec2& cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                                   CANDY_FAKE fake);
    // Takes a piece off the board without a crush (no score, no goal, no
    // effect): its cell is emptied, it leaves the spawn colour count, its
    // goal-piece counter and every per-turn controller's list, and its node is
    // removed, which may free it at once.
    void removeCandyWithoutCrush(GameCandy* piece);
    // The centre of the cell: ((x + 0.5) * 90 + offset x, (10 - y - 0.5) * 90 + offset y).
    fenmo2d::Vec2 getGridPosition(const fenmo2d::Vec2& cell) const;
    // The cell's square: origin at its grid position minus (45, 45), 90 by 90.
    fenmo2d::Rect getCandyRect(const fenmo2d::Vec2& cell) const;
    // The cell of the piece whose square holds the point (rows, then columns,
    // of the used area; empty cells skipped; the first hit wins); (-1, -1) when none.
    fenmo2d::Vec2 getCandyPos(const fenmo2d::Vec2& point) const;
    // The used area: bounds of the cells whose tile word is greater than zero.
    int getMapMinX() const { return _minX; }
    int getMapMaxX() const { return _maxX; }
    int getMapMinY() const { return _minY; }
    int getMapMaxY() const { return _maxY; }
    float getOffsetX() const { return _offsetX; }
    float getOffsetY() const { return _offsetY; }
    // Cells whose tile word is not zero.
    int getTileNum() const;
    fenmo2d::Node* getLyCandy() const { return _lyCandy; }
    fenmo2d::Node* getLyStaticObj() const { return _lyStaticObj; }
    fenmo2d::Node* getLyEdge() const { return _lyEdge; }
    fenmo2d::Node* getLyTouch() const { return _lyTouch; }
    fenmo2d::Node* getLyMask() const { return _lyMask; }
    // 0 before the first enter, 1 normal tapping, 2 booster targeting.
    void changeState(int state) { _touchState = state; }
    int getState() const { return _touchState; }
    // A random piece (rand() modulo the candidates) among the unlocked ones
    // outside this turn's kill map whose type is listed; null when there is none.
    GameCandy* randomFindCandy(const std::vector<CANDY_TYPE>& types) const;
    // game::_dropPos := the last cell (in row-major order) whose tile word holds
    // TILE_ATTR_DROP_ROAD, or (-1, -1); then places the level's drop-road sign.
    void initDropRoad();
    // Hides the sign without a drop-road cell; else shows it on the drop cell's
    // row (its x kept), scaled 1 across and by the board scale up and down.
    void placeDropRoadSign(fenmo2d::Node* sign) const;
    // The scene file's timeline played once at the cell in the level's effect
    // layer (the layer removes itself when done); nothing (logged) when unreadable.
    void playEfxInLogicPos(const std::string& file, const std::string& timeline, const fenmo2d::Vec2& cell);
    // The frame builder's questions: a tile exists; a tile exists and is a top
    // tile; a tile with paper exists; a tile exists and is a top tile.
    bool queryTile(const fenmo2d::Vec2& cell) const;
    bool queryTileIsTop(const fenmo2d::Vec2& cell) const;
    bool queryBubble(const fenmo2d::Vec2& cell) const;
    bool queryBubbleIsTop(const fenmo2d::Vec2& cell) const;

    // Touches on the touch layer (installed by onNodeLoaded; each handler acts
    // only while CtlGameInput allows input): state 1 taps a piece, state 2
    // hands the touch to the selected booster.
    void onCandyGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onCandyGestureMove(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onCandyGestureEnd(fenmo2d::Touch* touch, fenmo2d::Event* event);
    // The press remembers the cell of the piece under it.
    void onNormalGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onNormalGestureMove(fenmo2d::Touch*, fenmo2d::Event*) {}
    // The release on a piece that can be crushed starts a tap turn on it.
    void onNormalGestureEnd(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onBoostGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onBoostGestureMove(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onBoostGestureEnd(fenmo2d::Touch* touch, fenmo2d::Event* event);
    // Replay: the next recorded tap, the next recorded booster use; each asks the level for the next step.
    void onUserPlayCandy();
    void onUserPlayBoost();
    // The gesture cells: (0, 0) when the board is made, (-1, -1) (no press) after every handled release.
    fenmo2d::Vec2 getTouchBeginPos() const { return _touchBeginPos; }
    fenmo2d::Vec2 getTouchEndPos() const { return _touchEndPos; }
    fenmo2d::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

    // The edge frame's builder, kept for the board's life (null without the picture).
    Game9PalacesConstruct* getEdgeFrame() const { return _edgeFrame; }
    // The draw node of the cell backgrounds.
    fenmo2d::Node* getBackground() const { return _background; }
    // The clipping node the candy layer is drawn through (its stencil is the mask layer); null when the
    // file lacks either layer.
    fenmo2d::ClippingNode* getCandyClip() const { return _candyClip; }
    // Boards dealt by the last enter (1 without a redeal; 0 for a drop level or no random cell).
    int getDealCount() const { return _dealCount; }

  protected:
    CtlTileMap() = default;

  private:
    // The per-level controllers in level-start order (and their exits).
    static void initLevelControllers();
    static void exitLevelControllers();
    void clearBuiltContent();
    // Draws the candy layer through a stencil of the board's cells: the mask layer.
    void clipCandyLayerToMask();
    void layout();
    void drawCellBackgrounds();
    void createStartingPieces();
    void createTiles();
    void createPortalMarkers();
    void setTileTops();
    void buildEdgeFrame();
    void installTouchListener();
    // A touch's location in the touch layer's space.
    fenmo2d::Vec2 touchPoint(fenmo2d::Touch* touch) const;

    fenmo2d::Node* _lyTouch = nullptr;
    fenmo2d::Node* _lyCandy = nullptr;
    fenmo2d::Node* _lyMask = nullptr;
    fenmo2d::Node* _lyEdge = nullptr;
    fenmo2d::Node* _lyStaticObj = nullptr;
    std::array<GameCandy*, kLevelCells> _candies{};
    std::array<GameTile*, kLevelCells> _tiles{};
    float _offsetX = 0.f;
    float _offsetY = 0.f;
    int _minX = 8;
    int _maxX = 0;
    int _minY = 9;
    int _maxY = 0;
    int _touchState = 0;
    fenmo2d::Vec2 _touchBeginPos{0.f, 0.f};
    fenmo2d::Vec2 _touchEndPos{-1.f, -1.f};
    fenmo2d::Vec2 _touchBeginPoint;
    Game9PalacesConstruct* _edgeFrame = nullptr; // retained
    fenmo2d::Node* _background = nullptr;
    fenmo2d::ClippingNode* _candyClip = nullptr; // a child of the board
    int _dealCount = 0;
    fenmo2d::EventListenerTouchOneByOne* _touchListener = nullptr; // owned by the dispatcher
};

class CtlTileMapLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(CtlTileMapLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    CtlTileMapLoader() = default;
};
