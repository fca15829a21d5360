#pragma once

// The base of every piece that stands on a board cell: ordinary candies,
// specials and obstacles. A piece is an engine node, a child of the board's
// candy layer (which owns it); the board keeps a non-owning pointer to it in
// the slot of its cell. Positions are board units (a cell is 90), durations
// seconds. Pieces are made only by GameCandyFactory::creatCandy. Main thread only.

#include <string>
#include <vector>

#include "2d/Node.h"
#include "CandyKinds.h"
#include "math/Vec2.h"

namespace fenmo2d {
class FiniteTimeAction;
}
class RIdezLayer;

// The nine behaviour flags each kind's constructor sets.
struct CandyBehaviour
{
    bool hasColor = false;
    bool canMove = false;
    bool canDrop = false;
    bool canMerge = false;
    bool isNormalCandyType = false;
    int mergeType = 0; // 1 ordinary, 3 gift, 0 none
    bool affectsTile = false;
    bool canCrush = false;
    bool isFixed = false;

    // The sets several kinds share.
    // Candies that group by colour: normal, striped, bomb, clock, colour-changer.
    static const CandyBehaviour kColourCandy;
    // Coloured pieces that only move and fall: doughnuts, hats.
    static const CandyBehaviour kFallingColoured;
    // Colourless pieces that only move and fall: collectables, piggies, ufos, washers.
    static const CandyBehaviour kFalling;
    // Coloured pieces that stay where they are: layered blockers, ice.
    static const CandyBehaviour kStillColoured;
    // The makers: fixed, colourless, nothing else.
    static const CandyBehaviour kFixed;
};

class GameCandy : public fenmo2d::Node
{
  public:
    // Seconds of the wait between a death and the removal of the node.
    static constexpr float kDeadRemoveDelay = 0.25f;
    // Seconds of one step of a spawned piece's wait before it moves.
    static constexpr float kBornDelayStep = 0.13f;
    // Moves: the first cell of a piece that starts at once (eased), every further
    // cell, and a spawned piece's fall per this many scaled units from the spawn point.
    static constexpr float kFirstCellTime = 0.13f;
    static constexpr float kFirstCellEase = 1.3f;
    static constexpr float kCellFallTime = 0.052f;
    static constexpr float kSpawnFallUnits = 91.f;
    // The landing bounce by rows fallen (0 to 13): height in units, seconds.
    static constexpr int kBounceSteps = 14;
    static constexpr float kBounceHeight[kBounceSteps] = {2, 3, 6, 9, 12, 15, 17, 18, 20, 21, 22, 23, 24, 25};
    static constexpr float kBounceTime[kBounceSteps] = {0.15f, 0.17f, 0.17f, 0.18f, 0.18f, 0.19f, 0.2f,
                                                        0.2f,  0.21f, 0.21f, 0.22f, 0.23f, 0.23f, 0.23f};
    // The merge flight: a wind-up of this many units per cell away from the target, then the flight.
    static constexpr float kWindUp = 10.f;
    static constexpr float kWindUpTime = 0.1f;
    static constexpr float kFlyTime = 0.15f;
    static constexpr float kFlyEase = 2.5f;
    static constexpr int kFlyZ = 89;
    static constexpr const char* kFlyBacking = "candy_bg_01.png";
    // Extra crush score of a piece that affects tiles and stands on paper.
    static constexpr int kPaperBonus = 100;
    static constexpr const char* kConnectLayerFile = "Spe_Efx_Layer.scenova";
    // Milliseconds that must pass between two plays of the same hit sound.
    static constexpr int kHitSoundInterval = 100;
    // Tag of a slide started by slideTo.
    static constexpr int kSlideActionTag = 0x5202;

    // Which path recordMovePath and startMove use: CANDY_DROP or CANDY_INSERT
    // (0 before the drop controller first sets it).
    static int s_candyState;

    // Local z-order of a piece of that type on that row: 3 * (10 - row) + 3,
    // the specials (types 2, 3, 5, 6) 3 * (12 - row) + 5, truncated.
    static int candyZOrder(CANDY_TYPE type, float row);
    // Local z-order of the hint layer of a piece on that row: 3 * (11 - row) + 4.
    static int connectZOrder(float row);
    static bool isSpeType(CANDY_TYPE type);

    ~GameCandy() override;

