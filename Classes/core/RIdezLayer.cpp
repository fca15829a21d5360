/*
 * Reads scene files into node trees and gives each layer in them access to its named nodes and
 * timelines. During a read, onAssignSNVMemberVariable fills _members; after it, setAnimManager
 * takes the layer's manager from the read's map and walks those members to bind nested layers.
 * Playing and timing a sequence work only once that has happened, and the typed getters look names
 * up in the same map. The static fitting functions stand apart: they share compareShape, which
 * decides whether width or height is fitted.
 */
#include "RIdezLayer.h"

#include <new>
#include <typeinfo>

#include "2d/Label.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Sprite.h"
#include "NodeLoaderLibrary.h"
#include "QJAVA.h"
#include "RIdezBtn.h"
#include "SNVAnimationManager.h"
#include "base/Director.h"
#include "base/Event.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"

using fenmo2d::Director;
using fenmo2d::Node;
using fenmo2d::Size;
using scenova::NodeLoaderLibrary;
using scenova::SNVAnimationManager;
using scenova::SNVReader;

RIdezLayer* RIdezLayer::create()
{
    auto* layer = new (std::nothrow) RIdezLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

RIdezLayer::~RIdezLayer()
{
    // The manager is shared by reference count and may outlive this layer, so its delegate is
    // cleared before the reference is given up.
    if (_animManager) {
        _animManager->setDelegate(nullptr);
        _animManager->release();
        _animManager = nullptr;
    }
    _members.clear();
}

namespace {

// The library Layer() reads with: the defaults and the toolkit's two loaders. It is kept
// from read to read while no loader is filed in it or taken out, and let go with the director.
struct KeptLibrary
{
    NodeLoaderLibrary* library = nullptr; // retained
    // Read after the toolkit's two loaders are registered, so that a later difference means
    // somebody else changed the library.
    uint64_t revision = 0;
    // The director that already carries the purge hook; null before the first read and again after
    // a purge.
    Director* director = nullptr;
};

KeptLibrary& keptLibrary()
{
    static KeptLibrary kept;
    return kept;
}

NodeLoaderLibrary* layerLibrary()
{
    KeptLibrary& kept = keptLibrary();
    Director* director = Director::getInstance();
    // All three must hold for reuse. A changed revision drops the library and builds a fresh one,
    // so loaders added or removed by others do not carry over into later reads.
    if (kept.library && kept.director == director && kept.library->getRevision() == kept.revision)
        return kept.library;
    FENMO_SAFE_RELEASE_NULL(kept.library);
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library) return nullptr;
    library->registerNodeLoader("RIdezLayer", RIdezLayerLoader::create());
    library->registerNodeLoader("RIdezBtn", RIdezBtnLoader::create());
    // The extra reference keeps the library alive between reads; it is paired with the release on
    // rebuild or in the purge hook.
    library->retain();
    kept.library = library;
    kept.revision = library->getRevision();
    // A rebuild under the same director skips this, so each director gets one hook however often
    // the library is replaced. The hook clears the director too, which makes the next read
    // register again even if a new director sits at the old address.
    if (kept.director != director) {
        kept.director = director;
        director->addPurgeHook([] {
            KeptLibrary& k = keptLibrary();
            k.director = nullptr;
            FENMO_SAFE_RELEASE_NULL(k.library);
        });
    }
    return library;
}

} // namespace

Node* RIdezLayer::Layer(std::string file)
{
    QJAVA::reportLog(file);
    Node* root = readSceneWith(file, layerLibrary());
    if (root && !dynamic_cast<RIdezLayer*>(root))
        fenmo2d::logWarning(
            "RIdezLayer::Layer: the root of '%s' is no RIdezLayer; its timelines stay unbound", file.c_str());
    return root;
}

Node* RIdezLayer::readScene(const std::string& file,
                            std::initializer_list<std::pair<const char*, scenova::NodeLoader*>> loaders)
{
    // Built anew for each call, because the loaders differ by caller and must not end up in the
    // library that Layer() keeps.
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    if (!library) return nullptr;
    for (const auto& [name, loader] : loaders)
        library->registerNodeLoader(name, loader);
    return readSceneWith(file, library);
}

Node* RIdezLayer::readSceneWith(const std::string& file, NodeLoaderLibrary* library)
{
    if (!library) return nullptr;
    auto* reader = new (std::nothrow) SNVReader(library);
    if (!reader) return nullptr;
    reader->autorelease();
    Node* root = reader->readNodeGraphFromFile(file.c_str());
    // Has to follow the read: setAnimManager reaches nested layers through _members, which is
    // filled by then. A null root fails the cast and is returned as null.
    if (auto* layer = dynamic_cast<RIdezLayer*>(root)) layer->setAnimManager(reader->getAnimationManagers());
    return root;
}

scenova::SEL_MenuHandler RIdezLayer::onResolveSNVCCMenuItemSelector(fenmo2d::Ref*, const std::string&)
{
    return nullptr;
}

