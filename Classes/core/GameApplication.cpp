/*
 * Starts the game by running a table of launch steps in order, then reacts to the app going to and
 * from the background and to full-screen ads. The steps are plain functions that return nothing
 * and pass results on through singletons and the game globals: the level type read early is used
 * by the SDK start and the drop balancing, and the highest level reached decides the first screen.
 * Their order in the table therefore matters as much as their content.
 */
#include "GameApplication.h"

#include <iterator>

#include "2d/Scene.h"
#include "2d/SpriteFrameCache.h"
#include "BigFile.h"
#include "CtlAudioMgr.h"
#include "CtlGamePool.h"
#include "CtlLevelData.h"
#include "DavLoading.h"
#include "DavMainLayer.h"
#include "GameTables.h"
#include "OrvUtil.h"
#include "PlayerData.h"
#include "TamblinClass/Tool/TamblinSdk.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "ad/AdUtils.h"
#include "TamblinClass/TamblinAd/TamblinIconAdController.h"
#include "TamblinClass/TamblinAd/TamblinTableViewAdController.h"
#include "base/Clock.h"
#include "base/Director.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "game.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/GLViewImpl.h"

using namespace fenmo2d;

namespace {

// Each step takes the application so that it fits LaunchStep's function pointer; only initSdk
// makes use of it.
void setEngineSwitches(GameApplication&)
{
    FenmoConfig::setCCBParticleUseEmitrate(true);
    FenmoConfig::setIgnoreCCBPath(true);
    FenmoConfig::setParticleVisibleReset(true);
    FenmoConfig::setParticleOpacity(true);
    FenmoConfig::setOpacityCCBEnable(true);
    FenmoConfig::setAndroidMp3ReplaceOgg(true);
}

void setDefaultPicture(GameApplication&)
{
    FenmoConfig::setDefaultEmptyPic(GameApplication::kDefaultEmptyPic);
}

void openResourceStore(GameApplication&)
{
    // The first call builds the store and installs the file hooks. It has to come before the
    // prefetch, because the store must be complete before worker threads read through it.
    BigFile::getInstance();
    // The sheets' pictures decode on worker threads while the launch goes on.
    std::vector<std::string> sheets = {GameApplication::kFirstSheet};
    // The prefetch list is the first sheet followed by the thirteen others, the same names that
    // loadFirstSheet and loadOtherSheets add later.
    sheets.insert(sheets.end(), std::begin(GameApplication::kOtherSheets), std::end(GameApplication::kOtherSheets));
    SpriteFrameCache::getInstance()->prefetchSheets(sheets);
}

void seedRandom(GameApplication&)
{
    OrvUtil::seedRandom(static_cast<unsigned int>(Clock::time()));
}

void readLevelType(GameApplication&)
{
    // Has to run before initSdk and setDropBalance, which both read this global.
    game::_levelType = PlayerData::getInstance()->getLevelTypeAndroid();
}

void sdkLogMode(GameApplication&)
{
    TamblinSdk::getInstance()->setLogMode(false);
}

void resumeAdPage(GameApplication&)
{
    ad::AdUtils::shared()->setOnResumePage("OnResume");
}

void initSdk(GameApplication& app)
{
    // The application is passed as the SDK's listener, which is how the interstitial callbacks at
    // the end of the file get called.
    TamblinSdk::getInstance()->init(&app, game::_levelType, GameApplication::kUserGroup);
}

void initHouseAds(GameApplication&)
{
    TamblinIconAdController::getInstance()->init(GameApplication::kMapIconPlacement);
    TamblinTableViewAdController::getInstance()->init(GameApplication::kGameOverPlacement);
}

void requestDeviceId(GameApplication&)
{
    TamblinSdk::getInstance()->requestDeviceId();
}

void createView(GameApplication&)
{
    Director* director = Director::getInstance();
    // A view that the platform has already given the director is kept; the window below is created
    // only when there is none.
    if (director->getOpenGLView()) return;
    // A desktop window of the design's shape, most of the display high.
    GLViewImpl* view = GLViewImpl::createFittingDisplay(
        GameApplication::kViewName, Size(GameApplication::kDesignWidth, GameApplication::kDesignHeight),
        GameApplication::kWindowShareOfDisplay);
    // Failure does not stop the launch. The director is left without a view, and
    // setDesignResolution checks for that itself.
    if (!view) {
        logWarning("startup: the GL view could not be created");
        return;
    }
    director->setOpenGLView(view);
}

void setDesignResolution(GameApplication&)
{
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        logWarning("startup: no GL view; design resolution not set");
        return;
    }
    const Size visible = director->getVisibleSize();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // widths; the width is the divisor below.
    if (!(visible.width > 0.f)) {
        logWarning("startup: visible width %.1f; design resolution not set", double(visible.width));
        return;
    }
    const float ratio = visible.height / visible.width;
    // Tall screens keep the design width and compute the height: 1080 by 2400 has ratio 2.22,
    // giving 640 by about 1422. Others keep the design height and let the width follow: 768 by
    // 1024 has ratio 1.33, giving about 852 by 1136. A 1080 by 1920 screen (1.778) already counts
    // as tall.
    if (ratio > GameApplication::kTallScreenRatio)
        view->setDesignResolutionSize(GameApplication::kDesignWidth, GameApplication::kDesignWidth * ratio,
                                      ResolutionPolicy::FIXED_WIDTH);
    else
        view->setDesignResolutionSize(GameApplication::kDesignWidth, GameApplication::kDesignHeight,
                                      ResolutionPolicy::FIXED_HEIGHT);
}