    // 1. Stores kind, colour, data and cell, takes the next piece id; a kind
    // that keeps no colour stores CANDY_COLOR_NONE.
    virtual void candyInit(fenmo2d::Vec2 cell, CANDY_TYPE type, CANDY_COLOR colour, int data,
                           CANDY_FAKE fake);
    // 2. False when dead or locked.
    virtual bool canDrop();
    // 3. False when locked.
    virtual bool canMove();
    virtual bool canMerge();
    virtual bool isNormalCandyType();
    virtual int getMergeType();
    virtual fenmo2d::Vec2 getLogicPos();
    // The node's tint stays reachable beside the candy colour.
    using fenmo2d::Node::getColor;
    using fenmo2d::Node::setColor;
    virtual CANDY_COLOR getColor();
    // 9. The picture does not change.
    virtual void setColor(CANDY_COLOR colour);
    virtual CANDY_TYPE getType();
    virtual int getData();
    virtual void addMoveEndCounter(int n);
    virtual int getMoveEndCounter();
    virtual void resetMoveEndCounter();
    virtual void setFlyDisable(bool disable);
    // 16. The stored flag for types 1, 12 and 30; false for every other type.
    virtual bool getFlyDisable();
    // 17. The special was used up in a combination: its own effect is not started.
    virtual void setSpe();
    // 18. Marks the piece to be set off by a later merge pass.
    virtual void setWaitForDead();
    virtual bool isWaitForDead();
    // 20. The crush score: 0 when dead or on a locked tile, else the kind's
    // own score, plus kPaperBonus when the piece affects tiles and stands on paper.
    virtual int getBeatScore();
    // 21. The crush entry: scores the piece, then, on a cell with a tile, lets
    // a locked tile lose its lock and the kind react (beatSelf(second)).
    virtual void beat(bool first, bool second);
    // 22. The piece's tile is locked.
    virtual bool isLock();
    // 23. Unless dead: the new cell, no hint layer, the z-order of the new row.
    // The board's cell slots are the caller's.
    virtual void updateLogicPos(const fenmo2d::Vec2& cell);
    // 24. Appends a cell to the path of the current s_candyState.
    virtual void recordMovePath(fenmo2d::Vec2 cell);
    virtual void setBornDelay(int steps);
    // 26. Builds and runs the move of the recorded path.
    virtual void startMove();
    // 27. Whether the piece can fall from its cell: to a free cell below, or
    // through a portal whose exit is free.
    virtual bool findDropPos();
    // 28. Moves the piece's registration (cell slot, logic position, z-order)
    // to another cell and records the cell; the node does not move yet.
    virtual void changeCandyPos(const fenmo2d::Vec2& cell);
    virtual bool canCrush();
    virtual bool isFixed();
    // A crush of the piece beats its tile (and scores the paper bonus).
    bool affectsTile() const { return _affectsTile; }
    // 31. Types 2, 3, 5 and 6 only.
    virtual bool isSpeCandy();
    // 32. How many goal units the piece's death counts now (0 or 1).
    virtual int getRealNum() = 0;
    // 33. The hint picture of a normal candy; nothing for other kinds.
    virtual void changeData(int data);
    virtual bool getDropStep1Status();
    // 35. Storing true is refused while the piece is locked or fixed.
    virtual void setDropStep1Status(bool status);
    virtual bool getDropStatus();
    // 37. Storing true is refused while the piece is locked or fixed.
    virtual void setDropStatus(bool status);
    virtual int getCandyId();
    virtual bool getCandyAnimCounterAdded();
    virtual void setCandyAnimCounterAdded(bool added);
    virtual bool isCandyDead();
    // 42. The kind's own crush score.
    virtual int getMyBeatScore() = 0;
    // 43. The kind's reaction to a crush.
    virtual void beatSelf(bool second) = 0;
    // 44. Death with the kind's effect: the cell is freed, the goals count the
    // piece, the node hides and leaves the tree kDeadRemoveDelay later.
    virtual void dead();
    // 45. Death without effect: as dead(), but the piece shrinks away over kDeadRemoveDelay.
    virtual void deadWithoutEfx();
    // 46. The kind's death effect; none in the base.
    virtual void showDeadEfx();
    // 47. "candy_<type>_<colour>.png", or "candy_<type>_<colour>_<data>.png"
    // when withData is non-zero; the number written is always the piece's own data word.
    virtual std::string getPicName(CANDY_TYPE type, CANDY_COLOR colour, int withData);
    // 48. One move segment towards a board position; null for a dead piece.
    virtual fenmo2d::FiniteTimeAction* createMoveTo(fenmo2d::Vec2 target, bool first, float unused);
    // 49. Appends the landing to the action list.
    virtual void createJumpMove(const fenmo2d::Vec2& target, std::vector<fenmo2d::FiniteTimeAction*>& actions,
                                bool unused);

