/*
 * Builds the root node of a level by reading the scene file with one loader registered for each
 * custom node type it is prepared to meet. During the read, DavGameLayerLoader supplies the root
 * through create(); Layer() then casts the result back to its real type.
 */
#include "DavGameLayer.h"

#include <new>

#include "CellGoal.h"
#include "CtlTileMap.h"
#include "IG_Boost.h"
#include "IG_BoostBar.h"
#include "IG_BoostGiftBag.h"
#include "IG_BoostProgress.h"
#include "LyGame.h"
#include "RIdezBtn.h"
#include "base/Log.h"

DavGameLayer* DavGameLayer::create()
{
    auto* layer = new (std::nothrow) DavGameLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Deleting null is harmless, so this covers a failed allocation as well as a failed init().
    delete layer;
    return nullptr;
}

DavGameLayer* DavGameLayer::Layer()
{
    // The cast gives null for a missing root and for a root of another type, so one check below
    // covers both.
    auto* root = dynamic_cast<DavGameLayer*>(
        readScene(kSceneFile, {{"DavGameLayer", DavGameLayerLoader::create()},
                               {"LyGame", LyGameLoader::create()},
                               {"CtlTileMap", CtlTileMapLoader::create()},
                               {"CellGoal", CellGoalLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               {"IG_BoostBar", IG_BoostBarLoader::create()},
                               {"IG_BoostGiftBag", IG_BoostGiftBagLoader::create()},
                               {"IG_Boost", IG_BoostLoader::create()},
                               {"IG_BoostProgress", IG_BoostProgressLoader::create()}}));
    if (!root) fenmo2d::log("DavGameLayer: %s holds no level scene", kSceneFile);
    return root;
}

fenmo2d::Node* DavGameLayerLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return DavGameLayer::create();
}
