#include "TamblinIconLayer.h"

#include <new>

#include "2d/ClippingNode.h"
#include "2d/LayerColor.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "builder/EngineBuilderAnimationManager.h"

using fenmo2d::Node;

TamblinIconLayer* TamblinIconLayer::create()
{
    auto* layer = new (std::nothrow) TamblinIconLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TamblinIconLayer* TamblinIconLayer::Layer(const std::string& path)
{
    TamblinTool* tool = TamblinTool::getInstance();
    // The root node type is the file's base name: "<folder>_adIcon".
    const std::string type = tool->getFileNameNoSuffix(tool->getFileNameForPath(path));
    return readHouseAdLayout<TamblinIconLayer>(path, type, fenmobuilder::BuilderClassLoader<TamblinIconLayer>::create(),
                                               false);
}

void TamblinIconLayer::runOpen()
{
    if (_animationManager) _animationManager->runAnimationsForSequenceNamed(kOpenTimeline);
}

void TamblinIconLayer::toParentLayer(Node* parent)
{
    if (!parent) return;
    const fenmo2d::Size size = parent->getContentSize();
    auto* stencil = fenmo2d::LayerColor::create(fenmo2d::Color4B(255, 255, 255, 255), size.width, size.height);
    auto* clip = fenmo2d::ClippingNode::create(stencil);
    if (!clip) return;
    clip->setContentSize(size);
    clip->setInverted(false);
    parent->addChild(clip);
    const float width = getContentSize().width;
    if (width > 0.f) setScale(size.width / width);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(fenmo2d::Vec2(0.5f, 0.5f));
    setPosition(fenmo2d::Vec2(size.width / 2.f, size.height / 2.f));
    clip->addChild(this);
    runOpen();
}

void TamblinIconLayer::onEnter()
{
    Node::onEnter();
    runOpen();
}
