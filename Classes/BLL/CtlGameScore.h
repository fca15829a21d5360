#pragma once

// The level score: the label that counts up toward it, the three-star bar,
// the star events, the floating points of a crushed group, and the skill
// score of the specials and combinations set off. Main thread only; one
// instance for the whole process, reset by init at every level start.

#include <array>

#include "CandyKinds.h"
#include "math/Vec2.h"

namespace fenmo2d {
class Label;
class Node;
class ProgressTimer;
} // namespace fenmo2d

class CtlGameScore
{
  public:
    static constexpr const char* kScheduleKey = "SCHEDULE_KEY_UPDATE_SCORE_LABEL";
    // User data: the star number 1 to 3 itself, stored in the pointer slot.
    static constexpr const char* kEventStarReach = "EVENT_STAR_REACH";
    static constexpr int kStars = 3;
    // The count-up closes 1/kCountUpDivisor of the gap (plus 1) per tick.
    static constexpr int kCountUpDivisor = 30;
    static constexpr float kTickInterval = 0.01f;
    // Points of each remaining move when a level is won.
    static constexpr int kWinMovePoints = 350;
    // The floating points: rise, grow, shrink and fade.
    static constexpr float kPopRiseTime = 1.2f;
    static constexpr float kPopRise = 70.0f;
    static constexpr float kPopGrowTime = 1.0f;
    static constexpr float kPopScale = 0.45f;
    static constexpr float kPopElasticPeriod = 0.2f;
    static constexpr float kPopShrinkTime = 0.2f;
    static constexpr float kPopFadeDelay = 0.8f;
    static constexpr float kPopFadeTime = 0.3f;

    using Targets = std::array<float, kStars>;

    static CtlGameScore* getInstance();

    // n × (30n + 20) for n above 0, else 0: the points of n pieces crushed together.
    static int groupPoints(int n);
    // A crush pass's total: the special points plus the group points of its normal candies.
    static int passTotal(int normalCount, int specialPoints);
    // Points added when a level is won with movesLeft on a board of boardCells used cells.
    static int winBonus(int movesLeft, int boardCells);
    // Number of stars (0 to 3) whose target d has reached.
    static int starBand(float d, const Targets& t);
    // The bar's fill in whole percent, 0 to 100, for the shown score d.
    static int barPercentage(float d, const Targets& t);

    // Level start: every count 0, the level's targets, the label at "0", a new bar.
    void init();
    // Level end: the count-up stops; the label and bar are let go.
    void exit();

    // Score + n, then the count-up follows.
    void addScore(int n);
    // Shows n over the board at position (score layer space) in the colour's tint, and adds it.
    void popScoreEfx(int n, const fenmo2d::Vec2& position, int colour);
    // A crush pass's total at its end: nothing at 0 or less; with a tapped group it pops up
    // at position, without one twice the total is added unseen.
    void addPassScore(int total, bool hasPopCell, const fenmo2d::Vec2& position, int colour);
    // Skill points of a lone tapped special (CANDY_TYPE) and of a combination (EFX_TYPE).
    void addSkillScoreByCandyType(CANDY_TYPE type);
    void addSkillScoreByEfxType(int type);

    int getScore() const { return _score; }
    int getSkillScore() const { return _skillScore; }
    // Stars at the end: 3 when the third target is 0 or reached, 2 at the second, else 1.
    int getStar() const;

    // One count-up tick (scheduled on the board every kTickInterval while counting).
    void update(float dt);

    int getShownScore() const { return _shownScore; }
    int getStep() const { return _step; }
    bool isCounting() const { return _counting; }
    int getStarStage() const { return _starStage; }
    const Targets& getTargets() const { return _targets; }
    fenmo2d::ProgressTimer* getProgressBar() const { return _progressBar; }

  private:
    CtlGameScore() = default;

    // Recomputes the step and starts the count-up when the label is behind.
    void checkCurScore();
    // Sends the star events up to the shown score's band, in order, and sets the bar.
    void updateStar();
    void showScore();
    void releaseWidgets();

    bool _counting = false;
    int _shownScore = 0;
    int _score = 0;
    int _step = 0;
    int _starStage = 0;
    int _skillScore = 0;
    Targets _targets{};
    fenmo2d::Label* _scoreLabel = nullptr;          // retained while held
    fenmo2d::ProgressTimer* _progressBar = nullptr; // retained while held
    fenmo2d::Node* _tickHost = nullptr;             // the node the count-up was scheduled on
};
