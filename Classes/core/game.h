#pragma once

// The process-wide game state: statics only, never instantiated, touched on
// the main thread only. Node pointers are set by the nodes themselves and are
// meaningful only while those nodes live.

#include <string>
#include <vector>

#include "GameTables.h"
#include "math/Vec2.h"

class CtlTileMap;
class LyGame;
class LyMap;
class DavMapLayer;
class LyPopupLevel;
class LyGameLose;
class IG_BoostBar;
class IG_BoostProgress;

namespace ens {
class CGLProgramWithUnifos;
}

class game
{
  public:
    // Effect-sprite program slots kept by getShaderGLProgram.
    static constexpr int kGlProgramSlots = 3;
    // Name of the shared laser program in the engine's program cache.
    static constexpr const char* kLaserProgramName = "laser";
    static constexpr const char* kLaserShaderFile = "laser.fsh";

    game() = delete;

    static int _lvId;
    static int _heroLevelId;
    static int _levelType;
    static int _game_level_len;
    static int _game_cd_life; // seconds to regenerate one life
    static bool _powerSystemEnable;
    static bool _dropRateBalanceEnable;
    static int _banlance_drop_enable_lv;
    static bool _inputForbiddenDisable;
    static int _popPlayerMarkCnt;
    static float _dropDelayTime; // seconds between falling pieces
    static float _tileMapScale;
    static int _firstLaunchCnt;
    static int _dropCnt;
    static int _debugCnt;
    static int _goalFlyCnt;
    static int _loseCountInLevel;
    static int _fbAdsShowCnt;
    static bool _boostClickDisable;
    static bool _candyNoConnectStatus;
    static bool _playOneActFinished;
    static bool _gameLunchShowed;
    static bool _enterToMap;
    static bool _lyPowerEnter;
    static bool _showNextLvInMap;
    static bool _dropByDesigned;
    static fenmo2d::Vec2 _dropPos; // (column, row); column -1 means none
    static fenmo2d::Vec2 _ig_mapHeart_wldpos;
    static fenmo2d::Vec2 _ig_mapPower_wldpos;
    static fenmo2d::Vec2 _ig_mapFruit_wldpos;
    static std::vector<s_boost_cfg> _boostCandyFreeArray;
    static CtlTileMap* _ctlTileMap;
    static LyGame* _lyGame;
    static LyMap* _lyMap;
    static DavMapLayer* _davMapLayer;
    static LyPopupLevel* _lyPopupLevel;
    static LyGameLose* _lyGameLose;
    static IG_BoostBar* _igBoostBar;
    static IG_BoostProgress* _igBoostProgress;
    // Cached effect-sprite programs; each holds a reference while cached.
    static ens::CGLProgramWithUnifos* glProgram[kGlProgramSlots];

    // Builds the program "laser" from "laser.fsh" and the built-in vertex shader
    // without MVP and puts it in the engine's program cache (replacing any).
    static void createShaderGLProgram();
    // Slots 0 to 2: the cached program, made (unloaded) on first request.
    // Any other index: a new autoreleased program each call, not cached.
    static ens::CGLProgramWithUnifos* getShaderGLProgram(int index);
    // Gives up the cached programs; every slot is empty again.
    static void resetGlProgramArray();
    // The text of a shader file read through the file utilities; "" (logged) when missing.
    static std::string shaderSource(const std::string& file);
};
