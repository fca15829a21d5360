#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

// The advertising id that the Java side stores in the engine settings key
// "adsource_idfa_real" (no native code writes it). Callers that ask before it
// is there wait: a check every second hands it to them in the order they
// asked. After 30 empty checks in a run the checks stop and every caller
// still waiting is called with an empty id, so none waits for ever; the count
// is not reset, so a later wait gets one check. Main thread only; never
// destroyed in the program.
class IDFATool : public fenmo2d::Ref
{
  public:
    static constexpr const char* kKeyIdfa = "adsource_idfa_real";
    static constexpr const char* kCheckKey = "IDFATool_check";
    static constexpr float kCheckIntervalSec = 1.0f;
    // Empty checks after which the waiting callers get the empty id.
    static constexpr int kMaxEmptyChecks = 30;

    using Callback = std::function<void(const std::string& idfa)>;

    static IDFATool* getInstance();
    // Tests only: stops the checks and drops the instance with its waiting callers.
    static void destroyInstance();

    // The stored advertising id; "" when there is none yet.
    std::string getIDFAForUnity() const;
    // Calls back at once when the id is stored; otherwise queues the callback
    // and starts the checks unless they run.
    void getIdfa(Callback callback);
    // The scheduled step.
    void check(float dt);

  private:
    IDFATool() = default;
    void stopChecks();
    // Hands the id to every queued callback, in order; callbacks queued meanwhile wait for the next check.
    void callWaiting(const std::string& idfa);

    std::vector<Callback> _waiting;
    int _emptyChecks = 0;
};
