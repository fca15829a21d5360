/*
 * Keeps one SQLite row per finished level play and answers questions about recent plays.
 * levelActionHandle fills _current at state 1 and, at another state, completes it, inserts it and
 * refreshes the cached average. Records that fail to insert, and snapshots taken by onPause, go to
 * a JSON list in UserDefault, which _init works off at the next start once the table has its
 * present layout. start_time identifies a play in both places, so a snapshot and the finished row
 * of one play do not both end up in the table. The database is open only around each piece of
 * work.
 */
#include "LevelActionStatistics.h"

#include <cstdlib>
#include <map>
#include <new>

#include "CompactJson.h"
#include "NumberCasts.h"
#include "TamblinClass/AdSource/OrvGoogleAnalytics.h"
#include "TamblinClass/Tool/SQLiteManager.h"
#include "TamblinClass/Tool/StringFileUtils.h"
#include "TamblinClass/Tool/TamblinTool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"

namespace {

LevelActionStatistics* s_instance = nullptr;

const std::string kNewTableSuffix = "New";

// start_time is the key, so a second record with the same start second is refused with an error
// instead of replacing the first. Inserts and reads go by column position, so a change of order
// here must be made in insertSql's bound values and in _readRows too.
std::string createSql(const std::string& table)
{
    return "CREATE TABLE " + SQLiteManager::quoteIdentifier(table) +
           " (start_time INTEGER PRIMARY KEY UNIQUE ON CONFLICT ROLLBACK NOT NULL ON CONFLICT ROLLBACK,"
           " end_time INTEGER NOT NULL, level_type INTEGER NOT NULL, level_id INTEGER NOT NULL,"
           " end_state INTEGER NOT NULL, play_time INTEGER NOT NULL);";
}

std::string insertSql(const std::string& table)
{
    return "INSERT INTO " + SQLiteManager::quoteIdentifier(table) + " VALUES (?, ?, ?, ?, ?, ?);";
}

// NULL and text that does not start with a number both read 0.
int64_t numberOf(const std::optional<std::string>& text)
{
    return text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
}

// "type_id" as the older layout keeps a level: the two numbers; a missing part reads 0.
std::pair<int, int> splitLevelText(const std::string& text)
{
    // "3_120" gives type 3 and id 120.
    const std::vector<std::string> parts = split1(text, "_");
    const int type = parts.empty() ? 0 : string2Int(parts[0]);
    const int id = parts.size() < 2 ? 0 : string2Int(parts[1]);
    return {type, id};
}

// An unset key or text that is no array gives an empty list, so the next append starts a new one.
json11::Json::array readPending()
{
    const json11::Json stored = parseJsonOrNull(
        fenmo2d::UserDefault::getInstance()->getStringForKey(LevelActionStatistics::kPendingKey));
    return stored.is_array() ? stored.array_items() : json11::Json::array{};
}

// Replaces the whole list and flushes at once, because the records are there to outlive the
// process.
void writePending(const json11::Json::array& list)
{
    fenmo2d::UserDefault* store = fenmo2d::UserDefault::getInstance();
    store->setStringForKey(LevelActionStatistics::kPendingKey, toCompactJson(json11::Json(list)));
    store->flush();
}

// A pending object as a record: the newer form's six members, or the older
// form's "type_id" level text.
LevelAction pendingRecord(const json11::Json& object)
{
    LevelAction record;
    record.startTime = clampToInt64(object["start_time"].number_value());
    record.endTime = clampToInt64(object["end_time"].number_value());
    record.endState = clampToInt(object["end_state"].number_value());
    record.playTime = clampToInt64(object["play_time"].number_value());
    // The JSON type of level_id tells the two forms apart: the older one holds text, the newer one
    // a number. A missing member reads as 0.
    if (object["level_id"].is_string()) {
        const auto [type, id] = splitLevelText(object["level_id"].string_value());
        record.levelType = type;
        record.levelId = id;
    } else {
        record.levelType = clampToInt(object["level_type"].number_value());
        record.levelId = clampToInt(object["level_id"].number_value());
    }
    return record;
}

} // namespace

LevelActionStatistics* LevelActionStatistics::getInstance()
{
    if (!s_instance) {
        s_instance = new (std::nothrow) LevelActionStatistics();
        if (s_instance) s_instance->_init();
    }
    return s_instance;
}

