#pragma once

// The in-game layer: everything around the board of the running level (the
// background, the goal panel, the moves or time display, the score label
// and bar with three star markers, the role figure, the settings button,
// the board node, the booster tray and the gift slot, and the two
// board-sized overlays on which effects and floating scores are drawn). It
// exists only as part of "davGameLayer.scenova" (DavGameLayer::Layer). It
// starts the level when the file has been read and when it enters the
// running scene, ticks the clock of time levels, offers the level's hooks
// (LevelLayerHooks, installed while it runs; game::_lyGame), and hosts the
// level end: the win and lose popups, the way back to the map, the rewarded
// continue and the replay pacing. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "LevelLayerHooks.h"
#include "RIdezLayer.h"

namespace fenmo2d {
class EventDispatcher;
class EventListenerCustom;
} // namespace fenmo2d

class CellGoal;
class CtlTileMap;
class IG_BoostGiftBag;
class RIdezBtn;

class LyGame : public RIdezLayer, public LevelLayerHooks
{
  public:
    static constexpr const char* kEventStarReach = "EVENT_STAR_REACH";
    static constexpr const char* kMusic = "sound_game_musicIn.mp3";
    static constexpr const char* kBackground = "bg_ig_1.jpg";
    static constexpr float kBackgroundDesignWidth = 768.f;
    static constexpr float kBackgroundDesignHeight = 1136.f;
    static constexpr const char* kRoleFile = "IG_MoveUiTable.scenova";
    static constexpr const char* kMoveLeftFile = "IG_MoveLeft.scenova";
    static constexpr const char* kTimeKey = "SCHEDULE_KEY_LYGAME_TIMELIMIT";
    static constexpr float kTimeTick = 1.f;
    // Moves above which a finished goal makes the role figure cheer.
    static constexpr int kRoleCheerMoves = 10;
    // The rewarded continue: moves on a move level, seconds on a time level.
    static constexpr int kContinueMoves = 8;
    static constexpr int kContinueSeconds = 15;
    static constexpr const char* kLoseOutKey = "SCHEDULE_LYGAMELOSE_OUT_AND_REMOVE";
    // The continue's extra moves fly to the move counter: seconds, ease-in rate, end scale.
    static constexpr float kStepFlyTime = 1.5f;
    static constexpr float kStepFlyEase = 3.f;
    static constexpr float kStepFlyScale = 0.5f;
    // Replay pacing.
    static constexpr const char* kReplayFinishedKey = "SCHDULE_ONCE_NOT_FINISHED";
    static constexpr float kReplayFinishedInterval = 2.f;
    static constexpr const char* kReplayClickKey = "SCHEDULE_ONCE_PLAY_CLICK_ANIM";
    static constexpr float kReplayClickDelay = 0.8f;
    static constexpr const char* kReplayStepKeyPrefix = "SCHEDULE_ONCE_USER_ACT_PLAY";
    static constexpr float kReplayStepExtra = 1.5f;
    static constexpr unsigned int kReplayDefaultWait = 5;

    static LyGame* create();
    ~LyGame() override;

    // "mm:ss" of a number of seconds, each part two digits at least; below 0 shows "00:00".
    static std::string formatTimeLeft(int seconds);

    // Load completion: the skill switch, music, background, settings button,
    // level number, moves or time (and the life rule), the level-start
    // reports, the action record and the drop balancing.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // After the children: the per-level controllers, the overlays, the gift
    // slot, the goal tip, the drop road and the role figure.
    void onEnter() override;
    void onExit() override;

    // LevelLayerHooks.
    fenmo2d::Node* getLyEfx() override { return _lyEfx; }
    fenmo2d::Node* getLyScore() override { return _lyScore; }
    fenmo2d::Label* getScoreLabel() override { return _lbGameScore; }
    fenmo2d::Sprite* getSpScoreProgress() override { return _spScoreProgress; }
    void updateMove() override;
    void playMoveLeft10Anim() override;
    void playMoveLeft5Anim() override;
    void playRoleMoveLeftAnim() override;
    fenmo2d::Node* getLayerNode() override { return this; }
    std::vector<GoalCellView*> getPassCondition() override;
    void updateOrderUI(int goals) override;
    void playRoleTargetAnim() override;
    void playRoleBonustimeAnim() override;
    fenmo2d::Vec2 getLeftRemovePos() override;
    fenmo2d::Vec2 getRightRemovePos() override;
    fenmo2d::Node* getBoostInProgressNd() override { return _boostInProgressNd; }
    void updateBoostProgress(int n) override;
    void replayGiftBagTap() override;
    fenmo2d::Node* getDropRoad() override;
    void onGameWin(int stars) override;
    void onGameLose(int loseCondition) override;