// Downloaded files under the writable directory win over packaged ones of the same name.
void putWritableFirst(GameApplication&)
{
    FileUtils* files = FileUtils::getInstance();
    // The current list is read, extended at the front and written back whole, so the existing
    // paths stay as fallbacks in their old order.
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), files->getWritablePath());
    files->setSearchPaths(paths);
}

void setFrameInterval(GameApplication&)
{
    Director::getInstance()->setAnimationInterval(GameApplication::kFrameInterval);
}

void loadFirstSheet(GameApplication&)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameApplication::kFirstSheet);
}

void setPowerSystem(GameApplication&)
{
    game::_powerSystemEnable = true;
    game::_game_cd_life = GameApplication::kLifeRegenerationSeconds;
}

// Their pictures are decoded together on worker threads.
void loadOtherSheets(GameApplication&)
{
    // Built from the same table as the prefetch list, so a sheet added to kOtherSheets is both
    // prefetched and loaded.
    const std::vector<std::string> sheets(std::begin(GameApplication::kOtherSheets),
                                          std::end(GameApplication::kOtherSheets));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(sheets);
}

void preloadEffects(GameApplication&)
{
    // The names come from GameTables; adding one there is enough to have it preloaded at launch.
    for (const std::string& name : PRELOAD_AUDIO_EFFECT)
        CtlAudioMgr::getInstance()->preLoadEffect(name);
}

void fillPools(GameApplication&)
{
    CtlGamePool::getInstance()->initPool();
}

void setReachedLevels(GameApplication&)
{
    // Both globals start from the player's highest level. runFirstScene reads _lvId to choose the
    // first screen, so this step has to come before it.
    game::_lvId = PlayerData::getInstance()->getMaxLevel();
    game::_heroLevelId = PlayerData::getInstance()->getMaxLevel();
}

void setDropBalance(GameApplication&)
{
    const int type = game::_levelType;
    // Type 3 balances from level 1, types 1 and 2 from level 15. Any other type also gets 15 as
    // its threshold, but the enable flag keeps the value it had.
    if (type >= 1 && type <= 3) {
        game::_dropRateBalanceEnable = true;
        game::_banlance_drop_enable_lv =
            type == 3 ? GameApplication::kBalanceFromLevelType3 : GameApplication::kBalanceFromLevel;
    } else {
        game::_banlance_drop_enable_lv = GameApplication::kBalanceFromLevel;
    }
}

void setLevelGlobals(GameApplication&)
{
    game::_popPlayerMarkCnt = 0;
    game::_inputForbiddenDisable = true;
    game::_game_level_len = GameApplication::kLevelCount;
}

