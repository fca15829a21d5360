#pragma once

// Result kinds of recordPlayerSkill, with the data each one points to.
enum PlayerSkillKind
{
    PLAYER_SKILL_KIND_WIN = 1,        // no data: +5
    PLAYER_SKILL_KIND_LOSE = 2,       // no data: -10
    PLAYER_SKILL_KIND_EFX = 3,        // int: the level's effect score; + score / 5
    PLAYER_SKILL_KIND_GOAL = 4,       // no data: +1
    PLAYER_SKILL_KIND_MOVE_LIMIT = 5, // int[2]: moves left, move limit; + left / limit * 10
};

// A running score of how well a new player does on first attempts at the
// early levels, kept in PlayerData. Main thread only; never destroyed in the
// program.
class CtlPlayerSkill
{
  public:
    static constexpr int kWinScore = 5;
    static constexpr int kLoseScore = -10;
    static constexpr int kGoalScore = 1;
    static constexpr int kEfxDivisor = 5;
    static constexpr float kMoveLimitScale = 10.0f;

    // The first result (win or loss) of a level up to this id marks its skill record.
    static constexpr int kRecordMaxLevel = 10;

    static CtlPlayerSkill* getInstance();
    // Marks the level's skill record (PlayerData) when it is unmarked and the level is kRecordMaxLevel or
    // less.
    static void markLevelResult(int level);
    // Tests only: drops the instance; the next getInstance() reads the stored score again.
    static void destroyInstance();

    void enablePLayerSkill(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    // Applies the change of a PlayerSkillKind while scoring is on; data as the kind says.
    void recordPlayerSkill(int kind, const void* data);
    // Adds n to the score and stores it, while scoring is on.
    void addPlayerSkillScore(int n);
    // Subtracts n in memory only, while scoring is on.
    void decPlayerSkillScore(int n);
    int getScore() const { return _score; }

  private:
    CtlPlayerSkill();

    bool _enabled = false;
    int _score = 0;
};
