// Obstacle levels played by the headless level player to their end, through
// the board's touch listener and the whole turn loop: after every settled turn
// the goal-piece counters and the collectables' spawner agree with the pieces
// standing on the board, the pieces no hit destroys are all still there, and
// the board's invariants hold. Played on a level written here with every
// obstacle family on it, and on the first level of the game's set that holds
// each obstacle kind.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CtlCandyFilbert.h"
#include "CtlCandyNum.h"
#include "CtlLevelData.h"
#include "GameCandyCoco.h"
#include "GameCandyDoughnut.h"
#include "GameCandyIce.h"
#include "TurnTestEnv.h"
#include "base/Clock.h"

namespace {

using namespace turn_test;
using levelplay::EndState;

// The board's pieces of each family, counted from what stands in the cells.
struct BoardCount
{
    int doughnuts = 0, jars = 0, eggs = 0, gifts = 0, soaps = 0, collectables = 0;
    int blockerLayers = 0, iceLayers = 0;
    int fixed = 0; // toasters, washers and makers
};

BoardCount countBoard(CtlTileMap* board)
{
    BoardCount c;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 9; ++x) {
            GameCandy* p = board->getCandy(fenmo2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (!p || p->isCandyDead()) continue;
            const int colour = static_cast<int>(p->getColor());
            switch (p->getType()) {
            case CANDY_TYPE_DOUGHNUT:
                if (p->getData() != 0)
                    ++c.eggs;
                else if (colour >= 1 && colour <= 6)
                    ++c.jars;
                else
                    ++c.doughnuts;
                break;
            case CANDY_TYPE_GIFT:
                ++c.gifts;
                break;
            case CANDY_TYPE_WASHER:
                if (p->getData() == 2)
                    ++c.soaps;
                else
                    ++c.fixed;
                break;
            case CANDY_TYPE_FILBERT:
                ++c.collectables;
                break;
            case CANDY_TYPE_COCO:
                c.blockerLayers += p->getData();
                break;
            case CANDY_TYPE_ICE:
                c.iceLayers += p->getData();
                break;
            case CANDY_TYPE_TOASTER:
            case CANDY_TYPE_DOUGHNUT_MAKER:
            case CANDY_TYPE_EGG_MAKER:
                ++c.fixed;
                break;
            default:
                break;
            }
        }
    return c;
}

// What the observer saw over a whole level.
struct Watch
{
    BoardCount first, last;
    std::vector<std::string> faults;
};

void expectCounter(CtlCandyNum* counter, int onBoard, const char* family, const levelplay::TurnRecord& turn,
                   std::vector<std::string>& faults)
{
    if (!counter->isEnabled() || counter->getCurrent() == onBoard) return;
    std::ostringstream s;
    s << "turn " << turn.index << ": the " << family << " counter holds " << counter->getCurrent()
      << ", the board " << onBoard;
    faults.push_back(s.str());
}

class ObstacleLevels : public TurnTest
{
  protected:
    // Hit sounds wait 100 ms of processor time between plays: a second passes at each tap here.
    void SetUp() override
    {
        TurnTest::SetUp();
        fenmo2d::Clock::setProcessorClock([this] { return ticks; });
    }
    void TearDown() override
    {
        fenmo2d::Clock::setProcessorClock({});
        TurnTest::TearDown();
    }
    void tapAt(int x, int y)
    {
        ticks += fenmo2d::Clock::kClocksPerSec;
        TurnTest::tapAt(x, y);
    }
    std::clock_t ticks = 0;

    levelplay::Result play(levelplay::Options options, Watch& watch)
    {
        options.settleSeconds = 30.f;
        player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
        player->afterTurn = [&](levelplay::LevelPlayer& p, const levelplay::TurnRecord& turn) {
            const BoardCount now = countBoard(p.board());
            expectCounter(CtlCandyNumDoughnut::getInstance(), now.doughnuts, "doughnut", turn, watch.faults);
            expectCounter(CtlCandyNumCandyjar::getInstance(), now.jars, "jar", turn, watch.faults);
            expectCounter(CtlCandyNumEgg::getInstance(), now.eggs, "egg", turn, watch.faults);
            expectCounter(CtlCandyNumGift::getInstance(), now.gifts, "gift", turn, watch.faults);
            expectCounter(CtlCandyNumSoap::getInstance(), now.soaps, "soap", turn, watch.faults);
            // The spawner counts the collectables that took a pending entry: never more than stand there.
            if (CtlCandyFilbert::getInstance()->getOnBoard() > now.collectables)
                watch.faults.push_back("turn " + std::to_string(turn.index) + ": the spawner counts " +
                                       std::to_string(CtlCandyFilbert::getInstance()->getOnBoard()) +
                                       " collectables, the board holds " + std::to_string(now.collectables));
            if (now.fixed != watch.first.fixed)
                watch.faults.push_back("turn " + std::to_string(turn.index) + ": a fixed obstacle went");
            if (now.blockerLayers > watch.last.blockerLayers)
                watch.faults.push_back("turn " + std::to_string(turn.index) + ": blocker layers grew");
            watch.last = now;
        };
        if (player->start()) watch.first = watch.last = countBoard(player->board());
        const levelplay::Result r = player->play();
        player.reset();
        return r;
    }

