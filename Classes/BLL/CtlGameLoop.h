#pragma once

// The turn machine. A turn starts from one of three entries (the level's
// first drop, a tap, a booster), runs the crush pass (CtlCandyMerge) and the
// drop pass (CtlGameCandyDrop), repeating a crush pass without a tap after
// every drop until one hits nothing; then the per-turn steps of the pieces
// with turns run once, the level is checked for a win or a loss, and the hint
// is armed again or the board reshuffled. The crush and drop controllers talk
// back only through "EVENT_CANDY_MERGE_END" and "EVENT_CANDY_DROP_END" and a
// few flags. A tap turn takes no input lock: the board accepts the next tap
// once the drop planning of the previous one is done; such taps share the
// turn's end, and the turn's after-turn steps run once for every tap of it
// that used a move. From the first after-turn step to the turn's finish no
// entry is accepted: a piece step's own pass belongs to its turn.
// Process-wide; init() when the board enters. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "math/Vec2.h"

namespace fenmo2d {
class EventDispatcher;
class EventListenerCustom;
} // namespace fenmo2d

enum LOOP_TYPE : int
{
    LOOP_TYPE_USER_EXCHANGE = 0,
    LOOP_TYPE_KILL_SUPER_CANDY = 1, // no entry starts it
    LOOP_TYPE_IDLE = 2,
    LOOP_TYPE_BOOST_KILL = 3,
    LOOP_TYPE_DROP_FIRST = 4,
};

enum LOOP_STATUS : int
{
    LOOP_STATUS_PLAYING = 0,
    LOOP_STATUS_LOST = 1,
    LOOP_STATUS_WON = 2,
};

class CtlGameLoop
{
  public:
    static constexpr const char* kEventGameStart = "EVENT_GAME_START";
    static constexpr const char* kEventBoostProcess = "EVENT_BOOST_PROCESS";
    // The deferred drop: this key followed by game::_dropCnt in decimal.
    static constexpr const char* kDropKeyPrefix = "CtlGameLoop_onMergeEnd";
    static constexpr float kDropDelay = 0.005f;
    static constexpr const char* kIceEatKey = "SCHEDULE_KEY_ONCE_ICEEAT";
    static constexpr float kIceEatDelay = 0.2f;
    static constexpr const char* kGingerKey = "SCHEDULE_KEY_ONCE_GINGERMOVE";
    static constexpr float kGingerDelay = 0.85f;

    // The after-turn steps, in their order; each runs at most once per turn.
    enum AfterTurnStep
    {
        kStepIceEat,
        kStepGinger,
        kStepClock,
        kStepPiggy,
        kStepDiamond,
        kStepUfo,
        kStepSpare,
        kAfterTurnSteps
    };

    static CtlGameLoop* getInstance();

    // Every flag false, no turn (LOOP_TYPE_IDLE); the loop status stays.
    void init();
    void exit() {}
    void resetLoopStatus() { _loopStatus = LOOP_STATUS_PLAYING; }
    LOOP_STATUS getLoopStatus() const { return _loopStatus; }

    // The level-start turn, when the goal tip closes.
    void startWithDropFirst();
    // A tap turn; only the release cell is used.
    void startWithUserExchange(fenmo2d::Vec2 beginCell, fenmo2d::Vec2 releaseCell);
    // A booster turn over the booster's cells.
    void startWithBoostKill(std::vector<fenmo2d::Vec2>& cells);
    // Whether the entries refuse now: a turn is active and merging, or runs its after-turn steps.
    bool refusesEntry() const { return (_active && _merging) || _afterTurn; }
    // The crush pass of a tap used a move: the turn owes a round of after-turn steps for it.
    void noteMoveUsed();

    void onMergeEnd(bool crushed);
    void onDropEnd();
    void onLoopEnd();
    void onLoopFinish();
    // The drop after a crush, 0.005 s later under its own key.
    void startCandyDropSchedule(bool specialMade, bool secondTime);

    // The points a win adds: 350 per move left, plus d × (30d + 20) for d = board cells − moves left above 0.
    static int winBonus(int movesLeft, int boardCells);

    void setHasWaitForDead(bool wait);
    bool getHasWaitForDead() const { return _hasWaitForDead; }
    // A tap the crush pass refused after the tap entry had begun: the loop is as the entry found it.
    void loopDataRestore();
    void setMergeAgain(bool again) { _mergeAgain = again; }
    void setSpecialMerge(bool special) { _specialMerge = special; }

    void startActive() { _active = true; }
    void stopActive() { _active = false; }
    bool checkActive() const;
    void startMerge() { _merging = true; }
    void stopMerge() { _merging = false; }
    bool checkMerge() const;
    void startBeat() { _beating = true; }
    void stopBeat() { _beating = false; }
    bool checkBeat() const { return _beating; }

    // Read access for the tests and the level player.
    bool isActive() const { return _active; }
    bool isMerging() const { return _merging; }
    LOOP_TYPE getLoopType() const { return _loopType; }
    LOOP_TYPE getSavedLoopType() const { return _savedLoopType; }
    bool getMoveCounted() const { return _moveCounted; }
    bool isStepDone(AfterTurnStep step) const { return _stepDone[step]; }
    bool isInAfterTurn() const { return _afterTurn; }
    int getStepRoundsOwed() const { return _stepRoundsOwed; }

  private:
    // What a tap entry changes, kept so that a refused tap changes nothing.
    struct TapEntrySnapshot
    {
        bool active = false;
        bool moveCounted = false;
        std::array<bool, kAfterTurnSteps> stepDone{};
        bool mergeAgain = false;
        LOOP_TYPE loopType = LOOP_TYPE_IDLE;
        LOOP_TYPE savedLoopType = LOOP_TYPE_IDLE;
    };

    CtlGameLoop();
    ~CtlGameLoop();

    // The refusal shared by the three entries (refusesEntry), with its log lines.
    bool refused(const char* message) const;
    // Listens to the two events on the running director's dispatcher (again after a new director).
    void listen();
    void forgetListeners();
    void handleMergeEnd(void* data);
    void handleDropEnd();
    void addWinBonus();
    // The win and lose checks of a finished turn; true when the level ended.
    bool checkLevelEnd();
    // A crush pass without a tap, later, from a piece step.
    void scheduleFollowUpPass(const char* key, float delay);
    // One round of the after-turn steps from the first not yet done; false when
    // a step sent a pass of its own (the round goes on when that pass ends the turn again).
    bool runAfterTurnSteps();
    // Pieces of the running turn still fall, plan or wait for their drop: its end is still to come.
    bool dropStillOwed() const;

    bool _active = false;
    bool _merging = false;
    bool _beating = false;
    bool _specialMerge = false;
    bool _moveCounted = false;
    std::array<bool, kAfterTurnSteps> _stepDone{};
    LOOP_TYPE _loopType = LOOP_TYPE_IDLE;
    LOOP_TYPE _savedLoopType = LOOP_TYPE_IDLE;
    bool _mergeAgain = false;
    bool _hasWaitForDead = false;
    // The after-turn steps have begun; entries are refused until the turn finishes.
    bool _afterTurn = false;
    // Taps of the running turn that used a move and whose after-turn steps have not run.
    int _stepRoundsOwed = 0;
    LOOP_STATUS _loopStatus = LOOP_STATUS_PLAYING;
    TapEntrySnapshot _tapEntry;
    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while listened to
    fenmo2d::EventListenerCustom* _mergeEndListener = nullptr;
    fenmo2d::EventListenerCustom* _dropEndListener = nullptr;
};
