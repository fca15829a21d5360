/*
 * Adds points to the real score at once and lets the shown score catch up tick by tick. Pop-ups,
 * pass totals and direct adds all end in addScore, which starts a repeating timer on the board
 * node. Each tick moves the shown score, rewrites the label, sends newly reached star events and
 * refills the bar. init must run first, as it loads the targets and takes hold of the label and
 * bar; exit stops the timer and releases both.
 */
#include "CtlGameScore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/Node.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "CtlGamePool.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "GameTables.h"
#include "LevelLayerHooks.h"
#include "UIUtil.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "game.h"

using fenmo2d::log;

namespace {

// Skill points of a lone tapped special, by CANDY_TYPE.
int candySkillPoints(CANDY_TYPE type)
{
    switch (type) {
    case CANDY_TYPE_HOR:
    case CANDY_TYPE_VER:
        return 2;
    case CANDY_TYPE_BOMB:
        return 3;
    case CANDY_TYPE_RAINBOW:
        return 5;
    default:
        return 0;
    }
}

// Skill points of a combination, by EFX_TYPE.
int efxSkillPoints(int type)
{
    switch (type) {
    case 5: // small cross
        return 10;
    case 6: // big cross
        return 13;
    case 8: // big bomb
        return 14;
    case 10: // whole board
        return 22;
    case 11: // colour bomb with bomb
        return 19;
    case 13: // colour bomb with stripe
        return 18;
    default:
        return 0;
    }
}

// floor(x) + base, clamped to the bar's 0 to 100; a fill that is not a number shows empty.
int percent(float x, int base)
{
    // Tested first because a NaN passes through clamp and converting it to int is undefined.
    // Clamping before the cast keeps an infinite quotient in int range too.
    if (std::isnan(x)) return 0;
    float p = std::floor(x) + static_cast<float>(base);
    return static_cast<int>(std::clamp(p, 0.0f, 100.0f));
}

// The board node, which hosts the level's timers; null while no board runs.
fenmo2d::Node* boardNode()
{
    return game::_ctlTileMap;
}

fenmo2d::Scheduler* scheduler()
{
    return fenmo2d::Director::getInstance()->getScheduler();
}

} // namespace

CtlGameScore* CtlGameScore::getInstance()
{
    static CtlGameScore* instance = new (std::nothrow) CtlGameScore();
    return instance;
}

// Grows with the square of the group: 1 piece gives 50, 2 give 160 and 3 give 330.
int CtlGameScore::groupPoints(int n)
{
    return n > 0 ? n * (30 * n + 20) : 0;
}

int CtlGameScore::passTotal(int normalCount, int specialPoints)
{
    return specialPoints + groupPoints(normalCount);
}

int CtlGameScore::winBonus(int movesLeft, int boardCells)
{
    // Five moves left on 60 cells give 5 × 350 + groupPoints(55) = 1750 + 91850 = 93600.
    return movesLeft * kWinMovePoints + groupPoints(boardCells - movesLeft);
}

int CtlGameScore::starBand(float d, const Targets& t)
{
    // Testing from the highest target down lets equal targets resolve to the best band: with three
    // targets of 0, a score of 0 is already band 3.
    if (d >= t[2]) return 3;
    if (d >= t[1]) return 2;
    if (d >= t[0]) return 1;
    return 0;
}

int CtlGameScore::barPercentage(float d, const Targets& t)
{
    // The bands start at 0, 10, 45 and 90 percent. With targets 10000, 30000 and 50000, a score of
    // 20000 gives floor(17.5) + 10 = 27 and 40000 gives floor(22.5) + 45 = 67. Being in band 1 or
    // 2 means the next target lies above the one reached, so those divisors are positive.
    switch (starBand(d, t)) {
    case 3:
        // A third target of 0 or less is reached by any score.
        return t[2] > 0.0f ? percent((d - t[2]) / t[2] * 100.0f, 90) : 100;
    case 2:
        return percent((d - t[1]) / (t[2] - t[1]) * 45.0f, 45);
    case 1:
        return percent((d - t[0]) / (t[1] - t[0]) * 35.0f, 10);
    default:
        return percent(d / t[0] * 10.0f, 0);
    }
}

void CtlGameScore::init()
{
    if (_counting && _tickHost) scheduler()->unschedule(kScheduleKey, _tickHost);
    _counting = false;
    _tickHost = nullptr;
    _score = 0;
    _shownScore = 0;
    _step = 0;
    _starStage = 0;
    _skillScore = 0;

    // Missing targets repeat the last one given; with none every target is 0.
    const std::vector<float>& targets = CtlLevelData::getInstance()->getScoreTargets();
    if (targets.size() != kStars)
        log("CtlGameScore: the level has %zu score targets instead of %d", targets.size(), kStars);
    for (int i = 0; i < kStars; ++i) {
        if (targets.empty())
            _targets[i] = 0.0f;
        else
            _targets[i] = targets[std::min<size_t>(i, targets.size() - 1)];
    }

    // An init without an exit before it still holds the previous widgets; this balances their
    // retains before the pointers are overwritten.
    releaseWidgets();
    if (LevelLayerHooks* layer = LevelLayerHooks::get("CtlGameScore::init")) {
        _scoreLabel = layer->getScoreLabel();
        if (_scoreLabel) _scoreLabel->retain();
        s_progress_args args;
        args.barChangeRateY = 1.0f;
        args.type = 1;
        _progressBar = UIUtil::createCCProgressTimeFromCCSprite(layer->getSpScoreProgress(), args);
        if (_progressBar) _progressBar->retain();
    }
    showScore();
}

