/*
 * Takes a full-screen house ad from request to close. Each opening road ends in
 * changeInterstitialAdIndexLayer(), which stores the ad's resource data and schedules open(); that
 * loads the resources and has OrvInterstitialAdLayer build the layer. The layer calls back with
 * showInterstitial(), clickInterstitial() and closeInterstitial(), and these pass the event to the
 * ad model and then to the adapter or, for show and close, to the game's delegate when there is no
 * adapter. _resData links the steps: it names what to load and later what to free, and null means
 * no ad is held.
 */
#include "OrvAdLayerController.h"

#include <new>
#include <set>

#include "2d/SpriteFrameCache.h"
#include "OrvInterstitialAdLayer.h"
#include "TamblinClass/TamblinAd/HouseAdAnalytics.h"
#include "TamblinClass/TamblinAd/HouseAdLinks.h"
#include "TamblinClass/TamblinAd/TamblinAdController.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "TamblinClass/Tool/TamblinDelegate.h"
#include "TamblinClass/Tool/TamblinPlatform.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "audio/AudioEngine.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"

using json11::Json;

namespace {

OrvAdLayerController*& instance()
{
    static OrvAdLayerController* controller = nullptr;
    return controller;
}

// The game's delegate, null before the SDK's init.
TamblinDelegate* gameDelegate()
{
    return TamblinPlatform::getTamblinDelegate();
}

// Calls `each` with every text of resource-data entry k (entries of another type are passed over).
template <class F> void forEachName(const Json& data, size_t k, F each)
{
    // A missing or non-array entry gives an empty list, so nothing is called; ["a.plist", 7]
    // yields only "a.plist".
    for (const Json& name : data[k].array_items())
        if (name.is_string()) each(name.string_value());
}

} // namespace

OrvAdLayerController* OrvAdLayerController::getInstance()
{
    if (!instance()) instance() = new (std::nothrow) OrvAdLayerController();
    return instance();
}

void OrvAdLayerController::destroyInstance()
{
    if (!instance()) return;
    // The destructor is private, so the instance goes through release(), which gives up the
    // reference held since its creation.
    instance()->release();
    instance() = nullptr;
}

OrvAdLayerController::~OrvAdLayerController()
{
    // The scheduled lambda captures this, so a pending open must not outlive the object.
    fenmo2d::Director::getInstance()->getScheduler()->unschedule(kOpenKey, this);
    if (!_resData.is_null()) removeAdRes();
}

// ---- opening ----

void OrvAdLayerController::openInterstitialAdLayer(TamblinAdType type, TamblinAd* model, int index,
                                                   TamblinAdShowCallbacks* adapter)
{
    _type = type;
    _adModel = model;
    _adapter = adapter;
    changeInterstitialAdIndexLayer(index);
}

void OrvAdLayerController::changeInterstitialAdIndexLayer(int index)
{
    const bool showing = OrvInterstitialAdLayer::getInstance() != nullptr;
    const Json data = _adModel ? _adModel->getAdResData(index) : Json();
    if (data.is_null()) {
        // The ad on screen, if any, stays as it is.
        if (showing)
            TamblinTool::AdLog("OrvAdLayerController: ad %d is not ready; the ad on screen stays", index);
        else
            reportFailure("the house ad is not ready");
        return;
    }
    // Must run before _resData is overwritten, since removeAdRes() reads the names to free from
    // it.
    if (!_resData.is_null()) removeAdRes();
    _curAdIndex = index;
    _resData = data;
    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    // Runs once, after kOpenDelay. open() takes no arguments and reads the members when it fires,
    // so a later request accepted during the wait decides which ad appears.
    scheduler->schedule(
        [this](float) {
            fenmo2d::Director::getInstance()->getScheduler()->unschedule(kOpenKey, this);
            open();
        },
        this, 0.f, 0, kOpenDelay, false, kOpenKey);
}

