#pragma once

#include <functional>

#include "ad/AdListeners.h"
#include "ad/AdTimers.h"
#include "base/Ref.h"
#include "base/RefVector.h"

namespace ad {

class AdAdapter;
class PreloadStrategy;

// Walks one pool's load strategy: loads the current unit, waits for its
// result, steps the strategy, and 0.1 s after the walk ends reports the units
// that loaded. Units that answer within the call (not allowed to load,
// already loaded, the house ad) are stepped in a loop. A result that is not
// the current unit's, or comes after the walk ended, is not counted. Main
// thread only.
class AdPoolPreloader : public fenmo2d::Ref, public AdPreloadListener
{
  public:
    using Finished = std::function<void(const fenmo2d::Vector<AdAdapter*>& loaded)>;
    static constexpr float kFinishDelaySeconds = 0.1f;

    static AdPoolPreloader* create(PreloadStrategy* strategy);
    ~AdPoolPreloader() override;

    // Takes the new onEachLoaded at once; refuses (logged) while a walk runs, dropping onFinished.
    void start(Finished onFinished, std::function<void()> onEachLoaded);
    bool isRunning() const { return _running; }
    PreloadStrategy* getStrategy() const { return _strategy; }

    void onLoadSuccess(AdAdapter* adapter) override;
    void onLoadDelay(AdAdapter* adapter) override;
    void onLoadTimeout(AdAdapter* adapter) override;
    void onLoadFail(AdAdapter* adapter) override;

  private:
    AdPoolPreloader() = default;
    bool init(PreloadStrategy* strategy);
    void _preloadCurrentAd();
    void _finish();
    // Whether a result belongs to the walk: it runs and the adapter is the current unit's.
    bool counts(AdAdapter* adapter, const char* what) const;

    PreloadStrategy* _strategy = nullptr; // retained
    fenmo2d::Vector<AdAdapter*> _loadedAdapters;
    Finished _onFinished;
    std::function<void()> _onEachLoaded;
    bool _running = false;
    bool _stepping = false;  // inside the loop of _preloadCurrentAd
    bool _stepAgain = false; // a result came within the loop: take the next step
    AdTimers _timers{this};
};

} // namespace ad
