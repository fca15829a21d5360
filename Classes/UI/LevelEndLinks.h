#pragma once

// The calls of the level's end popups and of the settings popups into
// services the game does not have yet: the ad facade's interstitial and
// rewarded-video controllers and the level statistics. Each logs one line
// and does what the game does without its service (no ad is ready, a show
// fails and calls its completion, nothing is reported), or runs what a
// test's fake puts in its place. The way to the map goes through the
// loading overlay. Main thread only.

#include <functional>
#include <string>

namespace fenmo2d {
class Node;
}

class LevelEndLinks
{
  public:
    // One report of the level statistics; a lost level leaves movesUsed, score and stars at 0.
    struct LevelReport
    {
        int levelType = 0;
        int levelId = 0;
        int movesUsed = 0;
        int score = 0;
        int stars = 0;
        int skillScore = 0;
        int dropRatePercent = 0;
        std::string actionRecord;
    };

    using Callback = std::function<void()>;

    // What a test puts in place of a missing service: a call with an entry here runs it instead.
    struct Fakes
    {
        std::function<bool(const std::string& page)> interstitialReady;
        std::function<void(const std::string& page, Callback onClosed)> showInterstitial;
        std::function<bool(const std::string& page)> hasVideo;
        std::function<void(const std::string& page, Callback onReward, Callback onClose)> showVideo;
        std::function<void(const LevelReport&)> levelFail;
        std::function<void(const LevelReport&)> levelFinish;
        std::function<void(const LevelReport&)> levelQuit;
        // The loading overlay to the map; openId 0 when the map opens no level's popup.
        std::function<void(int openId)> loadMap;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // Interstitials: whether one of the page is ready (none is; logged once a
    // page, as the title and the map ask every 0.2 s), and a show,
    // whose completion runs when the ad closes or, as here, fails to show.
    static bool isInterstitialReady(const std::string& page);
    static void showInterstitial(const std::string& page, Callback onClosed);
    // Rewarded videos: whether one of the page is ready (none is), and a show
    // (refused here: onClose runs).
    static bool hasVideo(const std::string& page);
    static void showVideo(const std::string& page, Callback onReward, Callback onClose);

    static void levelFailStatistics(const LevelReport& report);
    static void levelFinishStatistics(const LevelReport& report);
    // A level left from the settings popup (moves, score and stars at 0).
    static void levelQuitStatistics(const LevelReport& report);

    // Leaves the level for the map, which opens the popup of openId (0: none):
    // the loading overlay of the map put on `parent` (the running scene when
    // null).
    static void loadMap(int openId, fenmo2d::Node* parent = nullptr);
};
