/*
 * Tests how game events change the skill score that CtlPlayerSkill keeps, and which changes reach
 * PlayerData and the store. Scoring is off after each start and has to be enabled before an event
 * counts. Additions go to memory and disk together, while decreases stay in memory, so a restart
 * returns to the last stored score.
 */
#include <cstdint>

#include "bll_fixture.h"

namespace {

using PlayerSkillTest = BllFixture;

TEST_F(PlayerSkillTest, NothingCountsWhileScoringIsOff)
{
    CtlPlayerSkill* skill = CtlPlayerSkill::getInstance();
    lines.clear();
    // These moves would add 5 if scoring were on, so the unchanged score is due to the switch and
    // not to refused data.
    const int32_t moves[2] = {5, 10};
    skill->recordPlayerSkill(PLAYER_SKILL_KIND_WIN, nullptr);
    skill->recordPlayerSkill(PLAYER_SKILL_KIND_MOVE_LIMIT, moves);
    skill->addPlayerSkillScore(7);
    skill->decPlayerSkillScore(7);
    EXPECT_EQ(skill->getScore(), 0);
    EXPECT_EQ(PlayerData::getInstance()->getPlayerSkillScore(), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(std::filesystem::exists(storePath()));
}

TEST_F(PlayerSkillTest, EachKindChangesTheScoreByItsRule)
{
    struct Case
    {
        int kind;
        std::vector<int32_t> data; // empty: no data
        int added;                 // 0 with scoreLine false: nothing added
        bool scoreLine;
        const char* kindLine;
    };
    // An EFX number adds a fifth of itself, cut toward zero: 23 gives 4 and -7 gives -1. A move
    // limit adds ten times the first number over the second, cut to a whole: 3 of 20 gives 1, and
    // 7 of 10 gives 7. A second number of 0, a negative first number or missing data adds nothing
    // and logs no score line, whereas 0 of 20 is valid and logs an addition of 0. Kinds 0 and 9
    // log nothing at all.
    const Case cases[] = {
        {PLAYER_SKILL_KIND_WIN, {}, 5, true, "--------- PLAYER SKILL GAME WIN"},
        {PLAYER_SKILL_KIND_LOSE, {}, -10, true, "--------- PLAYER SKILL GAME LOSE"},
        {PLAYER_SKILL_KIND_EFX, {23}, 4, true, "--------- PLAYER SKILL GAME EFX"},
        {PLAYER_SKILL_KIND_EFX, {-7}, -1, true, "--------- PLAYER SKILL GAME EFX"},
        {PLAYER_SKILL_KIND_EFX, {}, 0, false, "--------- PLAYER SKILL GAME EFX"},
        {PLAYER_SKILL_KIND_GOAL, {}, 1, true, "--------- PLAYER SKILL GAME GOAL"},
        {PLAYER_SKILL_KIND_MOVE_LIMIT, {3, 20}, 1, true, "--------- PLAYER SKILL MOVE LIMIT"},
        {PLAYER_SKILL_KIND_MOVE_LIMIT, {20, 20}, 10, true, "--------- PLAYER SKILL MOVE LIMIT"},
        {PLAYER_SKILL_KIND_MOVE_LIMIT, {7, 10}, 7, true, "--------- PLAYER SKILL MOVE LIMIT"},
        {PLAYER_SKILL_KIND_MOVE_LIMIT, {0, 20}, 0, true, "--------- PLAYER SKILL MOVE LIMIT"},
        {PLAYER_SKILL_KIND_MOVE_LIMIT, {3, 0}, 0, false, "--------- PLAYER SKILL MOVE LIMIT"},
        {PLAYER_SKILL_KIND_MOVE_LIMIT, {-1, 20}, 0, false, "--------- PLAYER SKILL MOVE LIMIT"},
        {0, {}, 0, false, nullptr},
        {9, {}, 0, false, nullptr},
    };
    // The running total across all rows, since the score is carried from run to run. It starts 5,
    // -5, -1, -2, so negative totals are stored and loaded too.
    int stored = 0;
    for (const auto& c : cases) {
        CtlPlayerSkill* skill = CtlPlayerSkill::getInstance();
        // Needed in each row, because the restart at the end of the previous one left scoring off.
        skill->enablePLayerSkill(true);
        lines.clear();
        // Null is passed explicitly for a row without data, as data() of an empty vector need not
        // be null.
        skill->recordPlayerSkill(c.kind, c.data.empty() ? nullptr : c.data.data());
        stored += c.added;
        const std::string what = std::to_string(c.kind) + " " + std::to_string(c.data.size());
        EXPECT_EQ(skill->getScore(), stored) << what;
        EXPECT_EQ(PlayerData::getInstance()->getPlayerSkillScore(), stored) << what;
        // The line naming the kind comes first and is written even when the data is then refused.
        // Only the unknown kinds have none.
        if (c.kindLine) {
            ASSERT_FALSE(lines.empty()) << what;
            EXPECT_EQ(lines[0], c.kindLine) << what;
        } else {
            EXPECT_TRUE(lines.empty()) << what;
        }
        const std::string scoreLine = "--------- PLAYER SKILL SCORE IS: " + std::to_string(stored) +
                                      ", ADDED: " + std::to_string(c.added);
        EXPECT_EQ(logged(scoreLine), c.scoreLine) << what;

        // The next run starts from the stored score, with scoring off.
        restart();
        EXPECT_EQ(CtlPlayerSkill::getInstance()->getScore(), stored) << what;
        EXPECT_FALSE(CtlPlayerSkill::getInstance()->isEnabled()) << what;
    }
    EXPECT_EQ(onDisk()["STORAGE_KEY_PLAYER_SKILLSCORE"], stored);
}

TEST_F(PlayerSkillTest, DecreaseStaysInMemory)
{
    CtlPlayerSkill* skill = CtlPlayerSkill::getInstance();
    skill->enablePLayerSkill(true);
    skill->addPlayerSkillScore(12);
    skill->decPlayerSkillScore(5);
    EXPECT_EQ(skill->getScore(), 7);
    // Memory holds 12 - 5 = 7 while PlayerData keeps 12, and the restart below brings the 12 back.
    EXPECT_EQ(PlayerData::getInstance()->getPlayerSkillScore(), 12);
    restart();
    EXPECT_EQ(CtlPlayerSkill::getInstance()->getScore(), 12);
}

} // namespace
