#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "math/Vec2.h"

// How a player behaves in a run of the app and in each level (start-screen
// taps, moves, per-move counts, the screen area a move covers), and the three
// uploads that report it to the general gateway: user info, game-out info and
// play-level info. The SDK's lifecycle and level hooks feed it. Every upload
// needs the SDK's behaviour switch on and the level type kUploadLevelType;
// otherwise the counters still change and nothing is sent. Main thread only.
class UserBehaviorData
{
  public:
    static constexpr int kUploadLevelType = 6;
    // Game-out info is armed at start only while the highest level is at most this.
    static constexpr int kMaxLevelForGameOut = 10;
    // Play-level info goes out for levels below this.
    static constexpr int kPlayLevelBelow = 11;
    static constexpr int kStepRecordPlayFactor = 10000;
    static constexpr float kAreaResetMin = 10000.0f;
    static constexpr int kRetries = 1;
    static constexpr int kRetryDelaySec = 5;

    static UserBehaviorData* getInstance();
    // Tests only: drops the instance, as a restarted program would.
    static void destroyInstance();

    void setStartButtonTimeMsec(int ms);
    int getSrartButtonTimeMsec() const { return _startButtonTimeMsec; }
    void addClickNumBeforeStartButton();
    int getClickNumBeforeStartButton() const { return _clickNumBeforeStartButton; }
    // Also takes the time from the millisecond stopwatch "ClickSkipAnimTime".
    void setSkipStartAnimPosition(int position);
    int getSkipStartAnimPosition() const { return _skipStartAnimPosition; }
    void setSkipStartAnimTimeMsec(int ms) { _skipStartAnimTimeMsec = ms; }
    int getSkipStartAnimTimeMsec() const { return _skipStartAnimTimeMsec; }

    void resetCurShootStepNum() { _curShootStepNum = 0; }
    void addCurShootStepNum() { ++_curShootStepNum; }
    int getCurShootStepNum() const { return _curShootStepNum; }
    void resetCurClickSwapNum() { _curClickSwapNum = 0; }
    void addCurClickSwapNum() { ++_curClickSwapNum; }
    int getCurClickSwapNum() const { return _curClickSwapNum; }
    void resetCurShootCollisionNum() { _curShootCollisionNum = 0; }
    void setCurShootCollisionNum(int n) { _curShootCollisionNum = n; }
    int getCurShootCollisionNum() const { return _curShootCollisionNum; }
    void resetCurShootExplodeNum() { _curShootExplodeNum = 0; }
    void setCurShootExplodeNum(int n) { _curShootExplodeNum = n; }
    int getCurShootExplodeNum() const { return _curShootExplodeNum; }
    void resetCurShootDropNum() { _curShootDropNum = 0; }
    void setCurShootDropNum(int n) { _curShootDropNum = n; }
    int getCurShootDropNum() const { return _curShootDropNum; }
    void resetCurContinueShootNum() { _curContinueShootNum = 0; }
    void setCurContinueShootNum(int n) { _curContinueShootNum = n; }
    int getCurContinueShootNum() const { return _curContinueShootNum; }
    void resetCurShootScoreNum() { _curShootScoreNum = 0; }
    void setCurShootScoreNum(int n) { _curShootScoreNum = n; }
    int getCurShootScoreNum() const { return _curShootScoreNum; }
    // 0 while a level runs; then 1 won, 2 failed, 3 quit.
    void resetCurGameState() { _curGameState = 0; }
    void setCurGameState(int state) { _curGameState = state; }
    int getCurGameState() const { return _curGameState; }
    void setCurPlayLevelTimeSec(int seconds) { _curPlayLevelTimeSec = seconds; }
    int getCurPlayLevelTimeSec() const { return _curPlayLevelTimeSec; }
    void setCurLevelStar(int n) { _curLevelStar = n; }
    int getCurLevelStar() const { return _curLevelStar; }
    void setCurShootBubbleNum(int n) { _curShootBubbleNum = n; }
    int getCurShootBubbleNum() const { return _curShootBubbleNum; }
    void setCurRemainShootBubbleNum(int n) { _curRemainShootBubbleNum = n; }
    int getCurRemainShootBubbleNum() const { return _curRemainShootBubbleNum; }
    void setGameLevelType(int type) { _gameLevelType = type; }
    int getGameLevelType() const { return _gameLevelType; }

    void resetCurMoveTimeMsecString() { _curMoveTimeMsec.clear(); }
    // Appends the milliseconds and ",".
    void addCurMoveTimeMsecString(int ms);
    const std::string& getCurMoveTimeMsecString() const { return _curMoveTimeMsec; }

    // Minimum to (kAreaResetMin, kAreaResetMin), maximum to (0, 0).
    void resetCurAreaVer2();
    // Widens the area to the point.
    void setCurAreaVec2(const fenmo2d::Vec2& point);
    fenmo2d::Vec2 getCurAreaMinVec2() const { return _areaMin; }
    fenmo2d::Vec2 getCurAreaMaxVec2() const { return _areaMax; }

    // The step records of one play of a level.
    void addLevelInfoForShootStep(int level, int play, const std::string& text);
    // That play's records followed by "@" (an empty record is made when there is none).
    std::string getLevelInfoForShootStep(int level, int play);
    // The record of the move just ended, which took `moveMsec`.
    std::string shootStepRecord(int moveMsec) const;

    void sendUserInfo();
    // start: at the SDK's init (arms the later sends while the highest level is low enough).
    void sendGameOutInfo(bool start);
    void sendPlayLevelInfo();

  private:
    UserBehaviorData() = default;
    bool uploadsOn() const;
    // The second-day mark of the user info: decided once, on a later day than the install day.
    static int secondDayMark(int64_t now, int64_t firstLaunchSec);
    // The scrambled JSON text, "&test=1", to the general gateway.
    static void send(int kind, const std::string& json, const char* logFormat,
                     void (*onReply)(const std::string& reply));

    bool _gameOutArmed = false;
    int _startButtonTimeMsec = -1;
    int _clickNumBeforeStartButton = 0;
    int _skipStartAnimPosition = 0;
    int _skipStartAnimTimeMsec = 0;
    int _curShootStepNum = 0;
    int _curClickSwapNum = 0;
    int _curShootCollisionNum = 0;
    int _curShootExplodeNum = 0;
    int _curShootDropNum = 0;
    int _curContinueShootNum = 0;
    int _curShootScoreNum = 0;
    int _curGameState = 0;
    int _curPlayLevelTimeSec = 0;
    int _curLevelStar = 0;
    int _curShootBubbleNum = 0;
    int _curRemainShootBubbleNum = 0;
    int _gameLevelType = kUploadLevelType;
    std::string _curMoveTimeMsec;
    fenmo2d::Vec2 _areaMin;
    fenmo2d::Vec2 _areaMax;
    // Key: level + play * kStepRecordPlayFactor (wide, so no play count overflows it).
    std::map<int64_t, std::string> _stepRecords;
};
