#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace gtuser2 {

// One local calendar day of the per-user tracking record: play time, uses,
// level counts, the levels started, the uses begun (with the level last
// started before each), the day's ad placements and its purchases. It is
// stored and uploaded as one line of 14 comma-separated fields; a day that
// was never marked logged in is written as the empty line. The reader takes
// every line the writer makes and never fails: a line of another field count
// gives a day with zero counts, and text that is no number reads 0.
class GTDataDay : public fenmo2d::Ref
{
  public:
    static constexpr size_t kLineFields = 14;
    // The text of an empty list in the line.
    static constexpr const char* kEmptyList = "N";

    struct LevelInfo
    {
        int levelId = 0;
        // 0 started, 1 won, 2 failed, 3 replayed, 4 quit.
        int levelState = 0;
        int levelSeconds = 0;
    };

    struct AdPlacement
    {
        std::string placementName;
        int shouldDisplayCount = 0;
        int netShouldDisplayCount = 0;
        int displayCount = 0;
        int clickCount = 0;
        int tamblinDisplayCount = 0;
    };

    // A new day in the autorelease pool: empty, or read from a stored line.
    static GTDataDay* create();
    static GTDataDay* create(const std::string& line);

    // Zeroes the flag, the counts and the pay and gem values.
    void init();
    // Reads a line (see the class comment); always true.
    bool init(const std::string& line);

    void loginGame() { loggedIn = true; }
    // The day line; "" for a day not logged in.
    std::string toJsonString() const;

    // Placement counters: each cleans the name, marks the day logged in and
    // makes the placement when missing.
    void shouldDisplayPlacement(const std::string& name);
    void netShouldDisplayPlacement(const std::string& name);
    // One should-display taken back, never below 0.
    void cancelDisplayPlacement(const std::string& name);
    void hasDisplayPlacement(const std::string& name);
    void clickPlacement(const std::string& name);
    void tamblinDisplayPlacement(const std::string& name);

    // The name without "*", "|" and ",", which would break the line.
    static std::string _checkPlacementName(const std::string& name);

    bool loggedIn = false;
    int playSeconds = 0;
    int useCount = 0;
    int startCount = 0;
    int winCount = 0;
    int failCount = 0;
    int replayCount = 0;
    int quitCount = 0;
    std::vector<LevelInfo> levelList;
    std::vector<LevelInfo> interruptedLevels;
    // By cleaned name, in byte order.
    std::map<std::string, AdPlacement> placementMap;
    float paySum = 0.f;
    int payCount = 0;
    int gemCost = 0;

  private:
    GTDataDay() = default;

    AdPlacement& placement(const std::string& name);
    std::string _levelListToString() const;
    std::string _placementMapToString() const;
    std::string _interruptedLeveltoString() const;
};

} // namespace gtuser2
