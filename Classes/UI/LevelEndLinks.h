#pragma once

// The calls of the game's screens and popups into the SDK: the ad facade's
// interstitial and rewarded-video controllers and the level statistics. A
// test's fake runs in place of a call. The ways to the map and into a level
// go through the loading overlay. Main thread only.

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
        std::function<void(int levelId)> levelStart;
        // The loading overlay to the map; openId 0 when the map opens no level's popup.
        std::function<void(int openId)> loadMap;
        // The loading overlay into a level, added to `parent`.
        std::function<void(fenmo2d::Node* parent, int level)> loadGame;
    };
    static Fakes& fakes();
    static void resetFakes() { fakes() = Fakes{}; }

    // Interstitials: whether one of the page is ready, and a show whose
    // completion runs once, when the ad closes or the show fails or is refused.
    static bool isInterstitialReady(const std::string& page);
    static void showInterstitial(const std::string& page, Callback onClosed);
    // Rewarded videos: whether one of the page is ready (when none is, they
    // load again), and a show: onReward when the video grants it, onClose
    // once when it is over or refused.
    static bool hasVideo(const std::string& page);
    static void showVideo(const std::string& page, Callback onReward, Callback onClose);

    // A level starts: the level statistics' start event (the ad layer takes
    // every ad as gone, may ask for floor prices and moves the banner into or
    // out of its in-level mode; the SDK times the level).
    static void levelStartStatistics(int levelId);
    static void levelFailStatistics(const LevelReport& report);
    static void levelFinishStatistics(const LevelReport& report);
    // A level left from the settings popup (moves, score and stars at 0).
    static void levelQuitStatistics(const LevelReport& report);

    // Leaves the level for the map, which opens the popup of openId (0: none):
    // the loading overlay of the map put on `parent` (the running scene when
    // null).
    static void loadMap(int openId, fenmo2d::Node* parent = nullptr);
    // Enters `level` (read into the level holder when another is there)
    // through the loading overlay of the level put on `parent` (the running
    // scene when null).
    static void loadGame(fenmo2d::Node* parent, int level);
};
