#pragma once

// One booster button of the booster bar: it shows a booster's art and the
// uses left, and once selected receives the board's touches, works out the
// cells the booster will hit, marks them, runs the booster's action and
// counts one use down. A selected bar button has a show copy on the level
// layer (its fork-booster node) that the player taps to cancel. The actions
// (crushing boosters, glove, type change, reroll) live in IG_BoostAction.cpp.
// Kinds are BOOST_KIND ids 0 to 17; any other id shows the art of entry 1
// and has no action. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CandyKinds.h"
#include "RIdezLayer.h"
#include "extension/Control.h"
#include "math/Vec2.h"

namespace fenmo2d {
class Event;
class Label;
class Sprite;
class Touch;
} // namespace fenmo2d

class GameCandy;

enum BOOST_KIND : int
{
    BOOST_KIND_1_STEP = 0,
    BOOST_KIND_1_RAINBOW = 1,
    BOOST_KIND_1_BOMB = 2,
    BOOST_KIND_2_FORK = 3,
    BOOST_KIND_2_GLOVE = 4,
    BOOST_KIND_2_STRAW = 5,
    BOOST_KIND_2_CLOCK = 6,
    BOOST_KIND_2_HOR = 7,
    BOOST_KIND_2_VER = 8,
    BOOST_KIND_2_STEP = 9,
    BOOST_KIND_2_CHERRY = 10,
    BOOST_KIND_2_XCROSS = 11,
    BOOST_KIND_2_ADDNUM = 12,
    BOOST_KIND_1_HOR = 13,
    BOOST_KIND_1_VER = 14,
    BOOST_KIND_1_BOOM = 15,
    BOOST_KIND_2_REROLL = 16,
    BOOST_KIND_1_HEART = 17,
};

