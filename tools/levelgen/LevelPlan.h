#pragma once

// Every knob of the level generator, in one place. The level set is
// reproducible: a level depends only on its number, the set's seed and these
// values. The efforts are measured with the headless player (tools/levelplay,
// its goal-aware rule): `levelgen --limit 250 --notes F` gives every level room
// to show how many taps it needs against the estimate in F; `levelplay --quiet
// --rule goals|largest 1-1630` on the real set prints the share won per range
// of 100 levels.

#include <cstdint>

namespace levelgen {

// What a stretch of levels brings in. A chapter's first levels feature its
// kind alone; from kMixedFrom on, levels draw from every kind introduced.
enum class Feature
{
    Basics,         // colour goals on plain boards
    Shapes,         // shaped boards, two colour goals
    Paper,          // paper layers under the pieces
    Blockers,       // layered blockers
    Locks,          // locked cells
    Doughnuts,      // doughnuts to collect, later doughnut makers
    Collectables,   // falling collectables that leave at exit cells
    Portals,        // boards split by a gap that portals bridge
    Clocks,         // countdown candies (a hazard)
    Specials,       // striped, bomb and colour-bomb goals
    TimeLimit,      // seconds instead of moves
    Gingers,        // walking gingers born on the bottom row
    Ice,            // ice around candies
    Jars,           // candy jars and coloured blockers
    Eggs,           // eggs and egg makers
    Gifts,          // layered gifts
    Piggies,        // piggies, later swapping ones
    ColourChangers, // pieces that change colour each turn
    IceEaters,      // spreading ice eaters
    Toasters,       // toasters and their toasts
    Hats,           // hats that leave a piece from the hat list
    Washers,        // washers and soaps that throw paper
    Ufos,           // ufos to hit twice
    MetalBlockers,  // metal blockers
    Fruit,          // the generic kinds on the board, dressed as candies (colour goals)
    DropLevels,     // boards that start empty and fill by falling
};

struct Chapter
{
    int firstLevel;
    Feature feature;
};

// The level-range plan: each chapter introduces its feature at firstLevel.
inline constexpr Chapter kChapters[] = {
    {1, Feature::Basics},        {11, Feature::Shapes},      {21, Feature::Paper},
    {36, Feature::Blockers},     {51, Feature::Locks},       {66, Feature::Doughnuts},
    {81, Feature::Collectables}, {96, Feature::Portals},     {111, Feature::Clocks},
    {126, Feature::Specials},    {141, Feature::TimeLimit},  {156, Feature::Gingers},
    {171, Feature::Ice},         {186, Feature::Jars},       {201, Feature::Eggs},
    {216, Feature::Gifts},       {231, Feature::Piggies},    {246, Feature::ColourChangers},
    {261, Feature::IceEaters},   {276, Feature::Toasters},   {291, Feature::Hats},
    {306, Feature::Washers},     {321, Feature::Ufos},       {336, Feature::MetalBlockers},
    {351, Feature::Fruit},       {366, Feature::DropLevels},
};
// From here on every level mixes features introduced before.
inline constexpr int kMixedFrom = 381;
// Within a chapter, from this many levels in, a second, older feature may join.
inline constexpr int kChapterSoloLevels = 8;
inline constexpr double kChapterSecondFeatureChance = 0.5;

// Levels whose board is fixed so that the tutorial can point at one group:
// the planted group of `size` candies of `colour` (1 red ...) around row 5.
struct TaughtLevel
{
    int level;
    int size;
    int colour;
};
inline constexpr TaughtLevel kTaughtLevels[] = {{1, 4, 1}, {3, 5, 3}, {7, 7, 2}, {9, 10, 4}};
// Moves the goal of the taught special is worth.
inline constexpr double kTaughtSpecialMoves = 8.0;

// Difficulty in 0..1 by level: a rising trend that flattens out, a ramp over
// each episode, a harder level at the end of every ten and an easier one after
// it, and an easier first level in each chapter.
struct DifficultyKnobs
{
    double start = 0.05;
    double rise = 0.85;
    double scale = 700.0; // levels to reach 63 % of the rise
    int episode = 20;
    double episodeRamp = 0.12;
    double tenthLevelBump = 0.08;
    double afterTenthEase = 0.06;
    double chapterStartEase = 0.15;
};
inline constexpr DifficultyKnobs kDifficulty;

// The curve the set is tuned toward, as the goal-aware rule of the headless
// player measures it over several seeds (scripts/level_report.sh reads these
// lines and checks each band): shares of plays won, of moves used by won
// plays, and of won plays with three stars.
struct DifficultyTarget
{
    int firstLevels = 20;
    double firstLevelsWon = 0.95;      // at least, on levels 1..firstLevels
    double hundredStep = 0.10;         // at most, between neighbouring hundreds
    double lastHundredWonLow = 0.45;   // the last hundred levels
    double lastHundredWonHigh = 0.55;
    double levelWonLow = 0.10;         // every level, at least
    int movesUsedFrom = 31;            // moves used by won plays, from this level on
    double movesUsedLow = 0.60;
    double movesUsedHigh = 0.85;
    double tenthStepLow = 0.05;        // less won on tenth levels than around them, at least
    double threeStarsLow = 0.20;       // of won plays
    double threeStarsHigh = 0.40;
    // The share each level is calibrated toward (scripts/calibrate_levels.sh): levels
    // 1..firstLevels at firstShare, then a fall even over the set from startShare to
    // endShare; every tenth level lower, the one after it higher; none under shareLow.
    double firstShare = 0.97;
    double startShare = 0.84;
    double endShare = 0.48;
    double tenthLevelDrop = 0.15;
    double afterTenthRise = 0.07;
    double shareLow = 0.15;
};
inline constexpr DifficultyTarget kTarget;

// A level's calibration, measured in play against its target share: the limit (moves or
// seconds, 0 for the plan's) and its goal counts in percent of the plan's, where the limit
// alone would leave the range the plan allows. The table is LevelTuning.h.
struct LevelTune
{
    int level;
    int limit;
    int goalPercent;
};

// Candy colours by level and difficulty.
inline constexpr int kThreeColoursUpTo = 5;
inline constexpr int kFourColoursUpTo = 40;
inline constexpr double kFiveColoursFrom = 0.35;
inline constexpr double kSixColoursFrom = 0.8;
inline constexpr double kSixColoursChance = 0.3;

// Moves: estimated moves to meet the goals times a slack that shrinks with
// difficulty. The estimates follow the goal-aware rule of the headless player,
// so a slack of 1 gives it about even chances.
inline constexpr double kSlackEasy = 2.2;
inline constexpr double kSlackHard = 0.9;
inline constexpr int kMinMoves = 15;
inline constexpr int kMaxMoves = 60;
// The length of a level in estimated moves grows with difficulty; goals that
// would ask for more are scaled down to it.
inline constexpr double kExpectedMovesEasy = 10.0;
inline constexpr double kExpectedMovesHard = 28.0;
// Goals the level renews (colours, spawned pieces, makers) grow toward that length, at most so many times.
inline constexpr double kMaxGoalGrowth = 3.0;
// Share of the other goals' effort added to the largest goal's (goals progress together).
inline constexpr double kParallelShare = 0.45;
// Time levels: seconds per estimated move.
inline constexpr double kSecondsPerMove = 2.6;
inline constexpr int kMinSeconds = 40;
inline constexpr int kMaxSeconds = 200;

// Effort in moves per goal unit, by goal family (before the colour factor
// where noted), measured from headless plays of the whole set with the
// goal-aware rule (`levelplay --rule goals` on `levelgen --limit 250`): the
// taps of won one-goal levels over their estimate, summed per family.
struct EffortKnobs
{
    double piecesPerMove = 5.33; // candies crushed per move, cascades included (colour goals: x colours)
    double paperPerMove = 2.40;  // paper layers cleared per move
    double lockPerMove = 0.866;
    double blockerLayerPerMove = 1.42;
    double colourBlockerPerMove = 0.188; // coloured blockers, hit only by their colour
    double metalLayerPerMove = 0.0599;
    double movesPerCollectable = 18.6;
    double movesPerDoughnut = 1.65;
    double movesPerJar = 3.8;
    double movesPerGift = 24.1;
    double movesPerHat = 1.74;
    double movesPerUfo = 2.58;
    double movesPerPiggy = 22.5;
    double movesPerEgg = 3.44;
    double movesPerGinger = 7.1;
    double movesPerStriped = 8.56; // x colours / 4
    double movesPerBomb = 8.83;
    double movesPerRainbow = 19.0;
    double movesPerIceEater = 6.44;
    double movesPerToast = 33.4;
    double movesPerChanging = 4.89;  // a colour goal on colour-changing pieces
    double washedPaperFactor = 4.68; // paper thrown by washers and soaps, over plain paper
};
inline constexpr EffortKnobs kEffort;

// Star scores from the score of a plain win: the play score expected at the goals, the
// win bonus for the moves (or seconds) the plan leaves and the bonus time's points for
// them. A plain win reaches one star, a clearly better play three. The file holds star
// scores up to 65535; where a plain win scores more, the targets stand at that ceiling
// and every win has three stars.
inline constexpr int kScorePerMove[7] = {0, 0, 0, 1300, 900, 650, 500}; // by colour count
inline constexpr double kStarShares[3] = {0.8, 1.15, 1.35};
inline constexpr int kStarRound = 100;
inline constexpr int kMaxStarScore = 65535;

// Spawning: weight of the normal candies' group and of the extra pieces' group.
inline constexpr int kNormalSpawnWeight = 100;
inline constexpr int kExtraSpawnWeightEasy = 8;
inline constexpr int kExtraSpawnWeightHard = 18;
inline constexpr int kCandyWeight = 100; // each colour within a group

// Mixed levels: how many goal features, and how often the special boards and limits appear.
inline constexpr double kMixedSecondFeatureChance = 0.65;
inline constexpr double kMixedThirdFeatureChance = 0.3;
inline constexpr double kMixedTimeLevelChance = 0.08;
inline constexpr double kMixedDropLevelChance = 0.06;
inline constexpr double kMixedPortalBoardChance = 0.12;
inline constexpr double kShapedBoardChance = 0.92; // of the boards that are not portal boards
// Board shapes: each chapter draws its own few from a top and a bottom outline family; the
// mixed levels count as chapters of kMixedChapterLevels.
inline constexpr int kShapesPerChapter = 4;
inline constexpr int kShapeTopFamilies = 7;
inline constexpr int kShapeBottomFamilies = 5;
inline constexpr int kShapeMaxDepth = 3; // rows an outline takes off a column, at most
inline constexpr double kShapeNarrowChance = 0.2;
inline constexpr int kMixedChapterLevels = 20;

// The two level sets. The "_new150" set redesigns the first 150 levels with
// a gentler curve and keeps the rest as in the main set.
struct SetPlan
{
    uint64_t seed;
    int redesignedUpTo;
    uint64_t redesignSeed;
    double redesignEase; // multiplies the difficulty of the redesigned levels
};
inline constexpr SetPlan kMainSet = {0x5EED1630ull, 0, 0, 1.0};
inline constexpr SetPlan kNew150Set = {0x5EED1630ull, 150, 0x5EED0150ull, 0.8};
inline constexpr int kLevelCount = 1630;

} // namespace levelgen