void buildShaderProgram(GameApplication&)
{
    game::createShaderGLProgram();
}

// A fresh install goes straight into level 1 through the loading overlay; anyone else sees the title.
void runFirstScene(GameApplication&)
{
    Scene* scene = Scene::create();
    if (!scene) {
        logWarning("startup: the first scene could not be created");
        return;
    }
    Node* first = nullptr;
    // The test is on the highest level reached, so a returning player who is still on level 1
    // takes this path too.
    if (game::_lvId == 1) {
        // The level's data are set up before the loading overlay is created and told to load the
        // game.
        CtlLevelData::getInstance()->initLvMesById(1);
        if (DavLoading* loading = DavLoading::Layer()) {
            loading->setResType(RES_LOAD_GAME);
            first = loading;
        }
    } else {
        first = DavMainLayer::Layer();
    }
    // Either screen's factory may return null. The scene then runs empty after a warning, so the
    // director still has a scene.
    if (first)
        scene->addChild(first);
    else
        logWarning("startup: the first screen could not be read");
    Director::getInstance()->runWithScene(scene);
}

} // namespace

const std::vector<GameApplication::LaunchStep>& GameApplication::launchSteps()
{
    // The position in this list decides when a step runs; the number is only a label and has to be
    // kept in line by hand. When moving a step, keep 3 ahead of resource reads, 5 ahead of 8 and
    // 21, 11 ahead of 12, and 20 ahead of 24. The list is built on the first call and shared
    // afterwards.
    static const std::vector<LaunchStep> steps = {
        {1, "engine switches", setEngineSwitches},
        {2, "default picture", setDefaultPicture},
        {3, "resource store", openResourceStore},
        {4, "random seed", seedRandom},
        {5, "level type", readLevelType},
        {6, "SDK log mode", sdkLogMode},
        {7, "resume ad page", resumeAdPage},
        {8, "SDK init", initSdk},
        {9, "house-ad controllers", initHouseAds},
        {10, "device id request", requestDeviceId},
        {11, "GL view", createView},
        {12, "design resolution", setDesignResolution},
        {13, "search paths", putWritableFirst},
        {14, "frame interval", setFrameInterval},
        {15, "first sprite sheet", loadFirstSheet},
        {16, "power system", setPowerSystem},
        {17, "other sprite sheets", loadOtherSheets},
        {18, "sound effects", preloadEffects},
        {19, "object pools", fillPools},
        {20, "levels reached", setReachedLevels},
        {21, "drop-rate balancing", setDropBalance},
        {22, "level globals", setLevelGlobals},
        {23, "shader program", buildShaderProgram},
        {24, "first scene", runFirstScene},
    };
    return steps;
}

void GameApplication::initGLContextAttrs()
{
    // These are requests for the context's pixel format, which is fixed when the context is
    // created, so they must be set before the GL view exists.
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching()
{
    // There is no early exit: a step that cannot do its work logs a warning and returns, and the
    // later steps still run. Each step must therefore cope with an earlier one having failed.
    for (const LaunchStep& step : launchSteps())
        step.run(*this);
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    TamblinSdk::getInstance()->applicationDidEnterBackground();
    CtlAudioMgr::getInstance()->pauseMusic();
}

void GameApplication::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
    TamblinSdk::getInstance()->applicationWillEnterForeground();
    CtlAudioMgr::getInstance()->resumeMusic();
}

// The SDK's logger prints these only in its log mode, which the launch switches off.
void GameApplication::tamblinInterstitialAdCallback(std::string)
{
    TamblinTool::Log("tamblinTest_tamblinInterstitialAdCallback");
}

void GameApplication::tamblinInterstitialAdOpen()
{
    TamblinTool::Log("tamblinTest_tamblinInterstitialAdOpen");
    // The matching resume is in tamblinInterstitialAdClose, so the music relies on the SDK
    // reporting both the opening and the closing.
    CtlAudioMgr::getInstance()->pauseMusic();
}

void GameApplication::tamblinInterstitialAdClose()
{
    TamblinTool::Log("tamblinTest_tamblinInterstitialAdClose");
    CtlAudioMgr::getInstance()->resumeMusic();
}