void LevelActionStatistics::destroyInstance()
{
    if (!s_instance) return;
    fenmo2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(s_instance);
    delete s_instance;
    s_instance = nullptr;
}

int64_t LevelActionStatistics::now() const
{
    return TamblinTool::getInstance()->getCurTimeSec();
}

void LevelActionStatistics::_init()
{
    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    // One tick a second after a play starts; ends and backgrounds take the play time from the clock.
    scheduler->schedule([this](float) { ++_current.playTime; }, this, 1.f, 0, 0.f, false, kTimerKey);
    // The timer waits until levelActionHandle resumes it at the start of a play.
    scheduler->pauseTarget(this);

    SQLiteManager* db = SQLiteManager::getInstance();
    _openDatabase();
    const std::string newTable = std::string(kTable) + kNewTableSuffix;
    if (!db->tableIsExist(kTable) && db->tableIsExist(newTable)) {
        // A migration cut off between its drop and its rename: its copy becomes the table.
        db->alterTableName(newTable, kTable);
    }
    // The level_type column marks the present layout. If a leftover copy exists beside the older
    // table, that table is still complete and the migration runs again from it.
    if (db->tableIsExist(kTable)) {
        if (!db->tableColumnIsExist(kTable, "level_type")) _changeTableToNewStucture();
    } else {
        _createTable(kTable);
    }
    // Runs after the table has its final name and layout and while the database is still open,
    // since it queries and inserts.
    _saveLastGameNoSaveData();
    _closeDatabase();
}

bool LevelActionStatistics::_openDatabase()
{
    const std::string path = fenmo2d::FileUtils::getInstance()->getWritablePath() + kDatabaseFile;
    const int rc = SQLiteManager::getInstance()->initDB(path);
    if (rc != 0) {
        fenmo2d::log("LevelActionStatistics: cannot open %s (%d: %s)", path.c_str(), rc,
                     SQLiteManager::getInstance()->getErrorMsg().c_str());
        return false;
    }
    return true;
}

void LevelActionStatistics::_closeDatabase()
{
    SQLiteManager::getInstance()->closeDB();
}

void LevelActionStatistics::_createTable(const std::string& name)
{
    SQLiteManager* db = SQLiteManager::getInstance();
    const int rc = db->createTable(createSql(name), name);
    if (rc != 0)
        fenmo2d::log("LevelActionStatistics: cannot create %s (%d: %s)", name.c_str(), rc,
                     db->getErrorMsg().c_str());
}

// Copies into a second table, drops the old one, then renames the copy. Cut off before the drop,
// the old table is still there to start from; cut off after it, _init finds the copy alone and
// renames it. Rows beyond the newest kMigratedRows, and those with end_state 0, go with the drop.
void LevelActionStatistics::_changeTableToNewStucture()
{
    SQLiteManager* db = SQLiteManager::getInstance();
    const std::string newTable = std::string(kTable) + kNewTableSuffix;
    // A copy left by a migration cut off before its drop is made again.
    db->deleteTable("DROP TABLE IF EXISTS " + SQLiteManager::quoteIdentifier(newTable) + ";", newTable);
    _createTable(newTable);

    std::vector<LevelAction> rows;
    db->getDataInfo("SELECT * FROM level_action WHERE end_state != 0 ORDER BY start_time DESC LIMIT ?;",
                    SQLiteValues{int64_t{kMigratedRows}}, [&rows](const SQLiteRow& row) {
                        if (row.values.size() < 5) return 0;
                        LevelAction record;
                        record.startTime = numberOf(row.values[0]);
                        record.endTime = numberOf(row.values[1]);
                        // The older layout keeps type and id in one text column, so end_state and
                        // play_time sit at 3 and 4 here, one place earlier than in _readRows.
                        const auto [type, id] = splitLevelText(row.values[2].value_or(""));
                        record.levelType = type;
                        record.levelId = id;
                        record.endState = static_cast<int>(numberOf(row.values[3]));
                        record.playTime = numberOf(row.values[4]);
                        rows.push_back(record);
                        return 0;
                    });
    // A row the new table refuses goes to the pending list, which _init works off right after the
    // migration.
    for (const LevelAction& record : rows)
        _insertRecord(record, newTable, true);

    db->deleteTable("DROP TABLE " + SQLiteManager::quoteIdentifier(kTable), kTable);
    db->alterTableName(newTable, kTable);
    fenmo2d::log("LevelActionStatistics: %zu rows moved to the new layout", rows.size());
}