    // Does nothing: _isFixed keeps the constructor's value.
    void setFixed(bool) {}
    void savePosBeforeDrop(const fenmo2d::Vec2& cell) { _posBeforeDrop = cell; }
    // The next drop segment is timed, and the next bounce sized, from the spawn point.
    void setBornCandy(bool born);
    void setNoConnectStatus(bool status) { _noConnect = status; }
    bool getNoConnectStatus() const { return _noConnect; }
    // The death-effect strength 0 to 3 chosen by a crush effect.
    void setDeadLowEfx(int strength) { _deadLowEfx = strength; }
    int getDeadLowEfx() const { return _deadLowEfx; }
    void setBeatByMerge(bool byMerge) { _beatByMerge = byMerge; }
    // Shows the hint layer beside the piece in the board's candy layer, unless
    // one is shown or the piece is dead or waits to die.
    void addConnectLayer();
    void removeConnectLayer();
    // The flight of the piece's picture to the merge cell.
    void mergeAnim(const fenmo2d::Vec2& target);
    // A slide of the node to a board position outside the drop (a piggy's or a
    // ginger's swap). Anything else that moves the piece ends it first (endSlide).
    void slideTo(const fenmo2d::Vec2& position, float seconds);
    // A slide under way ends at once: the node is put where it was going.
    void endSlide();

    // Read by the move code and the tests.
    const std::vector<fenmo2d::Vec2>& getDropPath() const { return _dropPath; }
    const std::vector<fenmo2d::Vec2>& getInsertPath() const { return _insertPath; }
    fenmo2d::Vec2 getPosBeforeDrop() const { return _posBeforeDrop; }
    fenmo2d::Node* getConnectLayer() const { return _connectLayer; }

  protected:
    GameCandy() = default;
    // The seconds a spawned piece falls from the level's spawn point to the column's spawn row.
    float spawnFallTime(int spawnRow) const;
    // The first row of the piece's column holding a spawn cell, else 0.
    int spawnRow() const;
    // The landing bounce's step (uses up the spawn flag).
    int bounceIndex();
    // The piece leaves the drop's moving count and is no longer falling.
    fenmo2d::FiniteTimeAction* moveEndStep();
    // The first drop step is over; the last piece of its column to end it redoes the group looks.
    void endFirstDropStep();
    void setBehaviour(const CandyBehaviour& behaviour);
    // Steps 1 to 5 of both deaths; false when the piece was dead already.
    bool deathBegin(const char* dropLog);
    // Step 10 of both deaths: a piece that affects tiles beats its tile.
    void deathBeatTile();
    // dead() with the node leaving the tree `wait` seconds after the death.
    void deadWithWait(float wait);
    // The scene file read and added as a child (no timeline started); null,
    // logged with the piece's id, when the file cannot be read.
    RIdezLayer* addSceneNode(const std::string& file);
    // "Candy_Init_<type>_<colour>_<data>.scenova", the scene file of most obstacles.
    std::string initSceneFile() const;
    // A piece whose data word counts its layers: fewer than one is read as one (logged).
    void atLeastOneLayer();

    bool _canMove = false;
    bool _canDrop = false;
    bool _hasColor = false;
    bool _canMerge = false;
    bool _isNormalCandyType = false;
    bool _canCrush = false;
    bool _isFixed = false;
    int _mergeType = 0;
    bool _affectsTile = false;
    fenmo2d::Vec2 _logicPos{-1.f, -1.f};
    std::vector<fenmo2d::Vec2> _dropPath;
    std::vector<fenmo2d::Vec2> _insertPath;
    float _bornDelay = 0.f; // whole steps of kBornDelayStep
    CANDY_TYPE _type = CANDY_TYPE_NONE;
    CANDY_COLOR _color = CANDY_COLOR_NONE;
    int _data = 0;
    fenmo2d::Vec2 _lastPathPos{-1.f, -1.f};
    bool _moving = false;
    fenmo2d::Vec2 _slideEnd; // where the last slideTo goes
    int _moveEndCounter = 0;
    bool _spe = false;
    bool _waitForDead = false;
    bool _flyDisable = false;
    bool _bornMove = false;
    bool _bornJump = false;
    fenmo2d::Vec2 _posBeforeDrop{-1.f, -1.f};
    bool _noConnect = false;
    fenmo2d::Node* _connectLayer = nullptr; // retained while shown
    bool _dead = false;
    int _candyId = 0;
    bool _dropStatus = false;
    bool _dropStep1Status = false;
    bool _animCounterAdded = false;
    int _deadLowEfx = 0;
    bool _beatByMerge = false;
};
