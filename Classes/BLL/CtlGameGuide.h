#pragma once

// The tutorial of the early levels: when a level with a record in
// GAME_GUIDE_INFO starts, the controller waits for the record's start event
// (the end of the first drop) and lays the record's steps over the in-game
// layer one at a time; each step's button "callbackBtn" closes it and shows
// the next, and after the last one the idle hint is armed again. The booster
// tutorials of BOOST_GUIDE_INFO run the same way from boostGuide(). A step
// file that does not load or has no button ends the tutorial (logged): a
// step without a button could never be closed. Process-wide; init() when
// the in-game layer enters, leaveLevel() when it leaves. Main thread only.

#include <string>
#include <vector>

#include "GameTables.h"

namespace fenmo2d {
class EventDispatcher;
class EventListenerCustom;
} // namespace fenmo2d

class RIdezLayer;

class CtlGameGuide
{
  public:
    // The member of a step file whose click closes the step.
    static constexpr const char* kButton = "callbackBtn";
    // Fixed priority of the start-event listener.
    static constexpr int kListenerPriority = 1;

    static CtlGameGuide* getInstance();

    // At level start: a listener left by an earlier level goes, then the
    // level's record (game::_lvId) is looked up and, when there is one, its
    // start event is listened for.
    void init();
    // The level tutorial of that level id (the last of several), or null.
    static const s_guide_lv_infos* findGuide(int lvId);
    // The booster tutorial of that BOOST_KIND, or null.
    static const s_guide_lv_infos* findBoostGuide(int kind);
    // The record of that id in the list; the last one when several match; null when none.
    static const s_guide_lv_infos* findIn(const std::vector<s_guide_lv_infos>& records, int id);
    // Shows the next step, or ends the tutorial after the last one.
    void next();
    // Ends the tutorial: the listener removed, the idle hint armed.
    void exit();
    // Starts the booster tutorial of that kind when it has one.
    void boostGuide(int kind);
    // Runs a record as init() runs the level's: index 0 and a listener for
    // its start event, an earlier listener removed first. The record must
    // outlive its run.
    void start(const s_guide_lv_infos* guide);
    // The level is left, maybe half way through its tutorial: the listener
    // removed and the record forgotten; the step goes with the layer. No hint.
    void leaveLevel();

    // The running record (null when the level has none), the index of the next step.
    const s_guide_lv_infos* getGuide() const { return _guide; }
    int getGuideIndex() const { return _guideIndex; }
    // Whether the start-event listener is registered.
    bool isListening() const { return _listener != nullptr; }
    // The step on the in-game layer now; null when none is shown.
    RIdezLayer* getStep() const;

  private:
    CtlGameGuide() = default;

    void forgetListener();
    // The step held while shown (retained), or none.
    void holdStep(RIdezLayer* step);
    // Run by the step's button: the next step, then this one removed.
    void onStepButton(RIdezLayer* step);

    const s_guide_lv_infos* _guide = nullptr;
    int _guideIndex = 0;
    fenmo2d::EventDispatcher* _dispatcher = nullptr; // retained while listening
    fenmo2d::EventListenerCustom* _listener = nullptr;
    fenmo2d::EventDispatcher* _hooked = nullptr; // the dispatcher whose director has our purge hook
    RIdezLayer* _step = nullptr;                 // retained
};
