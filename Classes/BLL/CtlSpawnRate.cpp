/*
 * Chooses the piece that enters a spawn cell: first a rule group by weight, then a piece of that
 * group by weight times its colour's scale, which the board then creates. init() gathers the
 * groups of each cell from the loaded level, so it has to follow level loading. The board's colour
 * counts, the goals and the share of moves left feed newDropLogic(), which sets the scales for
 * later draws. The balance methods adjust the boost stored in PlayerData from recent results, and
 * boostValue() reads it back on levels where balancing applies.
 */
#include "CtlSpawnRate.h"

#include <algorithm>
#include <new>

#include "CtlCandyFilbert.h"
#include "CtlCandyNum.h"
#include "CtlLevelData.h"
#include "CtlMoveLimit.h"
#include "CtlTileMap.h"
#include "CtlUserActRec.h"
#include "CtlWinCondition.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "PlayerData.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;
using fenmo2d::logDebug;
using fenmo2d::logError;
using fenmo2d::Vec2;

namespace {

// getCellRules() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<CtlSpawnRate::RuleGroup> kNoRules;

// Weights below 0 in a level count as 0.
int weightOf(int w)
{
    return w > 0 ? w : 0;
}

// The left-move rates sorted into their ranges: A at 1.0 and above (a loss),
// then B [0.5, 1), C [0.3, 0.5), D [0.2, 0.3), E [0.1, 0.2); L the index of the last rate of A.
struct RateCounts
{
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    int lastLoss = -1;
};

// A rate below 0.1 falls in no range and is not counted. Without running totals, the rates 1.2,
// 0.6 and 0.05 give a = 1, b = 1 and lastLoss = 0; lastLoss stays -1 when there is no loss.
RateCounts countRates(const float* rates, int count, bool runningTotals)
{
    RateCounts k;
    for (int i = 0; i < count; ++i) {
        const float x = rates[i];
        if (x >= 1.0f) {
            k.a += 1;
            k.lastLoss = i;
        } else if (x >= 0.5f) {
            k.b += 1;
        } else if (x >= 0.3f) {
            k.c += 1;
        } else if (x >= 0.2f) {
            k.d += 1;
        } else if (x >= 0.1f) {
            k.e += 1;
        }
        if (runningTotals) {
            k.c += k.b;
            k.d += k.c;
            k.e += k.d;
        }
    }
    return k;
}

// Results in the player's window of left-move rates.
int storedResults()
{
    // Capping the stored length at the window size keeps countRates() from reading past the
    // window.
    return std::min(PlayerData::getInstance()->getBalanceLastMoveRateLen(), PlayerData::kLeftMoveRateCount);
}

} // namespace

CtlSpawnRate* CtlSpawnRate::getInstance()
{
    static CtlSpawnRate* instance = new (std::nothrow) CtlSpawnRate();
    return instance;
}

void CtlSpawnRate::init()
{
    for (auto& rules : _cellRules)
        rules.clear();
    _colourCount.fill(0);
    _colourScale.fill(0.f);
    _coloursUsed = 0;
    _counting = true;
    _bands.fill(false);

    CtlLevelData* level = CtlLevelData::getInstance();
    const s_rule_map& rules = level->getAllRules();
    for (const s_spawn_tile& tile : level->getSpawnTiles())
        logDebug("ruleName: %s\n", tile.name.c_str());
    std::array<bool, kColourSlots> seen{};
    for (const s_spawn_tile& tile : level->getSpawnTiles()) {
        const int slot = CtlTileMap::slotOf(Vec2(static_cast<float>(tile.col), static_cast<float>(tile.row)));
        auto group = rules.find(tile.name);
        // A cell off the board or an unknown group name costs just this entry; the remaining spawn
        // cells are still set up.
        if (slot < 0 || group == rules.end()) {
            logError("[ERROR]: spawn cell (%d, %d) names rule group %s, which the level does not hold",
                     tile.col, tile.row, tile.name.c_str());
            continue;
        }
        // Several spawn tiles may name the same cell. Each adds one group to that cell's list, and
        // drawGroup() later chooses among them.
        _cellRules[slot].push_back({tile.weight, group->second});
        for (const s_drop_candy_mes& piece : group->second) {
            // The range test comes first because the colour indexes seen. A colour counts once
            // however many groups or piece types use it: red, blue and red again make 2.
            if (piece.color < CANDY_COLOR_RED || piece.color > CANDY_COLOR_ORANGE || seen[piece.color])
                continue;
            seen[piece.color] = true;
            _coloursUsed += 1;
        }
    }
    // A level that can drop five or more colours gets the boosts in every band. With fewer
    // colours, the level's own switches decide band by band.
    if (_coloursUsed >= 5) {
        _bands.fill(true);
    } else {
        const s_new_drop* newDrop = level->getNewDrop();
        _bands[kEarlyBands] = newDrop->dropFlag15 != 0;
        _bands[kMiddleBand] = newDrop->dropFlag14 != 0;
        _bands[kLateBand] = newDrop->dropFlag13 != 0;
    }
    // A scale of 1 leaves the piece weights as the level gives them until newDropLogic() changes
    // one.
    _colourCount.fill(0);
    _colourScale.fill(1.f);
}

