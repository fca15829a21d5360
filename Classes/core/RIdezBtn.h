#pragma once

// The scene-file button of every screen: its control reports to
// OnClickCCBButton, which squeezes the node holding the member "btn", plays
// the click sound and, 0.1 s after the tap, calls clickCallback once with the
// button and the tag of the control that was touched. It then stays disarmed
// until its screen calls ResetButton().

#include <functional>
#include <string>

#include "RIdezLayer.h"
#include "extension/Control.h"

class RIdezBtn : public RIdezLayer
{
  public:
    using ClickCallback = std::function<void(RIdezBtn* button, int tag)>;

    static constexpr const char* kClickSound = "sound_game_buttonclick.mp3";
    // Name of the control member; its parent is the node that is squeezed.
    static constexpr const char* kButtonMember = "btn";
    static constexpr const char* kControlSelector = "OnClickCCBButton";
    // Schedule keys of the delayed click and of clScheduOnce.
    static constexpr const char* kClickKey = "clickBtnSechel";
    static constexpr const char* kScheduOnceKey = "scheduOnce";
    // Seconds from the tap to the callback.
    static constexpr float kClickDelay = 0.1f;
    // The pressed look: scale-to over kPressDuration s to kPressScale, elastic out.
    static constexpr float kPressScale = 0.8f;
    static constexpr float kPressDuration = 0.8f;
    static constexpr float kElasticPeriod = 0.3f;

    static RIdezBtn* create();

    // Reads a button's scene file with only "RIdezBtn" registered; the root or null.
    static fenmo2d::Node* Layer(std::string file);

    // Restarts the named particle system of the button's file when it is recorded.
    virtual void resetParticle(const std::string& name);
    // Arms the button again.
    virtual void ResetButton();
    // Turns the click sound off for this button.
    virtual void ingroPlayEffect();
    // Calls clickCallback with (this, -1) once after `delay` seconds, under "scheduOnce".
    virtual void clScheduOnce(float delay);
    // The control callback of the button's scene file.
    virtual void OnClickCCBButton(fenmo2d::Ref* sender, fenmo2d::extension::Control::EventType event);
    // Calls clickCallback with (this, clickTag) when set.
    virtual void clickBtnSechel(float dt);

    scenova::SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                              const std::string& selectorName) override;
    // Arms the button.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    bool isArmed() const { return _armed; }
    bool isClickSoundOn() const { return _clickSoundOn; }
    int getClickTag() const { return _clickTag; }

    // Assigned directly by the screen; empty until then.
    ClickCallback clickCallback;

  protected:
    RIdezBtn() = default;

  private:
    void playClickSound();
    // Runs the elastic scale-to on the node holding "btn".
    static void squeeze(fenmo2d::Node* node, float duration, float scale);

    int _clickTag = 0;
    bool _armed = false;
    bool _clickSoundOn = true;
};

class RIdezBtnLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(RIdezBtnLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    RIdezBtnLoader() = default;
};
