#include "NoNetworkNotice.h"

#include "2d/Scene.h"
#include "RIdezLayer.h"
#include "base/Director.h"
#include "base/Log.h"

RIdezLayer* NoNetworkNotice::show(const char* who, fenmo2d::Node* parent)
{
    if (!parent) parent = fenmo2d::Director::getInstance()->getRunningScene();
    auto* notice = parent ? dynamic_cast<RIdezLayer*>(RIdezLayer::Layer(kSceneFile)) : nullptr;
    if (!notice) {
        fenmo2d::log("%s: no network notice (%s)", who, kSceneFile);
        return nullptr;
    }
    parent->addChild(notice);
    notice->iPlayAnimOnce(kTimeline);
    return notice;
}
