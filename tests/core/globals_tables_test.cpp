#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "GameTables.h"
#include "game.h"

namespace {

struct NumericCase
{
    const char* name;
    const int* table;
    int length;
    int expectedLength;
    std::vector<int> expected;
};

TEST(GlobalsTables, NumericTablesHaveTheirValuesAndLengths)
{
    const NumericCase cases[] = {
        {"WIN_CANDY_DROP", WIN_CANDY_DROP, win_candy_drop_len(), 9, {0, 8, 9, 10, 11, 12, 43, 44, 45}},
        {"REROLL", REROLL_CANDY_TYPE_ARRAY, reroll_candy_type_array_len(), 8, {1, 2, 3, 4, 5, 6, 16, 12}},
        {"GLOVE",
         BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY,
         boost_glove_math_candy_type_array_len(),
         11,
         {1, 2, 3, 4, 5, 6, 7, 13, 12, 16, 11}},
        {"STRAW",
         BOOST_STRAW_MATH_CANDY_TYPE_ARRAY,
         boost_straw_math_candy_type_array_len(),
         8,
         {1, 2, 3, 4, 5, 13, 16, 12}},
        {"MAP_CELL_HEIGHT",
         MAP_CELL_HEIGHT,
         map_cell_len(),
         11,
         {350, 768, 768, 768, 768, 768, 768, 768, 768, 768, 365}},
        {"MAP_CELL_LEVELS", MAP_CELL_LEVELS, map_cell_len(), 11, {0, 7, 6, 8, 6, 7, 7, 6, 7, 6, 3}},
        {"IN_GIFT_SUIPIAN", BOOST_IN_GIFT_SUIPIAN, boost_in_gift_suipian_len(), 3, {12, 14, 16}},
        {"IN_GIFT_PROGRESS", BOOST_IN_GIFT_PROGRESS, boost_in_gift_progress_len(), 3, {33, 33, 34}},
        {"OUT_GIFT_SUIPIAN", BOOST_OUT_GIFT_SUIPIAN, boost_out_gift_suipian_len(), 3, {4, 6, 8}},
        {"COLOR_LEVEL", BOOST_COLOR_LEVEL, boost_color_level_len(), 5, {13, 17, 21, 25, 29}},
    };
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.length, c.expectedLength);
        EXPECT_EQ(std::vector<int>(c.table, c.table + c.length), c.expected);
    }
    EXPECT_EQ(std::accumulate(MAP_CELL_LEVELS, MAP_CELL_LEVELS + map_cell_len(), 0), 63);
    EXPECT_EQ(
        std::accumulate(BOOST_IN_GIFT_PROGRESS, BOOST_IN_GIFT_PROGRESS + boost_in_gift_progress_len(), 0),
        100);
}

TEST(GlobalsTables, PictureAndSceneNamesByIndex)
{
    struct Case
    {
        const std::vector<std::string>* table;
        size_t index;
        const char* expected;
    };
    const Case cases[] = {
        {&GOAL_IMG_MATCH, 0, "goal_nor_red.png"},
        {&GOAL_IMG_MATCH, 6, "goal_nor_red.png"},
        {&GOAL_IMG_MATCH, 12, "goal_drop_1.png"},
        {&GOAL_IMG_MATCH, 18, "goal_nor_red.png"},
        {&GOAL_IMG_MATCH, 19, "goal_bomb.png"},
        {&GOAL_IMG_MATCH, 20, "goal_nor_red.png"},
        {&GOAL_IMG_MATCH, 29, "goal_nor_red.png"},
        {&GOAL_IMG_MATCH, 30, "goal_iceeat.png"},
        {&GOAL_IMG_MATCH, 40, "goal_variable_purple.png"},
        {&GOAL_IMG_MATCH, 42, "goal_nor_red.png"},
        {&GOAL_IMG_MATCH, 43, "goal_drop_2.png"},
        {&GOAL_IMG_MATCH, 50, "goal_coco_metal.png"},
        {&BOOST_CCBI, 0, "Boost_BigBoom.scenova"},
        {&BOOST_CCBI, 5, "Boost_SameColor.scenova"},
        {&BOOST_CCBI, 13, "Candy_Init_2.scenova"},
        {&BOOST_CCBI, 15, "Candy_Init_5.scenova"},
        {&BOOST_CCBI, 17, "Boost_Reroll.scenova"},
        {&RULE_NAME, 0, "Initialization0"},
        {&RULE_NAME, 7, "Initialization7"},
        {&PRELOAD_AUDIO_EFFECT, 0, "sound_die_candy_2.mp3"},
        {&PRELOAD_AUDIO_EFFECT, 6, "sound_die_candy_6x6.mp3"},
        {&PRELOAD_AUDIO_EFFECT, 11, "sound_play_combo1.mp3"},
    };
    EXPECT_EQ(GOAL_IMG_MATCH.size(), 51u);
    EXPECT_EQ(BOOST_CCBI.size(), 18u);
    EXPECT_EQ(RULE_NAME.size(), 8u);
    EXPECT_EQ(PRELOAD_AUDIO_EFFECT.size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ASSERT_LT(c.index, c.table->size());
        EXPECT_EQ((*c.table)[c.index], c.expected);
    }
}

const s_guide_lv_infos* findGuide(const std::vector<s_guide_lv_infos>& infos, int id)
{
    const s_guide_lv_infos* found = nullptr;
    for (const auto& info : infos) {
        if (info.id != id) continue;
        EXPECT_EQ(found, nullptr) << "two records for id " << id;
        found = &info;
    }
    return found;
}

