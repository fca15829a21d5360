/*
 * Plays one level without drawing: it builds the level scene, steps the director by fixed frames,
 * sends taps into the GL view as touches and gathers the outcome in a Result. start() loads the
 * level and waits out the first drop; play() then repeats playTurn(), which closes tutorial steps,
 * looks for an end, asks the TapStrategy for a cell, taps it and waits for the board. Strategies
 * read the board back through the player and may step frames themselves. _end leaves Playing
 * through finish(), which waits for the end popup before it reports. The game's state sits in
 * process-wide singletons, so players must run one after another and a result must be read before
 * the next level starts.
 */
#include "LevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "BoardShot.h"
#include "CtlCandyIdel.h"
#include "CtlGameCandyDrop.h"
#include "CtlGameGiftBag.h"
#include "CtlGameGuide.h"
#include "CtlGameInput.h"
#include "CtlGameLoop.h"
#include "CtlGameLose.h"
#include "CtlGamePool.h"
#include "CtlGameScore.h"
#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "CtlSpawnRate.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "CtlWinCondition.h"
#include "DavGameLayer.h"
#include "EfxCandyDie.h"
#include "GameApplication.h"
#include "GameCandy.h"
#include "GameCandyNormal.h"
#include "GameTile.h"
#include "IG_BoostGiftBag.h"
#include "LevelLinks.h"
#include "LevelSource.h"
#include "LyBoostColorShow.h"
#include "LyGame.h"
#include "LyGameTip.h"
#include "OrvUtil.h"
#include "PlayerData.h"
#include "RIdezBtn.h"
#include "base/Director.h"
#include "base/Log.h"
#include "ctlCandyReroll.h"
#include "game.h"
#include "platform/GLView.h"

using fenmo2d::Director;
using fenmo2d::Node;
using fenmo2d::Vec2;

namespace levelplay {

namespace {

// Frames a tap gets before an eager player looks again.
constexpr int kEagerFrames = 3;

// Colour 0 gives '-', 3 gives 'b'; a value outside 0 to 7 gives '?' instead of reading past the
// text.
char colourLetter(int colour)
{
    static const char letters[] = "-rybgpom";
    return colour >= 0 && colour <= 7 ? letters[colour] : '?';
}

// Does no sorting of its own: it takes the first cell of the first group tappableGroups() lists,
// so the choice rests on the order in which CtlCandyIdel keeps its groups.
class LargestGroup : public TapStrategy
{
  public:
    std::optional<Vec2> nextTap(LevelPlayer& player) override
    {
        const auto groups = player.tappableGroups();
        if (groups.empty()) return std::nullopt;
        return groups.front().front();
    }
};

// Follows the game's own hint. Asking it for a tap lets game time pass, because the hint appears
// only after the board has idled for a while.
class IdleHint : public TapStrategy
{
  public:
    std::optional<Vec2> nextTap(LevelPlayer& player) override
    {
        CtlCandyIdel* idle = CtlCandyIdel::getInstance();
        // One second beyond the tip delay: the wait ends even when no hint comes, and the first
        // listed group is tapped instead.
        const float until = player.clock() + CtlCandyIdel::kTipDelay + 1.f;
        while (idle->getTipCells().empty() && player.clock() < until)
            player.stepFrames(1);
        if (!idle->getTipCells().empty()) return idle->getTipCells().front();
        return LargestGroup().nextTap(player);
    }
};

// Draws a group and then a cell in it, so a small group is as likely as a big one. The generator
// is its own: its draws leave the game's random sequence alone, and one seed repeats the same
// choices on the same boards.
class RandomGroup : public TapStrategy
{
  public:
    explicit RandomGroup(unsigned int seed) : _random(seed) {}
    std::optional<Vec2> nextTap(LevelPlayer& player) override
    {
        const auto groups = player.tappableGroups();
        if (groups.empty()) return std::nullopt;
        const auto& group = groups[_random() % groups.size()];
        return group[_random() % group.size()];
    }