const std::vector<CtlSpawnRate::RuleGroup>& CtlSpawnRate::getCellRules(const Vec2& cell) const
{
    const int slot = CtlTileMap::slotOf(cell);
    // The reference points into the holder's own list, so do not keep it across init(), which
    // clears and refills the lists.
    return slot < 0 ? kNoRules : _cellRules[slot];
}

void CtlSpawnRate::incNorColor(CANDY_COLOR colour)
{
    if (!_counting || !countable(colour)) return;
    _colourCount[colour] += 1;
}

void CtlSpawnRate::decNorColor(CANDY_COLOR colour)
{
    if (!_counting || !countable(colour)) return;
    // A removal without a matching addition is logged and dropped, so a count never goes negative
    // and the shares computed from the counts stay meaningful.
    if (_colourCount[colour] <= 0) {
        logError("[ERROR]: color array error!\n");
        return;
    }
    _colourCount[colour] -= 1;
}

int CtlSpawnRate::getNorColorNum(CANDY_COLOR colour) const
{
    return countable(colour) ? _colourCount[colour] : 0;
}

float CtlSpawnRate::getColorScale(CANDY_COLOR colour) const
{
    // Colours that are not counted report the neutral factor 1.
    return countable(colour) ? _colourScale[colour] : 1.f;
}

void CtlSpawnRate::newDropLogic()
{
    if (!_counting) return;
    // Scales start from 1 on each call, so a boost from an earlier call does not linger after the
    // band or the leading colour has changed.
    _colourScale.fill(1.f);
    const int limit = CtlLevelData::getInstance()->getMoveLimit();
    // The share of the allowance left selects the band. With a limit of 20, 15 left (0.75) favours
    // the most frequent colour, 12 (0.6) favours a goal colour under the same early switch, 8
    // (0.4) asks the middle switch and 4 (0.2) the late one. A limit of 0 gives 0 and so the late
    // band, without dividing by zero.
    const float r = limit > 0 ? static_cast<float>(CtlMoveLimit::getInstance()->getMoveLimit()) /
                                    static_cast<float>(limit)
                              : 0.f;
    if (r >= 0.7f) {
        if (_bands[kEarlyBands]) boostMostFrequent();
    } else if (r >= 0.5f) {
        if (_bands[kEarlyBands]) incRatioOfWinCondition();
    } else if (r >= 0.3f) {
        if (_bands[kMiddleBand]) incRatioOfWinCondition();
    } else if (_bands[kLateBand]) {
        incRatioOfWinCondition();
    }
}

float CtlSpawnRate::boostValue() const
{
    // The player's balanced rate applies only above the threshold level and with balancing on; at
    // the threshold itself the default still holds.
    if (game::_dropRateBalanceEnable && game::_lvId > game::_banlance_drop_enable_lv)
        return PlayerData::getInstance()->getBalanceDropRate();
    return kDefaultBoost;
}

void CtlSpawnRate::boostMostFrequent()
{
    if (game::_levelType == 2)
        incRatioOfCurMaxTwoColor();
    else
        incRatioOfCurMaxColor();
}

void CtlSpawnRate::incRatioOfCurMaxColor()
{
    int most = 0;
    int total = 0;
    for (int i = 0; i < kColourSlots; ++i) {
        total += _colourCount[i];
        // Because of >=, a tie goes to the higher colour index.
        if (_colourCount[i] >= _colourCount[most]) most = i;
    }
    // An empty count has no leading colour, and the share below would divide by zero.
    if (total == 0) return;
    // A colour already holding more than kMaxShare of the count gets no boost, which keeps the
    // feedback from counts to drops from running away.
    if (static_cast<float>(_colourCount[most]) / static_cast<float>(total) > kMaxShare) return;
    _colourScale[most] = boostValue();
}

