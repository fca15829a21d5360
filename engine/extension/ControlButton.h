#pragma once

#include <map>
#include <string>

#include "2d/Scale9Sprite.h"
#include "base/Types.h"
#include "extension/Control.h"

namespace fenmo2d {

class Label;
class SpriteFrame;

namespace extension {

// A push button: a title label over a 9-slice background, both chosen per
// state (highlighted, disabled, selected; each falls back to the normal
// state's). While pressed it zooms to the scale ratio when zoom on touch down
// is on. Touch events: down when a touch begins inside, drag inside/outside
// and enter/exit while it moves, up inside or outside at the end, cancel.
class ControlButton : public Control
{
  public:
    // Tag of the running zoom action.
    static constexpr int ZOOM_ACTION_TAG = static_cast<int>(0xCCCB0001u);
    static constexpr float ZOOM_DURATION = 0.05f;
    static constexpr float DEFAULT_SCALE_RATIO = 1.1f;
    // Room kept around the title when the background follows the title size (points).
    static constexpr float MARGIN_H = 8.f;
    static constexpr float MARGIN_V = 2.f;
    static constexpr float DEFAULT_FONT_SIZE = 12.f;

    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    static ControlButton* create(Label* label, Scale9Sprite* backgroundSprite);
    static ControlButton* create(Label* label, Scale9Sprite* backgroundSprite, bool adjustBackgroundSize);

    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Label* label, Scale9Sprite* backgroundSprite,
                                                  bool adjustBackgroundSize);
    ~ControlButton() override;

    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Whether the background is sized from the title plus margins (else from the preferred size).
    virtual void setAdjustBackgroundImage(bool adjust);
    virtual bool doesAdjustBackgroundImage() const { return _doesAdjustBackgroundImage; }
    // A non-zero size fixes every background to it; zero lets them follow the title.
    virtual void setPreferredSize(const Size& size);
    virtual const Size& getPreferredSize() const { return _preferredSize; }
    virtual void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    virtual bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    virtual void setScaleRatio(float ratio) { _scaleRatio = ratio; }
    virtual float getScaleRatio() const { return _scaleRatio; }
    virtual void setLabelAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    bool isPushed() const { return _isPushed; }

    // The label and background shown now.
    Label* getTitleLabel() const { return _titleLabel; }
    Scale9Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    const std::string& getCurrentTitle() const { return _currentTitle; }
    const Color3B& getCurrentTitleColor() const { return _currentTitleColor; }

    // Per-state look. Getters fall back to the normal state's value.
    virtual std::string getTitleForState(State state) const;
    virtual void setTitleForState(const std::string& title, State state);
    virtual Color3B getTitleColorForState(State state) const;
    virtual void setTitleColorForState(const Color3B& color, State state);
    virtual Label* getTitleLabelForState(State state) const;
    virtual void setTitleLabelForState(Label* label, State state);
    // A font file name (when such a file exists) or a system font name; gives
    // the state a label of its own in that font.
    virtual void setTitleTTFForState(const std::string& fontName, State state);
    virtual std::string getTitleTTFForState(State state) const;
    virtual void setTitleTTFSizeForState(float size, State state);
    virtual float getTitleTTFSizeForState(State state) const;
    virtual Scale9Sprite* getBackgroundSpriteForState(State state) const;
    virtual void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    // A null frame is ignored.
    virtual void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);

    std::string getDescription() const override;

  protected:
    ControlButton() = default;
    // The state the look is chosen for.
    State displayState() const;

    bool _isPushed = false;
    bool _parentInited = false;
    bool _doesAdjustBackgroundImage = false;
    bool _zoomOnTouchDown = false;
    float _scaleRatio = DEFAULT_SCALE_RATIO;
    Size _preferredSize;
    Vec2 _labelAnchorPoint = Vec2(0.5f, 0.5f);

    std::string _currentTitle;
    Color3B _currentTitleColor = Color3B::WHITE;
    // The shown ones (children of the button, also held in the tables).
    Label* _titleLabel = nullptr;
    Scale9Sprite* _backgroundSprite = nullptr;

    std::map<int, std::string> _titles;
    std::map<int, Color3B> _titleColors;
    // Retained; each is a child of the button, hidden unless shown.
    std::map<int, Label*> _titleLabels;
    std::map<int, Scale9Sprite*> _backgroundSprites;
};

} // namespace extension
} // namespace fenmo2d