  private:
    std::mt19937 _random;
};

// Aims at what the goals still left and the obstacles need, as a fair player would: a group
// is worth its size, more for the goal colours in it, the paper and locks under it, the goal
// pieces and hazards it hits beside it, the cells it opens below a falling collectable, and
// the special it makes when a goal asks for one; a lone special is worth a fair blast.
class GoalAware : public TapStrategy
{
  public:
    // Works in three passes: it collects the goals still open, scans the board for the pieces that
    // matter by position, then scores each group and taps the middle cell of the best one.
    std::optional<Vec2> nextTap(LevelPlayer& player) override
    {
        const auto groups = player.tappableGroups();
        if (groups.empty()) return std::nullopt;
        CtlTileMap* board = player.board();
        const CtlWinCondition* goals = CtlWinCondition::getInstance();
        // Goal kinds whose remaining count is above zero. Kinds and counts are matched by index,
        // and the loop stops at the shorter array.
        std::set<int> open;
        for (size_t i = 0; i < goals->getConditionKinds().size() && i < goals->getConditionNumArray().size(); ++i)
            if (goals->getConditionNumArray()[i] > 0) open.insert(goals->getConditionKinds()[i]);
        // True while at least one of the kinds is still open, so the larger weights below fall
        // away as soon as their goals are met.
        auto wanted = [&](std::initializer_list<int> kinds) {
            return std::any_of(kinds.begin(), kinds.end(), [&](int k) { return open.count(k) > 0; });
        };
        // The lowest row of each column that holds a falling collectable.
        std::map<int, int> collectableRow;
        std::vector<std::pair<int, int>> gingers;
        for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
            for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
                GameCandy* piece = board->getCandy(CtlTileMap::cellAt(x, y));
                // y rises through the scan, so a later find in the same column overwrites the
                // earlier one: collectables at (3,2) and (3,6) leave row 6 for column 3.
                if (piece && piece->getType() == CANDY_TYPE_FILBERT) collectableRow[x] = y;
                if (piece && piece->getType() == CANDY_TYPE_GINGER) gingers.push_back({x, y});
            }
        // A special set off where its blast meets a walking piece: that piece loses the level if it
        // climbs to the top, and nothing else destroys it.
        auto hitsGinger = [&](GameCandy* piece, int x, int y) {
            // The reach tested is the whole row, the whole column or the 3x3 square around the
            // piece. A bomb at (4,4) reaches (5,3) but not (6,4); an ordinary candy reaches
            // nothing.
            if (!piece) return false;
            const CANDY_TYPE type = piece->getType();
            return std::any_of(gingers.begin(), gingers.end(), [&](const std::pair<int, int>& g) {
                if (type == CANDY_TYPE_HOR) return g.second == y;
                if (type == CANDY_TYPE_VER) return g.first == x;
                if (type == CANDY_TYPE_BOMB) return std::abs(g.first - x) <= 1 && std::abs(g.second - y) <= 1;
                return false;
            });
        };
        // What a piece beside the group adds when the group goes. The first number applies while a
        // matching goal is open, the second otherwise: type 7 adds 5 while goal 13, 31 or 48 is
        // open and 1 after that. Types not listed add nothing.
        auto pieceWorth = [&](GameCandy* piece) {
            switch (static_cast<int>(piece->getType())) {
            case 10:
            case 26:
                return wanted({14, 32, 50}) ? 5 : 2;
            case 7:
                return wanted({13, 31, 48}) ? 5 : 1;
            case 33:
                return wanted({47}) ? 5 : 1;
            case 29:
                return wanted({34, 35}) ? 5 : 1;
            case 36:
                return wanted({49}) ? 5 : 1;
            case 32:
                return wanted({46}) ? 5 : 1;
            case 27:
                return wanted({30}) ? 5 : 2;
            case 13:
                return wanted({6}) ? 5 : 1;
            case 25:
            case 12:
                return 3; // ice and clocks are in the way
            default:
                return 0;
            }
        };
        size_t best = 0;
        // Below every possible worth, so the first group is taken at least. The strict comparison
        // at the end keeps the earlier group on a tie.
        double bestWorth = -1.0;
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& group = groups[g];
            GameCandy* first = board->getCandy(group.front());
            double worth = static_cast<double>(group.size());
            // A flat value that puts a lone special level with a plain group of four candies
            // before the extras are added.
            if (group.size() == 1) worth = 4.0; // a lone special
            std::set<std::pair<int, int>> inGroup;
            for (const Vec2& cell : group)
                inGroup.insert({static_cast<int>(cell.x), static_cast<int>(cell.y)});
            // A set, so that a neighbour touching two cells of the group is scored once. Cells of
            // the group itself are kept out through inGroup.
            std::set<std::pair<int, int>> beside;
            for (const Vec2& cell : group) {
                const int x = static_cast<int>(cell.x);
                const int y = static_cast<int>(cell.y);
                GameCandy* piece = board->getCandy(cell);
                // A colour's goal number is one below the colour's value: colour 3 serves goal 2.
                // Each such candy adds 2 to the 1 it already counts in the size, so five of them
                // are worth 15.
                if (piece && piece->getType() == CANDY_TYPE_NORMAL && open.count(static_cast<int>(piece->getColor()) - 1))
                    worth += 2.0;
                // Far above the other single weights, so a special that reaches a walking piece
                // wins over nearly any ordinary group.
                if (hitsGinger(piece, x, y)) worth += 25.0;
                if (GameTile* tile = board->getTile(cell)) {
                    if (tile->getPaperNum() > 0) worth += wanted({7}) ? 4.0 : 0.5;
                    if (tile->isLock()) worth += wanted({16}) ? 4.0 : 1.0;
                }
                auto above = collectableRow.find(x);
                // Rows grow downwards, so only cells below the collectable count. With one at row
                // 4, group cells at rows 5 and 6 of that column add 8, and a cell at row 3 adds
                // nothing.
                if (above != collectableRow.end() && y > above->second) worth += 4.0;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (!inGroup.count({x + dx, y + dy})) beside.insert({x + dx, y + dy});
            }
            for (const auto& [x, y] : beside) {
                // The neighbours were made by plain offsets and can lie outside the map, so they
                // are dropped before the board is asked for a piece.
                if (x < board->getMapMinX() || x > board->getMapMaxX() || y < board->getMapMinY() ||
                    y > board->getMapMaxY())
                    continue;
                if (GameCandy* piece = board->getCandy(CtlTileMap::cellAt(x, y))) worth += pieceWorth(piece);
            }
            // The bonus is given once, however many of the three conditions hold: a group of ten
            // with all these goals open still gains 10.
            if ((group.size() >= 10 && wanted({17})) || (group.size() >= 7 && wanted({19})) ||
                (group.size() >= 5 && wanted({15})))
                worth += 10.0;
            // Lifts a lone special from 4 to 8 while one of these goals is open.
            if (first && group.size() == 1 && wanted({15, 17, 19, 6})) worth += 4.0;
            if (worth > bestWorth) {
                bestWorth = worth;
                best = g;
            }
        }
        // The middle of the group's list: index 2 of five cells, index 0 of a single one.
        return groups[best][groups[best].size() / 2];
    }
};

// Plays the given cells in order without checking that they can be tapped. Once the list is used
// up it keeps returning nothing, which playTurn() turns into NoTap.
class Scripted : public TapStrategy
{
  public:
    explicit Scripted(std::vector<Vec2> cells) : _cells(std::move(cells)) {}
    std::optional<Vec2> nextTap(LevelPlayer&) override
    {
        if (_next >= _cells.size()) return std::nullopt;
        return _cells[_next++];
    }