class IG_Boost : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_Boost1.scenova";
    static constexpr const char* kTapSelector = "onBoostTapped";
    static constexpr const char* kUseBoost = "UseBoost";
    static constexpr const char* kGetBoost = "GetBoost";
    static constexpr const char* kNoBoost = "NoBoost";
    static constexpr const char* kSelectSound = "sound_boost_select.mp3";
    static constexpr const char* kUnselectSound = "sound_boost_unSelect.mp3";
    static constexpr const char* kTipFrame = "boost_tip.png";
    static constexpr const char* kEventBoostSelect = "EVENT_BOOST_SELECT";
    // The level layer's timelines and their keys.
    static constexpr const char* kBoostIn = "boost in";
    static constexpr const char* kBoostInKey = "LYGAME_BOOSTIN_PLAY";
    static constexpr const char* kBoostOut = "boost out";
    static constexpr const char* kBoostOutKey = "boost out anim";
    static constexpr int kKinds = 18;

    // Crushing boosters.
    static constexpr const char* kForkFile = "efxBoostFork.scenova";
    static constexpr float kForkDelay = 1.37f;
    static constexpr const char* kForkKeyPiece = "SCHEDULE_BOOST_FORK1";
    static constexpr const char* kForkKeyTile = "SCHEDULE_BOOST_FORK2";
    static constexpr const char* kStrawFile = "efxBoostStraw.scenova";
    static constexpr const char* kStrawKey = "STRAW_HUXI";
    static constexpr float kStrawStep = 0.05f;
    static constexpr const char* kCherryFile = "efxBoostPower.scenova";
    static constexpr float kCherryDelay = 1.8f;
    static constexpr const char* kCherryShakeKey = "SCHEDULEONCE_CHERRY_COOM";
    static constexpr const char* kCherryEfxKey = "tCherry_huxi";
    static constexpr const char* kCherryKey = "SCHEDULE_BOOST_CHERRY_ONCE";
    static constexpr const char* kCrossFile = "efxBoostCrossX.scenova";
    static constexpr float kCrossRowDelay = 1.8f;
    static constexpr float kCrossColumnDelay = 1.4f;
    static constexpr const char* kCrossEfxKey = "tCrossX_huxi";
    static constexpr const char* kCrossRowKey = "SCHEDULE_onXcrossDoWorkHor";
    static constexpr const char* kCrossColumnKey = "SCHEDULE_onXcrossDoWorkVer";
    static constexpr const char* kBeeRowFile = "efxBoostBeeHor.scenova";
    static constexpr const char* kBeeColumnFile = "efxBoostBeeVer.scenova";
    static constexpr int kBeeZOrder = 9;
    static constexpr float kBeeDelay = 1.8f;
    static constexpr const char* kBeeKey = "SCHEDULE_ONCE_BEELOOP";
    static constexpr const char* kBeeEfxKey = "startBeeLoop_in";
    static constexpr const char* kHuxi = "huxi";
    // A booster turn the turn loop would refuse now is tried again this much later.
    static constexpr float kTurnRetry = 0.1f;
    // Glove.
    static constexpr const char* kGloveFile = "efxBoostGlove.scenova";
    static constexpr int kGloveTag = 1;
    static constexpr float kGloveCarryWait = 0.4f;
    static constexpr float kGloveCarryTime = 0.7f;
    static constexpr float kGloveArcAngle = 60.f;
    static constexpr float kGloveOutDelay = 1.4f;
    static constexpr const char* kGloveOutKey = "SCHEDULE_BOOST_GLOVE_1";
    // Type change and reroll.
    static constexpr const char* kChangeFile = "efxChange.scenova";
    static constexpr const char* kChangeSound = "sound_boost_candyChange.mp3";
    static constexpr const char* kOutShowSound = "sound_boost_out_show.mp3";
    static constexpr const char* kCandyEfxKey = "tBoostEfxNode_1";
    static constexpr float kChangeTurnTime = 0.5f;
    static constexpr const char* kNoChangeablePiece = "道具：没有找到可以替换的糖果！";
    static constexpr float kRerollDelay = 0.1f;
    static constexpr const char* kRerollKey = "SCHEDULE_BOOST_REROLL";
    static constexpr float kRerollUnlockDelay = 3.67f;
    static constexpr const char* kRerollUnlockKey = "SCHEDULE_ONCE_REROLL_ENABLE_INPUT";

    // The art of a kind: BOOST_CCBI's entry, entry 1 for ids outside 0 to 17.
    static const std::string& artFile(int kind);
    // The special a type changer makes: 13 horizontal, 14 vertical, 15 bomb, else horizontal.
    static CANDY_TYPE changeTargetType(int kind);

    static IG_Boost* create();
    // A new button read from kSceneFile; null when unreadable.
    static IG_Boost* Layer();
    ~IG_Boost() override;

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                              const std::string& selectorName) override;

    // Gives the button its booster and count.
    void initWithName(int kind, int count);
    void onBoostTapped(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);
    // The end of the level layer's "boost in": the selection is complete.
    void onBoostSelect();
    // Selection without show copy or "boost in", for the replay.
    void playBoostSelected();
    // Deselection without, and with, the sound and the hint.
    void unSelect();
    void boostUnselect();
    // A use is over: one less, unselected.
    void onBoostUseFinish();

    // The board's touches while it targets and this is the bar's selected button.
    void onBoostGestureBegin(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onBoostGestureMove(fenmo2d::Touch* touch, fenmo2d::Event* event);
    void onBoostGestureLeave(fenmo2d::Touch* touch, fenmo2d::Event* event);
    // Preview at a cell: fills the target lists, marks them; true when the booster accepts the cell.
    bool onBoostTip(const fenmo2d::Vec2& cell);
    // Applies the kind on the target lists of the last onBoostTip.
    void onBoostProcess(const fenmo2d::Vec2& cell);
    // One target marker on the effect layer; nothing for a cell with x or y at -1.
    void tipSingleCandy(const fenmo2d::Vec2& cell);

    // A clock piece stands in the board's used area.
    static bool haveCloCandy();
    // A cell of a multi-cell target is hit: a piece that is not a falling
    // collectable, or no piece on a tile that is locked or papered.
    static bool isHitCell(const fenmo2d::Vec2& cell);

    // Crushing boosters: previews (markers on or off) and actions.
    bool startForkTip(const fenmo2d::Vec2& cell, bool markers);
    bool startStrawTip(const fenmo2d::Vec2& cell, bool markers);
    bool startCherryTip(const fenmo2d::Vec2& cell, bool markers);
    bool startXcrossTip(const fenmo2d::Vec2& cell, bool markers);
    bool startBeeTip(const fenmo2d::Vec2& cell, bool markers);
    std::array<fenmo2d::Vec2, 2> getPathForBeeH(const fenmo2d::Vec2& cell) const;
    std::array<fenmo2d::Vec2, 2> getPathForBeeV(const fenmo2d::Vec2& cell) const;
    void onForkDoWork(const fenmo2d::Vec2& cell, bool unused = false);
    void onStrawDoWork(const fenmo2d::Vec2& cell, bool unused = false);
    void onCherryDoWork(const fenmo2d::Vec2& cell, bool unused = false);
    void onXcrossDoWork(const fenmo2d::Vec2& cell, bool unused = false);
    void onBeeDoWork(const fenmo2d::Vec2& cell, bool unused = false);
    void startBeeLoop();
    void beeLoopEnd();

    // Glove.
    bool startGloveTip(const fenmo2d::Vec2& cell, bool markers);
    void onGlovePick1(const fenmo2d::Vec2& cell);
    void onGlovePick2(const fenmo2d::Vec2& cell);
    void onGloveMoveStart();
    void onGloveMoveEnd();

    // Type change and reroll.
    void onChangeCandyTypeDoWork(int kind);
    void showChangeCandyTypeEfx(GameCandy* piece, CANDY_TYPE type, CANDY_COLOR colour);
    void onReroll();

    void setEnable(bool enable) { _enabled = enable; }
    bool isEnable() const { return _enabled; }
    // Shows or hides the art, the count and its background, and enables or disables the button.
    void setBoostNodeVisible(bool visible);
    void setDisableBoostTap(bool disable) { _boostTapDisabled = disable; }
    bool getDisableBoostTap() const { return _boostTapDisabled; }
    bool isSelect() const { return _selected; }
    // The kind (the engine's node name keeps getName()).
    int getKind() const { return _kind; }
    int getCount() const { return _count; }
    // initWithName has given this button a booster.
    bool hasBooster() const { return _given; }
    fenmo2d::Node* getBoostNd() const { return _boostNd; }
    fenmo2d::Node* getBoostOutNd() const { return _boostArt; }
    void removeBoostShow() {}

    IG_Boost* getCopy() const { return _copy; }
    IG_Boost* getCopiedButton() const { return _copied; }
    bool isCopy() const { return _isCopy; }
    fenmo2d::Vec2 getTargetCell() const { return _targetCell; }
    const std::vector<fenmo2d::Vec2>& getTargetList() const { return _targets; }
    const std::vector<fenmo2d::Vec2>& getSecondTargetList() const { return _targets2; }
    fenmo2d::Vec2 getGlovePick1() const { return _glovePick1; }
    fenmo2d::Vec2 getGlovePick2() const { return _glovePick2; }
    fenmo2d::Node* getGloveHolder1() const { return _gloveHolder1; }
    fenmo2d::Node* getGloveHolder2() const { return _gloveHolder2; }
    bool isBeeVertical() const { return _beeVertical; }
    std::array<fenmo2d::Vec2, 2> getBeePath() const { return _beePath; }
    fenmo2d::Node* getBeeEfx() const { return _beeEfx; }

  protected:
    IG_Boost() = default;

  private:
    // The cell under a touch, (-1, -1) when the board holds no piece there.
    static fenmo2d::Vec2 touchCell(fenmo2d::Touch* touch);
    // A use is recorded: the cell and value, the wait since the previous step.
    static void recordUse(const fenmo2d::Vec2& cell, uint8_t value);
    static void lockInput();
    static void releaseInput();
    static void playLevelBoostOut();
    // The effect layer's children go (the markers with them).
    static void clearEffectLayer();
    // A scene file's layer added to the effect layer at the cell's board position (z-order given); null when
    // unreadable.
    static RIdezLayer* addEffectAt(const std::string& file, const fenmo2d::Vec2& cell, int z = 0);
    // The turn loop's booster entry with these cells, now or, while it would
    // refuse them, once it takes them; then `then`.
    void startBoostTurn(std::vector<fenmo2d::Vec2> cells, const std::string& key, std::function<void()> then);
    void addMarkers(const std::vector<fenmo2d::Vec2>& cells, bool markers);
    // The chosen cell of the fork and the bee: refused on a falling collectable or on no piece on a plain
    // tile.
    static bool chosenCellRefused(const fenmo2d::Vec2& cell);
    static bool strawAccepts(GameCandy* piece);
    static bool gloveCanLift(GameCandy* piece);
    // A holder for a lifted piece: a node at the cell on the effect layer with its display copy and glove.
    fenmo2d::Node* makeGloveHolder(const fenmo2d::Vec2& cell, GameCandy* piece);
    static RIdezLayer* gloveOf(fenmo2d::Node* holder);
    void forgetGloveHolders();
    void forgetBeeEfx();
    // The type change found nothing to change: the selection ends, nothing is spent.
    void endUnspent();
    // The show copy leaves the level layer.
    void dropCopy();
    void showCount();

    fenmo2d::Sprite* _imgIcon = nullptr;
    fenmo2d::Label* _lbNum = nullptr;
    fenmo2d::Sprite* _lbBg = nullptr;
    fenmo2d::Node* _boostNd = nullptr;
    fenmo2d::Node* _boostPos = nullptr;
    fenmo2d::Node* _boostArt = nullptr;

    int _kind = 0;
    int _count = 0;
    bool _given = false;
    bool _selected = false;
    bool _enabled = true;
    bool _boostTapDisabled = false;
    IG_Boost* _copy = nullptr;   // child of the level layer's fork-booster node
    IG_Boost* _copied = nullptr; // on a copy: its bar button
    bool _isCopy = false;
    fenmo2d::Vec2 _targetCell{-1.f, -1.f};
    std::vector<fenmo2d::Vec2> _targets;
    std::vector<fenmo2d::Vec2> _targets2;
    fenmo2d::Vec2 _glovePick1{-1.f, -1.f};
    fenmo2d::Vec2 _glovePick2{-1.f, -1.f};
    fenmo2d::Node* _gloveHolder1 = nullptr; // retained while known
    fenmo2d::Node* _gloveHolder2 = nullptr; // retained while known
    RIdezLayer* _beeEfx = nullptr;          // retained while known
    std::array<fenmo2d::Vec2, 2> _beePath{fenmo2d::Vec2(-1.f, -1.f), fenmo2d::Vec2(-1.f, -1.f)};
    bool _beeVertical = false;
};

class IG_BoostLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostLoader() = default;
};
