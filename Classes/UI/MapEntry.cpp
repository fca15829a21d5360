#include "MapEntry.h"

#include "CtlLevelData.h"
#include "DavGameLayer.h"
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
    const int level = openId > 0 ? openId : 1;
    log("DavMapLayer::Layer not built yet: level %d starts in the map's place", level);
    return levelScene(level);
}

void MapEntry::ratingClosed()
{
    if (hooks().ratingClosed) {
        hooks().ratingClosed();
        return;
    }
    log("LyMap::openPopupLevel not built yet");
}

DavGameLayer* MapEntry::levelScene(int level)
{
    if (level < 1 || level > game::_game_level_len) {
        log("MapEntry: level %d is outside the set (1 to %d)", level, game::_game_level_len);
        return nullptr;
    }
    CtlLevelData* holder = CtlLevelData::getInstance();
    holder->initLvMesById(level);
    if (holder->getLvId() != level) {
        log("MapEntry: level %d cannot be read", level);
        return nullptr;
    }
    game::_lvId = level;
    DavGameLayer* root = DavGameLayer::Layer();
    if (!root) log("MapEntry: the level scene of level %d cannot be built", level);
    return root;
}
