#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json11.hpp"

// One level play as the level-action table keeps it.
struct LevelAction
{
    int levelId = 0;
    int levelType = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    // -1 none, 0 cut off by a background (pending), 1 running, 2 won, 3 lost, 4 quit, 5 replayed.
    int endState = -1;
    int64_t playTime = 0;
};

// One row per level play in the SQLite table "level_action" of
// "database.db" in the writable folder, and from it the average play time of
// the last five finished plays (the Facebook banner bid conversion reads it).
// A play cut off by a background is kept as a pending record in the settings
// store and written to the table at the next start unless that play was
// finished meanwhile. The older five-column layout is migrated once, keeping
// its ten newest finished rows. The database is opened for each operation and
// closed after it; every value goes into the SQL as a bound value. Main thread
// only.
class LevelActionStatistics
{
  public:
    static constexpr const char* kDatabaseFile = "database.db";
    static constexpr const char* kTable = "level_action";
    static constexpr const char* kPendingKey = "LevelActionStatistics_Temp_LevelAction_Data";
    static constexpr const char* kTimerKey = "LevelActionAddPlayTimeScheduler";
    static constexpr const char* kInsertErrorEvent = "LevelActionStatistics_database_insert_error";
    // Plays in the average, and the seconds a missing one counts.
    static constexpr int kAveragePlays = 5;
    static constexpr float kMissingPlaySeconds = 50.f;
    // The older layout's rows kept by the migration.
    static constexpr int kMigratedRows = 10;

    // The instance; the first call opens the database, creates or migrates the
    // table and writes the pending records.
    static LevelActionStatistics* getInstance();
    // Tests only: stops the timer and drops the instance, as a new process would.
    static void destroyInstance();

    // A level event: state 1 starts a play, 2 to 5 end it with that state.
    // Level ids of 0 or less are ignored.
    void levelActionHandle(int levelType, int levelId, int state);
    // The background: a running play is kept as a pending record (end state 0).
    void onPause();

    // The average of the last five plays, cached after each end of a play.
    float getLastFiveLevelAverageTime();
    // (sum of the newest n qualifying play times + 50 s for each missing) / n.
    float getLastLevelAverageTime(int n);
    // The newest n finished rows, newest first.
    std::vector<LevelAction> getLastLevelAction(int n);

    const LevelAction& getCurrentAction() const { return _current; }

    // True when the record can be a row: start before end, at least 1 s, a state and a level.
    static bool _checkIsCanInsert(const LevelAction& record);
    // The pending form of a record.
    static json11::Json toPendingJson(const LevelAction& record);

  private:
    LevelActionStatistics() = default;
    void _init();
    bool _openDatabase();
    void _closeDatabase();
    void _createTable(const std::string& name);
    void _changeTableToNewStucture();
    void _saveLastGameNoSaveData();
    // Runs one insert; a failure raises the analytics event and, with
    // keepOnFailure, appends the record to the pending store. True on success.
    bool _insertRecord(const LevelAction& record, const std::string& table, bool keepOnFailure);
    void _saveDataToUserDefault(const LevelAction& record);
    std::vector<LevelAction> _readRows(const std::string& sql, int64_t limit);
    int64_t now() const;

    LevelAction _current;
    int _cachedAverage = -1;
};
