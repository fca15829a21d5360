#pragma once

#include <cstdint>
#include <string>

// A count of seconds split for display, each part as plain decimal text.
struct deltaTime
{
    std::string hours;
    std::string minutes;
    std::string seconds;
};

// The lives clock: while lives are below PlayerData::kMaxLife it gives back one
// life per game::_game_cd_life seconds of wall-clock time, measured from the
// clock start kept in PlayerData, so time spent outside the program counts too.
// Steps once a second on the engine scheduler. Main thread only; never
// destroyed in the program.
class CtlLifeCD
{
  public:
    static constexpr const char* kScheduleKey = "SCHEDULE_KEY_LIFECD_UPDATE";
    static constexpr float kStepInterval = 1.0f;
    // Data: the countdown text of getCDStr() as a C string, valid during the dispatch.
    static constexpr const char* kEventCDUpdate = "EVENT_LIFE_CD_UPDATE";

    static CtlLifeCD* getInstance();
    // Tests only: unschedules and drops the instance, as a restarted program would.
    static void destroyInstance();

    // Starts the clock when lives are below the maximum and it is not running;
    // a clock stored as running goes on from its stored start.
    void start();
    // Unschedules the step and stores the clock as stopped.
    void stop();
    // The per-second step: credits the whole seconds since the clock start.
    void update();
    // Credits one life per whole period of elapsedSeconds, carrying the rest over,
    // and publishes the lives and the countdown.
    void recoverLife(int64_t elapsedSeconds);
    // The time left to the next life as MM:SS.
    std::string getCDStr() const;
    // Minutes and seconds of the value, two digits each, joined by ":".
    static std::string formatTimeWithSecond(int64_t seconds);
    static deltaTime getDeltaTime(int64_t seconds);

    bool isRunning() const { return _running; }

  private:
    CtlLifeCD() = default;

    bool _running = false;
};