// Each entry is looked up by start_time: found once, it is dropped; not found, it is inserted;
// otherwise it stays in the list. Several snapshots of one play share a start_time, so after the
// first is inserted the later ones are dropped.
void LevelActionStatistics::_saveLastGameNoSaveData()
{
    const std::string text = fenmo2d::UserDefault::getInstance()->getStringForKey(kPendingKey);
    if (text.empty()) return;
    const json11::Json stored = parseJsonOrNull(text);
    if (!stored.is_array()) {
        fenmo2d::log("LevelActionStatistics: the pending records do not read, left as they are");
        return;
    }
    SQLiteManager* db = SQLiteManager::getInstance();
    json11::Json::array kept;
    for (const json11::Json& object : stored.array_items()) {
        if (!object.is_object()) {
            fenmo2d::log("LevelActionStatistics: a pending entry that is no record is dropped");
            continue;
        }
        const LevelAction record = pendingRecord(object);
        const int count = db->getDataCount("SELECT * FROM level_action WHERE start_time = ?;",
                                           SQLiteValues{record.startTime});
        if (count == 1) continue; // stored meanwhile
        // The insert is told not to keep a failed record itself: it would append to the stored
        // list, which writePending(kept) replaces below.
        if (count == 0) {
            // A record that still cannot be written waits for the next start.
            if (!_insertRecord(record, kTable, false)) kept.push_back(object);
            continue;
        }
        // start_time is unique, so a count other than 0 or 1 does not settle whether the play is
        // stored, and the entry waits.
        kept.push_back(object);
    }
    writePending(kept);
}

bool LevelActionStatistics::_insertRecord(const LevelAction& record, const std::string& table,
                                          bool keepOnFailure)
{
    SQLiteManager* db = SQLiteManager::getInstance();
    const int rc = db->insertData(
        insertSql(table), SQLiteValues{record.startTime, record.endTime, int64_t{record.levelType},
                                       int64_t{record.levelId}, int64_t{record.endState}, record.playTime});
    if (rc == 0) return true;
    // Copied before anything else runs, so that the log and the analytics event both carry the
    // message of this insert.
    const std::string message = db->getErrorMsg();
    fenmo2d::log("LevelActionStatistics: insert into %s failed (%d: %s)", table.c_str(), rc, message.c_str());
    if (keepOnFailure) _saveDataToUserDefault(record);
    orvAnalytics::OrvGoogleAnalytics::getInstance()->onOrvANACustomEvent(
        kInsertErrorEvent,
        std::map<std::string, std::string>{{"errorCode", std::to_string(rc)}, {"errorMsg", message}});
    return false;
}

json11::Json LevelActionStatistics::toPendingJson(const LevelAction& record)
{
    // JSON numbers are doubles, exact up to 2^53, far above any time in seconds. The numeric
    // level_id makes pendingRecord read this as the newer form.
    return json11::Json::object{
        {"end_state", record.endState},
        {"end_time", static_cast<double>(record.endTime)},
        {"level_id", record.levelId},
        {"level_type", record.levelType},
        {"play_time", static_cast<double>(record.playTime)},
        {"start_time", static_cast<double>(record.startTime)},
    };
}

void LevelActionStatistics::_saveDataToUserDefault(const LevelAction& record)
{
    json11::Json::array list = readPending();
    list.push_back(toPendingJson(record));
    writePending(list);
}

// A play that starts and ends within the same second is refused: start 1000 and end 1000 fail the
// first test, while end 1001 passes with a play time of 1.
bool LevelActionStatistics::_checkIsCanInsert(const LevelAction& record)
{
    return record.startTime < record.endTime && record.playTime >= 1 && record.endState != -1 &&
           record.levelId > 0;
}

