#pragma once

// The row of five booster buttons under the board (class "IG_BoostBar" of
// the level scene). When it enters it builds a button on each placeholder,
// takes over the boosters the player brought into the level and gives the
// first one to the third slot. While it lives it is game::_igBoostBar and
// the board's booster hooks: a touch while a booster targets goes to the
// selected button, a recorded booster use is replayed on it. Main thread only.

#include <string>
#include <vector>

#include "BoostBarHooks.h"
#include "GameTables.h"
#include "RIdezLayer.h"

class IG_Boost;

class IG_BoostBar : public RIdezLayer, public BoostBarHooks
{
  public:
    static constexpr const char* kSceneFile = "IG_BoostBar.scenova";
    static constexpr int kSlots = 5;
    // The slot of the brought-in booster (list index).
    static constexpr int kBroughtInSlot = 2;
    static constexpr const char* kReplayKeyFirst = "SCHEDULE_ONCE_BOOSTUSRACT_PLAY1";
    static constexpr const char* kReplayKeySecond = "SCHEDULE_ONCE_BOOSTUSRACT_PLAY2";
    static constexpr float kReplayDelay = 0.2f;
    // The flight of the brought-in booster to its slot.
    static constexpr float kFlyTime = 1.5f;
    static constexpr float kFlyHeight = 100.f;
    static constexpr float kFlyEaseRate = 3.f;

    static IG_BoostBar* create();
    // A bar read from kSceneFile; null when unreadable.
    static IG_BoostBar* Layer();
    ~IG_BoostBar() override;

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onEnter() override;

    const std::vector<IG_Boost*>& getBoostArray() const { return _buttons; }
    const std::vector<s_boost_cfg>& getBoostOutArray() const { return _broughtIn; }
    int getBoostLen() const { return _slotsInUse; }
    void addBoostLen() { ++_slotsInUse; }
    void unSelectBoost();
    // The first selected button in slot order; null when none is.
    IG_Boost* getBoostSelect() const;
    // The first button of that kind in slot order; null when none has it.
    IG_Boost* getBoostNode(int kind) const;
    void onlyEnableBoost(int kind);
    void enableAllBoost(bool on);
    // The third slot gets the first brought-in booster.
    void initBoost();
    // The list index a gift takes: the slot after those in use (the second
    // slot once more than four are), moved on to the next slot without a
    // booster when a brought-in one holds it; -1 when every slot holds one.
    int giftSlotIndex() const;
    // Flies the brought-in booster from a booster effect under `parent` to the third slot, which it then
    // shows.
    void playBoostoutGetAnim(fenmo2d::Node* parent);

    // BoostBarHooks.
    void boostGesture(int phase, fenmo2d::Touch* touch, fenmo2d::Event* event) override;
    void replayBoost(const fenmo2d::Vec2& cell, int kind) override;

  protected:
    IG_BoostBar();

  private:
    std::vector<fenmo2d::Node*> _placeholders;
    fenmo2d::Node* _boostNd = nullptr;
    std::vector<IG_Boost*> _buttons; // children of _boostNd
    std::vector<s_boost_cfg> _broughtIn;
    int _slotsInUse = 0;
};

class IG_BoostBarLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostBarLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostBarLoader() = default;
};
