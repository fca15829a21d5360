#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GameTables.h"
#include "game.h"

namespace {

// Facts about the tables that hold without restating them: the getters agree
// with the arrays, the tables agree with each other and with the rest of the
// game (the map's cycle height, the package's sounds), and the sums the game relies on.
TEST(GlobalsTables, LengthGettersMatchTheArrays)
{
    EXPECT_EQ(win_candy_drop_len(), int(std::size(WIN_CANDY_DROP)));
    EXPECT_EQ(reroll_candy_type_array_len(), int(std::size(REROLL_CANDY_TYPE_ARRAY)));
    EXPECT_EQ(boost_glove_math_candy_type_array_len(), int(std::size(BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY)));
    EXPECT_EQ(boost_straw_math_candy_type_array_len(), int(std::size(BOOST_STRAW_MATH_CANDY_TYPE_ARRAY)));
    EXPECT_EQ(map_cell_len(), 11);
    EXPECT_EQ(map_cell_len(), int(std::size(MAP_CELL_HEIGHT)));
    EXPECT_EQ(map_cell_len(), int(std::size(MAP_CELL_LEVELS)));
    EXPECT_EQ(boost_in_gift_suipian_len(), int(std::size(BOOST_IN_GIFT_SUIPIAN)));
    EXPECT_EQ(boost_in_gift_progress_len(), boost_in_gift_suipian_len()) << "one share per gift level";
    EXPECT_EQ(boost_out_gift_suipian_len(), int(std::size(BOOST_OUT_GIFT_SUIPIAN)));
    EXPECT_EQ(boost_color_level_len(), int(std::size(BOOST_COLOR_LEVEL)));
}

TEST(GlobalsTables, MapCellsAddUpToTheMapsCycle)
{
    // 63 level buttons per cycle of the map, the first and last cells being its ends.
    EXPECT_EQ(std::accumulate(MAP_CELL_LEVELS, MAP_CELL_LEVELS + map_cell_len(), 0), 63);
    EXPECT_EQ(MAP_CELL_LEVELS[0], 0) << "the first cell is the map's foot, without buttons";
    // A cycle of the ten level templates is 7,277 map units high; the foot below it is 350.
    EXPECT_EQ(std::accumulate(MAP_CELL_HEIGHT + 1, MAP_CELL_HEIGHT + map_cell_len(), 0), 7277);
    EXPECT_EQ(MAP_CELL_HEIGHT[0], 350);
}

TEST(GlobalsTables, GiftLevelsRiseAndTheInLevelSharesFillTheBar)
{
    EXPECT_EQ(
        std::accumulate(BOOST_IN_GIFT_PROGRESS, BOOST_IN_GIFT_PROGRESS + boost_in_gift_progress_len(), 0),
        100);
    for (const auto& [name, table, len] :
         {std::tuple{"in-level gift", BOOST_IN_GIFT_SUIPIAN, boost_in_gift_suipian_len()},
          std::tuple{"pre-level gift", BOOST_OUT_GIFT_SUIPIAN, boost_out_gift_suipian_len()},
          std::tuple{"colour levels", BOOST_COLOR_LEVEL, boost_color_level_len()}}) {
        SCOPED_TRACE(name);
        for (int i = 0; i < len; ++i) {
            EXPECT_GE(table[i], 1);
            EXPECT_LE(table[i], 1630);
            if (i > 0) {
                EXPECT_GT(table[i], table[i - 1]);
            }
        }
    }
}

TEST(GlobalsTables, FallingCollectablesNameDropGoals)
{
    EXPECT_EQ(WIN_CANDY_DROP[0], 0);
    // Collectable kinds 1 to 8 are the four drop pictures twice over.
    for (int kind = 1; kind < win_candy_drop_len(); ++kind) {
        const int goal = WIN_CANDY_DROP[kind];
        ASSERT_GE(goal, 0);
        ASSERT_LT(size_t(goal), GOAL_IMG_MATCH.size()) << kind;
        EXPECT_EQ(GOAL_IMG_MATCH[size_t(goal)], "goal_drop_" + std::to_string((kind - 1) % 4 + 1) + ".png")
            << kind;
    }
}

TEST(GlobalsTables, PieceTypeListsAreSetsOfTheGlovesTypes)
{
    const std::vector<int> glove(BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY,
                                 BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY + boost_glove_math_candy_type_array_len());
    for (const auto& [name, table, len] :
         {std::tuple{"glove", BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY, boost_glove_math_candy_type_array_len()},
          std::tuple{"reroll", REROLL_CANDY_TYPE_ARRAY, reroll_candy_type_array_len()},
          std::tuple{"straw", BOOST_STRAW_MATH_CANDY_TYPE_ARRAY, boost_straw_math_candy_type_array_len()}}) {
        SCOPED_TRACE(name);
        std::vector<int> types(table, table + len);
        // The five basic colours come first in every list.
        EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 5), (std::vector<int>{1, 2, 3, 4, 5}));
        std::sort(types.begin(), types.end());
        EXPECT_EQ(std::adjacent_find(types.begin(), types.end()), types.end()) << "a type twice";
        for (int t : types)
            EXPECT_NE(std::find(glove.begin(), glove.end(), t), glove.end()) << t;
    }
}

