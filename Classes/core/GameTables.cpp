/*
 * Defines the game's constant tables: candy and boost numbers, map cells, gifts, score colours,
 * goal pictures, guide scenes, rule names and sounds to preload. Plain arrays come with a function
 * that returns their length as an int; tables that need some work are filled by small helpers
 * while the program's static objects are built. Because that order is not fixed between source
 * files, static initialisers elsewhere must not read the string and vector tables. Within this
 * file a table has to stand below the ones it uses.
 */
#include "GameTables.h"

#include <iterator>

namespace {

// Wraps one scene file in a guide list with a single step, the form shared by all the guide lists
// below.
std::vector<s_guide_ccbi> oneStep(const char* file)
{
    return {s_guide_ccbi{0, file}};
}

std::vector<std::string> goalImages()
{
    // Every slot starts as the red picture and the named pairs then replace theirs, so 0, 6, 18,
    // 20 to 29 and 42 stay red. The highest index is 50; a higher one needs a larger size here,
    // because the assignment below is not bounds-checked.
    std::vector<std::string> t(51, "goal_nor_red.png");
    const std::pair<int, const char*> named[] = {
        {1, "goal_nor_yellow.png"},
        {2, "goal_nor_blue.png"},
        {3, "goal_nor_green.png"},
        {4, "goal_nor_violet.png"},
        {5, "goal_nor_orange.png"},
        {7, "goal_paper.png"},
        {8, "goal_drop_1.png"},
        {9, "goal_drop_2.png"},
        {10, "goal_drop_3.png"},
        {11, "goal_drop_4.png"},
        {12, "goal_drop_1.png"},
        {13, "goal_doughnut.png"},
        {14, "goal_coco.png"},
        {15, "goal_hv.png"},
        {16, "goal_lock.png"},
        {17, "goal_rainbow.png"},
        {19, "goal_bomb.png"},
        {30, "goal_iceeat.png"},
        {31, "goal_doughnut_color.png"},
        {32, "goal_coco_color.png"},
        {33, "goal_toast.png"},
        {34, "goal_piggy.png"},
        {35, "goal_swappiggy.png"},
        {36, "goal_variable_red.png"},
        {37, "goal_variable_yellow.png"},
        {38, "goal_variable_blue.png"},
        {39, "goal_variable_green.png"},
        {40, "goal_variable_purple.png"},
        {41, "goal_variable_orange.png"},
        {43, "goal_drop_2.png"},
        {44, "goal_drop_3.png"},
        {45, "goal_drop_4.png"},
        {46, "goal_hat.png"},
        {47, "goal_gift.png"},
        {48, "goal_doughnut_data.png"},
        {49, "goal_ufo.png"},
        {50, "goal_coco_metal.png"},
    };
    for (const auto& [index, name] : named)
        t[static_cast<size_t>(index)] = name;
    return t;
}

std::vector<std::string> ruleNames()
{
    std::vector<std::string> t;
    // Counts through the characters '0' to '7', giving eight names from Initialization0 to
    // Initialization7. It works for single digits only. The std::string around the literal
    // matters: a literal plus a char would move the pointer instead of appending.
    for (char digit = '0'; digit <= '7'; ++digit)
        t.push_back(std::string("Initialization") + digit);
    return t;
}

} // namespace

// Apart from 0, these are exactly the indices to which goalImages gives a goal_drop picture.
const int WIN_CANDY_DROP[9] = {0, 8, 9, 10, 11, 12, 43, 44, 45};
const int REROLL_CANDY_TYPE_ARRAY[8] = {1, 2, 3, 4, 5, 6, 16, 12};
const int BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY[11] = {1, 2, 3, 4, 5, 6, 7, 13, 12, 16, 11};
const int BOOST_STRAW_MATH_CANDY_TYPE_ARRAY[8] = {1, 2, 3, 4, 5, 13, 16, 12};
// Runs parallel to MAP_CELL_LEVELS: entry i of both describes the same cell. The first cell is 350
// high with no levels and the last 365 high with 3; the eleven cells together hold 63 levels.
const int MAP_CELL_HEIGHT[11] = {350, 768, 768, 768, 768, 768, 768, 768, 768, 768, 365};
const int MAP_CELL_LEVELS[11] = {0, 7, 6, 8, 6, 7, 7, 6, 7, 6, 3};
const int BOOST_IN_GIFT_SUIPIAN[3] = {12, 14, 16};
// The three values add up to 100 and match BOOST_IN_GIFT_SUIPIAN in number, so changing one share
// means adjusting another.
const int BOOST_IN_GIFT_PROGRESS[3] = {33, 33, 34};
const int BOOST_OUT_GIFT_SUIPIAN[3] = {4, 6, 8};
const int BOOST_COLOR_LEVEL[5] = {13, 17, 21, 25, 29};