void CtlGameScore::exit()
{
    if (_counting && _tickHost) scheduler()->unschedule(kScheduleKey, _tickHost);
    _counting = false;
    _tickHost = nullptr;
    releaseWidgets();
}

void CtlGameScore::releaseWidgets()
{
    if (_scoreLabel) _scoreLabel->release();
    if (_progressBar) _progressBar->release();
    _scoreLabel = nullptr;
    _progressBar = nullptr;
}

void CtlGameScore::addScore(int n)
{
    _score += n;
    checkCurScore();
}

void CtlGameScore::checkCurScore()
{
    // Set before the early return so that points added during a count-up adjust the running one.
    // The step then stays fixed until the next add: a gap of 300 gives 300 / 30 + 1 = 11, and the
    // label arrives on tick 28. The + 1 keeps gaps under 30 moving.
    _step = (_score - _shownScore) / kCountUpDivisor + 1;
    if (_shownScore >= _score || _counting) return;
    fenmo2d::Node* board = boardNode();
    if (!board) {
        // Nothing to count on: the label and the stars follow at once.
        _shownScore = _score;
        showScore();
        updateStar();
        return;
    }
    _counting = true;
    _tickHost = board;
    board->schedule([this](float dt) { update(dt); }, kTickInterval, kScheduleKey);
}

void CtlGameScore::update(float)
{
    _shownScore += _step;
    if (_shownScore >= _score) {
        _shownScore = _score;
        if (_counting && _tickHost) scheduler()->unschedule(kScheduleKey, _tickHost);
        // Cleared before the star events go out, so a listener that adds points can start a new
        // count-up.
        _counting = false;
        _tickHost = nullptr;
    }
    showScore();
    updateStar();
}

void CtlGameScore::showScore()
{
    if (_scoreLabel) _scoreLabel->setString(std::to_string(_shownScore));
}

void CtlGameScore::updateStar()
{
    const float d = static_cast<float>(_shownScore);
    // Every band passed sends its event, in order, even when one tick jumps over several.
    const int band = starBand(d, _targets);
    while (_starStage < band) {
        // Raised before the dispatch, so a listener that leads back here does not send the same
        // star twice.
        ++_starStage;
        fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            kEventStarReach, reinterpret_cast<void*>(static_cast<intptr_t>(_starStage)));
    }
    if (_progressBar) _progressBar->setPercentage(static_cast<float>(barPercentage(d, _targets)));
}

int CtlGameScore::getStar() const
{
    // Reads the real score, not the shown one, so an unfinished count-up costs no star. Unlike
    // starBand, the result is never 0.
    const float score = static_cast<float>(_score);
    if (_targets[2] == 0.0f || score >= _targets[2]) return 3;
    if (score >= _targets[1]) return 2;
    return 1;
}

void CtlGameScore::popScoreEfx(int n, const fenmo2d::Vec2& position, int colour)
{
    if (n == 0) return;
    CtlGamePool* pool = CtlGamePool::getInstance();
    fenmo2d::Label* label = pool->getScoreLabel();
    LevelLayerHooks* layer = LevelLayerHooks::get("CtlGameScore::popScoreEfx");
    fenmo2d::Node* scoreLayer = layer ? layer->getLyScore() : nullptr;
    if (label && !scoreLayer) {
        pool->collectScoreLabel(label);
    } else if (label) {
        scoreLayer->addChild(label);
        // A pooled label comes back as its last flight left it, at scale 0 and faded out, so its
        // look is set again here.
        label->setVisible(true);
        label->setString(std::to_string(n));
        label->setOpacity(255);
        label->setPosition(position);
        if (colour >= 0 && colour <= 6) label->setColor(SCORE_COLOR_ARRAY[colour]);
        label->setScale(0.0f);

        using namespace fenmo2d;
        auto* rise = MoveBy::create(kPopRiseTime, Vec2(0.0f, kPopRise));
        auto* grow = Sequence::create(
            EaseElasticOut::create(ScaleTo::create(kPopGrowTime, kPopScale), kPopElasticPeriod),
            ScaleTo::create(kPopShrinkTime, 0.0f));
        auto* fade = Sequence::create(DelayTime::create(kPopFadeDelay), FadeOut::create(kPopFadeTime));
        // While it floats the score layer alone holds the label, so a layer freed mid-flight
        // frees it too; at the end the pool's reference is taken back before the layer lets go.
        auto* done = CallFunc::create([label] {
            label->retain();
            label->removeFromParent();
            CtlGamePool::getInstance()->collectScoreLabel(label);
        });
        // Rise and grow both last 1.2 s and the fade ends at 1.1 s, so the collect runs once the
        // label is invisible.
        label->runAction(Sequence::create(Spawn::create(rise, grow, fade), done));
        // Gives up the reference that came with getScoreLabel. addChild has taken the layer's own
        // by now; releasing earlier could free the label.
        label->release();
    }
    addScore(n);
}

void CtlGameScore::addPassScore(int total, bool hasPopCell, const fenmo2d::Vec2& position, int colour)
{
    if (total <= 0) return;
    if (hasPopCell)
        popScoreEfx(total, position, colour);
    else
        addScore(2 * total);
}

void CtlGameScore::addSkillScoreByCandyType(CANDY_TYPE type)
{
    // Kept apart from the level score: skill points move neither the label nor the stars.
    _skillScore += candySkillPoints(type);
}

void CtlGameScore::addSkillScoreByEfxType(int type)
{
    _skillScore += efxSkillPoints(type);
}
