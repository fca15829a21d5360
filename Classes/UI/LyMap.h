#pragma once

// The scrolling level map: a vertical strip of 260 screens built from eleven
// templates (CustomTableView, bottom up), with the number label of every
// level reached, the hero on the highest level and the lock a little above
// the next milestone, all in map coordinates under "ndEfx", which follows the
// scroll. x runs 0 to 768 across; y from 0 at the bottom of screen 0 upwards.
// The map is the table view's data source and delegate. Main thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "MapTemplates.h"
#include "RIdezLayer.h"
#include "extension/TableViewSmooth.h"

namespace fenmo2d {
class EventDispatcher;
class EventListenerCustom;
class Label;
class Sprite;
} // namespace fenmo2d
class CustomTableView;
class IG_LevelNormal;

class LyMap : public RIdezLayer,
              public fenmo2d::extension::TableViewDelegateSmooth,
              public fenmo2d::extension::TableViewDataSourceSmooth
{
  public:
    static constexpr const char* kSceneFile = "lyMap.scenova";
    static constexpr const char* kLabelFont = "fnt_bian.fnt";
    static constexpr const char* kPopupKey = "openPopupLevel";
    static constexpr const char* kEventStartUnlockLevel = "EVENT_START_UNLOCK_LEVEL";
    static constexpr float kPopupDelay = 0.2f;

    // The strip: screens, the top one's height, width, one cycle of templates 1 to 10.
    static constexpr int kScreenCount = 260;
    static constexpr int kTopScreen = 259;
    static constexpr float kTopScreenHeight = 650.f;
    static constexpr float kMapWidth = 768.f;
    static constexpr int kCycleLevels = 63;
    static constexpr float kCycleHeight = 7277.f;
    // Design size of the strip; above this height-to-width ratio the view grows with the screen.
    static constexpr float kDesignHeight = 1136.f;
    static constexpr float kTallRatio = 1.775f;
    static constexpr float kTallBaseWidth = 640.f;

    // The lock: the map ends this far above the lock level.
    static constexpr float kLockMargin = 300.f;
    static constexpr int kLockOpacity = 180;
    static constexpr float kLockDesignWidth = 700.f;
    static constexpr float kLockDesignHeight = 772.f;

    // Level-number labels: their box in map units and scales below and from level 1,000.
    static constexpr float kLabelWidth = 162.f;
    static constexpr float kLabelHeight = 120.f;
    static constexpr float kLabelScale = 0.3f;
    static constexpr float kLabelScaleFrom1000 = 0.24f;
    static constexpr float kLabelDx = 2.f;
    static constexpr float kLabelDy = -10.f;
    // The hero and the buttons stand at a level's place plus this offset.
    static constexpr float kButtonDx = 54.f;
    static constexpr float kButtonDy = 40.f;
    static constexpr int kEfxZOrder = 999;
    static constexpr int kButtonSlots = 1631;

    // The level advance after a win.
    static constexpr const char* kUnlockSound = "sound_level_open.mp3";
    static constexpr const char* kPassParticle = "efxLevelVectory.plist";
    static constexpr const char* kFruitFile = "IG_MapFruitfly.scenova";
    static constexpr const char* kTipFile = "lyMapTip.scenova";
    static constexpr const char* kUnlockAnimKey = "LyMap_playUnlockAnim";
    static constexpr const char* kPowerFirstKey = "SCHEDULE_ONCE_POWER_ANIM_FIRST";
    static constexpr const char* kPowerAnimKey = "SCHEDULE_ONCE_POWER_ANIM";
    static constexpr const char* kEnterPowerKey = "SCHEDULE_ONCE_ENTER_LYPOWER";
    static constexpr const char* kEnterNormalKey = "SCHEDULE_ONCE_ENTER_NORMALLEVEL";
    static constexpr const char* kTipKey = "IPLAYANIM_LYMAPTIP_IN";
    static constexpr const char* kAdvanceFlowerKey = "IPLAY_ANIM_UNLOCK_FLOWER";
    static constexpr const char* kEventFlowerKey = "IPLAY_ANIM_UNLOCK_FLOWER_OPEN";
    // The walk after the unlock on milestone levels; the hero's walk.
    static constexpr float kMilestoneWalkDelay = 1.5f;
    static constexpr float kWalkSeconds = 0.5f;
    static constexpr float kWalkEaseRate = 2.f;
    // Power system: fruits fly from this level; the first power level and its tip.
    static constexpr int kFruitFromLevel = 7;
    static constexpr int kFirstPowerLevel = 11;
    // Above this level a new level costs a life with the power system.
    static constexpr int kActiveFromLevel = 10;
    static constexpr int kFruits = 5;
    static constexpr float kFirstPowerWalkDelay = 2.2f;
    static constexpr float kTipDelay = 0.7f;
    static constexpr float kPowerWalkDelay = 2.f;
    static constexpr float kNoLifeDelay = 1.8f;
    // Above this highest level the advance runs quicker by kQuickCut seconds.
    static constexpr int kQuickAboveLevel = 20;
    static constexpr float kQuickCut = 0.3f;
    // The fruit's flight: delay and time (quick and not), jump, its wait before hiding.
    static constexpr float kFruitDelay = 0.2f;
    static constexpr float kFruitSeconds = 1.3f;
    static constexpr float kFruitDelayQuick = 0.1f;
    static constexpr float kFruitSecondsQuick = 1.1f;
    static constexpr float kFruitJumpHeight = 100.f;
    static constexpr float kFruitEaseRate = 3.f;
    static constexpr float kFruitHideWait = 0.3f;
    static constexpr int kFruitZOrder = 999;
    static constexpr int kTipZOrder = 1000;

    static LyMap* create();
    // Reads kSceneFile on its own (the map scene reads the map inside its own file).
    static LyMap* Layer();
    ~LyMap() override;

    void onEnter() override;
    void onExit() override;
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    void scrollViewDidScroll(fenmo2d::extension::ScrollViewSmooth* view) override;
    void scrollViewDidZoom(fenmo2d::extension::ScrollViewSmooth* view) override;
    void tableCellTouched(fenmo2d::extension::TableViewSmooth* table,
                          fenmo2d::extension::TableViewCell* cell) override;
    fenmo2d::Size tableCellSizeForIndex(fenmo2d::extension::TableViewSmooth* table, ssize_t idx) override;
    fenmo2d::extension::TableViewCell* tableCellAtIndex(fenmo2d::extension::TableViewSmooth* table,
                                                        ssize_t idx) override;
    ssize_t numberOfCellsInTableView(fenmo2d::extension::TableViewSmooth* table) override;

    // Strip geometry: the template, cycle and size of screen i, and the level
    // before the first one of template t in cycle k.
    static int templateOfIndex(int i);
    static int cycleOfIndex(int i);
    static int firstLevel(int cycle, int t);
    static fenmo2d::Size cellSizeOfIndex(int i);
    // The level above which the map is locked, for the highest level reached and the level count.
    static int lockLevel(int maxLevel, int levelCount);

    // The level's place in map coordinates (any level from 1; those above the
    // level count get the hidden places of the top screen).
    fenmo2d::Vec2 getPositionByLevel(int level);
    // Scrolls at once so that the level's place is at half the window height, or
    // as near as the map's top end allows.
    void setOffsetToLevel(int level);
    // The content offset at which the map's top end reaches the top of the view.
    float getLockPositionY();

    // The rating prompt, or 0.2 s later the popup of the level set by setOpenPopupLevel.
    void openPopupLevel();
    // The rating prompt this map opened has closed: no prompt again on this map, and the level popup.
    void ratingClosed();
    void setOpenPopupLevel(int level) { _popupLevel = level; }
    int getPopupLevel() const { return _popupLevel; }
    void setHasEntered(bool entered) { _hasEntered = entered; }
    bool getHasEntered() const { return _hasEntered; }
    // The gift bar's share of the gift levels passed (unused by the game).
    int getBoostInPrecent() const;

    // The level popup of `level`: it becomes game::_lvId and is loaded; the
    // popup opens unless the running scene holds a tag-1031 child.
    static void showLevelPopup(int level);

    // Entering the map: after a win on the hero's level the advance to the
    // highest level reached; otherwise the popup of setOpenPopupLevel's level.
    void processUnlockInfo();
    // Opens `level` (its record's open flag stored) and starts the advance.
    void playUnlockAnim(int level);
    // The hero's walk to the highest level reached, with the power system's steps.
    void moveToNextLevel();
    // The unlock timeline of `level`: "unlock", or "unlock_flower" from level 11 with the power system.
    static std::string unlockTimeline(int level);
    // 8 and the levels of BOOST_IN_GIFT_SUIPIAN.
    static bool isGiftLevel(int level);

    CustomTableView* getTableView() const { return _tableView; }
    const std::vector<fenmo2d::Label*>& getLevelLabels() const { return _levelLabels; }
    // The label of `level`, or null when it has none.
    fenmo2d::Label* getLevelLabel(int level) const;
    // The button showing `level` now, or null.
    IG_LevelNormal* getLevelButton(int level) const;
    RIdezLayer* getHero() const { return _eleHero; }
    RIdezLayer* getLock() const { return _maplock; }
    fenmo2d::Node* getEfxNode() const { return _ndEfx; }
    MapTemplates& getTemplates() { return _templates; }

  protected:
    LyMap();

  private:
    void buildLabels();
    void placeHero();
    void placeLock();
    // The window's height in design units.
    static float windowHeight();

    // The place of level `level`'s button in `space`: the button's origin, or
    // the level's place in the map when no screen shows the button.
    fenmo2d::Vec2 buttonPlace(int level, fenmo2d::Node* space);
    void playOnButton(int level, const std::string& timeline);
    void showLabelOf(int level);
    // The hero walks from the place of level - 1 to that of `level`; `wait` later `arrived` runs.
    void walkHero(int level, std::function<void()> arrived, float wait = 0.f);
    // The hero stands on `level`: its label, "now" (unless `now` is false), and its popup.
    void arriveAt(int level, bool now, bool popup);
    void flyFruit(int level);
    void showPowerTip(int level);
    // A life flies to button `level` and opens it; on the map's advance the hero's level moves too.
    void flyLifeTo(int level, bool advance);
    void onUnlockLevelEvent();

    fenmo2d::Node* _lbNumStringLayer = nullptr;
    RIdezLayer* _eleHero = nullptr;
    RIdezLayer* _maplock = nullptr;
    fenmo2d::Sprite* _spLock = nullptr;
    fenmo2d::Sprite* _spLock2 = nullptr;
    fenmo2d::Node* _ndEfx = nullptr;
    CustomTableView* _tableView = nullptr;     // a child of the map
    std::vector<fenmo2d::Label*> _levelLabels; // children of "lbNumStringLayer"
    std::array<IG_LevelNormal*, kButtonSlots> _levelButtons{};
    int _popupLevel = 0;
    bool _hasEntered = false;
    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while the listener is registered
    fenmo2d::EventListenerCustom* _unlockListener = nullptr;
    MapTemplates _templates;
};

class LyMapLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyMapLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyMapLoader() = default;
};