int win_candy_drop_len()
{
    // The length comes from the array's declared bound, so it follows a change of that bound. Too
    // few initialisers would still count in full, with the rest filled with 0.
    return static_cast<int>(std::size(WIN_CANDY_DROP));
}
int reroll_candy_type_array_len()
{
    return static_cast<int>(std::size(REROLL_CANDY_TYPE_ARRAY));
}
int boost_glove_math_candy_type_array_len()
{
    return static_cast<int>(std::size(BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY));
}
int boost_straw_math_candy_type_array_len()
{
    return static_cast<int>(std::size(BOOST_STRAW_MATH_CANDY_TYPE_ARRAY));
}
int map_cell_len()
{
    // Measured on the heights but valid for the level counts as well, as long as both arrays keep
    // the same length.
    return static_cast<int>(std::size(MAP_CELL_HEIGHT));
}
int boost_in_gift_suipian_len()
{
    return static_cast<int>(std::size(BOOST_IN_GIFT_SUIPIAN));
}
int boost_in_gift_progress_len()
{
    return static_cast<int>(std::size(BOOST_IN_GIFT_PROGRESS));
}
int boost_out_gift_suipian_len()
{
    return static_cast<int>(std::size(BOOST_OUT_GIFT_SUIPIAN));
}
int boost_color_level_len()
{
    return static_cast<int>(std::size(BOOST_COLOR_LEVEL));
}

const s_boost_gift DEFAULT_BOOST_GIFT = {
    1, 1, {{3, 1, 3, 1.0f, 0}, {7, 1, 1, 1.0f, 0}, {8, 1, 1, 1.0f, 0}, {4, 1, 2, 1.0f, 0}}};
const s_boost_cfg DEFAULT_BOOST_GIFTBAG[4] = {
    {11, 1, 1, 1.0f, 0}, {10, 1, 1, 1.0f, 0}, {5, 1, 1, 1.0f, 0}, {16, 1, 2, 1.0f, 0}};

// By colour number: 5 is purple and 6 orange, so the violet entry comes before the amber one.
const fenmo2d::Color3B SCORE_COLOR_ARRAY[7] = {{255, 255, 255}, {254, 80, 62}, {255, 234, 83}, {0, 87, 177},
                                               {150, 204, 0},   {215, 0, 253}, {255, 185, 0}};

// Built in declaration order within this file: the guide lists before the infos that copy them.
const std::vector<std::string> GOAL_IMG_MATCH = goalImages();

// Returns a reference that stays valid while the program runs, either to a table entry or to a
// static empty string. For example, 50 gives goal_coco_metal.png, 6 gives the red picture, and -1
// or 51 gives the empty string.
const std::string& goalPicture(int kind)
{
    static const std::string none;
    // The sign is tested first, so the cast only sees values of 0 or more. Both results are const
    // strings that outlive the call; a literal in place of none would create a temporary and leave
    // the caller with a dangling reference.
    return kind >= 0 && static_cast<size_t>(kind) < GOAL_IMG_MATCH.size() ? GOAL_IMG_MATCH[kind] : none;
}

// Has eighteen entries, indices 0 to 17, and repeats a scene where several indices share it:
// Boost_BigBoom stands at 0, 2, 6, 9 and 10. Inserting an entry shifts every later index, so add
// new ones at the end.
const std::vector<std::string> BOOST_CCBI = {
    "Boost_BigBoom.scenova", "Boost_Xcross.scenova",    "Boost_BigBoom.scenova", "Boost_Single.scenova",
    "Boost_Change.scenova",  "Boost_SameColor.scenova", "Boost_BigBoom.scenova", "Boost_Hor.scenova",
    "Boost_Ver.scenova",     "Boost_BigBoom.scenova",   "Boost_BigBoom.scenova", "Boost_Xcross.scenova",
    "Boost_Single.scenova",  "Candy_Init_2.scenova",    "Candy_Init_3.scenova",  "Candy_Init_5.scenova",
    "Boost_Reroll.scenova",  "Boost_Reroll.scenova",
};