void CtlSpawnRate::incRatioOfCurMaxTwoColor()
{
    int first = 0;
    int second = 0;
    int total = _colourCount[0];
    for (int i = 1; i < kColourSlots; ++i) {
        total += _colourCount[i];
        // A new leader pushes the old one into second place. Counts of 3, 5 and 4 in slots 1 to 3,
        // with the others at 0, end with slot 2 first and slot 3 second.
        if (_colourCount[i] >= _colourCount[first]) {
            second = first;
            first = i;
        } else if (_colourCount[i] >= _colourCount[second]) {
            second = i;
        }
    }
    if (total == 0) return;
    if (static_cast<float>(_colourCount[first]) / static_cast<float>(total) > kMaxShare) return;
    // Same condition as in boostValue(), written out here because the two colours take separate
    // stored rates.
    if (game::_dropRateBalanceEnable && game::_lvId > game::_banlance_drop_enable_lv) {
        _colourScale[first] = PlayerData::getInstance()->getBalanceDropRate();
        _colourScale[second] = PlayerData::getInstance()->getBalanceDropRateSecond();
    } else {
        _colourScale[first] = kTwoColourFirst;
        _colourScale[second] = kTwoColourSecond;
    }
}

void CtlSpawnRate::incRatioOfWinCondition()
{
    const std::vector<s_win_condition>& goals = CtlLevelData::getInstance()->getWinCondition();
    const std::vector<int>& left = CtlWinCondition::getInstance()->getConditionNumArray();
    int best = -1;
    // Entry i of left belongs to goal i, so the loop stops at the shorter of the two lists.
    for (size_t i = 0; i < goals.size() && i < left.size(); ++i) {
        if (goals[i].kind < 0 || goals[i].kind > 5 || left[i] <= 0) continue;
        // The open colour goal with the most left to collect wins; on a tie the earlier goal
        // stays.
        if (best < 0 || left[i] > left[best]) best = static_cast<int>(i);
    }
    // With no colour goal open, the boost goes to what the board already holds most of.
    if (best < 0) {
        boostMostFrequent();
        return;
    }
    // Goal kinds 0 to 5 are one below the colour index they stand for, so kind 2 scales slot 3.
    const int colour = goals[best].kind + 1;
    logDebug("-------ratio scale color: %d\n", colour);
    _colourScale[colour] = boostValue();
}