    static void expectPlayedOut(const levelplay::Result& r, const Watch& watch)
    {
        EXPECT_TRUE(r.end == EndState::OutOfMoves || r.end == EndState::OutOfTime || r.end == EndState::Won ||
                    r.end == EndState::Lost || r.end == EndState::NoTap || r.end == EndState::TapLimit)
            << levelplay::endStateName(r.end);
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
        EXPECT_TRUE(watch.faults.empty()) << (watch.faults.empty() ? "" : watch.faults.front());
        EXPECT_GT(r.taps, 0);
    }
};

// Every obstacle family on one board, the refill bringing doughnuts, eggs,
// jars, gifts, soaps and collectables by their settings.
std::string allObstacles()
{
    Grid tiles = filled("o");
    tiles[0] = "oS oS oS oS oS oS oS oS oS";
    tiles[9] = "o o o oX oX oX o o o";
    Grid pieces = filled("?1");
    put(pieces, 0, 9, "M3");
    put(pieces, 8, 9, "Y3");
    put(pieces, 4, 8, "T");
    put(pieces, 0, 5, "W1");
    put(pieces, 1, 4, "K3");
    put(pieces, 7, 4, "Km2");
    put(pieces, 4, 4, "Kr1");
    put(pieces, 2, 6, "Ib3");
    put(pieces, 6, 6, "Ir1");
    put(pieces, 3, 2, "D");
    put(pieces, 5, 2, "Dg");
    put(pieces, 4, 1, "D2");
    put(pieces, 2, 3, "Qr2");
    put(pieces, 6, 3, "Qb1");
    put(pieces, 8, 2, "W2");
    put(pieces, 1, 7, "A");
    put(pieces, 7, 7, "Ay");
    return source(tiles, pieces,
                  topSpawns() +
                      "rule 1\n  Nr 100\n  Ny 100\n  Nb 100\n  Ng 100\n  D 10\n  Dp 10\n  D2 10\n  Qy2 10\n"
                      "  W2 10\n  F1 0\n  F6 0\n"
                      "goal doughnut 4\ngoal egg 3\ngoal drop_1 2\ngoal drop_6 1\n"
                      "setting doughnut min 1 max 3 interval 2\nsetting egg min 1 max 2 interval 2\n"
                      "setting jar min 0 max 2 interval 2\nsetting gift min 1 max 3 interval 2\n"
                      "setting soap min 0 max 2 interval 3\nsetting collectable min 1 max 2 interval 2\n"
                      "hat Nr Hb Qg1 D\n",
                  1, 40);
}

TEST_F(ObstacleLevels, AWrittenLevelWithEveryObstaclePlaysOutWithItsCountersTrue)
{
    // Seeds whose largest-group play reaches the blockers; most do, a few (3, 15, 22)
    // keep crushing in the top rows for all 40 moves. To pick others, loop over a
    // range of seeds and print watch.first and watch.last blocker layers.
    for (unsigned int seed : {4u, 29u, 404u}) {
        SCOPED_TRACE(seed);
        levelplay::Options options;
        options.levelSource = allObstacles();
        options.seed = seed;
        Watch watch;
        const levelplay::Result r = play(options, watch);
        expectPlayedOut(r, watch);
        EXPECT_EQ(r.movesUsed, r.taps);
        EXPECT_LT(watch.last.blockerLayers, watch.first.blockerLayers) << "layers were peeled";
        EXPECT_EQ(watch.first.fixed, 4);
        EXPECT_EQ(watch.last.fixed, 4) << "toaster, washer and both makers stay";
    }
}

TEST_F(ObstacleLevels, EagerTapsOnAFallingObstacleBoardNeverGetStuck)
{
    levelplay::Options options;
    options.levelSource = allObstacles();
    options.seed = 77;
    options.eager = true;
    Watch watch;
    const levelplay::Result r = play(options, watch);
    EXPECT_NE(r.end, EndState::Stuck);
    EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
}

TEST_F(ObstacleLevels, TapsThroughTheTouchListenerPeelABlockerAndAnIceLayerByLayer)
{
    // Stacks of pairs, red, yellow, red from the bottom, beside a blocker of three
    // layers on the left and purple ice of two on the right; blue and green elsewhere.
    Grid pieces = checker();
    for (int x : {0, 1, 7, 8}) {
        put(pieces, x, 9, "Nr");
        put(pieces, x, 8, "Ny");
        put(pieces, x, 7, "Nr");
    }
    put(pieces, 2, 9, "K3");
    put(pieces, 6, 9, "Ip2");
    ASSERT_TRUE(start(source(filled("o"), pieces)));
    GameCandy* above = at(2, 8);
    struct Turn
    {
        int x;
        int blockerLayers; // 0: gone
        int iceLayers;     // 0: a purple candy in its place
    } turns[] = {{0, 2, 2}, {0, 1, 2}, {0, 0, 2}, {8, 0, 1}, {8, 0, 0}};
    int moves = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.x) + ", moves " + std::to_string(moves));
        tapAt(t.x, 9);
        ASSERT_TRUE(settle()) << player->stateText();
        EXPECT_EQ(player->checkInvariants(), std::vector<std::string>{});
        EXPECT_EQ(CtlMoveLimit::getInstance()->getUseMoveLimit(), ++moves);
        GameCandy* left = at(2, 9);
        if (t.blockerLayers > 0) {
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->getType(), CANDY_TYPE_COCO);
            EXPECT_EQ(left->getData(), t.blockerLayers);
        } else {
            EXPECT_EQ(left, above) << "the column above falls in once the blocker is gone";
        }
        GameCandy* right = at(6, 9);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->getType(), t.iceLayers > 0 ? CANDY_TYPE_ICE : CANDY_TYPE_NORMAL);
        EXPECT_EQ(right->getColor(), CANDY_COLOR_PURPLE);
        if (t.iceLayers > 0) {
            EXPECT_EQ(right->getData(), t.iceLayers);
        }
    }
    EXPECT_EQ(timesPlayed(GameCandyCoco::kLayerSound), 2);
    EXPECT_EQ(timesPlayed(GameCandyCoco::kLastLayerSound), 1);
}

