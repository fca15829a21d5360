// The pieces with turns played by the headless level player: one tap through
// its touch listener on a scripted level sets all six acting; and levels of
// the game's set played to their end: after every tap turn each controller's list
// holds exactly the board's pieces of its kind, every clock counted down by
// one, every colour changer shows a colour of its list, an open ufo has at
// most one step, at most one eater spread; and over a chapter each kind was
// seen to act (climbs and births, spreads, colour draws, piggy moves, ufo
// power-offs); and the same chapters tapped eagerly (again as soon as the
// loop takes a tap, pieces still falling), each level ending with the
// board's invariants holding.
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CtlCandyDiamond.h"
#include "CtlCandyGinger.h"
#include "CtlCandyIceEat.h"
#include "CtlCandyPiggy.h"
#include "CtlCandyUfo.h"
#include "GameCandyClock.h"
#include "GameCandyDiamond.h"
#include "GameCandyGinger.h"
#include "GameCandyIceEat.h"
#include "GameCandyPiggy.h"
#include "GameCandyUfo.h"
#include "TurnTestEnv.h"
#include "turn_fixture.h"

namespace {

using fenmo2d::Vec2;
using levelplay::EndState;

constexpr unsigned int kSetSeed = 1630;

// The colours of a colour changer's data word read as octal digits from the
// last one up to the first 0.
std::set<int> octalColours(int data)
{
    std::set<int> colours;
    std::string digits;
    for (int d = data; d > 0; d /= 8)
        digits += char('0' + d % 8);
    for (char c : digits) {
        if (c == '0') break;
        colours.insert(c - '0');
    }
    return colours;
}

// What a chapter of levels showed of the pieces with turns.
struct Seen
{
    int turns = 0;
    int gingerClimbs = 0, gingerBirths = 0;
    int spreads = 0;
    int colourChanges = 0;
    int piggyMoves = 0;
    int ufoPowerOffs = 0; // an open ufo shielded again without a hit
    int clockTurns = 0;   // clocks seen counting down
};

// One level's watcher: the board after each turn against the board before it.
class Watcher
{
  public:
    explicit Watcher(Seen& seen) : _seen(seen) {}

    void afterTurn(levelplay::LevelPlayer& player, int spreadsThisTurn)
    {
        CtlTileMap* board = player.board();
        ++_seen.turns;
        EXPECT_LE(spreadsThisTurn, 1) << "one spread at most per turn";
        _seen.spreads += spreadsThisTurn;

        std::map<Key, Piece> now;
        std::set<GameCandy*> gingers, eaters, ufos, diamonds, swappers;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 9; ++x) {
                GameCandy* piece = board->getCandy(Vec2(float(x), float(y)));
                if (!piece) continue;
                Piece p{piece->getType(), piece->getColor(), piece->getData(), Vec2(float(x), float(y))};
                switch (piece->getType()) {
                case CANDY_TYPE_GINGER:
                    gingers.insert(piece);
                    break;
                case CANDY_TYPE_ICE_EAT:
                    eaters.insert(piece);
                    break;
                case CANDY_TYPE_UFO:
                    ufos.insert(piece);
                    p.step = static_cast<GameCandyUfo*>(piece)->getStep();
                    break;
                case CANDY_TYPE_DIAMOND:
                    diamonds.insert(piece);
                    break;
                case CANDY_TYPE_PIGGY:
                    if (static_cast<GameCandyPiggy*>(piece)->canSwap()) swappers.insert(piece);
                    break;
                default:
                    break;
                }
                now[keyOf(piece)] = p;
            }
        }
        expectListIs(CtlCandyGinger::getInstance()->getGingers(), gingers, "gingers");
        expectListIs(CtlCandyIceEat::getInstance()->getIceEats(), eaters, "ice eaters");
        expectListIs(CtlCandyUfo::getInstance()->getUfos(), ufos, "ufos");
        expectListIs(CtlCandyDiamond::getInstance()->getDiamonds(), diamonds, "colour changers");
        // Re-created swapping piggies stay on the board but no longer move: the list is a part of them.
        for (GameCandyPiggy* piggy : CtlCandyPiggy::getInstance()->getPiggies())
            EXPECT_TRUE(swappers.count(piggy)) << "a listed piggy is a swapping piggy on the board";