// State 1 begins a play and any other value ends it. The row takes level type and id from the
// start call; at the end levelId serves only as the guard. A new start replaces a running play
// without writing it.
void LevelActionStatistics::levelActionHandle(int levelType, int levelId, int state)
{
    if (levelId <= 0) return;
    fenmo2d::Scheduler* scheduler = fenmo2d::Director::getInstance()->getScheduler();
    if (state == 1) {
        // The 1 marks the play as running, which is what onPause looks for.
        _current = LevelAction{levelId, levelType, now(), 0, 1, 0};
        scheduler->resumeTarget(this);
        return;
    }
    scheduler->pauseTarget(this);
    const int64_t end = now();
    _current.endTime = end;
    // Taken from the clock, so time spent in the background counts as well; it replaces whatever
    // the timer added.
    _current.playTime = end - _current.startTime;
    _current.endState = state;
    if (_checkIsCanInsert(_current)) {
        _openDatabase();
        _insertRecord(_current, kTable, true);
        _closeDatabase();
    }
    // With levelId at 0, a second end without a start fails _checkIsCanInsert and writes no row.
    _current.levelId = 0;
    _current.levelType = 0;
    _current.startTime = 0;
    // Comes after _closeDatabase because the query opens and closes the database itself. The cast
    // drops the fraction: 87.6 is cached as 87.
    _cachedAverage = static_cast<int>(getLastLevelAverageTime(kAveragePlays));
}

// Saves a copy with end_state 0 in case the process does not come back; _current runs on
// unchanged. If the play ends normally, its row has the same start_time and the next start drops
// the copy. If not, the copy becomes a row that the queries here leave out.
void LevelActionStatistics::onPause()
{
    if (_current.endState != 1) return;
    LevelAction copy = _current;
    copy.endTime = now();
    copy.endState = 0;
    copy.playTime = copy.endTime - copy.startTime;
    _saveDataToUserDefault(copy);
}

float LevelActionStatistics::getLastFiveLevelAverageTime()
{
    // -1 means not computed yet; from then on each level end refreshes the value.
    if (_cachedAverage == -1) _cachedAverage = static_cast<int>(getLastLevelAverageTime(kAveragePlays));
    return static_cast<float>(_cachedAverage);
}

// The statement must select all columns of the present layout and have one placeholder, for the
// limit. Callers must not hold the database open, as it is closed on the way out.
std::vector<LevelAction> LevelActionStatistics::_readRows(const std::string& sql, int64_t limit)
{
    std::vector<LevelAction> rows;
    _openDatabase();
    SQLiteManager::getInstance()->getDataInfo(sql, SQLiteValues{limit}, [&rows](const SQLiteRow& row) {
        if (row.values.size() < 6) return 0;
        LevelAction record;
        record.startTime = numberOf(row.values[0]);
        record.endTime = numberOf(row.values[1]);
        record.levelType = static_cast<int>(numberOf(row.values[2]));
        record.levelId = static_cast<int>(numberOf(row.values[3]));
        record.endState = static_cast<int>(numberOf(row.values[4]));
        record.playTime = numberOf(row.values[5]);
        rows.push_back(record);
        return 0;
    });
    _closeDatabase();
    return rows;
}

// Averages over n plays even when fewer exist, each missing one counting as kMissingPlaySeconds:
// with n 5 and rows of 60, 90 and 120 the result is (270 + 2 * kMissingPlaySeconds) / 5. LIMIT
// holds the rows to n, so the number missing is not negative, and the early return keeps n from
// dividing by zero.
float LevelActionStatistics::getLastLevelAverageTime(int n)
{
    if (n <= 0) return kMissingPlaySeconds;
    const std::vector<LevelAction> rows =
        _readRows("SELECT * FROM level_action WHERE end_state != 0 AND level_id > 0 AND level_id < 10000 AND "
                  "play_time > 20 ORDER BY start_time DESC LIMIT ?;",
                  n);
    float sum = 0.f;
    for (const LevelAction& row : rows)
        sum += static_cast<float>(row.playTime);
    sum += kMissingPlaySeconds * static_cast<float>(n - static_cast<int>(rows.size()));
    return sum / static_cast<float>(n);
}

// Newest first, and without the average's bounds on level id and play time, so short plays appear
// here too.
std::vector<LevelAction> LevelActionStatistics::getLastLevelAction(int n)
{
    if (n <= 0) return {};
    return _readRows("SELECT * FROM level_action WHERE end_state != 0 ORDER BY start_time DESC LIMIT ?;", n);
}
