/*
 * Rearranges the movable pieces of the board when a reshuffle is asked for. startReroll shows the
 * effect and schedules randomLayoutCandy on the board node; that collects the pieces and their
 * cells, then pairs them anew until the hint logic finds a move. The board slots and logic
 * positions change at once through placeCandy, while candyFly only animates the nodes towards
 * them. So the test for a move sees the finished arrangement although the pieces are still in
 * flight.
 */
#include "ctlCandyReroll.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "CtlCandyIdel.h"
#include "CtlGameInput.h"
#include "CtlGameLose.h"
#include "CtlTileMap.h"
#include "GameCandy.h"
#include "GameTables.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "RIdezLayer.h"
#include "SpiralAction.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::Vec2;

namespace {

constexpr double kPi = 3.141592653589793;
// How near (units, on each axis) the counter-clockwise trial must end to the target.
constexpr double kSweepTolerance = 5.0;

bool mayMove(GameCandy* piece)
{
    const int type = piece->getType();
    return std::find(std::begin(REROLL_CANDY_TYPE_ARRAY), std::end(REROLL_CANDY_TYPE_ARRAY), type) !=
               std::end(REROLL_CANDY_TYPE_ARRAY) &&
           !piece->isLock();
}

// The middle of the level's effect layer, which shares the board's frame.
Vec2 flightCentre()
{
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    if (!layer) return Vec2(CtlTileMap::kLayerWidth / 2.f, CtlTileMap::kLayerHeight / 2.f);
    const fenmo2d::Size& size = layer->getContentSize();
    return Vec2(size.width / 2.f, size.height / 2.f);
}

} // namespace

ctlCandyReroll* ctlCandyReroll::getInstance()
{
    static ctlCandyReroll* instance = new (std::nothrow) ctlCandyReroll();
    return instance;
}

void ctlCandyReroll::startReroll()
{
    CtlCandyIdel::getInstance()->stopTip();
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) {
        fenmo2d::log("ctlCandyReroll: no board to reshuffle");
        return;
    }
    // The lock covers this call only: while the deal waits, input follows the other reasons.
    CtlGameInput* input = CtlGameInput::getInstance();
    input->enableInput(false, CtlGameInput::kReroll);
    // Asked before scheduling: afterwards the key would be found every time and the effect would
    // not play.
    if (!board->isScheduled(kDealKey)) playEffect();
    board->scheduleOnce([this](float) { randomLayoutCandy(); }, kDealDelay, kDealKey);
    CtlCandyIdel::getInstance()->scheduleTip();
    input->enableInput(true, CtlGameInput::kReroll);
}

void ctlCandyReroll::playEffect()
{
    auto* efx = dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kEffectFile));
    fenmo2d::Node* layer = LevelLinks::effectLayer();
    if (!efx || !layer) {
        fenmo2d::log("ctlCandyReroll: the shuffle effect %s is not shown", kEffectFile);
        return;
    }
    efx->setPosition(flightCentre());
    layer->addChild(efx);
    efx->iPlayAnimOnce(kEffectTimeline);
}

void ctlCandyReroll::randomLayoutCandy()
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!board) return;
    CtlCandyIdel* idel = CtlCandyIdel::getInstance();
    _rerollCandies.clear();
    std::vector<GameCandy*> pool;
    std::vector<Vec2> open;
    for (int y = board->getMapMinY(); y <= board->getMapMaxY(); ++y)
        for (int x = board->getMapMinX(); x <= board->getMapMaxX(); ++x) {
            const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            GameCandy* piece = board->getCandy(cell);
            if (!piece || !mayMove(piece)) continue;
            _rerollCandies.push_back(piece);
            open.push_back(cell);
        }
    // The dealing empties both pool and open, so this copy and _rerollCandies are what a further
    // deal is refilled from, in the same order.
    const std::vector<Vec2> cells = open;
    pool = _rerollCandies;

    for (int deal = 1;; ++deal) {
        // Pieces go in one by one: a later line test sees the pieces placed
        // before it and, in cells not dealt yet, the previous arrangement.
        while (!pool.empty()) {
            // The pool and the open cells shrink together and stay equally long, so one index is
            // valid for both.
            const int k = OrvUtil::randomInt(0, static_cast<int>(pool.size()) - 1);
            const Vec2 target = open[k];
            // Offers the whole pool for this cell; the result is an index into the pool, or
            // negative when no piece suits, and then the first piece is taken.
            int i = idel->calcPosMathCandy(pool, target);
            const bool forced = i < 0;
            if (forced) i = 0;
            GameCandy* piece = pool[i];
            pool.erase(pool.begin() + i);
            open.erase(open.begin() + k);
            placeCandy(piece, target);
            // Completes a swap. With pieces A B C D, cells a b c d and k = 2, A has gone to c,
            // leaving B C D and a b d. C, once at index 2, is now at k - 1 = 1 and goes to a, so B
            // D remain for b d. With k = 0 the piece already took the first cell and nothing is
            // left to swap.
            if (forced && k != 0) {
                // The piece that stood at k before goes to the first open cell.
                GameCandy* next = pool[k - 1];
                const Vec2 first = open.front();
                pool.erase(pool.begin() + (k - 1));
                open.erase(open.begin());
                placeCandy(next, first);
            }
        }
        idel->setCandyTipFlag(false);
        if (idel->checkHaveEffectiveCandyExchange()) break;
        pool = _rerollCandies;
        open = cells;
        fenmo2d::logDebug("randomLayoutCandy count = %d", deal);
        // After the last failed deal the pieces stay as that deal put them; the refilled lists are
        // not used again.
        if (deal >= kMaxDeals) {
            CtlGameLose::getInstance()->setGameLose(kLoseCode);
            break;
        }
    }
    _rerollCandies.clear();
}

