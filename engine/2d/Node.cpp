/*
 * Keeps a tree of nodes and turns it into draw calls. Setters store values and mark the local
 * transform dirty; the matrix is rebuilt only when something asks for it. Each frame visit()
 * multiplies the parent's matrix by the local one, then walks the children in z-order around the
 * node's own draw. World transforms asked for outside a visit come from a separate cache checked
 * by stamps. Entering and leaving the running tree resumes and pauses the node's timers, actions
 * and listeners, which live in services keyed by the node. Lists that callbacks may change are
 * copied, or kept on first change, before the walk goes on.
 */
#include "2d/Node.h"

#include "renderer/GLProgramState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "2d/ActionManager.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Touch.h"

#include "base/EventDispatcher.h"

namespace fenmo2d {

namespace {

// Arrival stamps for sibling ordering; one counter for all nodes.
unsigned int s_globalOrderOfArrival = 1;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

// The test is made at compile time, so a service type that does not derive from Ref compiles to
// nothing here. It needs the complete type, which is why the service headers are included above.
template <class T> void retainService(T* p)
{
    if constexpr (std::is_base_of_v<Ref, T>) {
        if (p) p->retain();
    }
}

template <class T> void releaseService(T* p)
{
    if constexpr (std::is_base_of_v<Ref, T>) {
        if (p) p->release();
    }
}

// parent * local for a local transform in the plane (columns (a b 0 0),
// (c d 0 0), (0 0 1 0), (x y z 1)), as every node computes its own: a third
// of the general product's work, and the same result up to the sign of zero
// terms.
void multiplyByPlanar(const Mat4& parent, const Mat4& local, Mat4& out)
{
    // Matrices are column-major: m[0..3] is the first column and m[12..14] the translation. Only
    // the entries of `local` that can differ from the identity are read, so a local matrix that
    // tilts out of the plane must use the general product instead.
    const float* p = parent.m;
    const float* l = local.m;
    // The result is built aside so that `out` may be the same matrix as `parent` or `local`.
    float r[16];
    for (int i = 0; i < 4; ++i) {
        r[i] = p[i] * l[0] + p[4 + i] * l[1];
        r[4 + i] = p[i] * l[4] + p[4 + i] * l[5];
        r[8 + i] = p[8 + i];
        r[12 + i] = p[i] * l[12] + p[4 + i] * l[13] + p[8 + i] * l[14] + p[12 + i];
    }
    std::memcpy(out.m, r, sizeof(r));
}

// A strict order, as upper_bound and stable_sort require. Arrival stamps break ties, so of two
// siblings with equal z the later arrival is drawn on top.
bool comesBefore(const Node* a, const Node* b)
{
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

} // namespace

Node* Node::create()
{
    // init() is virtual and so runs after construction, not from the constructor. If it fails, the
    // half-made node is deleted and the caller gets null. A node returned here is autoreleased: a
    // caller that wants to keep it must retain it or add it to a parent.
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The node takes its own reference to each counted service, so it can still unregister itself in
// the destructor if the Director has moved on to another one.
Node::Node()
{
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
    retainService(_scheduler);
    retainService(_actionManager);
    retainService(_eventDispatcher);
}

Node::~Node()
{
    FENMO_SAFE_RELEASE_NULL(_userObject);
    FENMO_SAFE_RELEASE_NULL(_glProgramState);
    // A child may outlive this node if someone else holds it. Its parent pointer must then not
    // dangle, and the new stamp makes its cached world transform be recomputed as that of a root.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->_transformStamp = ++s_transformStamp;
    }
    // The dispatcher and the scheduler know this node by its address, so its entries have to go
    // before the memory does, and before the services are released below.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    // Actions retain their target, so none can be left here; timers can.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    releaseService(_eventDispatcher);
    releaseService(_actionManager);
    releaseService(_scheduler);
}

bool Node::init()
{
    return true;
}

Node* Node::cloneSettings() const
{
    // A subclass that does not override this gets null here rather than a plain Node stripped of
    // its own state.
    if (typeid(*this) != typeid(Node)) return nullptr;
    Node* node = Node::create();
    if (node) node->copySettingsFrom(*this);
    return node;
}

void Node::copySettingsFrom(const Node& other)
{
    // Fields are written directly, without the virtual setters, so no override runs on a
    // half-copied node. The anchor in points is copied along with the anchor and the content size
    // it derives from, which keeps the three consistent.
    _position = other._position;
    _positionZ = other._positionZ;
    _anchorPointInPoints = other._anchorPointInPoints;
    _scaleX = other._scaleX;
    _scaleY = other._scaleY;
    _rotationZ_X = other._rotationZ_X;
    _rotationZ_Y = other._rotationZ_Y;
    _skewX = other._skewX;
    _skewY = other._skewY;
    _ignoreAnchorPointForPosition = other._ignoreAnchorPointForPosition;
    _visible = other._visible;
    _localZOrder = other._localZOrder;
    _anchorPoint = other._anchorPoint;
    _contentSize = other._contentSize;
    _realOpacity = other._realOpacity;
    _displayedOpacity = other._displayedOpacity;
    _realColor = other._realColor;
    _displayedColor = other._displayedColor;
    _cascadeOpacityEnabled = other._cascadeOpacityEnabled;
    _cascadeColorEnabled = other._cascadeColorEnabled;
    _opacityModifyRGB = other._opacityModifyRGB;
    _globalZOrder = other._globalZOrder;
    _tag = other._tag;
    _name = other._name;
    // The program state is a retained pointer, so it goes through its setter instead of a plain
    // assignment, which would leave two owners with one reference.
    setGLProgramState(other._glProgramState);
    _transformDirty = _inverseDirty = _transformUpdated = _contentSizeDirty = true;
    _transformStamp = ++s_transformStamp;
}

std::string Node::getDescription() const
{
    // The longest text, with an 11-character tag such as -2147483648, takes 26 characters and the
    // terminator, so the buffer never truncates it.
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<Node | Tag = %d>", _tag);
    return buf;
}

// ---- Geometry -------------------------------------------------------------

uint64_t Node::s_transformStamp = 0;
// Both counters are raised before use: the first stamp handed out is 1, which leaves 0 free to
// mean that there is no result yet.
uint64_t Node::s_resultStamp = 0;

// The three flags have different readers and are cleared apart: updateTransformIfDirty() clears
// the first, getParentToNodeTransform() the second and processParentFlags() the third. The new
// stamp is what tells the world caches of this node and its descendants that they are stale.
void Node::markTransformDirty()
{
    _transformDirty = _inverseDirty = _transformUpdated = true;
    _transformStamp = ++s_transformStamp;
}

void Node::setPosition(const Vec2& position)
{
    // An unchanged value returns early, here and in the setters below. This matters beyond the
    // node itself, since each new stamp makes all world caches check their ancestors again.
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const
{
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    // The anchor is a fraction of the content size; this is the same point in node units. A size
    // of 100 by 50 with anchor (0.5, 0.5) gives (50, 25). setContentSize() must redo this product
    // whenever the size changes.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (_contentSize == size) return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
    _contentSizeDirty = true;
}

void Node::setScale(float scale)
{
    // Forwards to the virtual two-argument overload, so a subclass overriding that one also sees
    // uniform scales.
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    if (_scaleX == scaleX && _scaleY == scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

float Node::getScale() const
{
    // Meaningful for uniform scales; X stands for both otherwise.
    return _scaleX;
}

void Node::setScaleX(float scaleX)
{
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    // Both angles are compared because the rotation skew setters can make them differ;
    // getRotation() reports only the X one.
    if (_rotationZ_X == degrees && _rotationZ_Y == degrees) return;
    _rotationZ_X = _rotationZ_Y = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees)
{
    if (_rotationZ_X == degrees) return;
    _rotationZ_X = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees)
{
    if (_rotationZ_Y == degrees) return;
    _rotationZ_Y = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees)
{
    if (_skewX == degrees) return;
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    if (_skewY == degrees) return;
    _skewY = degrees;
    markTransformDirty();
}

// ---- Appearance -----------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    _displayedOpacity = _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    // The parent's opacity counts only while the parent cascades; otherwise 255 leaves the node's
    // own value unchanged.
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Integer product scaled back to 0..255 and rounded down: an own opacity of 128 under a
    // parent's 128 gives 16384 / 255 = 64. It starts from the real opacity, not the displayed one,
    // so repeated updates do not darken the node further.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        uint8_t parentOpacity = 255;
        if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
        updateDisplayedOpacity(parentOpacity);
    } else {
        _displayedOpacity = _realOpacity;
        // A factor of 255 takes this node's share back out of the children; those that cascade
        // pass the change on to their own children.
        for (Node* child : _children)
            child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color)
{
    _displayedColor = _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled like opacity, so a white parent changes nothing and a channel that is
    // 0 in the parent is 0 in the child.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    if (_cascadeColorEnabled)
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        Color3B parentColor = Color3B::WHITE;
        if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
        updateDisplayedColor(parentColor);
    } else {
        _displayedColor = _realColor;
        for (Node* child : _children)
            child->updateDisplayedColor(Color3B::WHITE);
    }
}

void Node::setVisible(bool visible)
{
    if (_visible == visible) return;
    _visible = visible;
    // visit() returns early for a hidden node, so its subtree missed any dirty flags passed down
    // meanwhile. Marking it dirty when shown makes the next visit send FLAGS_TRANSFORM_DIRTY
    // through the whole subtree.
    if (visible) markTransformDirty();
}

void Node::setUserObject(Ref* object)
{
    // Retain before release: setting the object already held must not free it in between.
    FENMO_SAFE_RETAIN(object);
    FENMO_SAFE_RELEASE(_userObject);
    _userObject = object;
}

// ---- Tree -----------------------------------------------------------------

void Node::addChild(Node* child)
{
    // The check must come before the child's stored z-order and name are read for the next
    // overload. Going through the virtual overload lets a subclass catch all these calls in one
    // override.
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    // The child keeps its name here, while the overload taking a name leaves its tag alone:
    // `setTag` decides which of the two the helper writes.
    addChildHelper(child, localZOrder, tag, child->_name, true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) {
        log("Node::addChild: child is null");
        return;
    }
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
    if (child == this) {
        logWarning("Node::addChild: a node cannot be its own child");
        return;
    }
    // A child must be removed from its old parent first. Nothing has been changed yet, so a
    // refused child is left as it was.
    if (child->_parent) {
        log("Node::addChild: child already has a parent");
        return;
    }
    // The new child has no parent, but it may be the root of the tree this node is in. Linking it
    // below itself would make recursive walks such as visit() and cleanup() endless.
    for (const Node* p = _parent; p; p = p->_parent) {
        if (p == child) {
            log("Node::addChild: adding an ancestor would make a cycle");
            return;
        }
    }
    if (setTag)
        child->setTag(tag);
    else if (child->_name != name)
        child->setName(name);
    // The order matters: the child is in the list and has its parent and displayed colours before
    // onEnter() runs, so an override can rely on them.
    insertChild(child, localZOrder);
    child->setParent(this);

    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);

    // If this node is not running yet, nothing is called now; its own onEnter() will make the
    // child enter later.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const
{
    if (tag == INVALID_TAG) return nullptr;
    // The list is in z-order, so with duplicate tags the child drawn first is found.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::childrenWillChange()
{
    // Only the first change during a walk makes the copy; later ones must not replace it, or the
    // walk would lose its starting list. Outside a walk this costs one comparison.
    if (_childWalks > 0 && !_walkedChildren) _walkedChildren = new Vector<Node*>(_children);
}

void Node::insertChild(Node* child, int z)
{
    childrenWillChange();
    child->_localZOrder = z;
    child->_orderOfArrival = s_globalOrderOfArrival++;
    auto& data = _children.mutableData();
    // upper_bound finds the place after all children that sort before or equal. With siblings at z
    // 0, 0 and 1, a new child at z 0 has the newest stamp and goes in at index 2.
    auto pos = std::upper_bound(data.begin(), data.end(), child, comesBefore);
    // The position is passed as an index because the insertion must go through the counted vector,
    // which takes a reference; writing to `data` directly would not.
    _children.insert(static_cast<size_t>(pos - data.begin()), child);
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // The parent may hold the last reference: `this` can be freed here.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    // A node that is not a child here gives a negative index and is ignored, so removing twice
    // does no harm.
    ssize_t index = _children.getIndex(child);
    if (index < 0) return;
    detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (tag == INVALID_TAG) {
        logWarning("Node::removeChildByTag: invalid tag");
        return;
    }
    Node* child = getChildByTag(tag);
    if (!child) {
        logWarning("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    Node* child = getChildByName(name);
    if (!child) {
        logWarning("Node::removeChildByName: no child named '%s'", name.c_str());
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The old list keeps the children alive until every one has exited.
    childrenWillChange();
    Vector<Node*> old;
    // With the list emptied first, a callback that removes one of these children finds nothing to
    // remove, and a child added by a callback lands in the new list and stays.
    old.swap(_children);
    for (Node* child : old) {
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        // The link to the parent is cut last, so the exit callbacks can still reach the parent and
        // the scene.
        child->setParent(nullptr);
    }
}

void Node::detachChild(Node* child, ssize_t index, bool cleanup)
{
    // This reference keeps the child alive through its own callbacks and the erase, either of
    // which may drop the last other one. The release at the end may therefore free it.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // onExit may have reordered or removed children: look it up again.
    index = _children.getIndex(child);
    // If a callback already took the child out, its parent pointer is left alone, since it may
    // have been added elsewhere by then.
    if (index >= 0) {
        child->setParent(nullptr);
        childrenWillChange();
        _children.erase(static_cast<size_t>(index));
    }
    child->release();
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child) return;
    ssize_t index = _children.getIndex(child);
    if (index < 0) {
        logWarning("Node::reorderChild: not a child of this node");
        return;
    }
    childrenWillChange();
    auto& data = _children.mutableData();
    data.erase(data.begin() + index); // the count stays; the child is reinserted below
    child->_localZOrder = localZOrder;
    // The fresh stamp moves the child behind its equals even when z stays the same: with A and B
    // both at 0, reorderChild(A, 0) gives B, A. setLocalZOrder() returns early in that case and
    // keeps the order.
    child->_orderOfArrival = s_globalOrderOfArrival++;
    auto pos = std::upper_bound(data.begin(), data.end(), child, comesBefore);
    data.insert(pos, child);
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) return;
    childrenWillChange();
    auto& data = _children.mutableData();
    std::stable_sort(data.begin(), data.end(), comesBefore);
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int z)
{
    if (_localZOrder == z) return;
    // A child's z-order is part of its parent's sorting, so the parent has to move it; writing the
    // field alone would leave the list unsorted.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// ---- Lifecycle ------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children enter, so a sibling added by a child's onEnter enters at once
    // through addChildHelper(). The test on _running below then keeps a child that was removed and
    // added again from entering twice.
    _running = true;
    // A copy: a child's onEnter may add or remove siblings.
    Vector<Node*> children(_children);
    for (Node* child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
    // Starts what was registered while the node was outside the running tree. It also ends an
    // earlier pause(), because resume() clears _nodePaused.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    Vector<Node*> children(_children);
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    Vector<Node*> children(_children);
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit()
{
    // The node is paused before its children exit, the reverse of onEnter(), where they enter
    // before it resumes.
    pause();
    _running = false;
    Vector<Node*> children(_children);
    for (Node* child : children)
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup()
{
    // Stops actions and timers only. Event listeners stay registered, paused after onExit(), until
    // the node is destroyed or its dispatcher replaced.
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children(_children);
    for (Node* child : children)
        child->cleanup();
}

Scene* Node::getScene() const
{
    // Climbs to the root. The base version gives null there, so a scene is found only if an
    // override on the way returns one.
    return _parent ? _parent->getScene() : nullptr;
}

// ---- Drawing --------------------------------------------------------------

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    uint32_t flags = parentFlags;
    // Both flags are needed. If a node moves and getBoundingBox() is then called, the matrix is
    // rebuilt and _transformDirty cleared, but _transformUpdated still carries the move to the
    // next visit.
    if (_transformUpdated || _transformDirty) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // Always recomputed: subclasses may change their transform without flags.
    // A subclass may supply its own transform; the node's own is in the plane.
    const Mat4& local = getNodeToParentTransform();
    // Comparing addresses tells whether an override returned a matrix of its own. Such a matrix
    // may leave the plane, so it takes the general product.
    if (&local == &_transform)
        multiplyByPlanar(parentTransform, local, _modelViewTransform);
    else
        _modelViewTransform = parentTransform * local;
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Returning here skips the children too, whatever their own visibility.
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Must run before the walk, which relies on children with negative z coming first.
    sortAllChildren();
    if (!_children.empty())
        visitChildrenAroundDraw(renderer, flags);
    else if (isVisitableByVisitingCamera())
        draw(renderer, _modelViewTransform, flags);

    director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void Node::visitChildrenAroundDraw(Renderer* renderer, uint32_t flags)
{
    // The walk visits the children there were when it began, each if it is
    // still a child when its turn comes. Until a visit or draw changes the
    // list it is read in place; from then on the copy kept by the change.
    ++_childWalks;
    // Asked again at each step, because a visit may switch the source from the live list to the
    // copy. The index stays valid across the switch, since the copy is made before the first
    // change and so holds the same order.
    auto children = [this]() -> const std::vector<Node*>& {
        return _walkedChildren ? _walkedChildren->data() : _children.data();
    };
    size_t i = 0;
    for (; i < children().size(); ++i) {
        Node* child = children()[i];
        // Leaves `i` at the first child with z of 0 or more, where the second loop takes over.
        // With z-orders -1, 0 and 2, index 0 is visited, the node draws, then indices 1 and 2
        // follow.
        if (child->_localZOrder >= 0) break;
        if (child->_parent == this) child->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisitableByVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    for (; i < children().size(); ++i) {
        Node* child = children()[i];
        if (child->_parent == this) child->visit(renderer, _modelViewTransform, flags);
    }
    // Walks can nest if a callback visits this node again; only the outermost one drops the copy.
    // The member is cleared before the delete, so code run by freed children does not find a list
    // being destroyed.
    if (--_childWalks == 0 && _walkedChildren) {
        Vector<Node*>* copy = _walkedChildren;
        _walkedChildren = nullptr;
        delete copy; // may free children removed during the walk
    }
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// ---- Transforms -----------------------------------------------------------

void Node::updateTransformIfDirty() const
{
    if (!_transformDirty) return;

    float x = _position.x;
    float y = _position.y;
    // The anchor offset is subtracted again further down. Adding it here cancels that for an
    // unscaled, unrotated node, so its position then names the content origin: 200 + 50 - 50 =
    // 200.
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }

    // Clockwise degrees: negate for the usual counter-clockwise maths. The X
    // rotation turns the Y axis and the Y rotation the X axis.
    float cx = 1.f, sx = 0.f, cy = 1.f, sy = 0.f;
    if (_rotationZ_X != 0.f) {
        float radX = -_rotationZ_X * kDegreesToRadians;
        cx = std::cos(radX);
        sx = std::sin(radX);
    }
    // Equal angles, the usual case and also that of no rotation, reuse the values and save two
    // trigonometric calls.
    if (_rotationZ_Y == _rotationZ_X) {
        cy = cx;
        sy = sx;
    } else if (_rotationZ_Y != 0.f) {
        float radY = -_rotationZ_Y * kDegreesToRadians;
        cy = std::cos(radY);
        sy = std::sin(radY);
    }

    // Each column goes out in one store: a matrix written element by element
    // and read back whole by the multiply in processParentFlags stalls on the
    // pending stores, once per node and frame.
    using Column = float __attribute__((vector_size(16)));
    // The first two columns are the node's X and Y axes in the parent's space. A rotation of 90
    // gives cos 0 and sin -1, so X points to (0, -1) and Y to (1, 0), a clockwise quarter turn; a
    // scaleX of 2 makes the first (0, -2).
    const Column columns[4] = {{cy * _scaleX, sy * _scaleX, 0.f, 0.f},
                               {-sx * _scaleY, cx * _scaleY, 0.f, 0.f},
                               {0.f, 0.f, 1.f, 0.f},
                               {x, y, _positionZ, 1.f}};
    Mat4& m = _transform;
    std::memcpy(m.m, columns, sizeof(columns));

    // The skew and the anchor offset multiply in on the right; only the
    // columns they change are recomputed (the products with their zero and
    // unit elements add nothing).
    if (_skewX != 0.f || _skewY != 0.f) {
        const float tanY = std::tan(_skewY * kDegreesToRadians);
        const float tanX = std::tan(_skewX * kDegreesToRadians);
        for (int r = 0; r < 4; ++r) {
            // Both old entries are read first, as each new one needs both. With a skewX of 45 and
            // no other change, tanX is 1 and the Y axis becomes (1, 1), so the point (0, 10) lands
            // at (10, 10).
            const float c0 = m.m[r], c1 = m.m[4 + r];
            m.m[r] = c0 + c1 * tanY;
            m.m[4 + r] = c0 * tanX + c1;
        }
    }
    if (_anchorPointInPoints != Vec2::ZERO) {
        // Shifts the content so that its anchor point, not its origin, lands on the position. At
        // position (200, 100) with an anchor of (50, 25) in points and no rotation or scale, the
        // translation becomes (150, 75). Using the finished columns makes rotation, scale and skew
        // turn about the anchor.
        const float ax = -_anchorPointInPoints.x, ay = -_anchorPointInPoints.y;
        for (int r = 0; r < 4; ++r)
            m.m[12 + r] = m.m[r] * ax + m.m[4 + r] * ay + m.m[12 + r];
    }

    _transformDirty = false;
    _inverseDirty = true;
}

const Mat4& Node::getNodeToParentTransform() const
{
    updateTransformIfDirty();
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
    return AffineTransform::fromMat4(getNodeToParentTransform());
}

Mat4 Node::getParentToNodeTransform() const
{
    // Fetched before the flag is tested, because rebuilding the matrix sets _inverseDirty.
    const Mat4& t = getNodeToParentTransform();
    if (_inverseDirty) {
        _inverse = t.getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

const Node::WorldCache& Node::worldCache() const
{
    if (!_worldCache) _worldCache = std::make_unique<WorldCache>();
    WorldCache& c = *_worldCache;
    // No node has moved or changed parent since the result was last found good.
    if (c.stamp != 0 && c.checkedAt == s_transformStamp) return c;
    // Root first, as visit() composes: siblings share their parent's result.
    const WorldCache* parent = _parent ? &_parent->worldCache() : nullptr;
    const uint64_t parentStamp = parent ? parent->stamp : 0;
    // The result is remade if there is none, if this node moved or changed parent, or if the
    // parent's result is a new one. When an unrelated node moves, the climb to the root finds the
    // stamps equal and multiplies nothing.
    if (c.stamp == 0 || c.madeAt != _transformStamp || c.parentStamp != parentStamp) {
        if (parent)
            c.world = parent->world * getNodeToParentTransform();
        else
            c.world = getNodeToParentTransform();
        c.madeAt = _transformStamp;
        c.parentStamp = parentStamp;
        // A stamp of its own passes the change down: children recorded the old one as parentStamp,
        // so they remake their results when next asked.
        c.stamp = ++s_resultStamp;
    }
    c.checkedAt = s_transformStamp;
    return c;
}

Mat4 Node::getNodeToWorldTransform() const
{
    return worldCache().world;
}

Mat4 Node::getWorldToNodeTransform() const
{
    // Called for its effect: it creates the cache if needed and brings `world` and its stamp up to
    // date before they are compared with the inverse.
    worldCache();
    WorldCache& c = *_worldCache;
    if (c.inverseStamp != c.stamp) {
        c.inverse = c.world.getInversed();
        c.inverseStamp = c.stamp;
    }
    return c.inverse;
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    return AffineTransform::fromMat4(getNodeToWorldTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Node space starts at the content origin; this moves the zero point to the anchor. With an
    // anchor of (50, 25) in points, a touch at (60, 30) in node space gives (10, 5).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const
{
    if (!touch) return Vec2::ZERO;
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const
{
    // Covers this node's own content size only, not its children. At scale 2, position (200, 100)
    // and size 100 by 50 with a centred anchor, the box starts at (100, 50) and measures 200 by
    // 100.
    return RectApplyTransform(Rect(0.f, 0.f, _contentSize.width, _contentSize.height),
                              getNodeToParentTransform());
}

// ---- Actions --------------------------------------------------------------

void Node::setActionManager(ActionManager* manager)
{
    if (manager == _actionManager) return;
    // Actions are dropped with the old manager, not moved to the new one. A null manager is
    // accepted, and the action methods then do nothing.
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    FENMO_SAFE_RETAIN(manager);
    FENMO_SAFE_RELEASE(_actionManager);
    _actionManager = manager;
}

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Node::runAction: action is null");
        return nullptr;
    }
    // Without a manager the action is handed back but never started.
    if (!_actionManager) return action;
    // On a node outside the running tree the action is added paused, and onEnter() sets it going
    // through resume().
    _actionManager->addAction(action, this, startsPaused());
    return action;
}

void Node::stopAllActions()
{
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    if (_actionManager) _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag)
{
    return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr;
}

ssize_t Node::getNumberOfRunningActions() const
{
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

// ---- Timers ---------------------------------------------------------------

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler) return;
    // As with the action manager, timers registered so far are lost and must be scheduled again on
    // the new scheduler.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    FENMO_SAFE_RETAIN(scheduler);
    FENMO_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
}

void Node::schedule(const SchedulerFunc& callback, const std::string& key)
{
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key)
{
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    if (_scheduler) _scheduler->schedule(callback, this, interval, repeat, delay, startsPaused(), key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key)
{
    // A repeat count of 0 asks for no call beyond the first, and the delay alone decides when that
    // comes.
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    if (_scheduler) _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return _scheduler && _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks()
{
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    if (_scheduler)
        _scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority, startsPaused());
}

void Node::unscheduleUpdate()
{
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::resume()
{
    // Affects this node alone: children have their own state and are not resumed or paused with
    // it. The flag is set even without services, since startsPaused() reads it for later
    // additions.
    _nodePaused = false;
    if (_scheduler) _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause()
{
    _nodePaused = true;
    if (_scheduler) _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher) return;
    // Listeners belong to the old dispatcher and are removed, not carried over.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this);
    retainService(dispatcher);
    releaseService(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

} // namespace fenmo2d
