/*
 * Gives other screens their way into the map and level scenes, running an installed hook in place
 * of the real call. The hooks live in one shared static, so they stay set until resetHooks().
 */
#include "MapEntry.h"

#include "CtlLevelData.h"
#include "DavGameLayer.h"
#include "DavMapLayer.h"
#include "LyMap.h"
#include "base/Log.h"
#include "game.h"

using fenmo2d::log;

MapEntry::Hooks& MapEntry::hooks()
{
    static Hooks hooks;
    return hooks;
}

fenmo2d::Node* MapEntry::buildMapScene(bool autoStart, int openId)
{
    if (hooks().buildMapScene) return hooks().buildMapScene(autoStart, openId);
    DavMapLayer* map = DavMapLayer::Layer();
    if (!map) return nullptr;
    map->setGotoDavGameLayer(autoStart);
    if (LyMap* lyMap = map->getLyMap()) lyMap->setOpenPopupLevel(openId);
    return map;
}

void MapEntry::ratingClosed()
{
    if (hooks().ratingClosed) {
        hooks().ratingClosed();
        return;
    }
    if (game::_lyMap) game::_lyMap->ratingClosed();
}

DavGameLayer* MapEntry::levelScene(int level)
{
    if (level < 1 || level > game::_game_level_len) {
        log("MapEntry: level %d is outside the set (1 to %d)", level, game::_game_level_len);
        return nullptr;
    }
    CtlLevelData* holder = CtlLevelData::getInstance();
    holder->initLvMesById(level);
    // initLvMesById() is judged by its effect: the load counts as good only if the holder now
    // reports the requested id. game::_lvId is set after this check, so a rejected level leaves it
    // unchanged.
    if (holder->getLvId() != level) {
        log("MapEntry: level %d cannot be read", level);
        return nullptr;
    }
    game::_lvId = level;
    DavGameLayer* root = DavGameLayer::Layer();
    if (!root) log("MapEntry: the level scene of level %d cannot be built", level);
    return root;
}