scenova::SEL_ControlHandler RIdezLayer::onResolveSNVCCControlSelector(fenmo2d::Ref*, const std::string&)
{
    return nullptr;
}

bool RIdezLayer::onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& memberName, Node* node)
{
    // Names addressed to another target are turned down. Refusing the layer itself also keeps
    // setAnimManager, which recurses through _members, from calling itself without end.
    if (target != this || node == this || memberName.empty()) return false;
    _members.emplace(memberName, node); // keeps the first node of a name
    return true;
}

void RIdezLayer::onNodeLoaded(Node*, scenova::NodeLoader*) {}

Node* RIdezLayer::cloneSettings() const
{
    // The exact type is compared, since a dynamic_cast would accept subclasses and the copy would
    // lose their part.
    if (typeid(*this) != typeid(RIdezLayer)) return nullptr;
    RIdezLayer* layer = RIdezLayer::create();
    if (layer && !layer->copyLayerSettingsFrom(*this)) return nullptr;
    return layer;
}

// Null managers leave the present binding alone, whereas a map without this layer replaces it with
// none.
void RIdezLayer::setAnimManager(std::shared_ptr<scenova::SNVAnimationManagerMap> managers)
{
    if (!managers) return;
    SNVAnimationManager* manager = managers->at(this);
    if (manager != _animManager) {
        // The new manager is retained before the old one is released; when both are the same,
        // neither count changes.
        if (manager) manager->retain();
        if (_animManager) _animManager->release();
        _animManager = manager;
    }
    for (const auto& [name, node] : _members) {
        if (name.empty()) continue;
        if (auto* child = dynamic_cast<RIdezLayer*>(node)) child->setAnimManager(managers);
    }
}

void RIdezLayer::setAnimSpeed(float speed)
{
    if (speed > 0.f && _animManager) _animManager->setAnimationSpeed(speed);
}

float RIdezLayer::iAnimTime(const std::string& name)
{
    if (!_animManager) {
        fenmo2d::logWarning("RIdezLayer: no timelines to time '%s'", name.c_str());
        return 0.f;
    }
    return _animManager->getSequenceDuration(name);
}

void RIdezLayer::iPlayAnim(const std::string& name)
{
    if (!_animManager) {
        fenmo2d::logWarning("RIdezLayer: no timelines to play '%s'", name.c_str());
        return;
    }
    _animManager->runAnimationsForSequenceNamed(name);
}

void RIdezLayer::iPlayAnim(const std::string& name, std::function<void(float)> callback, std::string key)
{
    iPlayAnim(name);
    // The duration is asked for after the start. Without a manager it is 0, so the callback is
    // still scheduled and a caller waiting on it does not hang.
    if (callback) scheduleOnce(callback, iAnimTime(name), key);
}

void RIdezLayer::iPlayAnimOnce(const std::string& name)
{
    // With no manager the delay is 0, so the layer is removed even though nothing was played.
    iPlayAnim(name);
    // The layer may be freed by the removal: nothing may touch it afterwards.
    scheduleOnce([this](float) { removeFromParent(); }, iAnimTime(name), kPlayOnceRemoveKey);
}

void RIdezLayer::onKeyReleased(fenmo2d::EventKeyboard::KeyCode keyCode, fenmo2d::Event* event)
{
    if (keyCode != fenmo2d::EventKeyboard::KeyCode::KEY_BACK) return;
    // The hook runs before the flag is set, so a popup sees isBackKeyPressed() as false on the
    // first press and true on later ones. It must leave this layer alive, as the flag is written
    // afterwards.
    onKeyBack();
    _backKeyPressed = true;
    if (event) event->stopPropagation();
}

Node* RIdezLayer::getByName(const std::string& name) const
{
    // The map holds no reference, so a returned node is valid only as long as the node tree keeps
    // it.
    auto it = _members.find(name);
    return it == _members.end() ? nullptr : it->second;
}

fenmo2d::Sprite* RIdezLayer::getSprite(const std::string& name) const
{
    return dynamic_cast<fenmo2d::Sprite*>(getByName(name));
}

fenmo2d::Label* RIdezLayer::getLabel(const std::string& name) const
{
    return dynamic_cast<fenmo2d::Label*>(getByName(name));
}

fenmo2d::ParticleSystemQuad* RIdezLayer::getParticle(const std::string& name) const
{
    return dynamic_cast<fenmo2d::ParticleSystemQuad*>(getByName(name));
}

RIdezLayer* RIdezLayer::getCoreLayer(const std::string& name) const
{
    return dynamic_cast<RIdezLayer*>(getByName(name));
}

void RIdezLayer::assertLine(const char* what, const char* function, int line)
{
    fenmo2d::log("%s function:%s line:%d", what, function, line);
}