    // World position of "CandyBornPos"; false without it.
    bool getCandyBornPos(fenmo2d::Vec2* world) override;
    // World position of "lbMoveLimit".
    fenmo2d::Vec2 getMoveLimitPosition() const;
    // The placeholder "giftbag1" (hidden at entry), and the gift bag added in its place (null without a
    // gift).
    fenmo2d::Node* getBoostGiftBag() const { return _giftBag; }
    IG_BoostGiftBag* getShownGiftBag() const { return _shownGiftBag; }
    fenmo2d::Node* getForkBoostNode() const { return _forkBoostNd; }
    CtlTileMap* getTileMap() const { return _tileMap; }
    // The board holder's shakes: horizontal (both names), vertical.
    void tilemapShake() override;
    void tilemapShakeH() override;
    void tilemapShakeV() override;
    void playBoostoutGetAnim();
    void boostUnselectClick();
    void onStarReach(int star);
    void onSetting(RIdezBtn* button, int tag);
    // One clock tick of a time level.
    void updateTime();

    // Leaves the level for the map, which then opens the popup of `level` (retry and next level).
    void backToMap();
    void backToMapAndRetry(int level);
    // The rewarded video's reward: the continue, once per level play.
    void addStepCallback();
    // Replay: schedules the next recorded action.
    void playStep() override;

    RIdezLayer* getRoleFigure() const { return _role; }
    bool isContinueGranted() const { return _continueGranted; }
    // The stars the win popup was opened with, and the lose kind of the last lose popup; 0 before either.
    int getWinStars() const { return _winStars; }
    int getLoseCondition() const { return _loseCondition; }
    int getReplayStep() const { return _replayStep; }
    // The shakes asked for so far, in order: 'S' (tilemapShake), 'H' and 'V'.
    const std::string& getShakes() const { return _shakes; }

  protected:
    LyGame() = default;
    bool init() override;

  private:
    void bindMembers();
    void shake(bool vertical);
    void playMoveLeftCallout(const char* timeline);
    void fillGiftSlot();
    void keepShownGiftBag(IG_BoostGiftBag* bag);
    // The continue's last steps, after the lose popup went.
    // The continue's extra moves fly from the middle to the move counter, then the level resumes.
    void flyExtraMoves();
    void resumeWithExtraMoves();
    void showTimeLeft(int seconds);
    void forgetStarListener();

    fenmo2d::Node* _imgBg = nullptr;
    fenmo2d::Sprite* _spScoreProgress = nullptr;
    fenmo2d::Node* _order = nullptr;
    std::array<CellGoal*, 4> _passConditions{};
    std::array<RIdezLayer*, 3> _stars{};
    fenmo2d::Node* _moveUiTableNd = nullptr;
    fenmo2d::Node* _moveLeftNode = nullptr;
    fenmo2d::Node* _ndMove = nullptr;
    fenmo2d::Node* _ndTime = nullptr;
    fenmo2d::Label* _lbMoveLimit = nullptr;
    fenmo2d::Label* _lbTimeLimit = nullptr;
    fenmo2d::Label* _lbGameScore = nullptr;
    fenmo2d::Label* _lbLevel = nullptr;
    RIdezBtn* _btnSetting = nullptr;
    fenmo2d::Node* _lyScore = nullptr;
    fenmo2d::Node* _lyEfx = nullptr;
    fenmo2d::Node* _leftRemoveNode = nullptr;
    fenmo2d::Node* _rightRemoveNode = nullptr;
    CtlTileMap* _tileMap = nullptr;
    fenmo2d::Node* _giftBag = nullptr;
    IG_BoostGiftBag* _shownGiftBag = nullptr; // retained
    fenmo2d::Node* _boostNd = nullptr;
    fenmo2d::Node* _boostOld = nullptr;
    fenmo2d::Node* _candyBornPos = nullptr;
    fenmo2d::Node* _forkBoostNd = nullptr;
    fenmo2d::Node* _boostoutAnimNd = nullptr;
    fenmo2d::Node* _baseNd = nullptr;
    fenmo2d::Node* _boostInProgressNd = nullptr;
    fenmo2d::Sprite* _dropRoad = nullptr;

    RIdezLayer* _role = nullptr;
    std::vector<GoalCellView*> _goalCells;
    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while the listener is registered
    fenmo2d::EventListenerCustom* _starListener = nullptr;
    int _replayStep = 0;
    std::string _shakes;
    bool _continueGranted = false;
    int _winStars = 0;
    int _loseCondition = 0;
};

class LyGameLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyGameLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyGameLoader() = default;
};
