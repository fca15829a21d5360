#pragma once

// The headless level player: plays a level of the game's set (or one written
// in the level source form) in the game's own level scene (DavGameLayer: the
// in-game layer with its goal panel, moves or time, score bar and stars, and
// the board), tapping by a rule through the board's touch listener, stepping
// the engine's clock, and reporting each turn (the board as text) and the end
// (moves, score, stars, how it ended). The level starts as the game starts
// it: the scene's load and entry steps, the goal tip, then the first drop; a
// time level's clock is the in-game layer's. A level ends with the bonus time
// and the call of the win popup, or with the loss and the call of the lose
// popup 1.5 s later; the player waits for that call. It checks the board's
// invariants after every turn.
//
// Add a scenario with a TapStrategy of your own (or a scripted list of cells)
// and an afterTurn observer. Needs a director with a GL view (headless is
// enough) and the game package prepared once (prepare()). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "math/Vec2.h"

namespace fenmo2d {
class Node;
class Scene;
} // namespace fenmo2d

class CtlTileMap;
class LyGame;

namespace levelplay {

class LevelPlayer;

// How a level ended (or why the player stopped).
enum class EndState
{
    Playing,    // not ended yet
    Won,        // the goals are reached
    Lost,       // lost another way (a ginger home, a clock at 0, no deal left)
    OutOfMoves, // lost: a move level with no move left
    OutOfTime,  // lost: a time level whose clock ran out
    NoTap,      // the strategy found no cell to tap (a reshuffle always leaves a tap or a loss)
    TapLimit,   // the player's own tap limit
    Stuck,      // a turn did not settle in time
    NotLoaded,  // the level could not be read or built
};
const char* endStateName(EndState state);

// Chooses the next cell to tap on a settled board; nothing ends the level with NoTap.
class TapStrategy
{
  public:
    virtual ~TapStrategy() = default;
    virtual std::optional<fenmo2d::Vec2> nextTap(LevelPlayer& player) = 0;
};

// A cell of the largest tappable group (a group of 2 or more, or a lone special).
std::unique_ptr<TapStrategy> largestGroup();
// The group worth most to the goals left: goal colours, paper and locks under it, goal pieces
// and hazards beside it, cells below a falling collectable, a special a goal asks for.
std::unique_ptr<TapStrategy> goalAware();
// Idles on the settled board until the idle hint shows, then taps its first
// cell (the largest group when no hint shows within a second of its time).
std::unique_ptr<TapStrategy> idleHint();
// A cell of a tappable group drawn by its own generator (the game's stays untouched).
std::unique_ptr<TapStrategy> randomGroup(unsigned int seed);
// The cells in order; then nothing.
std::unique_ptr<TapStrategy> scripted(std::vector<fenmo2d::Vec2> cells);

// The share of levels won, by range of 100 levels (1-100, 101-200 ...).
class WinTally
{
  public:
    struct Range
    {
        int first = 0;
        int last = 0;
        int played = 0;
        int won = 0;
    };
    void add(int level, EndState end);
    // The ranges with at least one level played, in level order.
    std::vector<Range> ranges() const;
    // One line per range: "levels 101-200: won 84 of 100 (84 %)".
    void print(std::ostream& out) const;

  private:
    std::vector<Range> _ranges; // by range index
};

struct Options
{
    // The level of the game's set (levelType 4: the "_new150" files), or, when
    // levelSource is not empty, the level written in the source form.
    int level = 1;
    int levelType = 0;
    std::string levelSource;
    // Seed of the game's random generator at level start.
    unsigned int seed = 1;
    int maxTaps = 200;
    // Seconds of one frame, and how long a turn may take to settle.
    float frame = 1.f / 60.f;
    float settleSeconds = 60.f;
    // Tap again as soon as the loop accepts a tap (pieces may still fall), not on a settled board.
    bool eager = false;
    // The board as text after every turn, and the end, to this stream.
    std::ostream* out = nullptr;
    // Opens the level's gift bag (a player past level 16) once it is full, on a settled board
    // before the next tap, and confirms the reveal: the gift goes to the booster bar.
    bool openGifts = true;
};

// One turn as the player saw it.
struct TurnRecord
{
    int index = 0;
    fenmo2d::Vec2 cell{-1.f, -1.f};
    int groupSize = 0;
    int movesLeft = 0;
    int score = 0;
    float seconds = 0.f; // clock time the turn took to settle
};

struct Result
{
    EndState end = EndState::Playing;
    int level = 0;
    int taps = 0;
    int movesUsed = 0;
    int movesLeft = 0;
    int score = 0;
    int stars = 0;
    float seconds = 0.f;   // clock time of the whole level
    int reshuffles = 0;    // reshuffles that dealt the board (each dealt it once or more)
    int hints = 0;         // idle hints shown
    int gifts = 0;         // gift bags opened and handed over
    int tutorialSteps = 0; // tutorial steps closed by a tap on their button
    // What the level layer was asked to show at the end: the win popup's stars,
    // the lose popup's LOSE_CONDITION; 0 when it was not asked (yet).
    int winPopupStars = 0;
    int losePopup = 0;
    // Broken invariants, each with the turn it was seen after.
    std::vector<std::string> violations;
};

class LevelPlayer
{
  public:
    // Once per process, with a GL view attached to the director: the start-up
    // steps the board needs and the object pools, reading the package at packageDir.
    static bool prepare(const std::string& packageDir);

