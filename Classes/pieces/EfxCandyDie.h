#pragma once

// The base of the crush effects: a short-lived node that hits board cells over
// time, and the class-wide count of effects whose logic is still running. A
// crush pass resets the count before it hits anything; every effect counts
// itself in once when it starts and out once when its logic ends, and the
// count-out that brings the count back to 0 ends the pass
// (CtlCandyMerge::onAllEfxEnd). The node removes itself once both its logic
// and its picture are done. Main thread only.

#include "2d/Node.h"
#include "CandyKinds.h"
#include "math/Vec2.h"

// The crush-effect kinds. 3, 7 and 12 have no name.
enum EFX_TYPE : int
{
    EFX_TYPE_NONE = 0,
    EFX_TYPE_HOR = 1,
    EFX_TYPE_VER = 2,
    EFX_TYPE_BOMB = 4,
    EFX_TYPE_SMALL_CROSS = 5,
    EFX_TYPE_BIG_CROSS = 6,
    EFX_TYPE_BIG_BOMB = 8,
    EFX_TYPE_RAINBOW = 9,
    EFX_TYPE_KILL_ALL = 10,
    EFX_TYPE_RAINBOW_BOMB = 11,
    EFX_TYPE_RAINBOW_HV = 13,
    EFX_TYPE_BIG_CROSS_HOR = 14,
    EFX_TYPE_BIG_CROSS_VER = 15,
};

class EfxCandyDie : public fenmo2d::Node
{
  public:
    // The death strength a hit of that effect kind gives the piece (random draws through OrvUtil).
    static int deathStrength(EFX_TYPE type);

    static void resetEfxCounter();
    static int getEfxCounter() { return _efxCounter; }
    static bool isAllEfxNotCompleted() { return _isAllEfxNotComplete; }

    // Begins the effect on the cell; empty in the base.
    virtual void start(fenmo2d::Vec2 cell, CANDY_COLOR colour);
    // Hits one cell once per crush pass: a piece (with the kind's death
    // strength) or, without one, its tile; nothing off the board or on a cell
    // with neither, or on a cell this pass has hit already.
    virtual void beatObj(fenmo2d::Vec2 cell, EFX_TYPE type);
    virtual void addEfxCounter();
    // Counts out; the last count-out ends the crush pass. Then the logic is done.
    virtual void reduceEfxCounter();
    // The picture is done.
    virtual void finishAni();
    // Removes the node from its parent once its logic and its picture are both done.
    virtual void checkRemove();

    bool isLogicFinished() const { return _logicFinished; }
    bool isAnimFinished() const { return _animFinished; }

  protected:
    EfxCandyDie() = default;

    fenmo2d::Vec2 _cell;
    CANDY_COLOR _colour = CANDY_COLOR_NONE;
    bool _logicFinished = false;
    bool _animFinished = false;

  private:
    static int _efxCounter;
    static bool _isAllEfxNotComplete;
};
