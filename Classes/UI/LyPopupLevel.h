#pragma once

// The popup a tap on a playable level opens over the map: the level number,
// the level's goals (up to four cells, centred), the pre-level gift (an egg
// holding a gift box, IG_BoostGiftEgg) and a hand that points at the gift
// or at the play button. Play leaves through the loading overlay into the
// level; close and the Back key take the popup away. It takes no life and
// reports nothing. While it lives it is game::_lyPopupLevel (when its opener
// stored it there) and carries the tag kPopupTag. Main thread only.

#include <string>

#include "RIdezLayer.h"

namespace fenmo2d {
class Label;
}

class CellGoal;
class IG_BoostGiftEgg;
class RIdezBtn;

class LyPopupLevel : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyPopupLevel.scenova";
    // The tag of the one popup a scene may show at a time.
    static constexpr int kPopupTag = 1031;
    static constexpr const char* kOpenSound = "sound_game_window.mp3";
    static constexpr const char* kHandFile = "IG_Hand.scenova";
    static constexpr const char* kHandKey = "SCHEDULE_ONCE_SHOUZHI_SETVISIBLE";
    static constexpr const char* kPlayKey = "LyPopupLevel_out";
    static constexpr const char* kCloseKey = "remove";
    static constexpr int kGoalCells = 4;
    // Levels after the gift level whose popup still points at the gift.
    static constexpr int kGiftHandLevels = 10;
    static constexpr float kHandDelay = 0.5f;
    // The hand's delay on the gift level while it is the highest level reached.
    static constexpr float kFirstGiftHandDelay = 2.0f;

    static LyPopupLevel* create();
    ~LyPopupLevel() override;
    // A new popup read from kSceneFile, not yet in a scene; null (logged) when unreadable.
    static LyPopupLevel* Layer();
    // The opening protocol of the map and the level buttons: nothing while the
    // running scene has a child tagged kPopupTag; otherwise shows `level`
    // (game::_lvId, its data loaded into the level holder when another level
    // is there) in a new popup, stored in game::_lyPopupLevel, on the running
    // scene. The popup, or null.
    static LyPopupLevel* open(int level);
    // The level from which every popup offers the gift box.
    static int giftLevel();

    // Binds the members and buttons, plays the opening sound, listens to the
    // Back key and empties the free-booster list.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Shows the level, its goals, the egg or box and schedules the hand.
    void onEnter() override;
    void onKeyBack() override;

    void onPlayClick(RIdezBtn* button, int tag);
    void onCloseClick(RIdezBtn* button, int tag);

    fenmo2d::Node* getGiftHandHolder() const { return _ndHandGift; }
    fenmo2d::Node* getPlayHandHolder() const { return _ndHandPlay; }
    RIdezLayer* getPlayHand() const { return _handPlay; }
    IG_BoostGiftEgg* getEgg() const { return _egg; }
    // Closing or playing has begun.
    bool isLeaving() const { return _leaving; }

  protected:
    LyPopupLevel() = default;

  private:
    void showGoals();
    void showGift();
    void scheduleHand();
    void placeHands();
    // Hides the hands and plays "out", then enters the level or goes; the first way out wins.
    void leave(bool play);

    fenmo2d::Node* _ndHandGift = nullptr;
    fenmo2d::Node* _ndHandPlay = nullptr;
    RIdezLayer* _handGift = nullptr;
    RIdezLayer* _handPlay = nullptr;
    fenmo2d::Node* _ndTarget = nullptr;
    CellGoal* _goals[kGoalCells] = {};
    fenmo2d::Label* _lbLevel = nullptr;
    RIdezBtn* _btnX = nullptr;
    RIdezBtn* _btnPlay = nullptr;
    fenmo2d::Node* _ndNormal = nullptr;
    fenmo2d::Node* _ndEgg = nullptr;
    IG_BoostGiftEgg* _egg = nullptr;
    // nd_target's x as the file lays it out.
    float _targetLayoutX = 0.f;
    bool _leaving = false;
};

class LyPopupLevelLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyPopupLevelLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyPopupLevelLoader() = default;
};
