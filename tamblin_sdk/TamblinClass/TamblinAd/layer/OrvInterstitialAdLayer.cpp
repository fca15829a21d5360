/*
 * Builds the full-screen ad layer from its layout, puts it in the running scene and turns its
 * buttons into calls on OrvAdLayerController. Show() drops the earlier layer and has Layer() read
 * the file; during that read the members are assigned, the button handlers resolved and the icon
 * strip added. setContent() then reports the show, and only after that does the layer join the
 * scene, where onEnter() scales it. A close tap plays the closing timeline, whose end removes the
 * layer and reports the close. current() is a plain pointer without a reference, so detach() has
 * to clear it before the layer dies.
 */
#include "OrvInterstitialAdLayer.h"

#include <algorithm>
#include <new>

#include "2d/Scene.h"
#include "OrvAdLayerController.h"
#include "TamblinClass/TamblinAd/HouseAdLinks.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "TamblinTableViewLayer.h"
#include "base/Director.h"
#include "base/Log.h"
#include "builder/BuilderLoaders.h"
#include "builder/EngineBuilderAnimationManager.h"
#include "extension/ControlButton.h"

using fenmo2d::EventKeyboard;
using fenmo2d::Node;
using fenmo2d::extension::Control;
using fenmo2d::extension::ControlButton;

namespace {

OrvInterstitialAdLayer*& current()
{
    static OrvInterstitialAdLayer* layer = nullptr;
    return layer;
}

// Keeps an object alive for a scope: removing a node from its parent may drop its last reference.
class Held
{
  public:
    // The reference must not be null, as it is used unchecked here and in the destructor.
    explicit Held(fenmo2d::Ref* ref) : _ref(ref) { _ref->retain(); }
    ~Held() { _ref->release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    fenmo2d::Ref* _ref;
};

} // namespace

OrvInterstitialAdLayer* OrvInterstitialAdLayer::create()
{
    auto* layer = new (std::nothrow) OrvInterstitialAdLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

OrvInterstitialAdLayer::~OrvInterstitialAdLayer()
{
    detach();
    HouseAdLinks::setAdShowing(false);
}

OrvInterstitialAdLayer* OrvInterstitialAdLayer::getInstance()
{
    return current();
}

void OrvInterstitialAdLayer::detach()
{
    // Another layer may already be current when an old one is destroyed late, so only its own
    // entry is cleared.
    if (current() == this) current() = nullptr;
    detachDelegate(this);
}

bool OrvInterstitialAdLayer::Show()
{
    if (OrvInterstitialAdLayer* old = current()) {
        // The old ad's close was reported by the controller.
        current() = nullptr;
        // closeInterstitial() is not called for the old layer: it would free the resources that
        // open() has just loaded for the new one.
        old->removeFromParent();
    }
    // Without a running scene nothing is built, so no impression is reported.
    fenmo2d::Scene* scene = fenmo2d::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    OrvInterstitialAdLayer* layer = Layer();
    if (!layer) return false;
    current() = layer;
    scene->addChild(layer, kZOrder);
    return true;
}

OrvInterstitialAdLayer* OrvInterstitialAdLayer::Layer()
{
    auto* layer = readHouseAdLayout<OrvInterstitialAdLayer>(
        kLayoutFile, kNodeType,
        fenmobuilder::BuilderClassLoader<OrvInterstitialAdLayer, fenmobuilder::BuilderLayerLoader>::create(), true);
    if (!layer) {
        fenmo2d::log("OrvInterstitialAdLayer: %s is missing or cannot be read", kLayoutFile);
        return nullptr;
    }
    layer->setContent();
    return layer;
}

void OrvInterstitialAdLayer::setContent()
{
    OrvAdLayerController::getInstance()->showInterstitial();
}

void OrvInterstitialAdLayer::onNodeLoaded(Node* node, fenmobuilder::BuilderNodeLoader*)
{
    // The strip and the touch swallowing belong to the root alone, so other nodes are passed over.
    if (node != this) return;
    TamblinTool::getInstance()->swallowTouches(this);
    FENMO_ASSERT(_btnClose);
    FENMO_ASSERT(_btnDownload);
    FENMO_ASSERT(_nodeTableView);
    FENMO_ASSERT(_layerWrapper);
    FENMO_ASSERT(_ndBg);
    if (_nodeTableView)
        if (TamblinTableViewLayer* strip = TamblinTableViewLayer::Layer()) _nodeTableView->addChild(strip);
}

bool OrvInterstitialAdLayer::onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& name, Node* node)
{
    if (target != this) return false;
    if (name == "btnClose") {
        // A node of another type leaves the member null, yet the name still counts as taken; code
        // that uses the members therefore tests them first.
        _btnClose = dynamic_cast<ControlButton*>(node);
        FENMO_ASSERT(_btnClose);
    } else if (name == "btnDownload") {
        _btnDownload = dynamic_cast<ControlButton*>(node);
        FENMO_ASSERT(_btnDownload);
    } else if (name == "nodeTableView") {
        _nodeTableView = node;
    } else if (name == "layerWrapper") {
        _layerWrapper = dynamic_cast<fenmo2d::Layer*>(node);
        FENMO_ASSERT(_layerWrapper);
    } else if (name == "ndBg") {
        _ndBg = node;
    } else {
        return false;
    }
    return true;
}

fenmobuilder::SEL_ControlHandler OrvInterstitialAdLayer::onResolveCCBCCControlSelector(fenmo2d::Ref* target,
                                                                                     const std::string& name)
{
    if (target != this) return nullptr;
    if (name == "onDownloadClick") return ccb_control_selector(OrvInterstitialAdLayer::onDownloadClick);
    if (name == "onCloseClick") return ccb_control_selector(OrvInterstitialAdLayer::onCloseClick);
    if (name == "onUrlClick") return ccb_control_selector(OrvInterstitialAdLayer::onUrlClick);
    return nullptr;
}

void OrvInterstitialAdLayer::onEnter()
{
    fenmo2d::Layer::onEnter();
    runAutoPlayWhenIdle();
    const fenmo2d::Size window = fenmo2d::Director::getInstance()->getWinSize();
    auto ratios = [&window](Node* node, float& wide, float& high) {
        const fenmo2d::Size size = node->getContentSize();
        // A node without a positive width and height keeps its scale, which also avoids dividing
        // by zero.
        if (!(size.width > 0.f) || !(size.height > 0.f)) return false;
        wide = window.width / size.width;
        high = window.height / size.height;
        return true;
    };
    float wide = 1.f, high = 1.f;
    // The background covers the window; the content frame fits in it whole.
    if (_ndBg && ratios(_ndBg, wide, high)) _ndBg->setScale(std::max(wide, high));
    if (_layerWrapper && ratios(_layerWrapper, wide, high)) _layerWrapper->setScale(std::min(wide, high));
    setKeyboardEnabled(true);
}

void OrvInterstitialAdLayer::onExit()
{
    // Once off the scene the layer no longer hears timelines end, so a closing timeline cut short
    // here does not report a close.
    detachDelegate(this);
    HouseAdLinks::setAdShowing(false);
    fenmo2d::Layer::onExit();
}

void OrvInterstitialAdLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, fenmo2d::Event* event)
{
    // Back and menu are stopped at this layer and do not close the ad; other keys get the base
    // handling.
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK || keyCode == EventKeyboard::KeyCode::KEY_MENU) {
        event->stopPropagation();
        return;
    }
    fenmo2d::Layer::onKeyReleased(keyCode, event);
}