void OrvAdLayerController::open()
{
    // Closing the ad on screen during the wait clears _resData through closeInterstitial(); the
    // pending open then does nothing.
    if (_resData.is_null()) return;
    // Loading comes first because Show() reads the layout file, which may be found only through
    // the search path added here.
    cacheAdRes();
    // The ad on screen is closed before the next one reports its show.
    if (OrvInterstitialAdLayer::getInstance()) reportClose();
    // On success the show has been reported by now, as the layer calls showInterstitial() while it
    // is being built. On false it was not, so the failure below is the only report of this
    // attempt.
    if (!OrvInterstitialAdLayer::Show()) {
        removeAdRes();
        reportFailure("the house-ad layout cannot be shown");
        return;
    }
    HouseAdAnalytics::onInternalAdInterstitialShow(_adModel->getAdPlacementId(),
                                                   _adModel->getAdPlacementIdByMapIndex(_curAdIndex), _curAdIndex);
}

void OrvAdLayerController::openIconAdLayer()
{
    TamblinIconAdController* icons = TamblinIconAdController::getInstance();
    if (!icons->getTamblinAd()) {
        fenmo2d::log("OrvAdLayerController: the map icon has no placement");
        return;
    }
    // A null adapter sends the show and close reports to the game's delegate.
    openInterstitialAdLayer(TAMBLIN_AD_TYPE_MAP_ICON, icons->getTamblinAd(), icons->getCurShowAdIndex(), nullptr);
}

void OrvAdLayerController::openTableViewAdLayer(int recordIndex)
{
    TamblinAd* model = TamblinTableViewAdController::getInstance()->getTamblin();
    if (!model) return;
    const std::vector<IconCcbiPathData> icons = model->getIconCcbiPathArray();
    if (recordIndex < 0 || recordIndex >= static_cast<int>(icons.size())) return;
    // recordIndex counts icon records, not ads: if record 1 carries adIndex 3, ad 3 is opened.
    openInterstitialAdLayer(TAMBLIN_AD_TYPE_GAME_OVER_TABLE_VIEW, model, icons[static_cast<size_t>(recordIndex)].adIndex,
                            nullptr);
}

void OrvAdLayerController::openCallbackAdLayer(const std::string& position)
{
    TamblinInterstitialAd* ad = TamblinAdController::getInstance()->getTamblinInterstitialAd(position);
    // This call also moves the show index to the ad it finds, so getCurShowAdIndex() must be read
    // after it. With the index at 1, ad 1 not ready and ad 2 ready, it moves to 2 and ad 2 opens.
    if (!ad || ad->getValidAdResData().is_null()) return;
    openInterstitialAdLayer(TAMBLIN_AD_TYPE_INTERSTITIAL, ad, ad->getCurShowAdIndex(), nullptr);
}

// ---- resources ----

void OrvAdLayerController::cacheAdRes()
{
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    // Entry 0 is the package folder, a single string; entries 1 to 4 are lists of sheets,
    // pictures, sounds and textures to reload. A folder already recorded in _searchPath is not
    // added a second time. It goes in ahead of the loads below, so that their names can be found
    // in it.
    if (_resData[0].is_string() && _searchPath.empty()) {
        const std::string folder = _resData[0].string_value();
        TamblinTool::AdLog("OrvAdLayerController_addSearchPath:%s", folder.c_str());
        // Only the ad's own files are looked up in its folder.
        const std::vector<std::string> names = TamblinTool::getInstance()->getFilePathVector(folder);
        files->addSearchPath(folder, true);
        files->setSearchPathNames(folder, std::set<std::string>(names.begin(), names.end()));
        _searchPath = folder;
    }
    forEachName(_resData, 1, [](const std::string& sheet) {
        TamblinTool::AdLog("OrvAdLayerController_addSpriteFramesWithFile:%s", sheet.c_str());
        fenmo2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    });
    fenmo2d::TextureCache* textures = fenmo2d::Director::getInstance()->getTextureCache();
    forEachName(_resData, 2, [textures](const std::string& picture) {
        TamblinTool::AdLog("OrvAdLayerController_addImage:%s", picture.c_str());
        textures->addImage(picture);
    });
    forEachName(_resData, 3, [](const std::string& sound) {
        TamblinTool::AdLog("OrvAdLayerController_preloadEffect:%s", sound.c_str());
        fenmo2d::AudioEngine::preload(sound);
    });
    forEachName(_resData, 4, [textures](const std::string& texture) {
        TamblinTool::AdLog("OrvAdLayerController_reloadTexture:%s", texture.c_str());
        textures->reloadTexture(texture);
    });
}

