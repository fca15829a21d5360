#pragma once

#include <string>

#include "base/Ref.h"
#include "json11.hpp"

class TamblinAd;

// The road by which the full-screen house ad opens.
enum TamblinAdType
{
    TAMBLIN_AD_TYPE_INTERSTITIAL = 0,        // the mediation's house-ad adapter
    TAMBLIN_AD_TYPE_MAP_ICON = 1,            // the map's icon
    TAMBLIN_AD_TYPE_GAME_OVER_TABLE_VIEW = 2 // the win and lose popups' icon list
};

// The mediation adapter that asks for a house ad to show, told how the show goes.
class TamblinAdShowCallbacks
{
  public:
    virtual ~TamblinAdShowCallbacks() = default;
    virtual void sdkCallbackOnAdShow() = 0;
    virtual void sdkCallbackOnAdClicked() = 0;
    virtual void sdkCallbackOnAdClosed() = 0;
    // The ad could not be shown (its package is not ready, its layout is
    // missing, no scene runs); no show, click or close follows.
    virtual void sdkCallbackOnAdShowFailed(const std::string& why) = 0;
};

// Opens the full-screen house ad for one ad of a placement: makes the ad's
// package resources available while it shows (its folder is searched for its
// own files only), frees them afterwards, and reports show, click and close
// to the ad model and to whoever asked for the show. One for the process.
// Main thread only.
class OrvAdLayerController : public fenmo2d::Ref
{
  public:
    // Seconds between the request and the layer, and the scheduler key of that wait.
    static constexpr float kOpenDelay = 0.1f;
    static constexpr const char* kOpenKey = "openInterstitialAdLayer";

    static OrvAdLayerController* getInstance();
    // Tests only: drops the instance (its pending open and its resources' search-path limit).
    static void destroyInstance();

    // Records the road, the model and the adapter (may be null) and shows that ad.
    void openInterstitialAdLayer(TamblinAdType type, TamblinAd* model, int index, TamblinAdShowCallbacks* adapter);
    // Shows another ad of the same model 0.1 s later; an ad on screen is closed first.
    void changeInterstitialAdIndexLayer(int index);
    // The map icon's ad, the game-over list's record i, the interstitial placement of a position.
    void openIconAdLayer();
    void openTableViewAdLayer(int recordIndex);
    void openCallbackAdLayer(const std::string& position);

    void open();
    void cacheAdRes();
    void removeAdRes();

    // Called by the full-screen layer: on show, on the download tap, on close.
    void showInterstitial();
    void clickInterstitial();
    void closeInterstitial();

    TamblinAd* getTamblinAd() const { return _adModel; }
    int getCurAdIndex() const { return _curAdIndex; }
    TamblinAdType getShowType() const { return _type; }
    const json11::Json& getResData() const { return _resData; }

  private:
    OrvAdLayerController() = default;
    ~OrvAdLayerController() override;
    // Tells the adapter (or logs, without one) that the show failed.
    void reportFailure(const std::string& why);
    // The close reports of the ad on screen, without freeing anything.
    void reportClose();

    json11::Json _resData;
    TamblinAdType _type = TAMBLIN_AD_TYPE_INTERSTITIAL;
    TamblinAd* _adModel = nullptr;
    TamblinAdShowCallbacks* _adapter = nullptr;
    int _curAdIndex = -1;
    // The search-path entry cacheAdRes added, "" when none.
    std::string _searchPath;
};
