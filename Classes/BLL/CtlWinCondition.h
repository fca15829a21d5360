#pragma once

// The level's goals and the win. Up to four goals, each a WIN_CANDY kind with
// a count still to reach; every dying piece and every cleared paper layer or
// lock is mapped to a goal kind and lowers the first goal of that kind, and
// a copy of the goal picture flies from the board into the goal panel, where
// the count follows when it lands (a tick once the goal is done). When every
// count is 0 the level is won: the turn's win check records the skill
// values, locks input and runs the bonus time, which turns the moves left
// into points and ends in the level layer's win popup. The board and the
// level layer are reached through game::_ctlTileMap and LevelLayerHooks; all
// timers run on the board node. Process-wide; init() when the level layer
// enters. Main thread only.

#include <string>
#include <vector>

#include "math/Vec2.h"

namespace fenmo2d {
class EventDispatcher;
class EventListenerCustom;
class Label;
class Node;
class Sprite;
} // namespace fenmo2d

class GameCandy;
class GameTile;

// Goal kinds: what a crushed piece or a cleared tile layer counts toward.
enum WIN_CANDY : int
{
    WIN_CANDY_NONE = -1,
    WIN_CANDY_RED = 0,
    WIN_CANDY_YELLOW = 1,
    WIN_CANDY_BLUE = 2,
    WIN_CANDY_GREEN = 3,
    WIN_CANDY_PURPLE = 4,
    WIN_CANDY_ORANGE = 5,
    WIN_CANDY_GINGER = 6,
    WIN_CANDY_PAPER = 7,
    WIN_CANDY_DROP_1 = 8,
    WIN_CANDY_DROP_2 = 9,
    WIN_CANDY_DROP_3 = 10,
    WIN_CANDY_DROP_4 = 11,
    WIN_CANDY_DROP_5 = 12,
    WIN_CANDY_DOUGHNUT = 13,
    WIN_CANDY_COCO = 14,
    WIN_CANDY_HV = 15,
    WIN_CANDY_LOCK = 16,
    WIN_CANDY_RAINBOW = 17,
    WIN_CANDY_GENERIC_9 = 18,
    WIN_CANDY_BOMB = 19,
    WIN_CANDY_GENERIC_4 = 20,
    WIN_CANDY_GENERIC_17 = 21,
    WIN_CANDY_GENERIC_23 = 22,
    WIN_CANDY_GENERIC_22_RED = 23,
    WIN_CANDY_GENERIC_22_YELLOW = 24,
    WIN_CANDY_GENERIC_22_BLUE = 25,
    WIN_CANDY_GENERIC_22_GREEN = 26,
    WIN_CANDY_GENERIC_22_ORANGE = 27,
    WIN_CANDY_GENERIC_22_PURPLE = 28,
    // 29 has no name: nothing counts toward it.
    WIN_CANDY_ICE_EAT = 30,
    WIN_CANDY_DOUGHNUT_COLOR = 31,
    WIN_CANDY_COCO_COLOR = 32,
    WIN_CANDY_TOAST = 33,
    WIN_CANDY_PIGGY = 34,
    WIN_CANDY_SWAP_PIGGY = 35,
    WIN_CANDY_VARIABLE_RED = 36,
    WIN_CANDY_VARIABLE_YELLOW = 37,
    WIN_CANDY_VARIABLE_BLUE = 38,
    WIN_CANDY_VARIABLE_GREEN = 39,
    WIN_CANDY_VARIABLE_PURPLE = 40,
    WIN_CANDY_VARIABLE_ORANGE = 41,
    WIN_CANDY_GENERIC_31 = 42,
    WIN_CANDY_DROP_6 = 43,
    WIN_CANDY_DROP_7 = 44,
    WIN_CANDY_DROP_8 = 45,
    WIN_CANDY_HAT = 46,
    WIN_CANDY_GIFT = 47,
    WIN_CANDY_EGG = 48,
    WIN_CANDY_UFO = 49,
    WIN_CANDY_COCO_METAL = 50,
};

class CtlWinCondition
{
  public:
    // The goal panel's cells: goals past this many are ignored (logged).
    static constexpr int kMaxGoals = 4;
    static constexpr const char* kEventIceEat = "EVENT_ICEEATE_EATCANDY";
    static constexpr const char* kTickPicture = "ui_win_tick.png";

    // Flight times (seconds) and shape.
    static constexpr float kFlightBase = 0.9f;
    static constexpr float kFlightBasePiggy = 1.5f;
    static constexpr float kFlightPerRow = 0.05f;
    static constexpr float kFlightPerFlightUnderWay = 0.06f;
    static constexpr float kPulseBack = 0.25f;
    static constexpr float kFlightStartScale = 1.3f;
    static constexpr float kFlightPulseScale = 1.8f;
    // Points of each remaining move during the bonus time.
    static constexpr int kBonusMovePoints = 250;

