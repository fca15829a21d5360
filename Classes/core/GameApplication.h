#pragma once

#include <string>
#include <vector>

#include "TamblinClass/Tool/TamblinDelegate.h"
#include "platform/Application.h"

// The process's single application object and the SDK's game-side listener.
// The launch handler is the game's start-up: the fixed sequence of steps that
// launchSteps() lists. Every entry point runs on the main thread.
class GameApplication : public fenmo2d::Application, public TamblinDelegate
{
  public:
    static constexpr const char* kViewName = "Plumora";
    static constexpr const char* kDefaultEmptyPic = "empty_for_crash.png";
    // The house-ad placements of the map icon and of the game-over icon list.
    static constexpr const char* kMapIconPlacement = "114";
    static constexpr const char* kGameOverPlacement = "116";
    // The user group the SDK is started with.
    static constexpr int kUserGroup = 0;
    // Design size in points; one side follows the screen (see the design-resolution step).
    static constexpr float kDesignWidth = 640.f;
    static constexpr float kDesignHeight = 1136.f;
    // The desktop window's height as a share of the display's.
    static constexpr float kWindowShareOfDisplay = 0.8f;
    // Screens with height / width strictly above this keep the whole design
    // width; 1136 / 640 itself keeps the whole design height.
    static constexpr float kTallScreenRatio = 1.775f;
    static constexpr float kFrameInterval = 1.f / 60.f; // seconds
    static constexpr int kLifeRegenerationSeconds = 1800;
    static constexpr int kLevelCount = 1630;
    static constexpr int kBalanceFromLevel = 15;
    static constexpr int kBalanceFromLevelType3 = 1;
    // The sheet loaded before the power-system globals are set, then the others in load order.
    static constexpr const char* kFirstSheet = "img_ig_candy.plist";
    static constexpr const char* kOtherSheets[] = {
        "img_ig_candy2.plist", "img_game_common.plist", "img_game_goal.plist",    "img_guide.plist",
        "img_ig_boost.plist",  "img_ig_boost2.plist",   "img_ig_candy_ani.plist", "img_ig_tile.plist",
        "img_ig_ui.plist",     "img_plist_efx.plist",   "img_game_map.plist",     "img_game_ads.plist",
        "img_game_power.plist"};

    struct LaunchStep
    {
        int number; // 1-based position in the launch
        const char* name;
        void (*run)(GameApplication& app);
    };
    // The launch sequence in order; applicationDidFinishLaunching runs each step once.
    static const std::vector<LaunchStep>& launchSteps();

    // 8-bit RGBA, 24-bit depth, 8-bit stencil, no multisampling.
    void initGLContextAttrs() override;
    // Runs every launch step; always true.
    bool applicationDidFinishLaunching() override;
    // Frame loop, then the SDK, then the music: stopped or paused in that order.
    void applicationDidEnterBackground() override;
    // Frame loop, then the SDK, then the music: restarted or resumed in that order.
    void applicationWillEnterForeground() override;

    void tamblinInterstitialAdCallback(std::string text) override;
    // The music pauses while a full-screen ad is shown.
    void tamblinInterstitialAdOpen() override;
    void tamblinInterstitialAdClose() override;
};
