/*
 * Owns the engine's shared services and drives them one frame at a time. Scene calls only edit the
 * scene stack and record a pending scene; the switch itself happens at the start of the next
 * stepFrame(), before the scheduler runs and the scene is drawn. mainLoop() turns clock readings
 * into a delta and passes it to stepFrame(). The running scene holds a reference separate from the
 * stack's, while the pending scene pointer holds none. Teardown follows a fixed order: scenes,
 * actions, textures, purge hooks, view, then the director itself.
 */
#include "base/Director.h"

#include <chrono>
#include <type_traits>

#include "2d/ActionManager.h"
#include "2d/Scene.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/GLView.h"

#include "base/EventDispatcher.h"

#include "renderer/TextureCache.h"

namespace fenmo2d {

namespace {

Director* s_director = nullptr;

// The window size used when there is no GL view (a tall phone screen).
constexpr Size kDefaultWinSize{640.f, 1136.f};
// Objects freed while draining may autorelease others; drain at most this
// many rounds when tearing down.
constexpr int kMaxTeardownDrains = 16;

// The steady clock never runs backwards, so changes to the system's wall time cannot distort frame
// deltas.
class SteadyFrameClock : public FrameClock
{
  public:
    double now() override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

void drainPool()
{
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // Stops as soon as the pool is empty; the bound keeps teardown finite even if every round
    // autoreleases something new.
    for (int i = 0; i < kMaxTeardownDrains && pool->size() > 0; ++i)
        pool->clear();
}

void releaseTextureCache(TextureCache*& cache)
{
    FENMO_SAFE_RELEASE_NULL(cache);
}

} // namespace

Director* Director::getInstance()
{
    if (!s_director) {
        // Published before init() so that services built there may ask for it.
        s_director = new (std::nothrow) Director();
        if (s_director) s_director->init();
    }
    return s_director;
}

void Director::destroyInstance()
{
    // The global pointer stays set until near the end, so scene exits and purge hooks that call
    // getInstance() get this director instead of creating another.
    Director* d = s_director;
    if (!d) return;

    if (d->_runningScene) {
        d->_runningScene->onExitTransitionDidStart();
        d->_runningScene->onExit();
        d->_runningScene->cleanup();
        FENMO_SAFE_RELEASE_NULL(d->_runningScene);
    }
    // The pending scene is a borrowed pointer, so it is dropped without a release before the stack
    // gives up its references.
    d->_nextScene = nullptr;
    std::vector<Scene*> stack;
    // Swapping into a local means that code run by a scene's release sees an empty stack, not one
    // holding freed scenes.
    stack.swap(d->_scenesStack);
    for (Scene* s : stack)
        s->release();
    if (d->_actionManager) d->_actionManager->removeAllActions();
    drainPool();
    // Textures go while the view (and any GL context) is still there.
    releaseTextureCache(d->_textureCache);
    drainPool();

    for (auto& hook : d->_purgeHooks)
        hook();
    d->_purgeHooks.clear();
    // Purge hooks are arbitrary callbacks that may start actions or autorelease objects, so both
    // are emptied again before the view goes.
    if (d->_actionManager) d->_actionManager->removeAllActions();
    drainPool();

    FENMO_SAFE_RELEASE_NULL(d->_openGLView);
    s_director = nullptr;
    d->release();
    drainPool();
}

Director::Director() = default;

bool Director::init()
{
    _scheduler = new (std::nothrow) Scheduler();
    _actionManager = new (std::nothrow) ActionManager();
    if (_scheduler && _actionManager) {
        // The lambda captures a raw pointer and the scheduler entry is keyed by the manager. The
        // entry must therefore be removed before the manager is released, as the destructor and
        // setActionManager() do.
        ActionManager* manager = _actionManager;
        _scheduler->scheduleUpdate([manager](float dt) { manager->update(dt); }, manager,
                                   Scheduler::PRIORITY_SYSTEM, false);
    }
    _eventDispatcher = new (std::nothrow) EventDispatcher();
    _clock = std::make_shared<SteadyFrameClock>();
    // Each stack starts with one identity matrix that is never popped, so back() is valid at all
    // times after init().
    _modelViewStack.assign(1, Mat4::IDENTITY);
    _projectionStack.assign(1, Mat4::IDENTITY);
    _textureStack.assign(1, Mat4::IDENTITY);
    return _scheduler && _actionManager;
}

Director::~Director()
{
    // Usually null by now, but a purge hook that asked for the cache during teardown will have
    // created it again.
    releaseTextureCache(_textureCache);
    // Chosen at compile time: a reference-counted dispatcher is released, a plain one deleted.
    if constexpr (std::is_base_of_v<Ref, EventDispatcher>) {
        FENMO_SAFE_RELEASE_NULL(_eventDispatcher);
    } else {
        delete _eventDispatcher;
        _eventDispatcher = nullptr;
    }
    if (_actionManager && _scheduler) _scheduler->unscheduleUpdate(_actionManager);
    FENMO_SAFE_RELEASE_NULL(_actionManager);
    FENMO_SAFE_RELEASE_NULL(_scheduler);
    FENMO_SAFE_RELEASE_NULL(_openGLView);
}

// ---- Scenes ---------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Director::runWithScene: scene is null");
        return;
    }
    if (_runningScene || !_scenesStack.empty()) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: scene is null");
        return;
    }
    if (_scenesStack.empty()) {
        pushScene(scene);
        return;
    }
    // Asking again for the scene that is already pending changes nothing.
    if (scene == _nextScene) return;
    _sendCleanupToScene = true;
    // Retained before the old top is released, so replacing the top scene with itself cannot drop
    // its last reference.
    scene->retain();
    Scene* old = _scenesStack.back();
    _scenesStack.back() = scene;
    _nextScene = scene;
    old->release(); // the running scene keeps its own reference until the switch
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Director::pushScene: scene is null");
        return;
    }
    // The covered scene stays on the stack and will be entered again after a pop, so it exits
    // without cleanup().
    _sendCleanupToScene = false;
    scene->retain();
    _scenesStack.push_back(scene);
    _nextScene = scene;
}