        for (const auto& [id, p] : now) {
            const auto before = _before.find(id);
            const bool old = before != _before.end();
            switch (p.type) {
            case CANDY_TYPE_CLOCK:
                if (old) {
                    EXPECT_EQ(p.data, std::max(before->second.data - 1, 0)) << "clock " << id.second;
                    ++_seen.clockTurns;
                } else {
                    // At least 30 when it came, counted down with the others if it came before the turn's
                    // end.
                    EXPECT_GE(p.data, 29) << "a new clock " << id.second;
                }
                break;
            case CANDY_TYPE_DIAMOND: {
                auto first = _firstColour.emplace(id, p.colour).first;
                EXPECT_TRUE(octalColours(p.data).count(p.colour) || p.colour == first->second)
                    << "colour changer " << id.second << " data " << p.data << " shows " << p.colour;
                if (old && before->second.colour != p.colour) ++_seen.colourChanges;
                break;
            }
            case CANDY_TYPE_UFO:
                EXPECT_GE(p.data, 1);
                if (p.data == 1) {
                    EXPECT_LE(p.step, 1) << "an open ufo powers off at its second step";
                }
                break;
            case CANDY_TYPE_GINGER:
                if (!old) ++_seen.gingerBirths;
                if (old && p.cell.y < before->second.cell.y) ++_seen.gingerClimbs;
                break;
            case CANDY_TYPE_PIGGY:
                if (old && p.cell != before->second.cell) ++_seen.piggyMoves;
                break;
            default:
                break;
            }
        }
        // An open ufo shielded again: a re-created one in its cell, the open one gone.
        for (const auto& [id, p] : _before) {
            if (p.type != CANDY_TYPE_UFO || p.data != 1 || p.step != 1 || now.count(id)) continue;
            GameCandy* there = board->getCandy(p.cell);
            if (there && there->getType() == CANDY_TYPE_UFO && there->getData() == 2) ++_seen.ufoPowerOffs;
        }
        _before = std::move(now);
    }

    // The board at the level's start, before the first tap.
    void start(levelplay::LevelPlayer& player)
    {
        _before.clear();
        CtlTileMap* board = player.board();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 9; ++x)
                if (GameCandy* piece = board->getCandy(Vec2(float(x), float(y)))) {
                    Piece p{piece->getType(), piece->getColor(), piece->getData(), Vec2(float(x), float(y))};
                    if (auto* ufo = dynamic_cast<GameCandyUfo*>(piece)) p.step = ufo->getStep();
                    _before[keyOf(piece)] = p;
                }
    }

  private:
    // A piece's address with its id: ids start again after the level's first
    // pieces, and an address may be used again after a piece is freed.
    using Key = std::pair<const GameCandy*, int>;
    static Key keyOf(GameCandy* piece) { return {piece, piece->getCandyId()}; }

    struct Piece
    {
        int type = 0, colour = 0, data = 0;
        Vec2 cell;
        int step = 0;
    };

    template <typename T>
    static void expectListIs(const std::vector<T*>& list, const std::set<GameCandy*>& onBoard,
                             const char* what)
    {
        std::set<GameCandy*> listed;
        for (T* piece : list) {
            EXPECT_TRUE(listed.insert(piece).second) << what << ": listed twice";
            EXPECT_TRUE(onBoard.count(piece)) << what << ": a listed piece is not on the board";
        }
        EXPECT_EQ(listed.size(), onBoard.size()) << what << ": every piece of the board is listed";
    }

    Seen& _seen;
    std::map<Key, Piece> _before;
    std::map<Key, int> _firstColour;
};

struct Chapter
{
    const char* name;
    int first, last;
    // What the chapter must show.
    int Seen::*mustAct[2];
};

class SixInOneTurn : public turn_test::TurnTest
{
};