  private:
    std::vector<Vec2> _cells;
    size_t _next = 0;
};

} // namespace

const char* endStateName(EndState state)
{
    switch (state) {
    case EndState::Playing:
        return "playing";
    case EndState::Won:
        return "won";
    case EndState::Lost:
        return "lost";
    case EndState::OutOfMoves:
        return "out of moves";
    case EndState::OutOfTime:
        return "out of time";
    case EndState::NoTap:
        return "no tap";
    case EndState::TapLimit:
        return "tap limit";
    case EndState::Stuck:
        return "stuck";
    case EndState::NotLoaded:
        return "not loaded";
    }
    // Reached by a value outside the enum. The switch has no default, so a compiler that warns
    // about unhandled enum values can point at a state added without a name.
    return "?";
}

void WinTally::add(int level, EndState end)
{
    // A level that was not read was not played.
    if (level < 1 || end == EndState::NotLoaded) return;
    // Ranges hold a hundred levels, counted from 1: level 100 falls in index 0 and level 101 in
    // index 1.
    const size_t index = static_cast<size_t>((level - 1) / 100);
    // Growing may skip ranges, which stay at zero played until a level of theirs is added. The
    // reference below is taken after this, since a resize can move the elements.
    if (_ranges.size() <= index) _ranges.resize(index + 1);
    Range& r = _ranges[index];
    r.first = static_cast<int>(index) * 100 + 1;
    r.last = r.first + 99;
    ++r.played;
    if (end == EndState::Won) ++r.won;
}

// Leaves out ranges with no level played. print() divides by the played count and depends on that.
std::vector<WinTally::Range> WinTally::ranges() const
{
    std::vector<Range> played;
    for (const Range& r : _ranges)
        if (r.played > 0) played.push_back(r);
    return played;
}

// Adding half the played count before dividing rounds the percentage to the nearest whole: 2 won
// of 3 gives (200 + 1) / 3 = 67.
void WinTally::print(std::ostream& out) const
{
    for (const Range& r : ranges())
        out << "levels " << r.first << "-" << r.last << ": won " << r.won << " of " << r.played << " ("
            << (r.won * 100 + r.played / 2) / r.played << " %)\n";
}

std::unique_ptr<TapStrategy> largestGroup()
{
    return std::make_unique<LargestGroup>();
}

std::unique_ptr<TapStrategy> goalAware()
{
    return std::make_unique<GoalAware>();
}

std::unique_ptr<TapStrategy> idleHint()
{
    return std::make_unique<IdleHint>();
}

std::unique_ptr<TapStrategy> randomGroup(unsigned int seed)
{
    return std::make_unique<RandomGroup>(seed);
}

std::unique_ptr<TapStrategy> scripted(std::vector<Vec2> cells)
{
    return std::make_unique<Scripted>(std::move(cells));
}

bool LevelPlayer::prepare(const std::string& packageDir)
{
    if (!boardshot::prepareGame(packageDir)) return false;
    // As at start-up, the pooled effects and score labels are made before the first level.
    GameApplication app;
    // The step is found by its name, so this text must stay equal to the one in the launch step
    // list; the other launch steps are not run.
    for (const GameApplication::LaunchStep& step : GameApplication::launchSteps())
        if (std::string(step.name) == "object pools") step.run(app);
    return true;
}

LevelPlayer::LevelPlayer(Options options, std::unique_ptr<TapStrategy> strategy)
    : _options(std::move(options)), _strategy(std::move(strategy))
{
    // playTurn() calls the strategy without a null check, so a player made without one gets the
    // default here.
    if (!_strategy) _strategy = largestGroup();
}

// Takes the level out of the director before dropping the scene, so that the next player starts
// from an empty one.
LevelPlayer::~LevelPlayer()
{
    Director* director = Director::getInstance();
    if (_scene) {
        // The level layer and the board leave with their scene (their controllers' exits).
        _scene->removeAllChildren();
        if (director->getRunningScene() == _scene) {
            director->replaceScene(fenmo2d::Scene::create());
            // An empty scene takes over, and a frame of zero length lets the director make the
            // switch before the player gives up its reference.
            director->stepFrame(0.f);
        }
        _scene->release();
    }
    // Undoes the hook from start() that kept frames from being drawn.
    director->setDrawHook({});
}

void LevelPlayer::report(const std::string& line) const
{
    if (_options.out) *_options.out << line << "\n";
}

