#pragma once

// What fills the cells of the board. Each spawn cell has weighted rule groups
// from the level, each group a weighted list of piece descriptions; on top of
// those weights the controller keeps a live count of the normal candies of
// each colour on the board and, before every refill, boosts one or two
// colours (early in the level the most frequent one, later the colour goal
// furthest from done). The boost's strength adapts to the player's last ten
// results (dropRateBalance). Random fills of the starting board draw from
// their rule group without boosts or limits. Process-wide; reset by init()
// when the board enters. Main thread only.

#include <array>
#include <vector>

#include "CandyKinds.h"
#include "CtlLevelData.h"
#include "math/Vec2.h"

class GameCandy;

class CtlSpawnRate
{
  public:
    // Colour numbers counted: 0 to 6.
    static constexpr int kColourSlots = 7;
    // Boost of a favoured colour without the adaptive balance.
    static constexpr float kDefaultBoost = 4.0f;
    // The two colours' boosts on level set 2 without the balance.
    static constexpr float kTwoColourFirst = 2.0f;
    static constexpr float kTwoColourSecond = 2.5f;
    // A colour holding more than this share of the normal candies is not boosted.
    static constexpr float kMaxShare = 0.4f;
    // Bounds of the adaptive rates.
    static constexpr float kRateMin = 0.2f;
    static constexpr float kRateMax = 5.0f;
    static constexpr float kSecondRateMin = 0.6f;
    static constexpr float kSecondRateMax = 3.0f;
    // Stored results the adaptive balance needs.
    static constexpr int kBalanceResults = 10;
    // Redraws of a spawn cell's rule group before the draw falls back to a plain normal candy.
    static constexpr int kMaxRedraws = 64;

    // One weighted rule group of a spawn cell.
    struct RuleGroup
    {
        int weight = 0;
        std::vector<s_drop_candy_mes> pieces;
    };

    // The adaptive factors from the stored left-move rates (oldest first):
    // the new first rate and the new second rate (level set 2), before
    // clamping, for a stored rate and second rate.
    static float balanceRate(const float* rates, int count, float stored);
    static void balanceTwoRates(const float* rates, int count, float stored, float storedSecond, float* first,
                                float* second);

    static CtlSpawnRate* getInstance();

    // Level start: the spawn cells' rule groups from the level, counts 0,
    // scales 1, counting on, the band switches.
    void init();
    void exit() {}

    // A normal candy of the colour was created: its count grows while counting is on.
    void incNorColor(CANDY_COLOR colour);
    // A normal candy of the colour left the board: its count drops while counting
    // is on; a count already at 0 stays there (logged).
    void decNorColor(CANDY_COLOR colour);
    // Normal candies of the colour on the board (0 for a colour outside 0 to 6).
    int getNorColorNum(CANDY_COLOR colour) const;

    // The colour scales for the next refill, by the share of the allowance left.
    void newDropLogic();
    float getColorScale(CANDY_COLOR colour) const;
    // Draws and creates the piece of a spawn cell (recorded); null (logged) when the cell has no rule group.
    GameCandy* spawnDropCandy(const fenmo2d::Vec2& cell);
    // The piece of a random starting cell: one description of the named rule
    // group, drawn by weight (a random integer in 1 to the weights' sum; the
    // first description whose running sum reaches it), created at the cell
    // and recorded. Null (logged) when the level has no such group or its
    // weights sum to 0 or less.
    GameCandy* spawnInitCandy(const s_rule_grp_cfg& config);

    // Level start of level sets 1 and 3, and of level set 2: the stored rates
    // follow the player's last results (with balance on and ten results stored).
    void dropRateBalance();
    void dropRateBalanceTwoColor();

    int getColoursUsed() const { return _coloursUsed; }
    // Late (0-30 % left), middle (30-50 %) and early (50-100 %) bands.
    bool getBand(int band) const { return _bands[band]; }
    const std::vector<RuleGroup>& getCellRules(const fenmo2d::Vec2& cell) const;

  private:
    enum Band
    {
        kLateBand = 0,
        kMiddleBand = 1,
        kEarlyBands = 2,
    };

    CtlSpawnRate() = default;
    static bool countable(CANDY_COLOR colour) { return colour >= 0 && colour < kColourSlots; }
    // The balance's preconditions: balance on and ten results stored.
    static bool balanceReady();

    float boostValue() const;
    void boostMostFrequent();
    void incRatioOfCurMaxColor();
    void incRatioOfCurMaxTwoColor();
    void incRatioOfWinCondition();
    // The group's descriptions hit a counter at its maximum.
    static bool groupBlocked(const RuleGroup& group);
    // Which group of the cell a draw gives, or -1 with none.
    static int drawGroup(const std::vector<RuleGroup>& groups);
    GameCandy* createDrawn(const fenmo2d::Vec2& cell, const s_drop_candy_mes& piece);
    // The plain normal candy drawn when every group of the cell is blocked.
    GameCandy* fallbackCandy(const fenmo2d::Vec2& cell, const std::vector<RuleGroup>& groups);

    std::array<std::vector<RuleGroup>, kLevelCells> _cellRules;
    int _coloursUsed = 0;
    bool _counting = false;
    std::array<int, kColourSlots> _colourCount{};
    std::array<float, kColourSlots> _colourScale{};
    std::array<bool, 3> _bands{};
};
