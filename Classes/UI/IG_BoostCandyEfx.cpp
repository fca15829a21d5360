/*
 * Shows a booster's look on a short-lived animated layer. The caller picks step mode before adding
 * the layer to a running scene, because onEnter reads that flag once to choose the look. In normal
 * mode the look comes from the booster bar's brought-in list, so a registered bar must exist by
 * then.
 */
#include "IG_BoostCandyEfx.h"

#include <new>

#include "2d/Sprite.h"
#include "CtlAudioMgr.h"
#include "IG_Boost.h"
#include "IG_BoostBar.h"
#include "base/Log.h"
#include "game.h"

IG_BoostCandyEfx* IG_BoostCandyEfx::create()
{
    auto* layer = new (std::nothrow) IG_BoostCandyEfx();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

IG_BoostCandyEfx* IG_BoostCandyEfx::Layer()
{
    auto* layer = dynamic_cast<IG_BoostCandyEfx*>(
        readScene(kSceneFile, {{"IG_BoostCandyEfx", IG_BoostCandyEfxLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()}}));
    if (!layer) fenmo2d::log("IG_BoostCandyEfx: %s holds no booster effect", kSceneFile);
    return layer;
}

void IG_BoostCandyEfx::onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _boostOutNd = bindMember<fenmo2d::Node>("boostOutNd", __func__, __LINE__);
}

void IG_BoostCandyEfx::onEnter()
{
    RIdezLayer::onEnter();
    if (_stepBoost) {
        // A missing picture is only logged; the animation and sound still run.
        if (fenmo2d::Sprite* picture = fenmo2d::Sprite::createWithSpriteFrameName(kStepFrame)) {
            if (_boostOutNd) _boostOutNd->addChild(picture);
        } else {
            fenmo2d::log("IG_BoostCandyEfx: no picture %s", kStepFrame);
        }
        iPlayAnim(kInit);
        CtlAudioMgr::getInstance()->playEffect(kStepSound);
        return;
    }
    // Without a bar or a brought-in booster the layer stays empty and "init" is not played.
    if (!game::_igBoostBar || game::_igBoostBar->getBoostOutArray().empty()) return;
    const int kind = game::_igBoostBar->getBoostOutArray().front().boostId;
    // The art hangs under boostOutNd before "init" starts, so it moves with that node from the
    // first frame.
    if (fenmo2d::Node* art = RIdezLayer::Layer(IG_Boost::artFile(kind))) {
        if (_boostOutNd) _boostOutNd->addChild(art);
    } else {
        fenmo2d::log("IG_BoostCandyEfx: no art for booster %d", kind);
    }
    iPlayAnim(kInit);
}

fenmo2d::Node* IG_BoostCandyEfxLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return IG_BoostCandyEfx::create();
}
