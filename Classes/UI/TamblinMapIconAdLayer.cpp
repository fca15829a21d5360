#include "TamblinMapIconAdLayer.h"

#include <new>

#include "2d/SpriteFrameCache.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/layer/OrvAdLayerController.h"
#include "TamblinClass/TamblinAd/layer/TamblinIconLayer.h"
#include "base/Log.h"

using fenmo2d::Node;

TamblinMapIconAdLayer* TamblinMapIconAdLayer::create()
{
    auto* layer = new (std::nothrow) TamblinMapIconAdLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TamblinMapIconAdLayer::~TamblinMapIconAdLayer()
{
    detachDelegate(this);
}

TamblinMapIconAdLayer* TamblinMapIconAdLayer::Layer()
{
    return readHouseAdScene<TamblinMapIconAdLayer>(kSceneFile, kNodeType, TamblinMapIconAdLayerLoader::create(), false);
}

void TamblinMapIconAdLayer::setAnimationManager(scenova::SNVAnimationManager* manager)
{
    keepAnimationManager(manager, this);
}

void TamblinMapIconAdLayer::onEnter()
{
    fenmo2d::Layer::onEnter();
    setAnimationManager(scenova::SNVAnimationManager::fromNode(this));
    setContent();
    _shownIcon.clear();
    const IconCcbiPathData icon = TamblinIconAdController::getInstance()->getNextIconPath();
    if (icon.plistPath.empty()) {
        setVisible(false);
        return;
    }
    fenmo2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(icon.plistPath);
    TamblinIconLayer* layer = TamblinIconLayer::Layer(icon.ccbiPath);
    if (!layer || !_nodeIconAd) {
        setVisible(false);
        return;
    }
    _nodeIconAd->removeAllChildren();
    layer->toParentLayer(_nodeIconAd);
    _shownIcon = icon.ccbiPath;
    setVisible(true);
}

void TamblinMapIconAdLayer::onExit()
{
    fenmo2d::Layer::onExit();
    detachDelegate(this);
}

void TamblinMapIconAdLayer::onOpenClick(fenmo2d::Ref*, fenmo2d::extension::Control::EventType)
{
    OrvAdLayerController::getInstance()->openIconAdLayer();
}

void TamblinMapIconAdLayer::onNodeLoaded(Node* node, scenova::NodeLoader*)
{
    if (node == this && !_nodeIconAd)
        fenmo2d::log("%s function:%s line:%d", __FILE__, "onAssignSNVMemberVariable", __LINE__);
}

bool TamblinMapIconAdLayer::onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& name, Node* node)
{
    if (target != this || name != "nodeIconAd") return false;
    _nodeIconAd = node;
    return true;
}

scenova::SEL_ControlHandler TamblinMapIconAdLayer::onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                                                const std::string& name)
{
    if (target == this && name == "onOpenClick") return snv_control_selector(TamblinMapIconAdLayer::onOpenClick);
    return nullptr;
}