TEST_F(SixInOneTurn, OneTapThroughThePlayerSetsAllSixActingAndTheBoardSettles)
{
    levelplay::Options options;
    options.levelSource = turn_test::source(turn_test::kSixTurnTiles, turn_test::kSixTurnPieces);
    options.seed = kSetSeed;
    player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::scripted({cell(7, 0)}));
    ASSERT_TRUE(player->start());
    board = player->board();
    auto* climber = dynamic_cast<GameCandyGinger*>(at(0, 5));
    auto* clock = dynamic_cast<GameCandyClock*>(at(2, 2));
    auto* piggy = dynamic_cast<GameCandyPiggy*>(at(6, 3));
    auto* changer = dynamic_cast<GameCandyDiamond*>(at(6, 4));
    auto* locked = dynamic_cast<GameCandyDiamond*>(at(1, 4));
    auto* ufo = dynamic_cast<GameCandyUfo*>(at(8, 8));
    ASSERT_TRUE(climber && clock && piggy && changer && locked && ufo);
    EXPECT_EQ(clock->getData(), 30) << "the first drop moves no piece with a turn";

    ASSERT_TRUE(player->playTurn());
    EXPECT_EQ(at(7, 0), nullptr) << "the tap crushed its pair";
    EXPECT_EQ(CtlMoveLimit::getInstance()->getMoveLimit(), 19);
    EXPECT_NE(dynamic_cast<GameCandyIceEat*>(at(4, 6)), nullptr)
        << "the eater ate the candy above the ginger";
    EXPECT_EQ(CtlCandyIceEat::getInstance()->getIceEats().size(), 2u);
    EXPECT_EQ(climber->getLogicPos(), cell(0, 4));
    EXPECT_NE(dynamic_cast<GameCandyGinger*>(at(4, 7)), nullptr)
        << "the other ginger found an eater above it";
    EXPECT_EQ(clock->getData(), 29);
    EXPECT_EQ(piggy->getLogicPos(), cell(6, 4));
    EXPECT_EQ(changer->getLogicPos(), cell(6, 3));
    EXPECT_EQ(changer->getColor(), CANDY_COLOR_GREEN);
    EXPECT_EQ(locked->getColor(), CANDY_COLOR_RED);
    EXPECT_EQ(ufo->getStep(), 1);
    // The piggy's and its partner's slides are over: both are shown in their cells.
    EXPECT_TRUE(player->checkInvariants().empty()) << player->checkInvariants().front();
    EXPECT_FALSE(player->playTurn()) << "the script has no second tap";
}

class TurnLevels : public turn_test::TurnTest, public ::testing::WithParamInterface<Chapter>
{
  protected:
    Seen playChapter(const Chapter& chapter)
    {
        Seen seen;
        auto* events = fenmo2d::Director::getInstance()->getEventDispatcher();
        int spreads = 0;
        auto* listener = events->addCustomEventListener(CtlCandyIceEat::kEventEatCandy,
                                                        [&spreads](fenmo2d::EventCustom*) { ++spreads; });
        for (int level = chapter.first; level <= chapter.last; ++level) {
            SCOPED_TRACE(level);
            levelplay::Options options;
            options.level = level;
            options.seed = kSetSeed;
            player = std::make_unique<levelplay::LevelPlayer>(options, levelplay::largestGroup());
            Watcher watcher(seen);
            player->afterTurn = [&](levelplay::LevelPlayer& p, const levelplay::TurnRecord&) {
                watcher.afterTurn(p, spreads);
                spreads = 0;
            };
            if (!player->start()) {
                ADD_FAILURE() << "level " << level << " did not start";
                continue;
            }
            watcher.start(*player);
            spreads = 0;
            const levelplay::Result r = player->play();
            EXPECT_TRUE(r.end == EndState::OutOfMoves || r.end == EndState::OutOfTime ||
                        r.end == EndState::Won || r.end == EndState::Lost || r.end == EndState::NoTap)
                << levelplay::endStateName(r.end);
            EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
            EXPECT_GT(r.taps, 0);
            player.reset();
        }
        events->removeEventListener(listener);
        return seen;
    }
};

