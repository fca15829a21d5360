/*
 * Shows the art of one booster and passes taps on its OK button to a callback. Layer() builds the
 * popup and binds its members; the kind has to be set before the popup is added to a scene,
 * because onEnter() picks the art from it.
 */
#include "LyBoostColorShow.h"

#include <new>

#include "2d/Sprite.h"
#include "IG_Boost.h"
#include "LevelEndLinks.h"
#include "RIdezBtn.h"
#include "base/Log.h"

LyBoostColorShow* LyBoostColorShow::create()
{
    auto* popup = new (std::nothrow) LyBoostColorShow();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

LyBoostColorShow* LyBoostColorShow::Layer()
{
    // The scene's button and plain layers need their own loaders besides the popup's.
    auto* popup = dynamic_cast<LyBoostColorShow*>(
        readScene(kSceneFile, {{"LyBoostColorShow", LyBoostColorShowLoader::create()},
                               {"RIdezBtn", RIdezBtnLoader::create()},
                               {"RIdezLayer", RIdezLayerLoader::create()}}));
    if (!popup) fenmo2d::log("LyBoostColorShow: %s holds no reveal popup", kSceneFile);
    return popup;
}

void LyBoostColorShow::onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader)
{
    RIdezLayer::onNodeLoaded(node, nodeLoader);
    _btnOk = bindMember<RIdezBtn>("btnOk", __func__, __LINE__);
    _imgIcon = bindMember<fenmo2d::Sprite>("imgIcon", __func__, __LINE__);
    _imgIcon1 = bindMember<fenmo2d::Sprite>("imgIcon1", __func__, __LINE__);
    _boostNd = bindMember<fenmo2d::Node>("boostNd", __func__, __LINE__);
}

void LyBoostColorShow::onEnter()
{
    RIdezLayer::onEnter();
    // It lies over the board: a tap beside its button starts no turn.
    takeTouchesBelow();
    // The ad's closing changes nothing here: the popup shows its booster whether an ad shows or not.
    LevelEndLinks::showInterstitial(kAdPage, nullptr);
    // Both scene icons are hidden because the art added to the booster node below takes their
    // place.
    for (fenmo2d::Node* icon : {_imgIcon, _imgIcon1})
        if (icon) icon->setVisible(false);
    fenmo2d::Node* art = RIdezLayer::Layer(IG_Boost::artFile(_kind));
    // Unreadable art or a missing booster node is only logged; the popup stays open and its button
    // still works.
    if (art && _boostNd)
        _boostNd->addChild(art);
    else
        fenmo2d::log("LyBoostColorShow: no art shown for booster %d", _kind);
}

void LyBoostColorShow::registerCallBack(std::function<void(RIdezBtn*, int)> callback)
{
    // The callback replaces the one before; without a bound button it is dropped.
    if (_btnOk) _btnOk->clickCallback = std::move(callback);
}

fenmo2d::Node* LyBoostColorShowLoader::createNode(fenmo2d::Node*, scenova::SNVReader*)
{
    return LyBoostColorShow::create();
}