const std::vector<s_guide_ccbi> CANDY_NORMAL_GUIDE = oneStep("guide_candy_normal.scenova");
const std::vector<s_guide_ccbi> CANDY_BOMB_GUIDE = oneStep("guide_candy_bomb.scenova");
const std::vector<s_guide_ccbi> CANDY_HOR_GUIDE = oneStep("guide_candy_hor.scenova");
const std::vector<s_guide_ccbi> CANDY_KILLALL_GUIDE = oneStep("guide_candy_killall.scenova");
const std::vector<s_guide_ccbi> CANDY_HV_GUIDE = oneStep("guide_candy_hv.scenova");
const std::vector<s_guide_ccbi> CANDY_RAINBOWHV_GUIDE = oneStep("guide_candy_rainbow_hv.scenova");
// The number in the constant's name and the one in the file name need not agree: this list and
// BOOST_2_GLOVE_GUIDE both point to guide_boost_1 files.
const std::vector<s_guide_ccbi> BOOST_2_FORK_GUIDE = oneStep("guide_boost_1_fork.scenova");
const std::vector<s_guide_ccbi> BOOST_1_HOR_GUIDE = oneStep("guide_boost_1_hor.scenova");
const std::vector<s_guide_ccbi> BOOST_1_VER_GUIDE = oneStep("guide_boost_1_ver.scenova");
const std::vector<s_guide_ccbi> BOOST_1_BOOM_GUIDE = oneStep("guide_boost_1_boom.scenova");
const std::vector<s_guide_ccbi> BOOST_2_GLOVE_GUIDE = oneStep("guide_boost_1_glove.scenova");
const std::vector<s_guide_ccbi> BOOST_2_HOR_GUIDE = oneStep("guide_boost_2_hor.scenova");
const std::vector<s_guide_ccbi> BOOST_2_VER_GUIDE = oneStep("guide_boost_2_ver.scenova");
const std::vector<s_guide_ccbi> BOOST_2_XCROSS_GUIDE = oneStep("guide_boost_2_xcross.scenova");
const std::vector<s_guide_ccbi> BOOST_2_CHERRY_GUIDE = oneStep("guide_boost_2_cherry.scenova");
const std::vector<s_guide_ccbi> BOOST_2_STRAW_GUIDE = oneStep("guide_boost_2_straw.scenova");
const std::vector<s_guide_ccbi> BOOST_2_REROLL_GUIDE = oneStep("guide_boost_2_reroll.scenova");

// The leading numbers are not sorted (3, 13, 14, 15, 4 and so on), so an entry has to be found by
// comparing numbers, not by position or binary search.
const std::vector<s_guide_lv_infos> BOOST_GUIDE_INFO = {
    {3, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_FORK_GUIDE},
    {13, "EVENT_GAME_START_BOOSTGUIDE", BOOST_1_HOR_GUIDE},
    {14, "EVENT_GAME_START_BOOSTGUIDE", BOOST_1_VER_GUIDE},
    {15, "EVENT_GAME_START_BOOSTGUIDE", BOOST_1_BOOM_GUIDE},
    {4, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_GLOVE_GUIDE},
    {7, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_HOR_GUIDE},
    {8, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_VER_GUIDE},
    {11, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_XCROSS_GUIDE},
    {10, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_CHERRY_GUIDE},
    {5, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_STRAW_GUIDE},
    {16, "EVENT_GAME_START_BOOSTGUIDE", BOOST_2_REROLL_GUIDE},
};

// Uses a different event name from BOOST_GUIDE_INFO, which keeps equal numbers apart: 3 leads to
// the horizontal candy guide here and to the fork guide there.
const std::vector<s_guide_lv_infos> GAME_GUIDE_INFO = {
    {1, "EVENT_GAME_START", CANDY_NORMAL_GUIDE},
    {3, "EVENT_GAME_START", CANDY_HOR_GUIDE},
    {7, "EVENT_GAME_START", CANDY_BOMB_GUIDE},
    {9, "EVENT_GAME_START", CANDY_KILLALL_GUIDE},
};

const std::vector<std::string> RULE_NAME = ruleNames();

// The launch's preloadEffects step hands each of these twelve names to the audio manager, so every
// addition is more work before the first scene appears.
const std::vector<std::string> PRELOAD_AUDIO_EFFECT = {
    "sound_die_candy_2.mp3",       "sound_die_candy_3.mp3",       "sound_die_candy_5.mp3",
    "sound_die_candy_5x2.mp3",     "sound_die_candy_6.mp3",       "sound_create_candy_2.mp3",
    "sound_die_candy_6x6.mp3",     "sound_game_targetTip.mp3",    "sound_normalDie.mp3",
    "sound_bonus_time_stage1.mp3", "sound_bonus_time_stage2.mp3", "sound_play_combo1.mp3",
};