    LevelPlayer(Options options, std::unique_ptr<TapStrategy> strategy);
    ~LevelPlayer();
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // Reads the level, enters a new level scene in place of the running one,
    // lets the goal tip play and the first drop settle. False (end NotLoaded or
    // Stuck) when that fails.
    bool start();
    // Taps until the level ends; the result.
    Result play();
    // One turn: the strategy's cell tapped and played out. False when the level has ended.
    bool playTurn();
    // When a tutorial step lies over the level: taps its button "callbackBtn"
    // through the view and runs frames until the step has gone. False when no
    // step is shown, or when it has no button or stays (each a violation).
    bool pressTutorialStep();
    // Touches the cell's centre through the board's touch listener (press and release).
    void tap(const fenmo2d::Vec2& cell);
    // One phase of a touch (0 press, 1 move, 2 release) at a point of the design space.
    void touch(int phase, const fenmo2d::Vec2& point);
    // The design-space point of a cell's centre.
    fenmo2d::Vec2 pointOf(const fenmo2d::Vec2& cell) const;
    // Frames until the board is settled or `seconds` have passed; true when
    // settled. A waiting reshuffle and its flights count as not settled.
    bool settle(float seconds);
    // Frames until the loop accepts a tap (the board may still be moving).
    bool waitUntilTappable(float seconds);
    // Frames of the engine's clock; each notes a reshuffle's deal and a hint shown.
    void stepFrames(int frames);
    // Clock seconds since the level started.
    float clock() const { return _clock; }
    int reshuffles() const { return _reshuffles; }
    int hints() const { return _hints; }

    // Nothing moves, plans, waits or is scheduled; no turn runs.
    bool isSettled() const;
    // The loop's, the drop's and the falling pieces' state in one line (for a stuck turn).
    std::string stateText() const;
    // How the level stands now (Playing while it goes on).
    EndState checkEnd();
    // The board's invariants on a settled board: one message per broken one.
    std::vector<std::string> checkInvariants() const { return invariantsOf(_board); }
    // The same for any settled board of a running level (none without a board).
    static std::vector<std::string> invariantsOf(CtlTileMap* board);
    // The board as text: one line per used row, a token of three characters per cell.
    std::string boardText() const;
    Result result() const;

    // Tappable groups of the board now, largest first (each a list of cells).
    std::vector<std::vector<fenmo2d::Vec2>> tappableGroups() const;
    CtlTileMap* board() const { return _board; }
    // The level scene's in-game layer; null before start() or when the scene did not read.
    LyGame* levelLayer() const { return _layer; }
    // The goal tip is still on the level layer.
    bool tipShowing() const;
    // Taps the full gift bag and confirms its reveal; true when the gift reached the booster bar.
    bool openGiftBag();
    const Options& options() const { return _options; }
    const std::vector<TurnRecord>& turns() const { return _turns; }
    // Replayed steps the level layer has scheduled.
    int replaySteps() const;
    // The board's shakes so far, in order: 'S' both ways, 'H' sideways, 'V' up and down.
    std::string shakes() const;
    // Called after every turn, with the board settled.
    std::function<void(LevelPlayer&, const TurnRecord&)> afterTurn;

  private:
    void report(const std::string& line) const;
    void noteViolations(const std::string& when);
    void finish(EndState end);
    // After a frame: a deal that was waiting and is gone, a hint that has appeared.
    void watchIdleAndReshuffle();
    // After a level end: frames until the level layer is asked for its popup.
    void awaitPopup(EndState end);

    Options _options;
    std::unique_ptr<TapStrategy> _strategy;
    fenmo2d::Scene* _scene = nullptr; // retained
    CtlTileMap* _board = nullptr;     // owned by the scene
    LyGame* _layer = nullptr;         // owned by the scene
    std::vector<TurnRecord> _turns;
    std::vector<std::string> _violations;
    EndState _end = EndState::Playing;
    float _clock = 0.f;
    int _taps = 0;
    int _reshuffles = 0;
    int _hints = 0;
    int _gifts = 0;
    int _tutorialSteps = 0;
    bool _dealWaiting = false;
    bool _hintShown = false;
    float _hintArmedAt = -1.f; // clock when the hint was first seen armed, or -1
};

} // namespace levelplay
