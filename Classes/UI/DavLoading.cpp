/*
 * Carries the game from one scene to the next behind an overlay, as a chain of animation
 * callbacks: onEnter() leads to loadImg(), and that to onLoadEnd(), which swaps the scene. The
 * caller sets the type and the level number between Layer() and addChild(); left unset, they lead
 * to the map with level 0.
 */
#include "DavLoading.h"

#include <new>
#include <string>

#include "2d/Scene.h"
#include "DavGameLayer.h"
#include "MapEntry.h"
#include "OrvUtil.h"
#include "base/Director.h"
#include "base/Log.h"
#include "renderer/TextureCache.h"

using fenmo2d::Node;

DavLoading* DavLoading::create()
{
    auto* layer = new (std::nothrow) DavLoading();
    if (layer && layer->init()) {
        layer->autorelease();
        // Nothing below takes a tap while the scene changes.
        layer->takeTouchesBelow();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string DavLoading::fileOf(int variant)
{
    // Variant 3 gives "lyGameLoading3.scenova".
    return kFilePrefix + std::to_string(variant) + ".scenova";
}

DavLoading* DavLoading::Layer()
{
    const int variant = OrvUtil::randomInt(1, kVariants);
    const std::string file = fileOf(variant);
    auto* layer = dynamic_cast<DavLoading*>(readScene(file, {{"DavLoading", DavLoadingLoader::create()}}));
    if (layer) {
        layer->_variant = variant;
        return layer;
    }
    fenmo2d::log("DavLoading: %s holds no loading overlay; the scene changes without one", file.c_str());
    return create();
}

void DavLoading::onEnter()
{
    RIdezLayer::onEnter();
    SmartScaleHeight(this, fenmo2d::Size(kDesignWidth, kDesignHeight));
    iPlayAnim(
        "in", [this](float) { loadImg(); }, kInKey);
}

void DavLoading::loadImg()
{
    // Any type but the level's takes the map road.
    if (_resType != RES_LOAD_GAME) {
        // The texture cache is shared, so the map built later finds the picture already read. A
        // picture that fails is logged and the change goes on.
        fenmo2d::TextureCache* cache = fenmo2d::Director::getInstance()->getTextureCache();
        for (const char* picture : kMapPictures)
            if (!cache->addImage(picture)) fenmo2d::log("DavLoading: the picture %s cannot be read", picture);
    }
    iPlayAnim(
        "out", [this](float) { onLoadEnd(); }, kOutKey);
}

void DavLoading::onLoadEnd()
{
    Node* root = nullptr;
    if (_resType == RES_LOAD_GAME) {
        root = DavGameLayer::Layer();
    } else {
        if (_resType != RES_LOAD_MAP)
            fenmo2d::log("DavLoading: unknown scene type %d; the map comes next", static_cast<int>(_resType));
        root = MapEntry::buildMapScene(false, _openId);
    }
    // No scene is created without a root, so both failures end in the branch below and the running
    // scene stays.
    fenmo2d::Scene* scene = root ? fenmo2d::Scene::create() : nullptr;
    if (!scene) {
        fenmo2d::log("DavLoading: the next scene cannot be built; the overlay leaves");
        // Removal gives touches back to the layers below, which create() had cut off. It may also
        // free this object, hence the immediate return.
        removeFromParent();
        return;
    }
    scene->addChild(root);
    fenmo2d::Director::getInstance()->replaceScene(scene);
}

Node* DavLoadingLoader::createNode(Node*, scenova::SNVReader*)
{
    return DavLoading::create();
}