void ctlCandyReroll::placeCandy(GameCandy* piece, const Vec2& cell)
{
    // The piece's former slot is not cleared here. During a deal a piece may stand in two slots,
    // but each collected cell receives exactly one piece, so no stale entry is left at the end.
    game::_ctlTileMap->setCandy(cell, piece);
    piece->updateLogicPos(cell);
    candyFly(piece, cell);
}

void ctlCandyReroll::candyFly(GameCandy* piece, Vec2 cell)
{
    CtlTileMap* board = game::_ctlTileMap;
    if (!piece || !board) return;
    const Vec2 centre = flightCentre();
    const Vec2 to = board->getGridPosition(cell);
    // Measured from where the node stands now, not from its former cell, so a piece caught in
    // mid-flight continues from there.
    const double t = caculateFlyTime(centre, piece->getPosition(), to, kFlyScale);
    // A flight of an earlier deal of this reshuffle gives way: the piece rests on the last deal's cell.
    piece->stopActionByTag(kFlyActionTag);
    SpiralAction* spiral = SpiralAction::create(static_cast<float>(t), to, centre);
    fenmo2d::Place* rest = fenmo2d::Place::create(to);
    if (!spiral || !rest) {
        piece->setPosition(to);
        return;
    }
    // The closing Place sets the exact grid position, so rounding in the spiral cannot leave the
    // piece slightly off its cell.
    fenmo2d::Sequence* flight = fenmo2d::Sequence::create(spiral, rest);
    if (!flight) {
        piece->setPosition(to);
        return;
    }
    // The tag sits on the whole sequence; stopping it by tag therefore drops the spiral and the
    // final placing together.
    flight->setTag(kFlyActionTag);
    piece->runAction(flight);
}

// The angle between the two directions is at most 180 degrees and has no sense of rotation, so a
// trial turn decides between it and its complement. Around (0, 0) from (100, 0), at start angle 0,
// to (0, 100): alpha is 90, the trial hits, and at scale 2 the time is 90 / 360 * 2 = 0.5. To (0,
// -100) the trial misses, the sweep is 270, and 1.5 is cut to 1.
double ctlCandyReroll::caculateFlyTime(const Vec2& c, const Vec2& p, const Vec2& q, double scale)
{
    // A point on the centre has no direction, and the cosine below would divide by zero.
    if (p == c || q == c) return 0.0;
    const double px = double(p.x) - c.x, py = double(p.y) - c.y;
    const double qx = double(q.x) - c.x, qy = double(q.y) - c.y;
    // Rounding can push the quotient just past 1 or -1, where acos gives no number; the clamp
    // prevents that.
    const double cosine =
        std::clamp((px * qx + py * qy) / std::sqrt((px * px + py * py) * (qx * qx + qy * qy)), -1.0, 1.0);
    const double alpha = std::acos(cosine) * 180.0 / kPi;
    // Turning alpha counter-clockwise from p's direction: does it reach q?
    const double theta = SpiralAction::startAngle(c, p);
    const double r = std::sqrt(qx * qx + qy * qy);
    const double turned = (theta + alpha) * kPi / 180.0;
    // The trial uses the target's own radius, so a difference in distance from the centre does not
    // count, only the angle.
    const bool counterClockwise = std::fabs(c.x + r * std::cos(turned) - q.x) <= kSweepTolerance &&
                                  std::fabs(c.y + r * std::sin(turned) - q.y) <= kSweepTolerance;
    const double sweep = counterClockwise ? alpha : 360.0 - alpha;
    const double time = std::min(sweep / 360.0 * scale, 1.0);
    fenmo2d::logDebug("time : %f", time);
    return time;
}