void OrvInterstitialAdLayer::onKeyPressed(EventKeyboard::KeyCode keyCode, fenmo2d::Event* event)
{
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK || keyCode == EventKeyboard::KeyCode::KEY_MENU) {
        event->stopPropagation();
        return;
    }
    fenmo2d::Layer::onKeyPressed(keyCode, event);
}

void OrvInterstitialAdLayer::onDownloadClick(fenmo2d::Ref*, Control::EventType)
{
    // Only reports the click; the ad stays open until it is closed.
    OrvAdLayerController::getInstance()->clickInterstitial();
}

void OrvInterstitialAdLayer::onUrlClick(fenmo2d::Ref*, Control::EventType)
{
    TamblinTool::getInstance()->openTamblinWebUrl();
}

void OrvInterstitialAdLayer::onCloseClick(fenmo2d::Ref*, Control::EventType)
{
    // Disabled at once, so a second tap cannot start the closing again while the timeline runs.
    if (_btnClose) _btnClose->setEnabled(false);
    // A layout without the closing timeline closes at once.
    if (!_animationManager || _animationManager->getSequenceId(kCloseTimeline) == -1) {
        completedAnimationSequenceNamed(kCloseTimeline);
        return;
    }
    _animationManager->runAnimationsForSequenceNamed(kCloseTimeline);
}

void OrvInterstitialAdLayer::completedAnimationSequenceNamed(const char* name)
{
    // Other timelines of the layout, such as the auto-play one, end here too and must not close
    // the ad.
    if (std::string(name) != kCloseTimeline) return;
    // Removal may drop the last reference, so the layer is held to the end of the method. detach()
    // comes before closeInterstitial(), so whoever is told of the close already finds no current
    // layer.
    Held self(this);
    detach();
    removeFromParent();
    OrvAdLayerController::getInstance()->closeInterstitial();
}

// Leaves at once, without the closing timeline, and also calls setCanShowAdXall(), which the close
// button's path does not.
void OrvInterstitialAdLayer::removeSelf()
{
    Held self(this);
    detach();
    removeFromParent();
    TamblinPlatform::setCanShowAdXall();
    HouseAdLinks::showBanner();
    OrvAdLayerController::getInstance()->closeInterstitial();
}
