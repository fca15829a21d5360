#pragma once

#include <vector>

class TamblinDelegate;

// The facade through which the game drives the SDK: one init at launch, the
// app's background and foreground notices, and the level hooks the level
// statistics call. It starts every SDK service in a fixed order and books the
// session's play time (at most kMaxBookedSec per booking) at each level end
// and each trip to the background. Main thread only.
class TamblinSdk
{
  public:
    static constexpr int kMaxBookedSec = 36000;
    static constexpr const char* kGameTotalTime = "GameTotalTime";
    static constexpr const char* kLevelTotalTime = "LevelTotalTime";
    static constexpr const char* kCurShootTime = "CurShootTime";

    static TamblinSdk* getInstance();
    // Tests only: drops the instance, as a restarted program would.
    static void destroyInstance();

    // Once, at launch. The listener must outlive every SDK callback (the
    // application object does).
    void init(TamblinDelegate* delegate, int levelType, int group);
    TamblinDelegate* getTamblinDelegate() const { return _delegate; }
    int getGroup() const { return _group; }

    // Asks the Java side for the device id while none is stored.
    void requestDeviceId();
    // The native and the Java side's debug logs together.
    void setLogMode(bool on);
    bool isLogMode() const;
    // The behaviour uploads' switch (off unless set).
    void setIsUserBehaviorData(bool on) { _userBehaviorData = on; }
    bool isUserBehaviorData() const { return _userBehaviorData; }

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // state: 1 won, 2 failed, 3 quit; the level of levelEnd is not used.
    void levelStart(int level);
    void levelEnd(int level, int state);
    // Per-move timing of the behaviour records.
    void levelShootStart();
    void levelShootEnd();

    void requestConfigDataFromServer();

    // The start-up steps init runs, in their order.
    struct InitArgs
    {
        TamblinDelegate* delegate;
        int levelType;
        int group;
    };
    struct InitStep
    {
        int number;
        const char* what;
        void (*run)(TamblinSdk& sdk, const InitArgs& args);
    };
    static const std::vector<InitStep>& initSteps();

  private:
    TamblinSdk() = default;

    // min(seconds of "GameTotalTime", kMaxBookedSec), added to the stored and the session play time.
    static int gameTimeToBook();
    static void bookGameTime(int seconds);

    TamblinDelegate* _delegate = nullptr;
    int _group = 0;
    bool _wentToBackground = false;
    bool _userBehaviorData = false;
};
