#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/RefVector.h"
#include "base/Types.h"
#include "math/Mat4.h"

namespace fenmo2d {

class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class Renderer;
class GLProgram;
class GLProgramState;
class Touch;
class Scene;

using SchedulerFunc = std::function<void(float)>;

// Flags passed down visit(): the parent's transform changed since last frame.
enum : uint32_t
{
    FLAGS_TRANSFORM_DIRTY = 1,
    FLAGS_CONTENT_SIZE_DIRTY = 2,
    FLAGS_DIRTY_MASK = 3
};

// The base of every visible object: geometry, appearance, the tree, and the
// node's actions and timers (which wait until the node enters and die with it).
class Node : public Ref
{
  public:
    static const int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    virtual std::string getDescription() const;
    // A new node of this node's own type with its settings (geometry, colour, tag, name,
    // program state), without parent, children, actions, timers or user object; null for
    // a type that does not copy itself (a type copies only nodes of exactly that type).
    virtual Node* cloneSettings() const;

    // Geometry. Positions are in the parent's space, rotation in clockwise degrees.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z) { _positionZ = z; }
    float getPositionZ() const { return _positionZ; }

    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual float getScale() const;
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotationZ_X; }
    // Rotation skew: X and Y turn one axis each in the plane.
    virtual void setRotationSkewX(float degrees);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float degrees);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const { return _skewY; }

    // Appearance. Displayed values are the node's own combined with its
    // parent's when cascading is on.
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setOpacityModifyRGB(bool value) { _opacityModifyRGB = value; }
    virtual bool isOpacityModifyRGB() const { return _opacityModifyRGB; }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    // Identity.
    virtual void setTag(int tag) { _tag = tag; }
    virtual int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getName() const { return _name; }
    // The user object is retained.
    virtual void setUserObject(Ref* object);
    virtual Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // Tree. Children are kept sorted by local z-order, then by arrival.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return _children; }
    ssize_t getChildrenCount() const { return static_cast<ssize_t>(_children.size()); }
    virtual Node* getParent() const { return _parent; }
    virtual void setParent(Node* parent)
    {
        _parent = parent;
        _transformStamp = ++s_transformStamp;
    }
    // Removing with clean-up stops the child's actions and timers (recursively).
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();

    virtual void setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    // Arrival order among siblings of equal z (set by addChild and reorderChild).
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }

    // Lifecycle. The base onEnter makes the children enter before an override
    // continues; a child added to a running node enters at once.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    virtual bool isRunning() const { return _running; }
    // The scene this node is in, or null.
    virtual Scene* getScene() const;

    // Drawing. visit() computes the transform, visits children with z < 0,
    // draws itself, then the rest of the children.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual bool isVisitableByVisitingCamera() const { return true; }
    // The node's program state (retained). Defined with the renderer.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _glProgramState; }

    // Transforms and coordinate conversion.
    virtual const Mat4& getNodeToParentTransform() const;
    AffineTransform getNodeToParentAffineTransform() const;
    virtual Mat4 getParentToNodeTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    AffineTransform getNodeToWorldAffineTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // Actions.
    virtual void setActionManager(ActionManager* manager);
    virtual ActionManager* getActionManager() const { return _actionManager; }
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    // Timers, keyed by string per node. A repeating timer's first call comes
    // one interval after it starts (after `delay` when given).
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() const { return _scheduler; }
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt) at a priority (lower runs first).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float delta);
    // Pause and resume the node's actions, timers and event listeners. While
    // paused, newly run actions and new timers start paused too.
    virtual void resume();
    virtual void pause();

    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

  protected:
    Node();
    // Copies what cloneSettings() copies from `other`.
    void copySettingsFrom(const Node& other);
    // Recomputes _transform from the geometry when dirty.
    void updateTransformIfDirty() const;
    // The local transform changed: recompute it, and every cached world transform.
    void markTransformDirty();
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    void insertChild(Node* child, int z);
    // The common step of the addChild overloads (not virtual, so overrides are not re-entered).
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    // visit() walks the children in place. Every change to _children goes
    // through this first: during a walk it keeps the list as it was, and the
    // walk goes on over that copy (which holds its children alive).
    void childrenWillChange();
    // Visits the children with z < 0, draws this node, then visits the rest.
    void visitChildrenAroundDraw(Renderer* renderer, uint32_t flags);
    // New actions and timers start paused while the node is paused or not running.
    bool startsPaused() const { return _nodePaused || !_running; }

    // What every frame reads comes first, so that a visit and an action step
    // touch few cache lines of each node.
    Vec2 _position;
    float _positionZ = 0.f;
    Vec2 _anchorPointInPoints;
    float _scaleX = 1.f, _scaleY = 1.f;
    float _rotationZ_X = 0.f, _rotationZ_Y = 0.f;
    float _skewX = 0.f, _skewY = 0.f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _transformUpdated = true;
    bool _contentSizeDirty = true;
    bool _reorderChildDirty = false;
    bool _running = false;
    Node* _parent = nullptr;
    Vector<Node*> _children;
    int _localZOrder = 0;
    unsigned int _childWalks = 0;
    Vector<Node*>* _walkedChildren = nullptr; // the list as it was when a walk began
    mutable Mat4 _transform;
    Mat4 _modelViewTransform;

    Vec2 _anchorPoint;
    Size _contentSize;
    bool _nodePaused = false; // by pause(), until resume()
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;
    bool _opacityModifyRGB = false;
    float _globalZOrder = 0.f;
    unsigned int _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;
    mutable Mat4 _inverse;
    // Changes with this node's local transform and with its parent: a fresh value of
    // s_transformStamp, which only grows.
    uint64_t _transformStamp = 0;
    // getNodeToWorldTransform()'s last result and its inverse. The result holds while the
    // node's stamp and the parent's result are those it was made from; each result gets a
    // stamp of its own (from s_resultStamp), which the children's results record.
    struct WorldCache
    {
        Mat4 world, inverse;
        uint64_t stamp = 0;        // of this result; 0 while there is none
        uint64_t madeAt = 0;       // the node's _transformStamp then
        uint64_t parentStamp = 0;  // the parent's result then (0 at a root)
        uint64_t inverseStamp = 0; // the result `inverse` belongs to
        uint64_t checkedAt = 0;    // s_transformStamp when the result was last found good
    };
    // Made on first use: most nodes never ask, and the frame walks them all.
    mutable std::unique_ptr<WorldCache> _worldCache;
    static uint64_t s_transformStamp;
    static uint64_t s_resultStamp;
    // Brings the cache up to date, ancestors first.
    const WorldCache& worldCache() const;

    GLProgramState* _glProgramState = nullptr;
    ActionManager* _actionManager = nullptr;
    Scheduler* _scheduler = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
};

} // namespace fenmo2d
