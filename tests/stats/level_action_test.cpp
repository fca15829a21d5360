/*
 * Checks the log of level plays, a SQLite table with one row per play, and the pending list in
 * UserDefault beside it. State 1 opens a play and another state ends it and inserts its row. A
 * pause during a play, or an insert that fails, puts a copy on the pending list, and the next
 * start writes that copy or drops it if its start time is already stored. The tests look at the
 * database through a connection of their own and use kill() to stand for the end of a process.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KilledChild.h"
#include "base/UserDefault.h"
#include "stats_fixture.h"

using fenmo2d::UserDefault;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class LevelActionTest : public stats_test::StatsTest
{
  protected:
    std::string dbPath() const { return dir + "writable/" + LevelActionStatistics::kDatabaseFile; }

    // Runs SQL on the database file itself, outside the unit; every value as text ("NULL" for null).
    Rows sql(const std::string& text) const
    {
        Rows rows;
        sqlite3* db = nullptr;
        // Opening creates a missing file, so the migration tests can use this to lay down an older
        // database before the unit starts. The directory has to exist already.
        EXPECT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        sqlite3_exec(
            db, text.c_str(),
            [](void* out, int n, char** values, char**) {
                std::vector<std::string> row;
                for (int i = 0; i < n; ++i)
                    row.push_back(values[i] ? values[i] : "NULL");
                static_cast<Rows*>(out)->push_back(row);
                // Any other value would make sqlite3_exec stop after this row and report an abort.
                return 0;
            },
            &rows, &error);
        EXPECT_EQ(error, nullptr) << text << ": " << (error ? error : "");
        // The message belongs to SQLite and is freed only after the check above has printed it;
        // freeing null does nothing.
        sqlite3_free(error);
        sqlite3_close(db);
        return rows;
    }

    // Sorted by start time, so back() is the newest play.
    Rows table() const { return sql("SELECT * FROM level_action ORDER BY start_time;"); }

    // The first call after a restart also does the start-up work: it opens or migrates the table
    // and works off the pending list. That is why some tests call la() for this alone.
    LevelActionStatistics* la() { return LevelActionStatistics::getInstance(); }

    // One play of `seconds` ending in `state`.
    void play(int levelId, double seconds, int state, int levelType = 1)
    {
        la()->levelActionHandle(levelType, levelId, 1);
        wall += seconds;
        la()->levelActionHandle(levelType, levelId, state);
        // Start times are the primary key. The extra second keeps the next play from starting in
        // the same second as a play of 0 s would end.
        wall += 1;
    }

    static std::string pending()
    {
        return UserDefault::getInstance()->getStringForKey(LevelActionStatistics::kPendingKey, "<none>");
    }

    // The process ends without a save; the next one starts the unit anew.
    void kill()
    {
        restartStats();
        // Creating the instance right away runs the replay of the pending list, so a test can
        // check its result directly after kill().
        la();
    }
};

TEST_F(LevelActionTest, TheTableIsCreatedWithItsSixColumnsAndRefusesASecondRowOfOneStartTime)
{
    la();
    // The last value of a row is 1 for a primary key column: start_time alone identifies a play,
    // which is what makes a second row of the same second fail.
    const Rows columns = sql("PRAGMA table_info(level_action);");
    // cid, name, type, notnull, default, pk
    const Rows expected = {
        {"0", "start_time", "INTEGER", "1", "NULL", "1"}, {"1", "end_time", "INTEGER", "1", "NULL", "0"},
        {"2", "level_type", "INTEGER", "1", "NULL", "0"}, {"3", "level_id", "INTEGER", "1", "NULL", "0"},
        {"4", "end_state", "INTEGER", "1", "NULL", "0"},  {"5", "play_time", "INTEGER", "1", "NULL", "0"},
    };
    EXPECT_EQ(columns, expected);

    play(12, 40, 2, 3);
    ASSERT_EQ(table(), (Rows{{"1700000000", "1700000040", "3", "12", "2", "40"}}));
    EXPECT_EQ(la()->getCurrentAction().levelId, 0) << "an end clears the level of the current record";

    // The same start second again: refused, kept as pending, and the analytics event raised.
    wall = 1700000000.0;
    play(13, 30, 3);
    EXPECT_EQ(table().size(), 1u);
    // The copy holds all six columns, with its keys in alphabetical order, so the next start could
    // insert it without anything else.
    EXPECT_EQ(pending(), "[{\"end_state\":3,\"end_time\":1700000030,\"level_id\":13,\"level_type\":1,"
                         "\"play_time\":30,\"start_time\":1700000000}]");
    // The next start finds the start time stored and drops the copy.
    kill();
    EXPECT_EQ(table().size(), 1u);
    EXPECT_EQ(pending(), "[]");
}

TEST_F(LevelActionTest, TheAverageCountsMissingPlaysAsFiftySecondsAndOnlyQualifyingRows)
{
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 50.f) << "no plays";
    play(5, 30, 2);
    play(6, 40, 3);
    play(7, 60, 4);
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 46.f) << "(130 + 2 x 50) / 5";
    // With three plays asked for and three there, nothing is filled up with 50 s, and this method
    // does not cut the result: 130 / 3 = 43.33.
    EXPECT_FLOAT_EQ(la()->getLastLevelAverageTime(3), 130.f / 3);

    // Plays that do not count: 20 s or less, level 10000 or more.
    play(8, 20, 2);
    play(10000, 90, 2);
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 46.f);
    // Six more plays of 25 s: only the newest five count, and the average is cut to a whole number.
    for (int i = 0; i < 6; ++i)
        play(20 + i, 25, 2);
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 25.f);
    play(30, 27, 2); // (27 + 4 x 25) / 5 = 25.4
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 25.f);
    EXPECT_FLOAT_EQ(la()->getLastLevelAverageTime(5), 25.4f);

    // The newest play comes first: level 30, then level 25, the last one of the loop (20 + 5).
    const std::vector<LevelAction> newest = la()->getLastLevelAction(2);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].levelId, 30);
    EXPECT_EQ(newest[1].levelId, 25);
}

TEST_F(LevelActionTest, RecordsThatCannotBeRowsAreDroppedWithoutDatabaseWork)
{
    struct Case
    {
        const char* what;
        LevelAction record;
        bool insertable;
    };
    // The values are level id, level type, start, end, end state and play time. One second between
    // start and end is the least that makes a row.
    const Case cases[] = {
        {"a finished play", {3, 1, 100, 130, 2, 30}, true},
        {"a one-second play", {3, 1, 100, 101, 2, 1}, true},
        {"same-second end", {3, 1, 100, 100, 2, 0}, false},
        {"end before start", {3, 1, 100, 99, 2, 1}, false},
        {"no state", {3, 1, 100, 130, -1, 30}, false},
        {"level id 0", {0, 1, 100, 130, 2, 30}, false},
        {"no start", {3, 1, 0, 0, 2, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelActionStatistics::_checkIsCanInsert(c.record), c.insertable) << c.what;

    la()->levelActionHandle(1, 0, 1);
    la()->levelActionHandle(1, -2, 1);
    EXPECT_EQ(la()->getCurrentAction().endState, -1) << "level ids of 0 or less are ignored";
    // Level 4 was not started, so there is no start time and nothing to insert.
    la()->levelActionHandle(1, 4, 2);
    EXPECT_TRUE(table().empty()) << "an end without a start";
    // Start and end share one clock value. The play lasts 0 s and fails the check that the end
    // lies after the start.
    la()->levelActionHandle(1, 4, 1);
    la()->levelActionHandle(1, 4, 2);
    EXPECT_TRUE(table().empty()) << "an end in the start's second";
    // Such records are dropped for good. The pending list is for valid records the database did
    // not take, so a bad one would only come back at each start.
    EXPECT_EQ(pending(), "<none>");
}

TEST_F(LevelActionTest, ABackgroundKeepsAPendingCopyThatTheNextStartWritesOrDrops)
{
    // Killed during a level: the next start writes the copy with end state 0; it never counts.
    la()->levelActionHandle(2, 9, 1);
    wall += 35;
    advance(2);
    EXPECT_EQ(la()->getCurrentAction().playTime, 1) << "the timer ticks once";
    la()->onPause();
    // 35 s plus the 2 s of advance() make 37. The stored play time is the end minus the start, not
    // the 1 that the timer has counted.
    EXPECT_EQ(pending(), "[{\"end_state\":0,\"end_time\":1700000037,\"level_id\":9,\"level_type\":2,"
                         "\"play_time\":37,\"start_time\":1700000000}]");
    kill();
    EXPECT_EQ(table(), (Rows{{"1700000000", "1700000037", "2", "9", "0", "37"}}));
    EXPECT_EQ(pending(), "[]");
    // At 37 s the play would be long enough, but a row with end state 0 is left out of the
    // average.
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 50.f);

    // Background, then finished in the same session: the finished row, and the copy dropped at the next
    // start.
    wall = 1700001000.0;
    la()->levelActionHandle(1, 10, 1);
    wall += 30;
    la()->onPause();
    wall += 30;
    // The finished row goes in during the session. At the next start the 30 s copy has the same
    // start time and is dropped, so it cannot replace the 60 s row.
    la()->levelActionHandle(1, 10, 2);
    kill();
    // The clock ran on through the pause, so the row holds 60 s from start to end.
    EXPECT_EQ(table().back(), (std::vector<std::string>{"1700001000", "1700001060", "1", "10", "2", "60"}));
    EXPECT_EQ(table().size(), 2u);
    EXPECT_EQ(pending(), "[]");

    // Two backgrounds in one play, then killed: the first copy is written, the second dropped.
    wall = 1700002000.0;
    la()->levelActionHandle(1, 11, 1);
    wall += 25;
    la()->onPause();
    wall += 25;
    // Adds a second copy, now with 50 s, under the same start time. The replay goes in list order,
    // so the 25 s copy takes the row.
    la()->onPause();
    kill();
    EXPECT_EQ(table().back(), (std::vector<std::string>{"1700002000", "1700002025", "1", "11", "0", "25"}));
    EXPECT_EQ(table().size(), 3u);
    EXPECT_EQ(pending(), "[]");

    // A background outside a play keeps nothing.
    la()->onPause();
    EXPECT_EQ(pending(), "[]");
}

TEST_F(LevelActionTest, AChildProcessKilledInMidLevelKeepsItsRecord)
{
    // Creates the table in this process first, so the child works on a finished database.
    la();
    // Changes the child makes to `wall` and to the singleton stay in its own process. What it
    // leaves behind is what it wrote to disk.
    ASSERT_TRUE(fenmo2d::test::runAndKillChild([this] {
        la()->levelActionHandle(1, 42, 1);
        wall += 75;
        la()->onPause();
        la()->onPause(); // the kill lands while the level is still open
    }));
    // The two pauses in the same second left two equal copies; the first makes the row and the
    // second is dropped.
    kill();
    EXPECT_EQ(table(), (Rows{{"1700000000", "1700000075", "1", "42", "0", "75"}}));
    EXPECT_EQ(pending(), "[]");
}

TEST_F(LevelActionTest, TheOlderLayoutIsMigratedKeepingItsTenNewestFinishedRows)
{
    std::filesystem::create_directories(dir + "writable");
    // The older layout has one text column, "type_id", where the present one has two numbers:
    // "1_102" becomes level type 1 and level id 102.
    std::string old = "CREATE TABLE level_action (start_time INTEGER PRIMARY KEY, end_time INTEGER NOT NULL,"
                      " level TEXT NOT NULL, end_state INTEGER NOT NULL, play_time INTEGER NOT NULL);";
    // Start times 1000..1013; 1013 and 1011 are cut-off plays (end state 0), so the ten
    // newest finished rows are 1002..1012 without 1011.
    for (int i = 0; i < 14; ++i) {
        // The finished rows get the states 2 to 4 in turn, so a mixed-up column or row would show
        // in the expected table.
        const int state = (i == 13 || i == 11) ? 0 : 2 + i % 3;
        old += "INSERT INTO level_action VALUES (" + std::to_string(1000 + i) + ", " +
               std::to_string(1030 + i) + ", '" + std::to_string(1 + i % 2) + "_" + std::to_string(100 + i) +
               "', " + std::to_string(state) + ", 30);";
    }
    // Must run before la(), whose start-up work finds the old layout and migrates it.
    sql(old);
    // A pending record of the older form ("type_id") from the same install.
    UserDefault::getInstance()->setStringForKey(
        LevelActionStatistics::kPendingKey,
        "[{\"end_state\":0,\"end_time\":2050,\"level_id\":\"2_77\",\"play_time\":50,\"start_time\":2000}]");

    la();
    // The helper table of the migration must not be left behind.
    EXPECT_EQ(sql("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;"),
              (Rows{{"level_action"}}));
    const Rows rows = table();
    // Twelve of the fourteen rows are finished, and the two oldest, 1000 and 1001, fall out. The
    // pending play comes on top as the eleventh row, its "2_77" split the same way.
    const Rows expected = {
        {"1002", "1032", "1", "102", "4", "30"}, {"1003", "1033", "2", "103", "2", "30"},
        {"1004", "1034", "1", "104", "3", "30"}, {"1005", "1035", "2", "105", "4", "30"},
        {"1006", "1036", "1", "106", "2", "30"}, {"1007", "1037", "2", "107", "3", "30"},
        {"1008", "1038", "1", "108", "4", "30"}, {"1009", "1039", "2", "109", "2", "30"},
        {"1010", "1040", "1", "110", "3", "30"}, {"1012", "1042", "1", "112", "2", "30"},
        {"2000", "2050", "2", "77", "0", "50"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(pending(), "[]");

    // A second start finds the new layout and changes nothing.
    kill();
    EXPECT_EQ(table(), expected);
}

TEST_F(LevelActionTest, AMigrationCutOffBetweenItsDropAndItsRenameIsFinished)
{
    std::filesystem::create_directories(dir + "writable");
    // Only the new table exists, as after a drop of the old one without the rename. Its row is
    // then the sole copy of the data.
    sql("CREATE TABLE level_actionNew (start_time INTEGER PRIMARY KEY, end_time INTEGER NOT NULL, level_type "
        "INTEGER NOT NULL, level_id INTEGER NOT NULL, end_state INTEGER NOT NULL, play_time INTEGER NOT "
        "NULL);"
        "INSERT INTO level_actionNew VALUES (5, 35, 1, 3, 2, 30);");
    la();
    // The row is still there, so the start renamed the table. Creating an empty level_action
    // instead would have lost it.
    EXPECT_EQ(table(), (Rows{{"5", "35", "1", "3", "2", "30"}}));
    EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE name = 'level_actionNew';"), (Rows{{"0"}}));
}

TEST_F(LevelActionTest, AFailedInsertRaisesTheAnalyticsEventAndWaitsInThePendingStore)
{
    // The database cannot be opened: a directory stands where its file should be.
    std::filesystem::create_directories(dbPath());
    play(15, 33, 3, 2);
    EXPECT_EQ(pending(), "[{\"end_state\":3,\"end_time\":1700000033,\"level_id\":15,\"level_type\":2,"
                         "\"play_time\":33,\"start_time\":1700000000}]");
    // Without a database there are no rows to average, so the five missing plays count 50 s each.
    EXPECT_EQ(la()->getLastFiveLevelAverageTime(), 50.f);
    const auto events = analyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, std::string("ANA_kce_") + LevelActionStatistics::kInsertErrorEvent);
    EXPECT_EQ(events.back().params["orvctm_event_name"].string_value(),
              LevelActionStatistics::kInsertErrorEvent);
    // Only an error other than 0 is asked for; the exact code is left open.
    EXPECT_NE(events.back().params["orvctm_errorCode"].string_value(), "0");
    EXPECT_TRUE(events.back().params["orvctm_errorMsg"].is_string());

    // The next start, still without a database, keeps the record; the one after it writes it.
    kill();
    // The replay fails as well, and the copy must stay on the list when it does.
    EXPECT_NE(pending(), "[]");
    // The path is a directory here. With it gone, the next start can create the file and the table
    // and then write the record.
    std::filesystem::remove_all(dbPath());
    kill();
    EXPECT_EQ(table(), (Rows{{"1700000000", "1700000033", "2", "15", "3", "33"}}));
    EXPECT_EQ(pending(), "[]");
}

TEST_F(LevelActionTest, ARecordThatFailsItsReplayInsertIsKeptForTheNextStart)
{
    // The trigger needs an existing table, so the unit has to start before it is added.
    la();
    // Lets the database open and be read but refuses each insert, so the replay itself fails.
    // SQLite reports the abort as a constraint error with the given text.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON level_action BEGIN SELECT RAISE(ABORT, 'disk is full'); "
        "END;");
    la()->levelActionHandle(1, 8, 1);
    wall += 44;
    la()->onPause();
    // The first pass over the pending list, with the trigger in place: the insert fails and raises
    // the event checked below.
    kill();
    const auto events = analyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().params["orvctm_errorCode"].string_value(), std::to_string(SQLITE_CONSTRAINT));
    EXPECT_EQ(events.back().params["orvctm_errorMsg"].string_value(), "disk is full");
    EXPECT_EQ(pending(), "[{\"end_state\":0,\"end_time\":1700000044,\"level_id\":8,\"level_type\":1,"
                         "\"play_time\":44,\"start_time\":1700000000}]")
        << "kept once, not lost and not doubled";

    // With the trigger gone the same copy goes in at the next start and leaves the list.
    sql("DROP TRIGGER refuse;");
    kill();
    EXPECT_EQ(table(), (Rows{{"1700000000", "1700000044", "1", "8", "0", "44"}}));
    EXPECT_EQ(pending(), "[]");
}

TEST_F(LevelActionTest, APendingStoreThatDoesNotReadIsLeftAsItIs)
{
    struct Case
    {
        const char* stored;
        const char* after;
    };
    // The first three are not a readable list and are left untouched. The last one is a list whose
    // entries are not records, so they are dropped and an empty list is stored.
    const Case cases[] = {
        {"", ""},
        {"{\"end_state\":0", "{\"end_state\":0"},
        {"{\"not\":\"a list\"}", "{\"not\":\"a list\"}"},
        {"[1,\"x\"]", "[]"},
    };
    for (const Case& c : cases) {
        UserDefault::getInstance()->setStringForKey(LevelActionStatistics::kPendingKey, c.stored);
        // Written out first, so that the restart meets exactly this text.
        UserDefault::getInstance()->flush();
        kill();
        EXPECT_EQ(pending(), c.after) << c.stored;
        EXPECT_TRUE(table().empty()) << c.stored;
    }
}

} // namespace