void Director::popScene()
{
    if (_scenesStack.empty()) {
        logWarning("Director::popScene: no scene to pop");
        return;
    }
    Scene* top = _scenesStack.back();
    _scenesStack.pop_back();
    top->release();
    // With nothing left to return to, the director ends. The last scene stays the running one
    // until destroyInstance() exits and releases it.
    if (_scenesStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::end()
{
    _ended = true;
}

void Director::setNextScene()
{
    Scene* next = _nextScene;
    _nextScene = nullptr;
    // Pushing and popping a scene within one frame leads back here with the running scene, which
    // then sees no exit or enter calls.
    if (next == _runningScene) return;
    if (next) next->retain(); // exiting the old scene must not free the next

    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        // Only a replaced or popped scene is cleaned up; one covered by a push keeps its state for
        // its return.
        if (_sendCleanupToScene) _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = next; // keeps the reference taken above
    _sendCleanupToScene = false;
    if (_runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// ---- Frame loop -----------------------------------------------------------

void Director::setFrameClock(std::shared_ptr<FrameClock> clock)
{
    _clock = clock ? std::move(clock) : std::make_shared<SteadyFrameClock>();
    // Two clocks need not share an origin, so a reading from the old one must not be subtracted
    // from the new one's.
    _lastTime = -1.0;
}

void Director::mainLoop()
{
    if (_invalid || _ended) {
        // Forgetting the last reading while stopped keeps the idle time out of the first delta
        // afterwards. The zero-length step still drains the autorelease pool.
        _lastTime = -1.0;
        stepFrame(0.f);
        return;
    }
    double now = _clock->now();
    // A negative last time marks that there is no earlier reading, and one interval is used
    // instead, 1/60 s by default. Otherwise readings of 10.00 and 10.02 give 0.02 s. The
    // subtraction is done in double, so large clock values lose no precision.
    float dt = _lastTime < 0.0 ? _animationInterval : static_cast<float>(now - _lastTime);
    if (dt < 0.f) dt = 0.f;
    _lastTime = now;
    stepFrame(dt);
}

void Director::stepFrame(float dt)
{
    if (_invalid || _ended) {
        AutoreleasePool::getInstance()->clear();
        return;
    }
    _deltaTime = dt;
    // Switching before the update means that a scene requested during this frame's update first
    // runs and draws in the next frame.
    if (_nextScene) setNextScene();

    // Pausing skips only the update; scene switches, drawing, the frame count and the pool drain
    // go on.
    if (!_paused && _scheduler) _scheduler->update(dt);

    if (_runningScene) {
        if (_drawHook) {
            _drawHook(_runningScene);
        } else {
            // A copy: visiting pushes onto the stack this would point into.
            Mat4 root = getMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
            _runningScene->visit(_renderer, root, 0);
        }
    }
    ++_totalFrames;
    AutoreleasePool::getInstance()->clear();
}

void Director::stopAnimation()
{
    _invalid = true;
}

void Director::startAnimation()
{
    // The next frame's delta is one interval, not the time spent stopped.
    _lastTime = -1.0;
    _invalid = false;
}

void Director::pause()
{
    _paused = true;
}

void Director::resume()
{
    // Without this return, a stray resume() would replace the next measured delta with one
    // interval.
    if (!_paused) return;
    _lastTime = -1.0;
    _paused = false;
}

// ---- View and sizes -------------------------------------------------------

void Director::setOpenGLView(GLView* view)
{
    if (view == _openGLView) return;
    FENMO_SAFE_RETAIN(view);
    FENMO_SAFE_RELEASE(_openGLView);
    _openGLView = view;
}

Size Director::getWinSize() const
{
    if (!_openGLView) return kDefaultWinSize;
    // The design resolution wins, then the frame size, then the default; a size counts only if
    // both sides are positive.
    Size design = _openGLView->getDesignResolutionSize();
    if (design.width > 0.f && design.height > 0.f) return design;
    Size frame = _openGLView->getFrameSize();
    return frame.width > 0.f && frame.height > 0.f ? frame : kDefaultWinSize;
}

Size Director::getWinSizeInPixels() const
{
    return getWinSize() * _contentScaleFactor;
}

Size Director::getVisibleSize() const
{
    return _openGLView ? _openGLView->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const
{
    return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& uiPoint) const
{
    // Flips y between a top-left and a bottom-left origin: at height 1136, y = 100 becomes 1036.
    // convertToUI() applies the same formula, so each undoes the other.
    return Vec2(uiPoint.x, getWinSize().height - uiPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const
{
    return Vec2(glPoint.x, getWinSize().height - glPoint.y);
}

// ---- Matrix stacks --------------------------------------------------------

static std::vector<Mat4>& stackOf(MatrixStackType type, std::vector<Mat4>& mv, std::vector<Mat4>& proj,
                                  std::vector<Mat4>& tex)
{
    switch (type) {
    case MatrixStackType::MATRIX_STACK_PROJECTION:
        return proj;
    case MatrixStackType::MATRIX_STACK_TEXTURE:
        return tex;
    case MatrixStackType::MATRIX_STACK_MODELVIEW:
    default:
        return mv;
    }
}

void Director::pushMatrix(MatrixStackType type)
{
    auto& s = stackOf(type, _modelViewStack, _projectionStack, _textureStack);
    Mat4 top = s.back();
    s.push_back(top);
}

void Director::pushOtherMatrix(MatrixStackType type, const Mat4& mat)
{
    stackOf(type, _modelViewStack, _projectionStack, _textureStack).push_back(mat);
}

void Director::popOtherMatrix(MatrixStackType type)
{
    auto& s = stackOf(type, _modelViewStack, _projectionStack, _textureStack);
    // The inline popMatrix() also comes here when the model-view stack is down to its base matrix,
    // so the check covers all three stacks.
    if (s.size() <= 1) {
        log("Director::popMatrix: the matrix stack is already at its base");
        return;
    }
    s.pop_back();
}

void Director::loadMatrix(MatrixStackType type, const Mat4& mat)
{
    stackOf(type, _modelViewStack, _projectionStack, _textureStack).back() = mat;
}

void Director::multiplyMatrix(MatrixStackType type, const Mat4& mat)
{
    auto& top = stackOf(type, _modelViewStack, _projectionStack, _textureStack).back();
    // The new matrix goes on the right, so it acts within the space the current top already
    // describes.
    top = top * mat;
}

const Mat4& Director::getMatrix(MatrixStackType type) const
{
    // The cast only lets stackOf() be shared; nothing is written. The returned reference points
    // into a vector, so a later push on that stack can invalidate it.
    auto& self = const_cast<Director&>(*this);
    return stackOf(type, self._modelViewStack, self._projectionStack, self._textureStack).back();
}

void Director::loadIdentityMatrix(MatrixStackType type)
{
    loadMatrix(type, Mat4::IDENTITY);
}

// ---- Services -------------------------------------------------------------

void Director::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler || !scheduler) return;
    // The old scheduler may live on with another owner, so it must stop driving the action
    // manager, or actions would advance twice per frame. Other entries in the old scheduler are
    // not moved.
    if (_scheduler && _actionManager) _scheduler->unscheduleUpdate(_actionManager);
    scheduler->retain();
    FENMO_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
    if (_actionManager) {
        ActionManager* manager = _actionManager;
        _scheduler->scheduleUpdate([manager](float dt) { manager->update(dt); }, manager,
                                   Scheduler::PRIORITY_SYSTEM, false);
    }
}

void Director::setActionManager(ActionManager* manager)
{
    if (manager == _actionManager || !manager) return;
    // Unscheduled before the release below, because the scheduled lambda holds a bare pointer to
    // the old manager.
    if (_scheduler && _actionManager) _scheduler->unscheduleUpdate(_actionManager);
    manager->retain();
    FENMO_SAFE_RELEASE(_actionManager);
    _actionManager = manager;
    if (_scheduler)
        _scheduler->scheduleUpdate([manager](float dt) { manager->update(dt); }, manager,
                                   Scheduler::PRIORITY_SYSTEM, false);
}

TextureCache* Director::getTextureCache() const
{
    // Created on first use; owned by the director.
    if (!_textureCache) _textureCache = new (std::nothrow) TextureCache();
    // Null if the allocation failed; the next call then tries again.
    return _textureCache;
}

} // namespace fenmo2d