    static constexpr const char* kPlayBonusTimeKey = "SCHEDULE_ONCE_PLAYBONUSTIME";
    static constexpr const char* kBonusEffectKey = "SCHEDULE_KEY_ONCE_PLAYBOUNSTIME";
    static constexpr const char* kAddMoveScoreKey = "SCHEDULE_KEY_ADDMOVESCORE";
    static constexpr const char* kShowWinKey = "SCHEDULE_KEY_ONCE_SHOWGAMEWINLAYER";
    static constexpr const char* kBonusAnimKey = "SCHEDULE_KEY_ONCE_PLAYBOUNSTIMEANIM";
    static constexpr const char* kBonusTimeFile = "efx_BonusTime.scenova";
    static constexpr const char* kBonusTimeline = "youwin";

    static CtlWinCondition* getInstance();

    // The goal kind a piece counts toward by its type, colour and state; WIN_CANDY_NONE for none.
    static int getCandyConditionName(GameCandy* piece);
    // The scene file a goal flight of that kind is drawn with; "" for the goal picture.
    static std::string flightSceneFile(int kind);
    // Whether the kind is a falling collectable's (8 to 12, 43 to 45).
    static bool isDropKind(int kind);
    // Seconds of a goal flight from that row with `underWay` flights of its goal still in the air.
    static float flightDuration(int kind, float row, int underWay);

    // Level start: the level's goals (at most kMaxGoals) into the panel's cells, centred.
    void init();
    // Level end: lets go of the panel's pictures and labels, and of the goals.
    void exit();

    // A piece died: its goal is lowered by its goal units, with the flight.
    void checkCandyCondition(GameCandy* piece);
    // A tile lost a lock (attr 4) or a paper layer (attr 2); true when a goal was lowered.
    bool checkTileCondition(GameTile* tile, int attr);
    // Sets the won flag when every count is 0 or less.
    void checkAllConditionDone();
    // The win check of a finished turn: false until won; the first call after
    // that starts the bonus time, later ones only answer true.
    bool checkGameWin();
    bool getGameWin() const { return _won; }
    void setGameWin() { _won = true; }
    void resetGameWin() { _won = false; }
    // The first goal still above 0, or -1 once won.
    int getRandomTargetSpIndex() const;

    const std::vector<int>& getConditionNumArray() const { return _counts; }
    const std::vector<int>& getConditionKinds() const { return _kinds; }
    // Index of the first goal of that kind, or -1.
    int getConditionIndex(int kind) const;
    // The goal picture's world position; (0, 0) without one.
    fenmo2d::Vec2 getGoalPosition(int index) const;
    // Goal flights in the air per goal.
    const std::vector<float>& getFlights() const { return _flights; }

    void setIsBonusTimeDoing(bool doing) { _bonusTimeDoing = doing; }
    bool getIsBonusTimeDoing() const { return _bonusTimeDoing; }

    // pos and logicPos: the piece's board position and cell.
    void startFlyAnim(fenmo2d::Vec2 pos, int index, int kind, int num, bool flyDisable,
                      fenmo2d::Vec2 logicPos, bool isDrop);
    void startBoostProgressFlyAnim(fenmo2d::Vec2 pos, int num);
    // "EVENT_ICEEATE_EATCANDY": the ice-eater goal needs one more.
    void updateIceEatNum();

    // Bonus time: the main sequence, its short form, one frame of the move scoring, the hand-over to the win
    // popup.
    void playBonusTime();
    void playBonusTimeAnim();
    void addMoveScore();
    void showGameWinLayer();

  private:
    CtlWinCondition() = default;

    void listen();
    void forgetListener();
    void releaseCells();
    // The landing of a flight into goal `index`.
    void arrive(int index, int num, bool flyDisable);
    // The effect layer of the bonus time, added to the level layer; false (logged) when it cannot be shown.
    bool showBonusEffect();
    // The falling collectable's way out sideways, from pos.
    void runExitPath(fenmo2d::Node* flyer, int kind, const fenmo2d::Vec2& pos, const fenmo2d::Vec2& cell,
                     int index, int num, bool isDrop);

    std::vector<fenmo2d::Sprite*> _sprites; // retained; null where a cell had none
    std::vector<fenmo2d::Label*> _labels;   // retained; null where a cell had none
    std::vector<int> _counts;
    std::vector<float> _flights;
    std::vector<int> _kinds;
    bool _won = false;
    fenmo2d::EventListenerCustom* _iceEatListener = nullptr;
    bool _bonusTimeDoing = false;
    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while listened to
};
