/*
 * Keeps a running score in memory next to the one in PlayerData and changes it by the kind of
 * result reported. The constructor loads the stored score, recordPlayerSkill() turns a result into
 * points, and addPlayerSkillScore() applies them to both copies. Score changes are ignored until
 * scoring is enabled, while markLevelResult() works regardless of that switch.
 */
#include "CtlPlayerSkill.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "PlayerData.h"
#include "base/Log.h"

using fenmo2d::log;
using fenmo2d::logDebug;

namespace {

CtlPlayerSkill* s_instance = nullptr;

// The sum is made in 64 bits and held to the int range, so INT_MAX plus 5 stays INT_MAX.
int addClamped(int a, int64_t b)
{
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT_MIN, INT_MAX));
}

} // namespace

CtlPlayerSkill* CtlPlayerSkill::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) CtlPlayerSkill();
    return s_instance;
}

void CtlPlayerSkill::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void CtlPlayerSkill::markLevelResult(int level)
{
    PlayerData* player = PlayerData::getInstance();
    if (!player->isPlayerSkillRecord(level) && level <= kRecordMaxLevel) player->setPlayerSkillRecord(level);
}

CtlPlayerSkill::CtlPlayerSkill() : _score(PlayerData::getInstance()->getPlayerSkillScore()) {}

void CtlPlayerSkill::recordPlayerSkill(int kind, const void* data)
{
    if (!_enabled) return;
    switch (kind) {
    case PLAYER_SKILL_KIND_WIN:
        logDebug("--------- PLAYER SKILL GAME WIN");
        addPlayerSkillScore(kWinScore);
        break;
    case PLAYER_SKILL_KIND_LOSE:
        logDebug("--------- PLAYER SKILL GAME LOSE");
        addPlayerSkillScore(kLoseScore);
        break;
    case PLAYER_SKILL_KIND_EFX: {
        logDebug("--------- PLAYER SKILL GAME EFX");
        if (!data) {
            log("CtlPlayerSkill: effect score missing");
            return;
        }
        // Integer division drops the remainder: an effect score of 14 adds 2, and one of 4 adds 0.
        addPlayerSkillScore(*static_cast<const int32_t*>(data) / kEfxDivisor);
        break;
    }
    case PLAYER_SKILL_KIND_GOAL:
        logDebug("--------- PLAYER SKILL GAME GOAL");
        addPlayerSkillScore(kGoalScore);
        break;
    case PLAYER_SKILL_KIND_MOVE_LIMIT: {
        logDebug("--------- PLAYER SKILL MOVE LIMIT");
        if (!data) {
            log("CtlPlayerSkill: moves left and move limit missing");
            return;
        }
        const int32_t* moves = static_cast<const int32_t*>(data);
        const int32_t left = moves[0];
        const int32_t limit = moves[1];
        if (left >= 0 && limit > 0) {
            // With 7 of 20 moves left this is 0.35 * 10 = 3.5, which the cast cuts to 3. The cap
            // is half of INT_MAX because INT_MAX itself rounds up to 2^31 as a float and would not
            // fit.
            const float gained = static_cast<float>(left) / static_cast<float>(limit) * kMoveLimitScale;
            // A float past the int range would be undefined to convert.
            addPlayerSkillScore(static_cast<int>(std::min(gained, static_cast<float>(INT_MAX / 2))));
        }
        break;
    }
    default:
        break;
    }
}

void CtlPlayerSkill::addPlayerSkillScore(int n)
{
    if (!_enabled) return;
    _score = addClamped(_score, n);
    PlayerData::getInstance()->addPlayerSkillScore(n);
    logDebug("--------- PLAYER SKILL SCORE IS: %d, ADDED: %d", _score, n);
}

void CtlPlayerSkill::decPlayerSkillScore(int n)
{
    if (!_enabled) return;
    // Widening before the negation keeps n = INT_MIN from overflowing.
    _score = addClamped(_score, -static_cast<int64_t>(n));
}
