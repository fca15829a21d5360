#pragma once

// The input gate: taps on the board and on the booster buttons are accepted
// only while no lock reason is held. A reason is a plain string
// ("INPUT_CONTROL_GAME_LOOP", "INPUT_CONTROL_GAME_WIN", ...), held at most
// once. Process-wide; emptied by init() and exit() when the board enters and
// leaves. Main thread only.

#include <string>
#include <vector>

class CtlGameInput
{
  public:
    static constexpr const char* kGameLoop = "INPUT_CONTROL_GAME_LOOP";
    static constexpr const char* kGameWin = "INPUT_CONTROL_GAME_WIN";
    static constexpr const char* kGameLose = "INPUT_CONTROL_GAME_LOSE";
    static constexpr const char* kReroll = "INPUT_CONTROL_REROLL";
    static constexpr const char* kBoostUse = "INPUT_CONTROL_BOOST_USE";
    static constexpr const char* kBoostSelect = "INPUT_CONTROL_BOOST_SELECT";

    static CtlGameInput* getInstance();

    void init();
    void exit();

    // True while no reason is held.
    bool canInput() const { return _reasons.empty(); }
    // false: hold the reason (once); true: let it go (nothing when not held).
    void enableInput(bool enable, const std::string& reason);
    // Sets the force flag, which nothing reads; the reasons stay.
    void enableInputForce();
    void disableInputForce() {}

    const std::vector<std::string>& getReasons() const { return _reasons; }

  private:
    CtlGameInput() = default;

    std::vector<std::string> _reasons;
    bool _force = false;
};