// The first level of the game's set, from `from` on, that holds a piece of the
// kind on its starting board or in its spawn rules; 0 when none does.
int firstLevelWith(CANDY_TYPE kind, int from)
{
    CtlLevelData* data = CtlLevelData::getInstance();
    for (int level = from; level <= 1630; ++level) {
        data->initLvMesById(level);
        if (data->getLvId() < 0) continue;
        for (unsigned int word : data->getTileCandy())
            if ((word >> 28) == 0 && static_cast<int>(word & 63u) == kind) return level;
        for (const auto& [name, items] : data->getAllRules())
            for (const s_drop_candy_mes& item : items)
                if (item.type == kind) return level;
    }
    return 0;
}

TEST_F(ObstacleLevels, TheGameSetsFirstLevelOfEachObstaclePlaysOutWithItsCountersTrue)
{
    const CANDY_TYPE kinds[] = {
        CANDY_TYPE_COCO,      CANDY_TYPE_ICE,     CANDY_TYPE_DOUGHNUT, CANDY_TYPE_DOUGHNUT_MAKER,
        CANDY_TYPE_EGG_MAKER, CANDY_TYPE_FILBERT, CANDY_TYPE_TOASTER,  CANDY_TYPE_WASHER,
        CANDY_TYPE_GIFT,      CANDY_TYPE_HAT};
    std::map<int, bool> played;
    for (CANDY_TYPE kind : kinds) {
        const int level = firstLevelWith(kind, 1);
        SCOPED_TRACE("kind " + std::to_string(kind) + ", level " + std::to_string(level));
        ASSERT_GT(level, 0) << "the game's set has the obstacle";
        if (played[level]) continue;
        played[level] = true;
        levelplay::Options options;
        options.level = level;
        options.seed = 1630;
        Watch watch;
        expectPlayedOut(play(options, watch), watch);
    }
}

} // namespace