TEST(GlobalsTables, NameTablesHaveTheirFormsAndLengths)
{
    struct Case
    {
        const char* name;
        const std::vector<std::string>* table;
        size_t size;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {"GOAL_IMG_MATCH", &GOAL_IMG_MATCH, 51, "goal_", ".png"}, // WIN_CANDY 0 to 50
        {"BOOST_CCBI", &BOOST_CCBI, 18, "", ".scenova"},          // BOOST_KIND 0 to 17
        {"RULE_NAME", &RULE_NAME, 8, "Initialization", ""},
        {"PRELOAD_AUDIO_EFFECT", &PRELOAD_AUDIO_EFFECT, 12, "sound_", ".mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.table->size(), c.size);
        for (const std::string& v : *c.table) {
            EXPECT_EQ(v.rfind(c.prefix, 0), 0u) << v;
            EXPECT_TRUE(v.size() >= std::strlen(c.suffix) &&
                        v.compare(v.size() - std::strlen(c.suffix), std::string::npos, c.suffix) == 0)
                << v;
        }
    }
    for (size_t i = 0; i < RULE_NAME.size(); ++i)
        EXPECT_EQ(RULE_NAME[i], "Initialization" + std::to_string(i));
    // The six normal colours each have their own goal picture.
    std::set<std::string> colours(GOAL_IMG_MATCH.begin(), GOAL_IMG_MATCH.begin() + 6);
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(GOAL_IMG_MATCH[29], "goal_nor_red.png");
    EXPECT_EQ(BOOST_CCBI[17], "Boost_Reroll.scenova");
}

// Every sound the start-up preloads is in the game's package, once.
TEST(GlobalsTables, PreloadedSoundsAreInThePackage)
{
    std::set<std::string> seen;
    for (const std::string& name : PRELOAD_AUDIO_EFFECT) {
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(PLUMORA_PACKAGE_DIR) + "/assets/" + name))
            << name;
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

// Level 1 teaches the normal crush, 3 the striped candy, 7 the bomb, 9 the colour bomb.
TEST(GlobalsTables, LevelTutorialsOnlyForLevelsOneThreeSevenNine)
{
    const std::pair<int, const std::vector<s_guide_ccbi>*> expected[] = {
        {1, &CANDY_NORMAL_GUIDE}, {3, &CANDY_HOR_GUIDE}, {7, &CANDY_BOMB_GUIDE}, {9, &CANDY_KILLALL_GUIDE}};
    ASSERT_EQ(GAME_GUIDE_INFO.size(), 4u);
    for (const auto& [level, steps] : expected) {
        const s_guide_lv_infos* info = findGuide(GAME_GUIDE_INFO, level);
        ASSERT_NE(info, nullptr) << level;
        EXPECT_EQ(info->event, "EVENT_GAME_START");
        ASSERT_EQ(info->steps.size(), 1u);
        ASSERT_EQ(steps->size(), 1u);
        EXPECT_EQ(info->steps[0].type, 0);
        EXPECT_EQ(info->steps[0].ccbi, (*steps)[0].ccbi) << level;
        EXPECT_EQ(info->steps[0].ccbi.rfind("guide_candy_", 0), 0u) << level;
    }
    for (int level : {0, 2, 4, 5, 6, 8, 10, 15})
        EXPECT_EQ(findGuide(GAME_GUIDE_INFO, level), nullptr) << level;
}

// Every booster id is either guided, once, or one of the unguided seven.
TEST(GlobalsTables, BoosterTutorialsCoverTheGuidedBoostersOnce)
{
    const std::set<int> unguided = {0, 1, 2, 6, 9, 12, 17};
    std::set<std::string> files;
    for (int booster = 0; booster <= 17; ++booster) {
        SCOPED_TRACE(booster);
        const s_guide_lv_infos* info = findGuide(BOOST_GUIDE_INFO, booster);
        if (unguided.count(booster)) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->event, "EVENT_GAME_START_BOOSTGUIDE");
        ASSERT_EQ(info->steps.size(), 1u);
        EXPECT_EQ(info->steps[0].type, 0);
        EXPECT_EQ(info->steps[0].ccbi.rfind("guide_boost_", 0), 0u) << info->steps[0].ccbi;
        EXPECT_TRUE(files.insert(info->steps[0].ccbi).second) << "a tutorial file twice";
    }
    EXPECT_EQ(BOOST_GUIDE_INFO.size(), 18u - unguided.size());
}

TEST(GlobalsTables, GiftEntriesAreDrawableBoostersAndScoreColoursDiffer)
{
    EXPECT_EQ(DEFAULT_BOOST_GIFT.head0, 1);
    EXPECT_EQ(DEFAULT_BOOST_GIFT.head1, 1);
    for (const auto& [name, entries] :
         {std::pair{"gift box", DEFAULT_BOOST_GIFT.boosts}, std::pair{"gift bag", DEFAULT_BOOST_GIFTBAG}}) {
        SCOPED_TRACE(name);
        std::set<int> ids;
        for (int i = 0; i < 4; ++i) {
            const s_boost_cfg& c = entries[i];
            EXPECT_TRUE(ids.insert(c.boostId).second) << "booster " << c.boostId << " twice";
            EXPECT_GE(c.boostId, 0);
            EXPECT_LE(c.boostId, 17);
            EXPECT_GE(c.minCnt, 1) << c.boostId;
            EXPECT_LE(c.minCnt, c.maxCnt) << c.boostId;
            EXPECT_FLOAT_EQ(c.rate, 1.0f);
            EXPECT_EQ(c.cnt, 0) << "drawn by the gift code, not stored";
        }
    }
    // Colour 0 leaves the label white; the six candy colours are told apart.
    EXPECT_EQ(SCORE_COLOR_ARRAY[0], fenmo2d::Color3B(255, 255, 255));
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b)
            EXPECT_FALSE(SCORE_COLOR_ARRAY[a] == SCORE_COLOR_ARRAY[b]) << a << " " << b;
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