TEST(GlobalsTables, LevelTutorialsOnlyForLevelsOneThreeSevenNine)
{
    const std::pair<int, const char*> expected[] = {{1, "guide_candy_normal.scenova"},
                                                    {3, "guide_candy_hor.scenova"},
                                                    {7, "guide_candy_bomb.scenova"},
                                                    {9, "guide_candy_killall.scenova"}};
    ASSERT_EQ(GAME_GUIDE_INFO.size(), 4u);
    for (const auto& [level, file] : expected) {
        const s_guide_lv_infos* info = findGuide(GAME_GUIDE_INFO, level);
        ASSERT_NE(info, nullptr) << level;
        EXPECT_EQ(info->event, "EVENT_GAME_START");
        ASSERT_EQ(info->steps.size(), 1u);
        EXPECT_EQ(info->steps[0].type, 0);
        EXPECT_EQ(info->steps[0].ccbi, file);
    }
    for (int level : {0, 2, 4, 5, 6, 8, 10, 15})
        EXPECT_EQ(findGuide(GAME_GUIDE_INFO, level), nullptr) << level;
}

TEST(GlobalsTables, BoosterTutorialsInOrderWithoutTheUnguidedBoosters)
{
    const std::pair<int, const char*> expected[] = {
        {3, "guide_boost_1_fork.scenova"},    {13, "guide_boost_1_hor.scenova"},
        {14, "guide_boost_1_ver.scenova"},    {15, "guide_boost_1_boom.scenova"},
        {4, "guide_boost_1_glove.scenova"},   {7, "guide_boost_2_hor.scenova"},
        {8, "guide_boost_2_ver.scenova"},     {11, "guide_boost_2_xcross.scenova"},
        {10, "guide_boost_2_cherry.scenova"}, {5, "guide_boost_2_straw.scenova"},
        {16, "guide_boost_2_reroll.scenova"},
    };
    ASSERT_EQ(BOOST_GUIDE_INFO.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const s_guide_lv_infos& info = BOOST_GUIDE_INFO[i];
        EXPECT_EQ(info.id, expected[i].first) << i;
        EXPECT_EQ(info.event, "EVENT_GAME_START_BOOSTGUIDE");
        ASSERT_EQ(info.steps.size(), 1u);
        EXPECT_EQ(info.steps[0].ccbi, expected[i].second);
    }
    for (int booster : {0, 1, 2, 6, 9, 12, 17})
        EXPECT_EQ(findGuide(BOOST_GUIDE_INFO, booster), nullptr) << booster;
}

TEST(GlobalsTables, GiftContentsAndScoreColours)
{
    EXPECT_EQ(DEFAULT_BOOST_GIFT.head0, 1);
    EXPECT_EQ(DEFAULT_BOOST_GIFT.head1, 1);
    struct Case
    {
        const s_boost_cfg& cfg;
        int id, lo, hi;
    };
    const Case cases[] = {
        {DEFAULT_BOOST_GIFT.boosts[0], 3, 1, 3}, {DEFAULT_BOOST_GIFT.boosts[1], 7, 1, 1},
        {DEFAULT_BOOST_GIFT.boosts[2], 8, 1, 1}, {DEFAULT_BOOST_GIFT.boosts[3], 4, 1, 2},
        {DEFAULT_BOOST_GIFTBAG[0], 11, 1, 1},    {DEFAULT_BOOST_GIFTBAG[1], 10, 1, 1},
        {DEFAULT_BOOST_GIFTBAG[2], 5, 1, 1},     {DEFAULT_BOOST_GIFTBAG[3], 16, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.cfg.boostId, c.id);
        EXPECT_EQ(c.cfg.minCnt, c.lo);
        EXPECT_EQ(c.cfg.maxCnt, c.hi);
        EXPECT_FLOAT_EQ(c.cfg.rate, 1.0f);
        EXPECT_EQ(c.cfg.cnt, 0);
    }
    EXPECT_EQ(SCORE_COLOR_ARRAY[0], fenmo2d::Color3B(255, 255, 255));
    EXPECT_EQ(SCORE_COLOR_ARRAY[1], fenmo2d::Color3B(254, 80, 62));
    EXPECT_EQ(SCORE_COLOR_ARRAY[3], fenmo2d::Color3B(0, 87, 177));
    EXPECT_EQ(SCORE_COLOR_ARRAY[6], fenmo2d::Color3B(215, 0, 253));
}

TEST(GlobalsTables, GameStaticsStartAtTheirInitialValues)
{
    EXPECT_EQ(game::_lvId, 0);
    EXPECT_EQ(game::_game_level_len, 1630);
    EXPECT_EQ(game::_game_cd_life, 900);
    EXPECT_TRUE(game::_powerSystemEnable);
    EXPECT_FALSE(game::_dropRateBalanceEnable);
    EXPECT_FLOAT_EQ(game::_dropDelayTime, 0.09f);
    EXPECT_FLOAT_EQ(game::_tileMapScale, 1.0f);
    EXPECT_EQ(game::_firstLaunchCnt, 1);
    for (const fenmo2d::Vec2* p : {&game::_dropPos, &game::_ig_mapHeart_wldpos, &game::_ig_mapPower_wldpos,
                                   &game::_ig_mapFruit_wldpos})
        EXPECT_EQ(*p, fenmo2d::Vec2(-1.f, -1.f));
    EXPECT_TRUE(game::_boostCandyFreeArray.empty());
    EXPECT_EQ(game::_ctlTileMap, nullptr);
    EXPECT_EQ(game::_igBoostProgress, nullptr);
}

} // namespace
