#pragma once

#include <string>

// The SDK's counters and ids kept in the Java-side key-value store, each held
// in memory once read (-1 meaning not loaded). So far: the first-launch times
// and the first-launch flag.
class TamblinFile
{
  public:
    static TamblinFile* getInstance();

    // Unix minute and second of the first launch; stored as now on the first read.
    int getFirstLaunchMin();
    int getFirstLaunchSec();
    // True for the whole first run of the application, false in every later run.
    bool isFirstLaunchGame();

    // Forgets what was read (tests simulate a restart with it).
    void reload();

  private:
    TamblinFile() = default;

    int _firstLaunchMin = -1;
    int _firstLaunchSec = -1;
    int _isNewUser = -1;
};
