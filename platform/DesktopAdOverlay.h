#pragma once

#include <functional>
#include <string>

#include "2d/Node.h"

namespace fenmo2d {
class Label;
class LayerColor;
class EventListenerTouchOneByOne;
} // namespace fenmo2d

// What the desktop's test ad network draws over the game: a full-window
// interstitial or rewarded video (a countdown, then a close button in the top
// right corner; the video also a progress bar), or a banner strip along the
// bottom of the visible area. Taps on the ad report a click, a tap on the
// shown close button the close; a full-window ad takes every touch. The
// network (DesktopAdNetwork) drives the countdown.
class DesktopAdOverlay : public fenmo2d::Node
{
  public:
    enum class Kind
    {
        Interstitial,
        Video,
        Banner
    };

    // Height of the banner strip and side of the close button, in design units.
    static constexpr float kBannerHeight = 100.f;
    static constexpr float kCloseSide = 84.f;
    // Drawn above everything of the game, and asked for touches before any of its listeners.
    static constexpr int kZOrder = 1 << 20;
    static constexpr int kTouchPriority = -(1 << 20);

    static DesktopAdOverlay* create(Kind kind, const std::string& adKey, int adType);

    Kind kind() const { return _kind; }
    void setCountdownText(const std::string& text);
    const std::string& countdownText() const;
    // 0 to 1, the video's progress bar.
    void setProgress(float progress);
    void showCloseButton();
    bool isCloseButtonShown() const { return _closeShown; }
    // The close button and the whole ad in world coordinates (design units).
    fenmo2d::Rect closeButtonWorldRect() const;
    fenmo2d::Rect adWorldRect() const;

    std::function<void()> onClick;
    std::function<void()> onClose;

    ~DesktopAdOverlay() override;

  private:
    DesktopAdOverlay() = default;
    using fenmo2d::Node::init;
    bool init(Kind kind, const std::string& adKey, int adType);
    void buildFullScreen(const std::string& adKey, int adType);
    void buildBanner(const std::string& adKey);
    bool touchHits(const fenmo2d::Vec2& world) const;

    Kind _kind = Kind::Interstitial;
    bool _closeShown = false;
    fenmo2d::Label* _countdown = nullptr;
    fenmo2d::LayerColor* _progressFill = nullptr;
    float _progressWidth = 0.f;
    fenmo2d::Node* _closeButton = nullptr;
    fenmo2d::EventListenerTouchOneByOne* _touch = nullptr;
};
