#include "BoardShot.h"

#include <GLES2/gl2.h>

#include "2d/LayerColor.h"
#include "2d/Scene.h"
#include "CtlLevelData.h"
#include "CtlTileMap.h"
#include "GameApplication.h"
#include "OrvUtil.h"
#include "TamblinClass/Tool/GameToolNet.h"
#include "TamblinClass/Tool/TamblinFile.h"
#include "TamblinClass/Tool/TamblinLanguage.h"
#include "TamblinClass/Tool/TamblinNet.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "game.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"

using namespace fenmo2d;

namespace boardshot {

namespace {

// The launch steps that give the board its pictures and scene files.
constexpr int kSteps[] = {1, 2, 3, 13, 15, 17, 22};
// A soft evening blue behind the board, where the level screen would be.
const Color4B kBackground(86, 120, 178, 255);
// Frames run after the board enters, so that the tile and marker timelines reach their first pose.
constexpr int kSettleFrames = 6;

} // namespace

RgbaImage captureScene(Scene* scene)
{
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    Renderer* renderer = director->getRenderer();
    if (!view || !renderer) return {};
    const Size frame = view->getFrameSize();
    glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
    renderer->clear();
    const Size win = director->getWinSize();
    director->loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION,
                         Mat4::orthographic(0.f, win.width, 0.f, win.height, -1024.f, 1024.f));
    director->loadIdentityMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    scene->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    return Screenshot::readScreen();
}

bool prepareGame(const std::string& packageDir)
{
    FileUtils::getInstance()->setPackageBaseDir(packageDir);
    GameApplication app;
    for (const GameApplication::LaunchStep& step : GameApplication::launchSteps())
        for (int wanted : kSteps)
            if (step.number == wanted) step.run(app);
    // The SDK's tools seed the generator from the time when they are first made,
    // as the start-up makes them: made here, a later seed holds for the game.
    TamblinTool::getInstance();
    TamblinFile::getInstance();
    TamblinNet::getInstance();
    TamblinLanguage::getInstance();
    GameToolNet::getInstance();
    return Director::getInstance()->getOpenGLView() != nullptr;
}

RgbaImage renderLevel(const Options& options)
{
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        log("boardshot: no GL view to draw level %d in", options.level);
        return {};
    }
    director->getOpenGLView()->setDesignResolutionSize(kImageWidth, kImageHeight,
                                                       ResolutionPolicy::EXACT_FIT);
    game::_levelType = options.levelType;
    if (options.levelData)
        CtlLevelData::getInstance()->setLevel(*options.levelData);
    else
        CtlLevelData::getInstance()->initLvMesById(options.level);
    if (CtlLevelData::getInstance()->getLvId() < 0) {
        log("boardshot: level %d could not be read",
            options.levelData ? options.levelData->lvId : options.level);
        return {};
    }
    OrvUtil::seedRandom(options.seed);

    Scene* scene = Scene::create();
    CtlTileMap* board = CtlTileMap::Layer();
    if (!scene || !board) return {};
    scene->addChild(LayerColor::create(kBackground, kImageWidth, kImageHeight));
    // The board's layers are scaled about their centres: centre them in the image.
    board->setPosition(kImageWidth / 2.f - CtlTileMap::kLayerWidth / 2.f,
                       kImageHeight / 2.f - CtlTileMap::kLayerHeight / 2.f);
    scene->addChild(board);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    for (int i = 0; i < kSettleFrames; ++i)
        director->stepFrame(1.f / 60.f);
    return captureScene(scene);
}

} // namespace boardshot
