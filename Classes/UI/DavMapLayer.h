#pragma once

// The root of the map scene, the screen between levels: the level map, the
// lives widgets, the power-fruit, settings and update-version buttons and
// the house-ad icon. Entered after the first-launch pages it starts the
// current level by itself after 0.8 s; otherwise it waits for the launch
// interstitial and shows it once per run. The Back key does nothing here.
// Main thread only.

#include "IG_MapHeart.h"
#include "IG_MapPower.h"
#include "RIdezLayer.h"

class LyMap;
class RIdezBtn;
class TamblinMapIconAdLayer;

class DavMapLayer : public RIdezLayer
{
  public:
    static constexpr const char* kSceneFile = "davMapLayer.scenova";
    static constexpr const char* kMusic = "sound_game_musicOut.mp3";
    static constexpr const char* kAutoStartKey = "SCHEDULE_ONCE_GOTOVEEGAMELAYER";
    static constexpr float kAutoStartDelay = 0.8f;
    static constexpr const char* kLaunchPollKey = "GameLunch_isReady";
    static constexpr float kLaunchPollInterval = 0.2f;
    static constexpr const char* kInterstitialPage = "Before";
    // From this highest level on the life countdown starts here with the power
    // system on, and opening the power system shows an interstitial.
    static constexpr int kPowerAdsFromLevel = 12;

    static DavMapLayer* create();
    // Reads kSceneFile with the map's node types; the root (autoreleased) or null (logged).
    static DavMapLayer* Layer();
    ~DavMapLayer() override;

    void onEnter() override;
    void onExit() override;
    void onKeyBack() override {}
    void onNodeLoaded(fenmo2d::Node* node, scenova::NodeLoader* nodeLoader) override;

    // True: entering starts the level loaded in the level holder 0.8 s later.
    void setGotoDavGameLayer(bool go) { _gotoDavGameLayer = go; }
    bool getGotoDavGameLayer() const { return _gotoDavGameLayer; }
    LyMap* getLyMap() const { return _lyMap; }
    // The lives counter, parent of the flying life and fruit markers.
    IG_MapPower* getMapPower() const { return _mapPower; }
    IG_MapHeart* getMapHeart() const { return _mapHeart; }
    RIdezBtn* getMapFruit() const { return _mapFruit; }
    RIdezBtn* getUpdateVersionButton() const { return _updateVersion; }
    TamblinMapIconAdLayer* getTamblinAds() const { return _tamblinAds; }
    // The life-shop button of the heart widget.
    void setMapBtnEnable(bool enable);

    void onSetting(RIdezBtn* button, int tag);
    void onPowerSystem(RIdezBtn* button, int tag);
    void onUpdateVersion(RIdezBtn* button, int tag);

    // Opens the power-system popup unless one is on screen (the popup shows
    // the "Before" interstitial from level 12); `guide` shows its tutorial.
    static void openPowerSystem(bool callbackFlag, bool guide = false);

  protected:
    DavMapLayer() = default;

  private:
    void pollLaunchInterstitial();
    static void startLevelScene();

    RIdezBtn* _btnSetting = nullptr;
    LyMap* _lyMap = nullptr;
    RIdezBtn* _updateVersion = nullptr;
    IG_MapHeart* _mapHeart = nullptr;
    IG_MapPower* _mapPower = nullptr;
    RIdezBtn* _mapFruit = nullptr;
    TamblinMapIconAdLayer* _tamblinAds = nullptr;
    bool _gotoDavGameLayer = false;
};

class DavMapLayerLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(DavMapLayerLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    DavMapLayerLoader() = default;
};