namespace {

// The visible shape against the design shape: -1 wider, 1 taller, 0 the same.
// r is taken in single and k in double precision, as the layouts were tuned with.
int compareShape(const Size& visible, const Size& design)
{
    // Division by an empty visible size is avoided by reporting the same shape, which leaves nodes
    // unscaled.
    if (!(visible.width > 0.f) || !(visible.height > 0.f)) return 0;
    const float r = visible.height / visible.width;
    const double k = RIdezLayer::kDesignShapeHeight / static_cast<double>(design.width);
    // For a 640 wide design k is 1136 / 640 = 1.775. A 768x1024 screen gives r = 1.333 and so -1;
    // 640x1386 gives about 2.166 and so 1. At 640x1136 the single precision r falls just below k,
    // giving -1, but the factor is then 640 / 640 = 1.
    if (r < k) return -1;
    if (r > k) return 1;
    return 0;
}

bool checkFitArgs(Node* node, const Size& design, const char* what)
{
    if (!node) {
        fenmo2d::logWarning("%s: no node to fit", what);
        return false;
    }
    if (!(design.width > 0.f) || !(design.height > 0.f)) {
        fenmo2d::logWarning("%s: design size %gx%g is not usable", what, design.width, design.height);
        return false;
    }
    return true;
}

} // namespace

void RIdezLayer::SmartScaleHeight(fenmo2d::Layer* layer, Size design)
{
    SmartScaleHeightNode(layer, design);
}

void RIdezLayer::SmartScaleHeightNode(Node* node, Size design)
{
    if (!checkFitArgs(node, design, "SmartScaleHeightNode")) return;
    const Size v = Director::getInstance()->getVisibleSize();
    const Size content = node->getContentSize();
    switch (compareShape(v, design)) {
    case -1:
        // Both axes take the one factor: 768 visible over 640 designed scales by 1.2, and the
        // content width becomes 768 while its height stays.
        node->setScale(v.width / design.width);
        node->setContentSize(Size(v.width, content.height));
        break;
    case 1:
        node->setScale(v.height / design.height);
        node->setContentSize(Size(content.width, v.height));
        break;
    default:
        break;
    }
}

void RIdezLayer::SmartScaleHeightNodeAds(Node* node, Size design)
{
    if (!checkFitArgs(node, design, "SmartScaleHeightNodeAds")) return;
    const Size v = Director::getInstance()->getVisibleSize();
    const Size content = node->getContentSize();
    switch (compareShape(v, design)) {
    case -1:
        node->setScaleX(v.width / design.width);
        // The other axis is set back to 1, so a scale from an earlier fit does not linger.
        node->setScaleY(1.f);
        node->setContentSize(Size(v.width, content.height));
        break;
    case 1:
        node->setScaleX(1.f);
        node->setScaleY(v.height / design.height);
        node->setContentSize(Size(content.width, v.height));
        break;
    default:
        break;
    }
}

void RIdezLayer::SmartScaleHeightMap(fenmo2d::Layer* layer, Size design)
{
    if (!checkFitArgs(layer, design, "SmartScaleHeightMap")) return;
    const Size v = Director::getInstance()->getVisibleSize();
    // Taller and equal shapes return before anything is written, so the layer keeps whatever scale
    // it had.
    if (compareShape(v, design) >= 0) return;
    layer->setScaleX(v.width / design.width);
    layer->setScaleY(1.f);
    layer->setContentSize(Size(v.width, layer->getContentSize().height));
}

float RIdezLayer::SmartScaleHeightMapRatio(fenmo2d::Layer*, Size design, int* stretched)
{
    const Size v = Director::getInstance()->getVisibleSize();
    // The width is tested first because compareShape divides by it. The layer is not used and may
    // be null.
    const bool wider = design.width > 0.f && compareShape(v, design) < 0;
    if (stretched) *stretched = wider ? 1 : 0;
    return wider ? v.width / design.width : 1.f;
}

void RIdezLayer::changeToOtherParent(Node* parent)
{
    if (!parent) {
        fenmo2d::logWarning("RIdezLayer::changeToOtherParent: no parent given; the layer stays");
        return;
    }
    // Leaving the old parent can drop the last reference, so one is held until the new parent has
    // taken the layer.
    retain();
    removeFromParentAndCleanup(false);
    parent->addChild(this);
    release();
}

Node* RIdezLayerLoader::createNode(Node*, SNVReader*)
{
    return RIdezLayer::create();
}

bool RIdezLayerLoader::buildsCopyableNodes() const
{
    // A derived loader may create another class, so only this exact loader vouches for copyable
    // nodes.
    return typeid(*this) == typeid(RIdezLayerLoader);
}

void RIdezLayer::takeTouchesBelow()
{
    auto* listener = fenmo2d::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    // Returning true claims the touch; swallowing applies only to claimed touches. Scene graph
    // priority lets nodes drawn above this layer, such as its buttons, have the touch first.
    listener->onTouchBegan = [](fenmo2d::Touch*, fenmo2d::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}