TEST_P(TurnLevels, EveryTurnKeepsTheListsAndCountsAndEachKindActs)
{
    const Chapter& chapter = GetParam();
    const Seen seen = playChapter(chapter);
    EXPECT_GT(seen.turns, 0);
    for (int Seen::*field : chapter.mustAct)
        if (field) {
            EXPECT_GT(seen.*field, 0) << chapter.name;
        }
}

// The chapters that bring in each piece with a turn, and a stretch of mixed levels.
INSTANTIATE_TEST_SUITE_P(
    Chapters, TurnLevels,
    ::testing::Values(Chapter{"clocks", 111, 125, {&Seen::clockTurns, nullptr}},
                      Chapter{"gingers", 156, 170, {&Seen::gingerClimbs, &Seen::gingerBirths}},
                      Chapter{"piggies", 231, 245, {&Seen::piggyMoves, nullptr}},
                      Chapter{"colourChangers", 246, 260, {&Seen::colourChanges, nullptr}},
                      Chapter{"iceEaters", 261, 275, {&Seen::spreads, nullptr}},
                      Chapter{"ufos", 321, 335, {&Seen::ufoPowerOffs, nullptr}},
                      Chapter{"mixed", 1001, 1030, {nullptr, nullptr}}),
    [](const ::testing::TestParamInfo<Chapter>& info) { return std::string(info.param.name); });

// Levels tapped eagerly with a short budget of taps, by a random player or by the largest group.
struct EagerFamily
{
    const char* name;
    std::vector<std::pair<int, unsigned int>> levelsAndSeeds;
    bool largest = false;
};
void PrintTo(const EagerFamily& family, std::ostream* out)
{
    *out << family.name;
}

class EagerTurnLevels : public turn_test::TurnTest, public ::testing::WithParamInterface<EagerFamily>
{
};

TEST_P(EagerTurnLevels, EveryLevelEndsWithTheBoardsInvariantsHolding)
{
    for (const auto& [level, seed] : GetParam().levelsAndSeeds) {
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
        levelplay::Options options;
        options.level = level;
        options.seed = seed;
        options.eager = true;
        options.maxTaps = 60;
        player = std::make_unique<levelplay::LevelPlayer>(
            options, GetParam().largest ? levelplay::largestGroup() : levelplay::randomGroup(seed));
        const levelplay::Result r = player->play();
        EXPECT_NE(r.end, EndState::Stuck) << player->stateText();
        EXPECT_NE(r.end, EndState::NotLoaded);
        EXPECT_GT(r.movesUsed, 0);
        EXPECT_TRUE(r.violations.empty()) << (r.violations.empty() ? "" : r.violations.front());
        player.reset();
    }
}

// Two levels of each chapter that brings in a piece with a turn (its first, and one a
// second feature may join), two seeds each; and mixed levels where eager taps once
// left pieces between cells.
std::vector<std::pair<int, unsigned int>> twoLevelsTwoSeeds(int first)
{
    return {{first, 1u}, {first, 2u}, {first + 10, 1u}, {first + 10, 2u}};
}

INSTANTIATE_TEST_SUITE_P(Chapters, EagerTurnLevels,
                         ::testing::Values(EagerFamily{"clocks", twoLevelsTwoSeeds(111)},
                                           EagerFamily{"gingers", twoLevelsTwoSeeds(156)},
                                           EagerFamily{"piggies", twoLevelsTwoSeeds(231)},
                                           EagerFamily{"colourChangers", twoLevelsTwoSeeds(246)},
                                           EagerFamily{"iceEaters", twoLevelsTwoSeeds(261)},
                                           EagerFamily{"ufos", twoLevelsTwoSeeds(321)},
                                           EagerFamily{"mixed", {{1129, 5u}, {489, 6u}, {1003, 9u}}, true}),
                         [](const ::testing::TestParamInfo<EagerFamily>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
