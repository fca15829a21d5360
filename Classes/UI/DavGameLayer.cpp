#include "DavGameLayer.h"

#include <new>

#include "CellGoal.h"
#include "CtlTileMap.h"
#include "LyGame.h"
#include "NodeLoaderLibrary.h"
#include "RIdezBtn.h"
#include "SNVReader.h"
#include "base/Log.h"

DavGameLayer* DavGameLayer::create()
{
    auto* layer = new (std::nothrow) DavGameLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

DavGameLayer* DavGameLayer::Layer()
{
    scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library) return nullptr;
    library->registerNodeLoader("DavGameLayer", DavGameLayerLoader::create());
    library->registerNodeLoader("LyGame", LyGameLoader::create());
    library->registerNodeLoader("CtlTileMap", CtlTileMapLoader::create());
    library->registerNodeLoader("CellGoal", CellGoalLoader::create());
    library->registerNodeLoader("RIdezLayer", RIdezLayerLoader::create());
    library->registerNodeLoader("RIdezBtn", RIdezBtnLoader::create());
    // The booster tray's widgets read as plain toolkit layers until their classes exist.
    for (const char* widget : {"IG_BoostBar", "IG_BoostGiftBag", "IG_Boost", "IG_BoostProgress"})
        library->registerNodeLoader(widget, RIdezLayerLoader::create());
    auto* reader = new (std::nothrow) scenova::SNVReader(library);
    if (!reader) return nullptr;
    reader->autorelease();
    auto* root = dynamic_cast<DavGameLayer*>(reader->readNodeGraphFromFile(kSceneFile));
    if (!root) {
        fenmo2d::log("DavGameLayer: %s holds no level scene", kSceneFile);
        return nullptr;
    }
    root->setAnimManager(reader->getAnimationManagers());
    return root;
}

fenmo2d::Node* DavGameLayerLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return DavGameLayer::create();
}
