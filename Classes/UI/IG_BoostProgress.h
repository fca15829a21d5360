#pragma once

// The booster-progress bar of the first plays of levels 12, 14 and 16: it
// stands at the shares of the earlier levels and fills toward this level's
// share as the level's goal units arrive (the goal controller's sparkles),
// its percent label counting up behind it. While it is in the scene it is
// game::_igBoostProgress. Main thread only.

#include "RIdezLayer.h"

namespace fenmo2d {
class Label;
class ProgressTimer;
class Sprite;
} // namespace fenmo2d

class IG_BoostProgress : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "IG_BoostProgress.scenova";
    static constexpr const char* kEventBonusTime = "EVENT_BOOST_IN_PROGRESS_BONUSTIME";
    static constexpr const char* kFinishKey = "progress_finish";
    static constexpr const char* kLabelKey = "SCHEDULE_UPDATELB";
    static constexpr float kLabelTick = 0.1f;
    static constexpr float kBarTime = 0.15f;

    static IG_BoostProgress* create();
    // A new widget read from kSceneFile; null when unreadable.
    static IG_BoostProgress* Layer();
    ~IG_BoostProgress() override;

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Registers itself, sums the level's goals and sets the bar to the earlier levels' shares.
    void onEnter() override;
    void onExit() override;

    // n goal units arrived: the bar moves on; the event once all the level's units are in. The bar's value.
    float updateProgress(int n);
    // Starts the label's count when it is behind the bar; the bar's value.
    float checkCurLbPrecent();
    // One step of the label's count.
    void updateLb();
    fenmo2d::Node* getFlyPosNd() const { return _flyPos; }

    fenmo2d::ProgressTimer* getProgressBar() const { return _bar; }
    float getBase() const { return _base; }
    float getTarget() const { return _target; }
    float getCurrent() const { return _current; }
    int getGoalTotal() const { return _goalTotal; }
    bool isCounting() const { return _counting; }

  protected:
    IG_BoostProgress() = default;

  private:
    void showLabel();

    fenmo2d::Sprite* _spProgress = nullptr;
    fenmo2d::Label* _lbPrecent = nullptr;
    fenmo2d::ProgressTimer* _bar = nullptr;
    float _base = 0.f;
    float _target = 0.f;
    float _current = 0.f;
    int _goalTotal = 0;
    int _collected = 0;
    bool _counting = false;
    float _lbValue = 0.f;
    float _lbStep = 0.f;
    fenmo2d::Node* _flyPos = nullptr;
};

class IG_BoostProgressLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_BoostProgressLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_BoostProgressLoader() = default;
};
