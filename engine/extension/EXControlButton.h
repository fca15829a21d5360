#pragma once

#include "extension/Control.h"

namespace fenmo2d::extension {

// A push button whose look is its child nodes: a bare control that claims
// touches, tracks its highlight, zooms itself while pressed and sends the
// control events (down, drag inside/outside/enter/exit, up inside/outside,
// cancel) to its targets. It plays no sound. Legacy layouts make it for node
// type "EXControlButton"; the scene runtime names it SNVNodeButton.
class EXControlButton : public Control
{
  public:
    // The scale action's tag; a new highlight change replaces the running one.
    static constexpr int ZOOM_ACTION_TAG = static_cast<int>(0xCCCB0001u);
    // Seconds the zoom takes.
    static constexpr float ZOOM_DURATION = 0.05f;
    static constexpr float DEFAULT_SCALE_RATIO = 1.1f;

    static EXControlButton* create();
    ~EXControlButton() override;

    bool init() override;
    // The plain node content size: no relayout, the preferred size is kept.
    void setContentSize(const Size& size) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Sets the state and flag, then zooms over ZOOM_DURATION to the scale
    // ratio (highlighted, enabled and not selected) or back to 1 when zoom on
    // touch down is on.
    void setHighlighted(bool highlighted) override;

    virtual const Size& getPreferredSize() const { return _preferredSize; }
    // Stores the size and makes it the content size.
    virtual void setPreferredSize(const Size& size);
    virtual bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    virtual float getScaleRatio() const { return _scaleRatio; }
    virtual void setScaleRatio(float ratio) { _scaleRatio = ratio; }

    // True from a claimed touch-down until that touch ends or is cancelled.
    bool isPushed() const { return _pushed; }

  protected:
    EXControlButton() = default;

  private:
    bool _pushed = false;
    Size _preferredSize;
    bool _zoomOnTouchDown = false;
    float _scaleRatio = DEFAULT_SCALE_RATIO;
};

} // namespace fenmo2d::extension
