#pragma once

// The rating prompt: both answer buttons record that the player answered and
// open the store's rating page, and leave the prompt open; close (or the
// first Back key) plays "out" and removes it. Opened by the map, closing it
// lets the map open the level popup it was about to open. Main thread only.

#include "RIdezLayer.h"

class RIdezBtn;

class LyMark : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyMark.scenova";
    static constexpr const char* kRemoveKey = "remove";
    static constexpr const char* kTextKey = "rate_content";
    // The widest line of the text, in design points.
    static constexpr float kTextWidth = 440.f;

    static LyMark* create();
    // A new prompt read from kSceneFile, not yet in a parent; null (logged) when unreadable.
    static LyMark* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    void onKeyBack() override;

    void onClose(RIdezBtn* button, int tag);
    void onUp(RIdezBtn* button, int tag);
    void onDown(RIdezBtn* button, int tag);
    // Set by the map: closing hands control back to it.
    void setCallbackEnable(bool enable) { _callbackEnable = enable; }
    bool isCallbackEnable() const { return _callbackEnable; }

  protected:
    LyMark() = default;

  private:
    void answer(RIdezBtn* button);

    bool _callbackEnable = false;
};

class LyMarkLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyMarkLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyMarkLoader() = default;
};