// Returns true with the level's first drop settled and its opening tutorial steps tried. On false
// _end is already set, so the caller need not finish the play. One player plays one level: without
// a GL view, or with a scene already built, it ends as NotLoaded.
bool LevelPlayer::start()
{
    Director* director = Director::getInstance();
    fenmo2d::GLView* view = director->getOpenGLView();
    // A play that has ended keeps its end state; finish() is not called again for it.
    if (_end != EndState::Playing) return false;
    if (!view || _scene) {
        finish(EndState::NotLoaded);
        return false;
    }
    PlayerData::getInstance();
    // Fresh pools: a pooled picture keeps its particles' state, and their
    // emissions draw from the game's generator, so that reused pictures would
    // make the same seed play another game.
    CtlGamePool::destroyInstance();
    CtlGamePool::getInstance()->initPool();
    game::_levelType = _options.levelType;
    CtlLevelData* level = CtlLevelData::getInstance();
    if (_options.levelSource.empty()) {
        level->initLvMesById(_options.level);
    } else {
        s_level_data data;
        std::string error;
        if (!levelc::parseLevel(_options.levelSource, data, error)) {
            fenmo2d::log("levelplay: the level source does not read: %s", error.c_str());
            // Drops the level loaded before, so that the id check below does not take it for the
            // one asked for.
            level->freeMemory();
        } else {
            level->setLevel(data);
        }
    }
    // Both ways of loading meet here: a negative id means that no level was read.
    if (level->getLvId() < 0) {
        finish(EndState::NotLoaded);
        return false;
    }
    game::_lvId = level->getLvId();
    // Comes after the pools are filled and before the board is built, so random draws made while
    // filling the pools do not shift the sequence this level starts from.
    OrvUtil::seedRandom(_options.seed);
    // A loss holds until its lose popup leaves the scene; a new play starts with none.
    CtlGameLose::getInstance()->resetLost();
    // Headless: frames update nodes and timers only.
    director->setDrawHook([](fenmo2d::Scene*) {});

    _scene = fenmo2d::Scene::create();
    DavGameLayer* root = _scene ? DavGameLayer::Layer() : nullptr;
    _layer = root ? dynamic_cast<LyGame*>(root->getByName("lyGame")) : nullptr;
    _board = _layer ? _layer->getTileMap() : nullptr;
    if (!_board) {
        fenmo2d::log("levelplay: the level scene has no in-game layer or no board");
        // The scene is not retained yet. Left set, the pointer would make the destructor release a
        // reference the player does not own.
        _scene = nullptr;
        _layer = nullptr;
        finish(EndState::NotLoaded);
        return false;
    }
    // The player's own reference, which the destructor gives back. It keeps the pointer valid even
    // if the director lets go of the scene.
    _scene->retain();
    _scene->addChild(root);
    // The level scene replaces the running one, as the loading overlay does it.
    if (director->getRunningScene())
        director->replaceScene(_scene);
    else
        director->runWithScene(_scene);
    // A frame of zero length brings the scene in without moving game time. It bypasses
    // stepFrames(), so _clock stays at zero.
    director->stepFrame(0.f);

    // The goal tip's end starts the first drop.
    float waited = 0.f;
    for (; tipShowing() && waited < _options.settleSeconds; waited += _options.frame)
        stepFrames(1);
    // The goal tip and the first drop each get the full settle time, since settle() counts from
    // zero again.
    if (tipShowing() || !settle(_options.settleSeconds)) {
        report("stuck: " + stateText());
        finish(EndState::Stuck);
        return false;
    }
    noteViolations("the first drop");
    while (pressTutorialStep()) {
    }
    report("level " + std::to_string(game::_lvId) + " start, moves " +
           std::to_string(CtlMoveLimit::getInstance()->getMoveLimit()));
    report(boardText());
    return true;
}

// Looks through the layer's direct children, so it turns false when the tip has left the layer and
// not when it merely becomes invisible.
bool LevelPlayer::tipShowing() const
{
    if (!_layer) return false;
    for (Node* child : _layer->getChildren())
        if (dynamic_cast<LyGameTip*>(child)) return true;
    return false;
}

// The way to let game time pass during a play: it keeps _clock in step with the director and looks
// for hints and reshuffles after each single frame. Stepping the director directly would miss
// both.
void LevelPlayer::stepFrames(int frames)
{
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->stepFrame(_options.frame);
        _clock += _options.frame;
        watchIdleAndReshuffle();
    }
}

// Works on changes between frames. A reshuffle counts when the deal timer goes from scheduled to
// not scheduled, a hint when the tip cells go from none to some, so neither is counted again while
// it lasts.
void LevelPlayer::watchIdleAndReshuffle()
{
    if (!_board) return;
    const bool waiting = _board->isScheduled(ctlCandyReroll::kDealKey);
    if (_dealWaiting && !waiting) {
        ++_reshuffles;
        report("reshuffle " + std::to_string(_reshuffles) +
               (CtlGameLose::getInstance()->isLost() ? ": no deal left a tap" : ""));
    }
    _dealWaiting = waiting;
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    // Notes the moment the tip was armed, once for each arming; a negative value means none is
    // noted. Armed at 12.0 s and shown at 17.0 s, the hint is reported after 5.00 s.
    if (idle->isTipArmed() && _hintArmedAt < 0.f) _hintArmedAt = _clock;
    const std::vector<Vec2>& cells = idle->getTipCells();
    if (!cells.empty() && !_hintShown) {
        ++_hints;
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(2);
        line << "hint " << _hints << " after " << (_hintArmedAt < 0.f ? 0.f : _clock - _hintArmedAt)
             << " s: " << cells.size() << " cells from (" << int(cells.front().x) << ","
             << int(cells.front().y) << ")";
        report(line.str());
    }
    _hintShown = !cells.empty();
    // Cleared last, so that a hint shown in the same frame as the tip is disarmed is still
    // reported with its waiting time.
    if (!idle->isTipArmed()) _hintArmedAt = -1.f;
}

// True when nothing of a turn is left to run. The counters and flags come first, then the timers
// that could start another step, then the pieces one by one, because a timer between two steps
// leaves every counter at rest.
bool LevelPlayer::isSettled() const
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    // A pass that crushed nothing leaves the merging flag up until the next drop: only a turn counts.
    if (loop->isActive() || loop->checkBeat()) return false;
    if (drop->getDropDoing() || drop->getMovingCount() != 0) return false;
    if (EfxCandyDie::getEfxCounter() != 0) return false;
    if (!_board) return true;
    // The drop timer's key carries the running drop count, so it has to be built anew from the
    // current value.
    const std::string dropKey = CtlGameLoop::kDropKeyPrefix + std::to_string(game::_dropCnt);
    for (const std::string& key :
         {dropKey, std::string(CtlGameLoop::kIceEatKey), std::string(CtlGameLoop::kGingerKey),
          std::string(CtlGameCandyDrop::kStepKey), std::string(ctlCandyReroll::kDealKey)})
        if (_board->isScheduled(key)) return false;
    for (int i = 0; i < kLevelCells; ++i) {
        GameCandy* piece = _board->getCandy(CtlTileMap::cellAt(i));
        if (piece && (piece->getDropStatus() || piece->getCandyAnimCounterAdded())) return false;
        // A slide outside the drop (a piggy's swap and the piece it displaced) on its way to the cell.
        if (piece && piece->getNumberOfRunningActions() > 0) {
            const Vec2 home = _board->getGridPosition(CtlTileMap::cellAt(i));
            // A running action alone does not hold the board up, since a piece may animate on the
            // spot. It must also be more than half a unit away from its cell.
            if (std::fabs(piece->getPositionX() - home.x) > 0.5f ||
                std::fabs(piece->getPositionY() - home.y) > 0.5f)
                return false;
        }
    }
    return true;
}

