#pragma once

// The crush pass. Given the tapped cell (or none, or a booster's cells) it
// decides which cells are hit in this pass (the kill map), hits them, leaves a
// special candy at the tapped cell for a large group, sets off the
// combination of tapped specials, tallies the points of everything hit until
// the pass ends, and reports the end with "EVENT_CANDY_MERGE_END" (user data:
// a pointer to a bool, true when anything was hit) once no crush effect runs.
// Process-wide; every pass starts from a reset. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "CandyKinds.h"
#include "CtlLevelData.h"
#include "EfxCandyDie.h"
#include "math/Vec2.h"

class GameCandy;

// A kill-map entry: the cell hit in this pass ((-1, -1) free) and whether the
// hit comes from the tap itself, a touch, a collection, a release, a booster
// or an effect (the first argument of GameCandy::beat).
struct s_kill_obj
{
    float x = -1.f;
    float y = -1.f;
    bool effectHit = false;
};

// The combination of tapped specials: the effect, where it starts, its colour.
struct s_spe_merge
{
    EFX_TYPE effect = EFX_TYPE_NONE;
    fenmo2d::Vec2 firstPos{-1.f, -1.f};
    fenmo2d::Vec2 secondPos{-1.f, -1.f};
    CANDY_COLOR colour = CANDY_COLOR_NONE;
};

class CtlCandyMerge
{
  public:
    static constexpr const char* kEventMergeEnd = "EVENT_CANDY_MERGE_END";
    static constexpr const char* kMergeVisibleKey = "SCHEDULE_MERGE_VISIBLE";
    // Seconds a newly made special stays hidden.
    static constexpr float kMergeVisibleDelay = 0.3f;
    // Waiting pieces set off per pass (one on kSlowReleaseLevel).
    static constexpr int kReleasePerPass = 3;
    static constexpr int kSlowReleaseLevel = 8;
    // Merge result of a group of gifts: they merge into the tapped one.
    static constexpr int kGiftMerge = CANDY_TYPE_GIFT;

    static CtlCandyMerge* getInstance();

    // The piece a tapped group of n leaves: 10+ colour bomb, 7-9 bomb, 6
    // vertical stripe, 5 horizontal stripe, else none (0).
    static CANDY_TYPE groupResult(int n);
    // The combination of the two highest specials of a tapped cluster (A not below B).
    static EFX_TYPE combination(CANDY_TYPE a, CANDY_TYPE b);

    // A pass for the tapped cell, or with (-1, -1) a pass without a tap. True when anything was hit.
    bool startCandyMerge(fenmo2d::Vec2 cell);
    // A pass over a booster's cells: each is hit (its piece, or its tile), nothing else.
    void startCandyMergeForBoost(std::vector<fenmo2d::Vec2>& cells);

    // False off the board (positions truncated); true when this pass hit the cell.
    bool posInKillMap(const fenmo2d::Vec2& cell) const;
    // Enters the entry at its own cell; off the board: logged, nothing.
    void setKillMap(const s_kill_obj& entry);
    bool isKillAll() const { return _killAll; }
    // A piece was hit: a normal candy counts 1, any other adds its crush score.
    void scoreAdd(GameCandy* piece);
    // The pass total at merge end: popped at the tapped cell, or doubled without a pop-up.
    void showTotalScore();
    int* getMergeResult() { return &_mergeResult; }
    // The last running crush effect has ended: the pass ends.
    void onAllEfxEnd();
    int incCandyMoveEndCounter() { return ++_moveEndCounter; }

    // True while a pass is being computed or its crush effects still run (from its start to its end event).
    bool isInPass() const { return _passDepth > 0 || _endOwed; }
    // True while this controller dispatches its own merge end.
    bool isDispatchingEnd() const { return _dispatching; }

    // Read access for the turn loop and the tests.
    int getGroupSize() const { return _groupSize; }
    int getNormalCount() const { return _normalCount; }
    int getSpecialPoints() const { return _specialPoints; }
    CANDY_COLOR getMergeColour() const { return _mergeColour; }
    const s_spe_merge& getCombination() const { return _lastCombination; }
    const std::vector<s_kill_obj>& getHitList() const { return _hitList; }
    fenmo2d::Vec2 getPopPos() const { return _popPos; }

  private:
    enum Refusal
    {
        kAccepted = 0,
        kFalling = 1,
        kWaiting = 2,
    };
    struct PendingShow;

    CtlCandyMerge() = default;
    static bool onBoard(const fenmo2d::Vec2& cell);

    void resetData();
    Refusal genMergeArray(const fenmo2d::Vec2& cell);
    void tryJoin(const fenmo2d::Vec2& cell, CANDY_COLOR colour);
    void calcMergeResult();
    void processSpeMerge();
    bool calcNaberTouch();
    void calcSpeDrop();
    void calcWaitForDead();
    bool doWork();
    void rebuildHitList();
    void beatMergeCandy();
    void createMergeCandy();
    void startCombination();
    void finishCandyMerge(bool hit);
    void dispatchEnd(bool hit);
    void showLater(GameCandy* piece);

    int _moveEndCounter = 0;
    int _mergeResult = 0;
    CANDY_COLOR _mergeColour = CANDY_COLOR_NONE;
    fenmo2d::Vec2 _tapPos{-1.f, -1.f};
    std::array<s_kill_obj, kLevelCells> _killMap{};
    std::vector<s_kill_obj> _hitList;
    s_spe_merge _speMerge;
    s_spe_merge _lastCombination;
    std::vector<GameCandy*> _searchQueue; // not owned, valid during the search
    std::vector<GameCandy*> _searched;    // not owned, valid during the search
    GameCandy* _tapped = nullptr;         // not owned, valid during the pass
    fenmo2d::Vec2 _tappedCell{-1.f, -1.f};
    fenmo2d::Vec2 _popPos{-1.f, -1.f};
    int _groupSize = 1;
    int _normalCount = 0;
    int _specialPoints = 0;
    CANDY_COLOR _popColour = CANDY_COLOR_NONE;
    bool _killAll = false;
    bool _soundFlag = false;
    int _passDepth = 0;
    bool _endOwed = false;
    bool _dispatching = false;
    std::weak_ptr<PendingShow> _pendingShow;
};
