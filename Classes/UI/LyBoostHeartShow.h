#pragma once

// The out-of-lives popup: a heart gift box and a hand pointing at it. It has
// no action of its own: whoever opens it registers on the box what a tap does
// (typically adds a life, hides the hand, opens the box and leaves), then
// adds it to the running scene, where it shows the "Before" interstitial.
// It stays until the opener's action removes or hides it; it has no close
// button: the Back key taps the box. Main thread only.

#include <functional>

#include "RIdezLayer.h"

class RIdezBtn;

// The gift box of the out-of-lives popup; its timeline "open" is played by the openers.
class IG_HeartGiftBox : public RIdezLayer
{
  public:
    static IG_HeartGiftBox* create();

    // A tap before any callback is registered does nothing and leaves the box usable.
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Moves the callback into the box's button: a tap on the box runs it (once).
    virtual void registerCallBack(std::function<void(RIdezBtn*, int)> callback);
    // A tap on the box, as the player's.
    void tap();

    RIdezBtn* getOpenButton() const { return _btnOpenGift; }

  protected:
    IG_HeartGiftBox() = default;

  private:
    RIdezBtn* _btnOpenGift = nullptr;
};

class LyBoostHeartShow : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyBoostHeartShow.scenova";

    static LyBoostHeartShow* create();
    // A new popup read from kSceneFile, not yet in a scene; null (logged) when unreadable.
    static LyBoostHeartShow* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Shows the "Before" interstitial, whatever the opener.
    void onEnter() override;
    // The way on: the box tapped, once.
    void onKeyBack() override;

    IG_HeartGiftBox* getHeartGiftBox() const { return _heartGiftBox; }
    fenmo2d::Node* getGiftHand() const { return _giftHand; }

  protected:
    LyBoostHeartShow() = default;

  private:
    IG_HeartGiftBox* _heartGiftBox = nullptr;
    fenmo2d::Node* _giftHand = nullptr;
};

class IG_HeartGiftBoxLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(IG_HeartGiftBoxLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    IG_HeartGiftBoxLoader() = default;
};

class LyBoostHeartShowLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyBoostHeartShowLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyBoostHeartShowLoader() = default;
};