// The text behind a "stuck" report: it prints the values isSettled() tests, with some more of the
// loop's and the drop's state, so the line shows what held the board.
std::string LevelPlayer::stateText() const
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    std::ostringstream out;
    out << "active " << loop->isActive() << ", merging " << loop->isMerging() << ", beating "
        << loop->checkBeat() << ", wait for dead " << loop->getHasWaitForDead() << ", loop type "
        << loop->getLoopType() << ", drop planning " << drop->getDropDoing() << " (phase " << drop->getPhase()
        << "), drop again " << drop->getDropAgain() << ", moving " << drop->getMovingCount() << ", effects "
        << EfxCandyDie::getEfxCounter() << ", input " << CtlGameInput::getInstance()->canInput();
    if (_board) {
        const std::string dropKey = CtlGameLoop::kDropKeyPrefix + std::to_string(game::_dropCnt);
        // The same keys as in isSettled(). A timer added there belongs here too, or a board held
        // up by it gives a report that does not name it.
        for (const std::string& key :
             {dropKey, std::string(CtlGameLoop::kIceEatKey), std::string(CtlGameLoop::kGingerKey),
              std::string(CtlGameCandyDrop::kStepKey), std::string(ctlCandyReroll::kDealKey)})
            if (_board->isScheduled(key)) out << ", scheduled " << key;
        for (int i = 0; i < kLevelCells; ++i) {
            GameCandy* piece = _board->getCandy(CtlTileMap::cellAt(i));
            if (piece && (piece->getDropStatus() || piece->getCandyAnimCounterAdded()))
                out << ", falling (" << i % kLevelColumns << "," << i / kLevelColumns << ")"
                    << (piece->getCandyAnimCounterAdded() ? " counted" : "");
        }
    }
    return out.str();
}

// Checks before it steps, so a settled board costs no frame. The limit is in game seconds, added
// up frame by frame, not real time.
bool LevelPlayer::settle(float seconds)
{
    for (float waited = 0.f; !isSettled(); waited += _options.frame) {
        if (waited >= seconds) return false;
        stepFrames(1);
    }
    return true;
}

// The eager player's wait: it ends as soon as the game takes input again, even with pieces still
// moving. It also returns true when the level has ended; the next playTurn() finds that through
// checkEnd().
bool LevelPlayer::waitUntilTappable(float seconds)
{
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    // These frames give the tap time to start its pass. Checked at once, the loop could still look
    // idle and the wait would end before the turn began.
    stepFrames(kEagerFrames);
    // The entries refuse a tap while a pass or a turn's after-turn steps run; an ended level keeps its lock.
    for (float waited = 0.f; (loop->refusesEntry() || loop->checkBeat() ||
                              !CtlGameInput::getInstance()->canInput()) &&
                             checkEnd() == EndState::Playing;
         waited += _options.frame) {
        if (waited >= seconds) return false;
        stepFrames(1);
    }
    return true;
}

// The cell's place in world coordinates, taken through the touch layer's transform. Without a
// board or touch layer the result is (-1, -1).
Vec2 LevelPlayer::pointOf(const Vec2& cell) const
{
    if (!_board || !_board->getLyTouch()) return Vec2(-1.f, -1.f);
    return _board->getLyTouch()->convertToWorldSpace(_board->getGridPosition(cell));
}

void LevelPlayer::touch(int phase, const Vec2& point)
{
    fenmo2d::GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    const fenmo2d::Rect& port = view->getViewPortRect();
    const float x = point.x * view->getScaleX() + port.origin.x;
    const float y = (view->getDesignResolutionSize().height - point.y) * view->getScaleY() + port.origin.y;
    // One id for all phases, so that the end is matched with the touch that began.
    const intptr_t id = 1;
    switch (phase) {
    case 0:
        view->handleTouchesBegin(1, &id, &x, &y);
        break;
    case 1:
        view->handleTouchesMove(1, &id, &x, &y);
        break;
    default:
        view->handleTouchesEnd(1, &id, &x, &y);
        break;
    }
}

// Returns true when a step was closed, so callers can repeat it for steps that follow one another.
// A step that cannot be closed gives false and a violation, which keeps those loops from running
// forever.
bool LevelPlayer::pressTutorialStep()
{
    CtlGameGuide* guide = CtlGameGuide::getInstance();
    RIdezLayer* step = guide->getStep();
    if (!step) return false;
    auto* button = dynamic_cast<RIdezBtn*>(step->getByName(CtlGameGuide::kButton));
    Node* control = button ? button->getByName(RIdezBtn::kButtonMember) : nullptr;
    if (!control) {
        _violations.push_back("a tutorial step without its button");
        return false;
    }
    // Aims at the control's centre, converted through the node tree so that the position and scale
    // of its parents count.
    const fenmo2d::Size size = control->getContentSize();
    const Vec2 point = control->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
    touch(0, point);
    touch(2, point);
    // The click comes 0.1 s after the release.
    for (float waited = 0.f; guide->getStep() == step && waited < 1.f; waited += _options.frame)
        stepFrames(1);
    // Compares pointers: another step taking this one's place counts as closed, and the caller's
    // next round deals with it.
    if (guide->getStep() == step) {
        _violations.push_back("a tutorial step stayed after a tap on its button");
        return false;
    }
    ++_tutorialSteps;
    report("tutorial step " + std::to_string(_tutorialSteps) + " closed");
    return true;
}

