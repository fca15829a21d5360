#include "CtlSpawnRate.h"

#include <new>

#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "LevelLinks.h"
#include "OrvUtil.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;

CtlSpawnRate* CtlSpawnRate::getInstance()
{
    static CtlSpawnRate* instance = new (std::nothrow) CtlSpawnRate();
    return instance;
}

void CtlSpawnRate::init()
{
    _colourCount.fill(0);
    _counting = true;
}

void CtlSpawnRate::incNorColor(CANDY_COLOR colour)
{
    if (!_counting || !countable(colour)) return;
    _colourCount[colour] += 1;
}

void CtlSpawnRate::decNorColor(CANDY_COLOR colour)
{
    if (!_counting || !countable(colour)) return;
    if (_colourCount[colour] <= 0) {
        log("[ERROR]: color array error!\n");
        return;
    }
    _colourCount[colour] -= 1;
}

int CtlSpawnRate::getNorColorNum(CANDY_COLOR colour) const
{
    return countable(colour) ? _colourCount[colour] : 0;
}

GameCandy* CtlSpawnRate::spawnInitCandy(const s_rule_grp_cfg& config)
{
    const s_rule_map& rules = CtlLevelData::getInstance()->getAllRules();
    auto group = rules.find(config.name);
    if (group == rules.end()) {
        log("[ERROR]: no rule group %s for the random cell (%d, %d); it stays empty", config.name.c_str(),
            static_cast<int>(config.x), static_cast<int>(config.y));
        return nullptr;
    }
    long long total = 0;
    for (const s_drop_candy_mes& item : group->second)
        total += item.weight;
    if (total <= 0 || total > 0x7fffffff) {
        log("[ERROR]: rule group %s has no weight to draw from; the cell (%d, %d) stays empty",
            config.name.c_str(), static_cast<int>(config.x), static_cast<int>(config.y));
        return nullptr;
    }
    const int pick = OrvUtil::randomInt(1, static_cast<int>(total));
    long long running = 0;
    const s_drop_candy_mes* chosen = nullptr;
    for (const s_drop_candy_mes& item : group->second) {
        running += item.weight;
        if (running >= pick) {
            chosen = &item;
            break;
        }
    }
    CtlTileMap* board = game::_ctlTileMap;
    if (!chosen || !board) return nullptr;
    const fenmo2d::Vec2 cell(config.x, config.y);
    GameCandy* piece = board->createCandy(cell, static_cast<CANDY_TYPE>(chosen->type),
                                          static_cast<CANDY_COLOR>(chosen->color), chosen->data);
    if (piece) LevelLinks::recordTileCandy(piece, cell);
    return piece;
}
