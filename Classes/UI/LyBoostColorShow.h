#pragma once

// The popup that reveals a booster won in the level: the booster's art and
// an OK button whose callback its user sets; an interstitial is asked for as
// it opens. It does not close itself: the callback's owner removes it. Main
// thread only.

#include <functional>

#include "RIdezLayer.h"

class RIdezBtn;

class LyBoostColorShow : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "lyBoostColorShow.scenova";
    static constexpr const char* kAdPage = "LuckOut";

    static LyBoostColorShow* create();
    // A new popup read from kSceneFile; null when unreadable.
    static LyBoostColorShow* Layer();

    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;
    // Asks for the interstitial, hides the icons and shows the booster's art.
    void onEnter() override;

    // Before it enters: the BOOST_KIND to show.
    void setBoostType(int kind) { _kind = kind; }
    int getBoostType() const { return _kind; }
    // The OK button's tap callback.
    virtual void registerCallBack(std::function<void(RIdezBtn*, int)> callback);
    RIdezBtn* getOkButton() const { return _btnOk; }
    fenmo2d::Node* getBoostNd() const { return _boostNd; }

  protected:
    LyBoostColorShow() = default;

  private:
    RIdezBtn* _btnOk = nullptr;
    fenmo2d::Node* _imgIcon = nullptr;
    fenmo2d::Node* _imgIcon1 = nullptr;
    fenmo2d::Node* _boostNd = nullptr;
    int _kind = 0;
};

class LyBoostColorShowLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(LyBoostColorShowLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    LyBoostColorShowLoader() = default;
};