// Press and release go out together with no frame between them. Whatever takes time needs frames
// afterwards, which is why playTurn() waits after the call.
void LevelPlayer::tap(const Vec2& cell)
{
    if (!_board) return;
    const Vec2 point = pointOf(cell);
    touch(0, point);
    touch(2, point);
}

// Calls the button handlers directly instead of sending touches: first the bag, then the OK button
// of the popup that opens. False means no gift was counted, and the turn goes on regardless.
bool LevelPlayer::openGiftBag()
{
    IG_BoostGiftBag* bag = _layer ? _layer->getShownGiftBag() : nullptr;
    if (!bag || !bag->isReady() || !bag->getParent() || !bag->getParent()->isVisible()) return false;
    bag->onBoostTapped(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    LyBoostColorShow* reveal = bag->getRevealPopup();
    if (!reveal || !reveal->getOkButton()) return false;
    reveal->getOkButton()->OnClickCCBButton(nullptr, fenmo2d::extension::Control::EventType::TOUCH_UP_INSIDE);
    // The button's click comes 0.1 s after the release.
    for (float waited = 0.f; bag->getRevealPopup() && waited < 1.f; waited += _options.frame)
        stepFrames(1);
    // The bag's parent being hidden is the sign that the gift was taken; if it is still visible,
    // nothing is counted.
    if (bag->getParent()->isVisible()) return false;
    ++_gifts;
    const s_boost_cfg& gift = CtlGameGiftBag::getInstance()->getBoostGiftArray().front();
    report("gift bag: booster " + std::to_string(gift.boostId) + " x" + std::to_string(gift.cnt));
    return true;
}

int LevelPlayer::replaySteps() const
{
    return _layer ? _layer->getReplayStep() : 0;
}

std::string LevelPlayer::shakes() const
{
    return _layer ? _layer->getShakes() : std::string();
}

// Has the idle controller search the board again and copies the groups that can be played. Though
// const for the player, it changes that controller: its tip flag is cleared and its group list
// rebuilt. Strategies rely on each returned group having at least one cell.
std::vector<std::vector<Vec2>> LevelPlayer::tappableGroups() const
{
    std::vector<std::vector<Vec2>> tappable;
    if (!_board) return tappable;
    CtlCandyIdel* idle = CtlCandyIdel::getInstance();
    idle->setCandyTipFlag(false);
    idle->checkHaveEffectiveCandyExchangeOrder(false, false);
    for (const auto& group : idle->getGroups()) {
        if (group.size() >= 2) {
            tappable.push_back(group);
            continue;
        }
        // A group of one is worth a tap only if its piece is a special and not locked; a lone
        // ordinary candy is left out.
        GameCandy* piece = _board->getCandy(group.front());
        if (piece && piece->isSpeCandy() && !piece->isLock()) tappable.push_back(group);
    }
    return tappable;
}

// Tells how the play stands without changing it; finish() is what records an end. The order
// matters: a win is tested before the losses and the move count, so a level won with its last move
// is Won and not OutOfMoves.
EndState LevelPlayer::checkEnd()
{
    if (_end != EndState::Playing) return _end;
    const LOOP_STATUS status = CtlGameLoop::getInstance()->getLoopStatus();
    if (status == LOOP_STATUS_WON || CtlWinCondition::getInstance()->getIsBonusTimeDoing())
        return EndState::Won;
    CtlGameLose* lose = CtlGameLose::getInstance();
    if (status == LOOP_STATUS_LOST || lose->isLost()) {
        switch (lose->getLastCode()) {
        case CtlGameLose::kCodeMoves:
            return EndState::OutOfMoves;
        case CtlGameLose::kCodeTime:
            return EndState::OutOfTime;
        default:
            return EndState::Lost;
        }
    }
    // Covers the time between the last move or second being spent and the loss being declared,
    // while the loop's status does not show it yet.
    if (CtlMoveLimit::getInstance()->getMoveLimit() <= 0)
        return CtlLevelData::getInstance()->isTimeLevel() ? EndState::OutOfTime : EndState::OutOfMoves;
    // Tested last, so that a real end reached with the last allowed tap is reported as such.
    if (_taps >= _options.maxTaps) return EndState::TapLimit;
    return EndState::Playing;
}

// The first end given stays; later calls do nothing. The wait for the popup comes before result()
// because the Result carries the popup's stars or lose condition, and a missing popup must be
// among the violations counted in the line.
void LevelPlayer::finish(EndState end)
{
    if (_end != EndState::Playing) return;
    _end = end;
    awaitPopup(end);
    const Result r = result();
    std::string popup;
    if (r.winPopupStars) popup = ", win popup " + std::to_string(r.winPopupStars) + " stars";
    if (r.losePopup) popup = ", lose popup " + std::to_string(r.losePopup);
    report("level " + std::to_string(r.level) + " " + endStateName(end) + ": taps " + std::to_string(r.taps) +
           ", moves used " + std::to_string(r.movesUsed) + ", left " + std::to_string(r.movesLeft) +
           ", score " + std::to_string(r.score) + ", stars " + std::to_string(r.stars) + ", reshuffles " +
           std::to_string(r.reshuffles) + ", hints " + std::to_string(r.hints) + ", gifts " +
           std::to_string(r.gifts) + popup + ", violations " + std::to_string(r.violations.size()));
}

void LevelPlayer::awaitPopup(EndState end)
{
    if (!_layer) return;
    const bool won = end == EndState::Won;
    // The other ends are the player's own, such as NoTap or Stuck, and bring no popup to wait for.
    if (!won && end != EndState::Lost && end != EndState::OutOfMoves && end != EndState::OutOfTime) return;
    // A move level whose last move went without a loss yet: the lose check runs at the end of that turn.
    if (!won && !CtlGameLose::getInstance()->isLost()) return;
    // Polls the layer until it holds the stars of the win popup or the condition of the lose
    // popup; zero means not asked for yet.
    auto asked = [this, won] { return won ? _layer->getWinStars() != 0 : _layer->getLoseCondition() != 0; };
    for (float waited = 0.f; !asked() && waited < _options.settleSeconds; waited += _options.frame)
        stepFrames(1);
    if (!asked()) _violations.push_back(std::string("the end: no ") + (won ? "win" : "lose") + " popup");
}

// One tap and the wait after it. True means that another turn may follow; false means that the
// play is over and _end says why.
bool LevelPlayer::playTurn()
{
    if (!_scene && !start()) return false;
    if (_end != EndState::Playing) return false;
    while (pressTutorialStep()) {
    }
    const EndState end = checkEnd();
    if (end != EndState::Playing) {
        finish(end);
        return false;
    }
    // The bag is opened on a settled board only, so an eager player may pass it by for some turns.
    if (_options.openGifts && isSettled()) openGiftBag();
    std::optional<Vec2> cell = _strategy->nextTap(*this);
    if (!cell && !isSettled()) {
        // An eager player may ask while a reshuffle waits to deal: the board settled, ask again.
        if (!settle(_options.settleSeconds)) {
            report("stuck: " + stateText());
            finish(EndState::Stuck);
            return false;
        }
        if (const EndState now = checkEnd(); now != EndState::Playing) {
            finish(now);
            return false;
        }
        // The second request goes to a settled board, so an empty answer now means that there is
        // really no tap to make.
        cell = _strategy->nextTap(*this);
    }
    if (!cell) {
        finish(EndState::NoTap);
        return false;
    }
    TurnRecord turn;
    turn.index = ++_taps;
    turn.cell = *cell;
    // Looked up before the tap, because the tap changes the board and the group may be gone
    // afterwards.
    for (const auto& group : tappableGroups())
        if (std::find(group.begin(), group.end(), *cell) != group.end())
            turn.groupSize = static_cast<int>(group.size());
    const float before = _clock;
    tap(*cell);
    const bool waited =
        _options.eager ? waitUntilTappable(_options.settleSeconds) : settle(_options.settleSeconds);
    turn.seconds = _clock - before;
    turn.movesLeft = CtlMoveLimit::getInstance()->getMoveLimit();
    turn.score = CtlGameScore::getInstance()->getScore();
    // Stored before the wait's outcome is looked at, so a turn that got stuck is in the record
    // too.
    _turns.push_back(turn);
    if (!waited) {
        report("stuck: " + stateText());
        finish(EndState::Stuck);
        return false;
    }
    std::ostringstream line;
    line << "turn " << turn.index << ": tap (" << int(cell->x) << "," << int(cell->y) << ") group "
         << turn.groupSize << ", moves left " << turn.movesLeft << ", score " << turn.score;
    report(line.str());
    // An eager player's board may still be moving here, which would break the settled-board rules
    // by nature. play() checks them once at the end instead.
    if (!_options.eager) {
        noteViolations("turn " + std::to_string(turn.index));
        report(boardText());
    }
    if (afterTurn) afterTurn(*this, turn);
    return true;
}

// Starts the level if that was not done yet and plays until playTurn() gives up. The Result is
// returned for failed starts as well.
Result LevelPlayer::play()
{
    if (!_scene && !start()) return result();
    while (playTurn()) {
    }
    if (_options.eager && _end != EndState::Stuck) {
        if (!settle(_options.settleSeconds)) {
            report("stuck: " + stateText());
            // finish() ignores a play that has already ended, so the state is opened again to let
            // Stuck replace the earlier end. The report then holds two end lines.
            _end = EndState::Playing;
            finish(EndState::Stuck);
        } else {
            noteViolations("the end");
        }
    }
    return result();
}

void LevelPlayer::noteViolations(const std::string& when)
{
    for (const std::string& v : checkInvariants())
        _violations.push_back(when + ": " + v);
}

// Reads the game's live counters at the moment of the call, apart from the tallies the player
// keeps itself.
Result LevelPlayer::result() const
{
    Result r;
    r.end = _end;
    // A level that was not read keeps the number asked for and shows nothing of
    // the game's counters, which still hold the last level played.
    const int id = CtlLevelData::getInstance()->getLvId();
    r.level = id >= 0 ? id : _options.level;
    if (_end == EndState::NotLoaded) {
        r.violations = _violations;
        return r;
    }
    r.taps = _taps;
    r.movesUsed = CtlMoveLimit::getInstance()->getUseMoveLimit();
    r.movesLeft = CtlMoveLimit::getInstance()->getMoveLimit();
    r.score = CtlGameScore::getInstance()->getScore();
    r.stars = CtlGameScore::getInstance()->getStar();
    r.seconds = _clock;
    r.reshuffles = _reshuffles;
    r.hints = _hints;
    r.gifts = _gifts;
    r.tutorialSteps = _tutorialSteps;
    if (_layer) {
        r.winPopupStars = _layer->getWinStars();
        r.losePopup = _layer->getLoseCondition();
    }
    r.violations = _violations;
    return r;
}

// Returns one text for each rule that a settled board breaks; an empty list means that all hold,
// or that there is no board. Call it after settle(): during a turn, ordinary movement would be
// listed as broken rules.
std::vector<std::string> LevelPlayer::invariantsOf(CtlTileMap* board)
{
    std::vector<std::string> broken;
    if (!board) return broken;
    auto fail = [&broken](const std::string& what, const Vec2& cell) {
        broken.push_back(what + " at (" + std::to_string(int(cell.x)) + "," + std::to_string(int(cell.y)) +
                         ")");
    };
    CtlGameLoop* loop = CtlGameLoop::getInstance();
    CtlGameCandyDrop* drop = CtlGameCandyDrop::getInstance();
    if (loop->isActive() || loop->checkBeat()) broken.push_back("a turn still runs");
    if (drop->getMovingCount() != 0)
        broken.push_back("moving count " + std::to_string(drop->getMovingCount()) + " on a settled board");
    if (drop->getDropDoing()) broken.push_back("a drop still plans");
    // A loss declared between turns (the reshuffle's) or by a time level's clock locks input while the
    // loop's status stays playing.
    const std::vector<std::string>& reasons = CtlGameInput::getInstance()->getReasons();
    // The loss must be the one and only reason. A second lock beside it is still reported.
    const bool lossLock = CtlGameLose::getInstance()->isLost() && reasons.size() == 1 &&
                          reasons.front() == CtlGameInput::kGameLose;
    if (loop->getLoopStatus() == LOOP_STATUS_PLAYING && !reasons.empty() && !lossLock)
        broken.push_back("input locked while playing");

    CtlSpawnRate* spawn = CtlSpawnRate::getInstance();
    // Counts the ordinary candies afresh by colour, to compare with the tally CtlSpawnRate keeps.
    // A tally that has drifted gives a line such as "colour 3: 11 candies, counted 12".
    std::array<int, CtlSpawnRate::kColourSlots> colours{};
    for (int i = 0; i < kLevelCells; ++i) {
        const Vec2 cell = CtlTileMap::cellAt(i);
        GameCandy* piece = board->getCandy(cell);
        if (!piece) continue;
        if (piece->getLogicPos() != cell) fail("a piece registered elsewhere", cell);
        if (piece->isCandyDead()) fail("a dead piece in its cell", cell);
        if (piece->getParent() != board->getLyCandy()) fail("a piece outside the candy layer", cell);
        if (piece->getDropStatus() || piece->getDropStep1Status()) fail("a piece still marked falling", cell);
        if (piece->getCandyAnimCounterAdded()) fail("a piece still counted as moving", cell);
        if (piece->findDropPos()) fail("a piece that could still fall", cell);
        const Vec2 home = board->getGridPosition(cell);
        if (std::fabs(piece->getPositionX() - home.x) > 0.5f ||
            std::fabs(piece->getPositionY() - home.y) > 0.5f)
            fail("a piece shown away from its cell", cell);
        if (dynamic_cast<GameCandyNormal*>(piece)) {
            const int c = static_cast<int>(piece->getColor());
            // A colour outside the slots is not counted, as it would index beyond the array.
            if (c >= 0 && c < CtlSpawnRate::kColourSlots) colours[c] += 1;
        }
    }
    // A spawn cell without rules may stay empty; one with rules should have been filled by the
    // time the board settles.
    for (const Vec2& cell : CtlGameCandyDrop::getInstance()->getSpawnCells())
        if (!board->getCandy(cell) && !spawn->getCellRules(cell).empty()) fail("an empty spawn cell", cell);
    for (int c = 0; c < CtlSpawnRate::kColourSlots; ++c)
        if (colours[c] != spawn->getNorColorNum(static_cast<CANDY_COLOR>(c)))
            broken.push_back("colour " + std::to_string(c) + ": " + std::to_string(colours[c]) +
                             " candies, counted " +
                             std::to_string(spawn->getNorColorNum(static_cast<CANDY_COLOR>(c))));
    return broken;
}

// Draws the board as text, one line per row and three characters per cell: two for the piece or
// tile and one for its mark. A colour 1 candy under a lock reads "r #", with paper under it "r ~".
std::string LevelPlayer::boardText() const
{
    std::string text;
    if (!_board) return text;
    for (int y = _board->getMapMinY(); y <= _board->getMapMaxY(); ++y) {
        std::string row;
        for (int x = _board->getMapMinX(); x <= _board->getMapMaxX(); ++x) {
            const Vec2 cell = CtlTileMap::cellAt(x, y);
            GameTile* tile = _board->getTile(cell);
            GameCandy* piece = _board->getCandy(cell);
            std::string token = "   ";
            if (piece) {
                const int type = static_cast<int>(piece->getType());
                switch (type) {
                case CANDY_TYPE_NORMAL:
                    token = std::string(1, colourLetter(piece->getColor())) + " ";
                    break;
                case CANDY_TYPE_HOR:
                    token = "H ";
                    break;
                case CANDY_TYPE_VER:
                    token = "V ";
                    break;
                case CANDY_TYPE_BOMB:
                    token = "X ";
                    break;
                case CANDY_TYPE_RAINBOW:
                    token = std::string("*") + colourLetter(piece->getColor());
                    break;
                default:
                    // Other pieces show their type as two digits, type 7 as "07" and type 26 as
                    // "26"; the remainder keeps a larger number from widening the column.
                    token = (type < 10 ? "0" : "") + std::to_string(type % 100);
                    break;
                }
            } else if (tile) {
                token = ". ";
            } else {
                token = "  ";
            }
            char mark = ' ';
            // There is room for one mark, so a lock hides paper on the same tile.
            if (tile && tile->isLock())
                mark = '#';
            else if (tile && tile->getPaperNum() > 0)
                mark = '~';
            row += token + mark;
        }
        // Trailing blanks go, but the line itself stays even when empty, so that the rows keep
        // their places.
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        text += row + "\n";
    }
    return text;
}

} // namespace levelplay
