/*
 * Holds the process-wide game state and hands out shader programs by two routes. The laser program
 * goes into the engine's cache by name, where CensHalfLaser::init looks it up, so
 * createShaderGLProgram has to run before the first half-beam is made. The effect programs sit in
 * a small array instead: each is created on request, kept by a reference of its own and dropped by
 * resetGlProgramArray.
 */
#include "game.h"

#include <new>
#include <string>

#include "CGLProgramWithUnifos.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Shaders.h"

using fenmo2d::Vec2;

int game::_lvId = 0;
int game::_heroLevelId = 0;
int game::_levelType = 0;
int game::_game_level_len = 1630;
// 900 seconds makes 15 minutes for one life.
int game::_game_cd_life = 900;
bool game::_powerSystemEnable = true;
bool game::_dropRateBalanceEnable = false;
int game::_banlance_drop_enable_lv = 0;
bool game::_inputForbiddenDisable = false;
int game::_popPlayerMarkCnt = 0;
float game::_dropDelayTime = 0.09f;
float game::_tileMapScale = 1.0f;
int game::_firstLaunchCnt = 1;
int game::_dropCnt = 0;
int game::_debugCnt = 0;
int game::_goalFlyCnt = 0;
int game::_loseCountInLevel = 0;
int game::_fbAdsShowCnt = 0;
bool game::_boostClickDisable = false;
bool game::_candyNoConnectStatus = false;
bool game::_playOneActFinished = false;
bool game::_gameLunchShowed = false;
bool game::_enterToMap = false;
bool game::_lyPowerEnter = false;
bool game::_showNextLvInMap = false;
bool game::_dropByDesigned = false;
Vec2 game::_dropPos(-1.f, -1.f);
Vec2 game::_ig_mapHeart_wldpos(-1.f, -1.f);
Vec2 game::_ig_mapPower_wldpos(-1.f, -1.f);
Vec2 game::_ig_mapFruit_wldpos(-1.f, -1.f);
std::vector<s_boost_cfg> game::_boostCandyFreeArray;
CtlTileMap* game::_ctlTileMap = nullptr;
LyGame* game::_lyGame = nullptr;
LyMap* game::_lyMap = nullptr;
DavMapLayer* game::_davMapLayer = nullptr;
LyPopupLevel* game::_lyPopupLevel = nullptr;
LyGameLose* game::_lyGameLose = nullptr;
IG_BoostBar* game::_igBoostBar = nullptr;
IG_BoostProgress* game::_igBoostProgress = nullptr;
// Raising kGlProgramSlots leaves the extra slots null by the language's rules; lowering it below
// three makes this initialiser fail to compile.
ens::CGLProgramWithUnifos* game::glProgram[game::kGlProgramSlots] = {nullptr, nullptr, nullptr};

// A missing file and an existing but empty one both come back as "", so callers test only for
// emptiness.
std::string game::shaderSource(const std::string& file)
{
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        fenmo2d::logWarning("game: shader file %s not found", file.c_str());
        return {};
    }
    return files->getStringFromFile(path);
}

void game::createShaderGLProgram()
{
    std::string fragment = shaderSource(kLaserShaderFile);
    if (fragment.empty()) {
        fenmo2d::logWarning("game: program %s not built, %s is empty or missing", kLaserProgramName,
                            kLaserShaderFile);
        return;
    }
    // No vertex-shader file: the built-in position-texture-colour shader without MVP.
    const std::string vertexFile;
    std::string vertex = vertexFile.empty() ? std::string(fenmo2d::shaders::positionTextureColor_noMVP_vert)
                                            : shaderSource(vertexFile);
    fenmo2d::GLProgram* program = fenmo2d::GLProgram::createWithByteArrays(vertex.c_str(), fragment.c_str());
    if (!program) {
        fenmo2d::logWarning("game: program %s failed to build", kLaserProgramName);
        return;
    }
    fenmo2d::GLProgramCache::getInstance()->addGLProgram(program, kLaserProgramName);
}

ens::CGLProgramWithUnifos* game::getShaderGLProgram(int index)
{
    // With three slots, 0 to 2 pass and -1 or 3 do not; the check also guards every access to the
    // array below.
    const bool cached = index >= 0 && index < kGlProgramSlots;
    if (cached && glProgram[index]) return glProgram[index];
    auto* program = new (std::nothrow) ens::CGLProgramWithUnifos();
    if (!program) return nullptr;
    program->autorelease();
    if (cached) {
        // The autorelease gives up the reference from new, so the slot needs this one; without it
        // the slot would point to a freed program once the pool drains.
        program->retain();
        glProgram[index] = program;
    }
    return program;
}

void game::resetGlProgramArray()
{
    // The loop variable is a reference to the pointer, so the null is written into the slot itself
    // and the next getShaderGLProgram call makes a fresh program. Whoever retained the old program
    // still keeps it alive.
    for (auto*& program : glProgram) {
        if (program) program->release();
        program = nullptr;
    }
}