// Undoes cacheAdRes() from the same lists. With nothing held it does nothing: indexing a null Json
// gives null, whose array_items() is empty, and an empty _searchPath skips the last part.
void OrvAdLayerController::removeAdRes()
{
    forEachName(_resData, 1, [](const std::string& sheet) {
        TamblinTool::AdLog("OrvAdLayerController_removeSpriteFramesFromFile:%s", sheet.c_str());
        fenmo2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    });
    fenmo2d::TextureCache* textures = fenmo2d::Director::getInstance()->getTextureCache();
    forEachName(_resData, 2, [textures](const std::string& picture) { textures->removeTextureForKey(picture); });
    forEachName(_resData, 3, [](const std::string& sound) {
        TamblinTool::AdLog("OrvAdLayerController_unloadEffect:%s", sound.c_str());
        fenmo2d::AudioEngine::uncache(sound);
    });
    forEachName(_resData, 4, [textures](const std::string& texture) {
        TamblinTool::AdLog("OrvAdLayerController_removeTextureForKey:%s", texture.c_str());
        textures->removeTextureForKey(texture);
    });
    if (!_searchPath.empty()) {
        // Exactly the entry that was added goes, after the files were freed.
        fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        // Entries are compared with a slash appended: a folder kept as "ads/7" matches "ads/7/".
        // Only the first match is erased, and the other paths keep their order.
        const std::string added = _searchPath + "/";
        for (auto it = paths.begin(); it != paths.end(); ++it) {
            if (*it != added) continue;
            paths.erase(it);
            break;
        }
        TamblinTool::AdLog("OrvAdLayerController_removeSearchPaths:%s", _searchPath.c_str());
        files->setSearchPaths(paths);
        files->clearSearchPathNames(_searchPath);
        _searchPath.clear();
    }
    // Null tells open(), the destructor and the next request that there is nothing left to load or
    // free.
    _resData = Json();
}

// ---- reports ----

void OrvAdLayerController::showInterstitial()
{
    if (!_adModel) return;
    _adModel->showAd(_curAdIndex);
    if (_adapter) {
        _adapter->sdkCallbackOnAdShow();
    } else {
        HouseAdLinks::setOwnAdShowing(true);
        if (TamblinDelegate* delegate = gameDelegate()) delegate->tamblinInterstitialAdOpen();
    }
    HouseAdLinks::hideBanner();
}

void OrvAdLayerController::clickInterstitial()
{
    if (!_adModel) return;
    _adModel->clickAd(_curAdIndex);
    if (_adapter) _adapter->sdkCallbackOnAdClicked();
}

// Frees nothing, because open() calls it after the next ad's resources are loaded and _resData
// already names those.
void OrvAdLayerController::reportClose()
{
    // A TamblinInterstitialAd moves its show index on here: after ad 2 of three closes, the next
    // search starts at 0.
    if (_adModel) _adModel->closeAd();
    if (_adapter) {
        _adapter->sdkCallbackOnAdClosed();
    } else {
        HouseAdLinks::setOwnAdShowing(false);
        if (TamblinDelegate* delegate = gameDelegate()) delegate->tamblinInterstitialAdClose();
    }
}

// Ends a show with no successor, so unlike a change of ad it also frees the resources and brings
// the banner back. The layer calls it after leaving the scene.
void OrvAdLayerController::closeInterstitial()
{
    reportClose();
    removeAdRes();
    HouseAdLinks::showBanner();
}

void OrvAdLayerController::reportFailure(const std::string& why)
{
    fenmo2d::log("OrvAdLayerController: house ad %d not shown: %s", _curAdIndex, why.c_str());
    if (_adapter) _adapter->sdkCallbackOnAdShowFailed(why);
}
