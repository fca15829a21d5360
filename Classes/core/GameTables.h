#pragma once

// The game's shared vocabulary: fixed tables built by static initialisation
// and never changed afterwards. Read on the main thread only.

#include <string>
#include <vector>

#include "base/Types.h"

// One tutorial step: the layer's scene file.
struct s_guide_ccbi
{
    int type = 0; // 0 in every step
    std::string ccbi;
};

// A tutorial: a level id (GAME_GUIDE_INFO) or a BOOST_KIND booster id
// (BOOST_GUIDE_INFO), the custom event that starts it, and its steps.
struct s_guide_lv_infos
{
    int id = 0;
    std::string event;
    std::vector<s_guide_ccbi> steps;
};

// One booster of a gift; the gift code draws cnt between minCnt and maxCnt.
struct s_boost_cfg
{
    int boostId = 0; // BOOST_KIND
    int minCnt = 0;
    int maxCnt = 0;
    float rate = 1.0f; // 1.0 in every table entry
    int cnt = 0;
};

// The pre-level booster gift box: two leading ints (both 1) and four boosters.
struct s_boost_gift
{
    int head0 = 0;
    int head1 = 0;
    s_boost_cfg boosts[4];
};

// Numeric tables and the getters of their fixed lengths.
extern const int WIN_CANDY_DROP[9];
int win_candy_drop_len();
extern const int REROLL_CANDY_TYPE_ARRAY[8];
int reroll_candy_type_array_len();
extern const int BOOST_GLOVE_MATH_CANDY_TYPE_ARRAY[11];
int boost_glove_math_candy_type_array_len();
extern const int BOOST_STRAW_MATH_CANDY_TYPE_ARRAY[8];
int boost_straw_math_candy_type_array_len();
// Heights of the level-map table's cells and their level-button counts.
extern const int MAP_CELL_HEIGHT[11];
extern const int MAP_CELL_LEVELS[11];
int map_cell_len();
extern const int BOOST_IN_GIFT_SUIPIAN[3];
int boost_in_gift_suipian_len();
// Percent shares of the in-level gift's bar (sum 100).
extern const int BOOST_IN_GIFT_PROGRESS[3];
int boost_in_gift_progress_len();
extern const int BOOST_OUT_GIFT_SUIPIAN[3];
int boost_out_gift_suipian_len();
extern const int BOOST_COLOR_LEVEL[5];
int boost_color_level_len();

extern const s_boost_gift DEFAULT_BOOST_GIFT;
extern const s_boost_cfg DEFAULT_BOOST_GIFTBAG[4];

// Score pop-up colours by colour number 0 to 6 (0 white, then red, yellow, blue, green, purple, orange).
extern const fenmo2d::Color3B SCORE_COLOR_ARRAY[7];

// Goal pictures by WIN_CANDY 0 to 50.
extern const std::vector<std::string> GOAL_IMG_MATCH;
// The GOAL_IMG_MATCH entry of a goal kind; "" outside the table.
const std::string& goalPicture(int kind);
// Booster effect scene files by BOOST_KIND 0 to 17.
extern const std::vector<std::string> BOOST_CCBI;

extern const std::vector<s_guide_ccbi> CANDY_NORMAL_GUIDE;
extern const std::vector<s_guide_ccbi> CANDY_BOMB_GUIDE;
extern const std::vector<s_guide_ccbi> CANDY_HOR_GUIDE;
extern const std::vector<s_guide_ccbi> CANDY_KILLALL_GUIDE;
// Two step lists no tutorial record uses.
extern const std::vector<s_guide_ccbi> CANDY_HV_GUIDE;
extern const std::vector<s_guide_ccbi> CANDY_RAINBOWHV_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_FORK_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_1_HOR_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_1_VER_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_1_BOOM_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_GLOVE_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_HOR_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_VER_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_XCROSS_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_CHERRY_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_STRAW_GUIDE;
extern const std::vector<s_guide_ccbi> BOOST_2_REROLL_GUIDE;

// Booster tutorials, started by "EVENT_GAME_START_BOOSTGUIDE".
extern const std::vector<s_guide_lv_infos> BOOST_GUIDE_INFO;
// Level tutorials, started by "EVENT_GAME_START".
extern const std::vector<s_guide_lv_infos> GAME_GUIDE_INFO;

// Spawn-rule group names "Initialization0" to "Initialization7".
extern const std::vector<std::string> RULE_NAME;
// Sound effects preloaded at start-up, in order.
extern const std::vector<std::string> PRELOAD_AUDIO_EFFECT;