// One piece at its limit blocks the whole group, even if its other pieces could still fall. Piece
// types without a case here never block.
bool CtlSpawnRate::groupBlocked(const RuleGroup& group)
{
    for (const s_drop_candy_mes& piece : group.pieces) {
        switch (piece.type) {
        case CANDY_TYPE_DOUGHNUT:
            // A doughnut piece is blocked as soon as any one of these three counters is full, not
            // just the doughnut one.
            if (CtlCandyNumCandyjar::getInstance()->isMaxCandyNum() ||
                CtlCandyNumDoughnut::getInstance()->isMaxCandyNum() ||
                CtlCandyNumEgg::getInstance()->isMaxCandyNum())
                return true;
            break;
        case CANDY_TYPE_GIFT:
            if (CtlCandyNumGift::getInstance()->isMaxCandyNum()) return true;
            break;
        case CANDY_TYPE_PIGGY:
            if (CtlCandyNumPiggy::getInstance()->isMaxCandyNum()) return true;
            break;
        case CANDY_TYPE_WASHER:
            if (CtlCandyNumSoap::getInstance()->isMaxCandyNum()) return true;
            break;
        case CANDY_TYPE_UFO:
            if (CtlCandyNumUfo::getInstance()->isMaxCandyNum()) return true;
            break;
        case CANDY_TYPE_FILBERT:
            if (CtlCandyFilbert::getInstance()->isMaxFilbertNum()) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Returns the index of the chosen group, or -1 for an empty list; spawnDropCandy() uses the result
// as an index directly and therefore rules out an empty list first.
int CtlSpawnRate::drawGroup(const std::vector<RuleGroup>& groups)
{
    if (groups.empty()) return -1;
    long long total = 0;
    for (const RuleGroup& group : groups)
        total += weightOf(group.weight);
    const int v = OrvUtil::randomInt(1, static_cast<int>(std::min<long long>(total, 0x7fffffff)));
    long long running = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        // The first group whose running total reaches v wins. Weights 3, 0 and 5 give a v from 1
        // to 8: 1 to 3 choose group 0, 4 to 8 choose group 2, and the zero-weight group cannot be
        // hit.
        running += weightOf(groups[i].weight);
        if (running >= v) return static_cast<int>(i);
    }
    return static_cast<int>(groups.size()) - 1;
}

GameCandy* CtlSpawnRate::spawnDropCandy(const Vec2& cell)
{
    const std::vector<RuleGroup>& groups = getCellRules(cell);
    if (groups.empty()) {
        logError("[ERROR]: spawn cell (%d, %d) has no rule group; nothing falls in", static_cast<int>(cell.x),
                 static_cast<int>(cell.y));
        return nullptr;
    }

    const int kind = CtlCandyFilbert::getInstance()->checkNeedCreateFilbert();
    // A filbert that is due comes before the weighted draw and skips the limit check, but only in
    // a cell whose groups contain a filbert. Elsewhere the normal draw goes on. The kind returned
    // by the check becomes the piece's data.
    if (kind != -1) {
        for (const RuleGroup& group : groups)
            for (const s_drop_candy_mes& piece : group.pieces)
                if (piece.type == CANDY_TYPE_FILBERT)
                    return createDrawn(cell, {CANDY_TYPE_FILBERT, CANDY_COLOR_NONE, kind, 0});
    }

    // A draw that can only give blocked groups would never end.
    long long total = 0;
    for (const RuleGroup& group : groups)
        total += weightOf(group.weight);
    bool anyOpen = false;
    // A group counts as open when it can be drawn by weight and is not blocked, so an unblocked
    // group of weight 0 beside weighted ones does not help.
    for (size_t i = 0; i < groups.size() && !anyOpen; ++i)
        anyOpen = (total == 0 ? i == 0 : weightOf(groups[i].weight) > 0) && !groupBlocked(groups[i]);
    if (!anyOpen) return fallbackCandy(cell, groups);

    // An open group with a small weight can still be missed many times in a row, so the redraws
    // are capped and the fallback fills the cell.
    for (int redraw = 0; redraw < kMaxRedraws; ++redraw) {
        const RuleGroup& group = groups[drawGroup(groups)];
        if (groupBlocked(group)) continue;
        float weighed = 0.f;
        std::vector<float> weights;
        for (const s_drop_candy_mes& piece : group.pieces) {
            float factor = 1.f;
            if (piece.type == CANDY_TYPE_NORMAL && piece.color >= CANDY_COLOR_RED &&
                piece.color <= CANDY_COLOR_ORANGE)
                factor = _colourScale[piece.color];
            // Only plain candies in a counted colour are scaled. Red and blue at weight 10 each,
            // with red scaled by 1.5, become 15 and 10, which raises red from 50 to 60 percent of
            // this group.
            weights.push_back(static_cast<float>(weightOf(piece.weight)) * factor);
            weighed += weights.back();
        }
        // An empty group is drawn again; past this point size() - 1 has to be a valid index.
        if (group.pieces.empty()) continue;
        // 2147483520 is the largest float below 2^31, so the cast to int stays defined however
        // large the scaled weights get.
        const int sum = static_cast<int>(std::min(weighed, 2147483520.f));
        const int p = OrvUtil::randomInt(1, sum);
        float running = 0.f;
        size_t chosen = group.pieces.size() - 1;
        for (size_t i = 0; i < group.pieces.size(); ++i) {
            running += weights[i];
            // With scaled weights 15 and 10, p from 1 to 15 takes the first piece and 16 to 25 the
            // second. The last piece is the preset choice if no running total reaches p.
            if (running >= static_cast<float>(p)) {
                chosen = i;
                break;
            }
        }
        return createDrawn(cell, group.pieces[chosen]);
    }
    return fallbackCandy(cell, groups);
}

// Supplies a plain candy when the weighted draw cannot. It collects the distinct colours this
// cell's groups could give with a positive weight and picks among them evenly, ignoring both
// weights and colour scales.
GameCandy* CtlSpawnRate::fallbackCandy(const Vec2& cell, const std::vector<RuleGroup>& groups)
{
    std::vector<int> colours;
    for (const RuleGroup& group : groups)
        for (const s_drop_candy_mes& piece : group.pieces)
            if (piece.type == CANDY_TYPE_NORMAL && piece.color >= CANDY_COLOR_RED &&
                piece.color <= CANDY_COLOR_ORANGE && weightOf(piece.weight) > 0 &&
                std::find(colours.begin(), colours.end(), piece.color) == colours.end())
                colours.push_back(piece.color);
    // Groups without plain colours leave the list empty, so up to four colours from red onwards
    // are used. This also keeps the modulo below from dividing by zero.
    if (colours.empty())
        for (int c = CANDY_COLOR_RED; c <= CANDY_COLOR_ORANGE && c <= CANDY_COLOR_RED + 3; ++c)
            colours.push_back(c);
    const int colour = colours[static_cast<size_t>(OrvUtil::rand()) % colours.size()];
    log("CtlSpawnRate: every rule group of (%d, %d) is at a limit; a plain candy of colour %d falls in",
        static_cast<int>(cell.x), static_cast<int>(cell.y), colour);
    return createDrawn(cell, {CANDY_TYPE_NORMAL, colour, 0, 0});
}

GameCandy* CtlSpawnRate::createDrawn(const Vec2& cell, const s_drop_candy_mes& piece)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return nullptr;
    GameCandy* made = board->createCandy(cell, static_cast<CANDY_TYPE>(piece.type),
                                         static_cast<CANDY_COLOR>(piece.color), piece.data);
    // Only a piece the board really made is recorded, together with its column. Pieces of the
    // starting layout take another route, through LevelLinks in spawnInitCandy().
    if (made) CtlUserActRec::getInstance()->recordOneDropCandy(made, static_cast<int>(cell.x));
    return made;
}

// Fills one random cell of the starting layout. Unlike spawnDropCandy(), it has a single named
// group, uses the weights as stored and applies neither colour scales nor piece limits.
GameCandy* CtlSpawnRate::spawnInitCandy(const s_rule_grp_cfg& config)
{
    const s_rule_map& rules = CtlLevelData::getInstance()->getAllRules();
    auto group = rules.find(config.name);
    if (group == rules.end()) {
        logError("[ERROR]: no rule group %s for the random cell (%d, %d); it stays empty",
                 config.name.c_str(), static_cast<int>(config.x), static_cast<int>(config.y));
        return nullptr;
    }
    long long total = 0;
    for (const s_drop_candy_mes& item : group->second)
        total += item.weight;
    // The total becomes the upper bound of an int draw, so it has to lie between 1 and the largest
    // int; otherwise the cell is left empty.
    if (total <= 0 || total > 0x7fffffff) {
        logError("[ERROR]: rule group %s has no weight to draw from; the cell (%d, %d) stays empty",
                 config.name.c_str(), static_cast<int>(config.x), static_cast<int>(config.y));
        return nullptr;
    }
    const int pick = OrvUtil::randomInt(1, static_cast<int>(total));
    long long running = 0;
    const s_drop_candy_mes* chosen = nullptr;
    for (const s_drop_candy_mes& item : group->second) {
        running += item.weight;
        // Weights 2 and 3 give a pick from 1 to 5: 1 and 2 take the first piece, 3 to 5 the
        // second.
        if (running >= pick) {
            chosen = &item;
            break;
        }
    }
    CtlTileMap* board = game::_ctlTileMap;
    if (!chosen || !board) return nullptr;
    const Vec2 cell(config.x, config.y);
    GameCandy* piece = board->createCandy(cell, static_cast<CANDY_TYPE>(chosen->type),
                                          static_cast<CANDY_COLOR>(chosen->color), chosen->data);
    if (piece) LevelLinks::recordTileCandy(piece, cell);
    return piece;
}

bool CtlSpawnRate::balanceReady()
{
    return game::_dropRateBalanceEnable &&
           PlayerData::getInstance()->getBalanceLastMoveRateLen() >= kBalanceResults;
}

// Returns the new rate before clamping; dropRateBalance() brings it into range.
float CtlSpawnRate::balanceRate(const float* rates, int count, float stored)
{
    const RateCounts k = countRates(rates, count, true);
    // Three or more losses set a flat rate that ignores the stored one. It has to come before the
    // two-loss test, which would also match them.
    if (k.a > 2) return 5.0f;
    if (k.lastLoss >= 8 && k.a >= 2) return stored * 1.5f;
    struct Rule
    {
        int value;
        int above;
        float factor;
    };
    const Rule rules[] = {{k.b, 9, 0.5f},  {k.b, 5, 0.75f}, {k.b, 3, 0.85f}, {k.c, 9, 0.75f},
                          {k.c, 5, 0.85f}, {k.c, 3, 0.95f}, {k.d, 9, 0.85f}, {k.d, 5, 0.9f},
                          {k.d, 3, 0.95f}, {k.e, 9, 0.9f},  {k.e, 5, 0.95f}, {k.e, 3, 1.0f}};
    // The first matching rule wins, so within each counter the higher threshold has to stay ahead
    // of the lower one. With b = 6 and no losses, the test above 9 fails and the one above 5
    // applies: a stored rate of 2.0 becomes 1.5.
    for (const Rule& rule : rules)
        if (rule.value > rule.above) return stored * rule.factor;
    return stored * 1.1f;
}

// Two-colour counterpart of balanceRate(): the same losses and ranges are judged, but each match
// gives one factor per colour.
void CtlSpawnRate::balanceTwoRates(const float* rates, int count, float stored, float storedSecond,
                                   float* first, float* second)
{
    const RateCounts k = countRates(rates, count, false);
    if (k.a > 2) {
        *first = 5.0f;
        *second = 3.0f;
        return;
    }
    struct Rule
    {
        bool applies;
        float f1;
        float f2;
    };
    // Each sum adds the next lower range, so a rule on bcd covers all results from 0.2 up to below
    // 1. Two in B and two in C make bc = 4 and reach the factor 0.95 for both colours, provided no
    // earlier rule matches.
    const int bc = k.b + k.c, bcd = bc + k.d, bcde = bcd + k.e;
    const Rule rules[] = {{k.lastLoss >= 8 && k.a >= 2, 1.5f, 1.3f},
                          {k.b > 9, 0.5f, 0.7f},
                          {k.b > 5, 0.75f, 0.8f},
                          {k.b > 3, 0.85f, 0.9f},
                          {bc > 9, 0.75f, 0.8f},
                          {bc > 5, 0.85f, 0.9f},
                          {bc > 3, 0.95f, 0.95f},
                          {bcd > 9, 0.85f, 0.9f},
                          {bcd > 5, 0.9f, 0.95f},
                          {bcd > 3, 0.95f, 0.95f},
                          {bcde > 9, 0.9f, 0.95f},
                          {bcde > 5, 0.95f, 1.0f},
                          {bcde > 3, 1.0f, 1.0f},
                          {true, 1.1f, 1.1f}};
    // The last rule holds unconditionally, so both outputs are set on every path.
    for (const Rule& rule : rules) {
        if (!rule.applies) continue;
        *first = stored * rule.f1;
        *second = storedSecond * rule.f2;
        return;
    }
}

void CtlSpawnRate::dropRateBalance()
{
    if (!balanceReady()) return;
    PlayerData* player = PlayerData::getInstance();
    const float stored = player->getBalanceDropRate();
    int lastLevel = 0, lastResult = 0;
    player->getBalanceLastLv(&lastLevel, &lastResult);
    // A last result of 1 on the level now being played doubles the rate and skips the window of
    // results altogether.
    float rate = lastLevel == game::_lvId && lastResult == 1
                     ? stored * 2.0f
                     : balanceRate(player->getLeftMoveRate(), storedResults(), stored);
    // The new rate is stored and serves as the base of the next adjustment, so factors compound
    // from call to call; the clamp bounds that growth and also covers the flat 5.
    rate = std::clamp(rate, kRateMin, kRateMax);
    player->updateBalanceDropRate(rate);
}

void CtlSpawnRate::dropRateBalanceTwoColor()
{
    if (!balanceReady()) return;
    PlayerData* player = PlayerData::getInstance();
    // Both stored rates are read before either is written, so each new rate comes from the old
    // pair.
    const float stored = player->getBalanceDropRate();
    const float storedSecond = player->getBalanceDropRateSecond();
    int lastLevel = 0, lastResult = 0;
    player->getBalanceLastLv(&lastLevel, &lastResult);
    float first = stored, second = storedSecond;
    if (lastLevel == game::_lvId && lastResult == 1) {
        first = stored * 2.0f;
        second = storedSecond * 1.5f;
    } else {
        balanceTwoRates(player->getLeftMoveRate(), storedResults(), stored, storedSecond, &first, &second);
    }
    // The two rates are clamped separately because the second colour has its own limits.
    player->updateBalanceDropRate(std::clamp(first, kRateMin, kRateMax));
    player->updateBalanceDropRateSecond(std::clamp(second, kSecondRateMin, kSecondRateMax));
}
