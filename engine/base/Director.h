#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"

namespace fenmo2d {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Where frame time comes from. The default reads the steady clock; tests
// install a ManualFrameClock and advance it exactly.
class FrameClock
{
  public:
    virtual ~FrameClock() = default;
    // Seconds since an arbitrary origin.
    virtual double now() = 0;
};

class ManualFrameClock : public FrameClock
{
  public:
    double now() override { return _t; }
    void advance(double seconds) { _t += seconds; }

  private:
    double _t = 0.0;
};

enum class MatrixStackType
{
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE
};

// Runs scenes: one frame is scheduler update (actions included), drawing,
// then the autorelease pool drain.
class Director : public Ref
{
  public:
    static Director* getInstance();
    // Frees the running scenes and every engine singleton the director owns;
    // the next getInstance() starts afresh (used between tests).
    static void destroyInstance();

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return _runningScene; }
    // Ends the application: the frame loop stops at the end of this frame.
    void end();
    bool isEnded() const { return _ended; }

    // The frame loop. mainLoop() reads the frame clock; stepFrame(dt) runs one
    // frame with an exact delta.
    void mainLoop();
    void stepFrame(float dt);
    void setFrameClock(std::shared_ptr<FrameClock> clock);
    void setAnimationInterval(float interval) { _animationInterval = interval; }
    float getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return _invalid; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // View and sizes (design coordinates once a design resolution is set).
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    Vec2 convertToGL(const Vec2& uiPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // Model-view and projection stacks used while visiting.
    void pushMatrix(MatrixStackType type);
    // Pushes `mat` (a push then a load, in one step). Every visit pushes the
    // model-view matrix, so that case is inline.
    void pushMatrix(MatrixStackType type, const Mat4& mat)
    {
        if (type == MatrixStackType::MATRIX_STACK_MODELVIEW)
            _modelViewStack.push_back(mat);
        else
            pushOtherMatrix(type, mat);
    }
    void popMatrix(MatrixStackType type)
    {
        if (type == MatrixStackType::MATRIX_STACK_MODELVIEW && _modelViewStack.size() > 1)
            _modelViewStack.pop_back();
        else
            popOtherMatrix(type);
    }
    void loadMatrix(MatrixStackType type, const Mat4& mat);
    void multiplyMatrix(MatrixStackType type, const Mat4& mat);
    const Mat4& getMatrix(MatrixStackType type) const;
    void loadIdentityMatrix(MatrixStackType type);

    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* manager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    // The renderer is owned by the view layer; null while headless.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    TextureCache* getTextureCache() const;

    // Hooks the visual half registers: called once per frame to draw the
    // running scene, and on purge.
    using DrawHook = std::function<void(Scene* scene)>;
    void setDrawHook(DrawHook hook) { _drawHook = std::move(hook); }
    using PurgeHook = std::function<void()>;
    void addPurgeHook(PurgeHook hook) { _purgeHooks.push_back(std::move(hook)); }

    ~Director() override;

  private:
    Director();
    bool init();
    void setNextScene();

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    mutable TextureCache* _textureCache = nullptr; // created on first use
    Renderer* _renderer = nullptr;
    GLView* _openGLView = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    std::vector<Scene*> _scenesStack; // retained
    bool _sendCleanupToScene = false;

    std::shared_ptr<FrameClock> _clock;
    double _lastTime = -1.0;
    float _deltaTime = 0.f;
    float _animationInterval = 1.f / 60.f;
    unsigned int _totalFrames = 0;
    bool _invalid = false;
    bool _paused = false;
    bool _ended = false;
    float _contentScaleFactor = 1.f;

    void pushOtherMatrix(MatrixStackType type, const Mat4& mat);
    void popOtherMatrix(MatrixStackType type);
    std::vector<Mat4> _modelViewStack;
    std::vector<Mat4> _projectionStack;
    std::vector<Mat4> _textureStack;

    DrawHook _drawHook;
    std::vector<PurgeHook> _purgeHooks;
};

} // namespace fenmo2d
