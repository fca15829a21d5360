/*
 * Exercises SQLiteManager on real database files: creating, migrating and renaming tables,
 * counting, binding values, row callbacks and the closed state. The fixture opens a fresh file on
 * the shared instance before a test and destroys the instance afterwards, so tests do not see each
 * other's tables. Results show in the return value, in getErrorCode() and in getErrorMsg(), and
 * the last two describe the latest call, so they must be read before the next one. Where the file
 * itself matters, rowsElsewhere() reads it through a connection of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "TamblinClass/Tool/SQLiteManager.h"

namespace {

// A fresh "database.db" of its own per test, open on the shared wrapper.
class SQLiteTest : public ::testing::Test
{
  protected:
    // The folder carries the suite and test name, so two tests do not share a file. It is emptied
    // first, because tables left by an earlier run would make the CREATE TABLE statements fail.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(PLUMORA_TEST_OUT) + "/sdk/" + info->test_suite_name() + "." + info->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir + "database.db";
        db = SQLiteManager::getInstance();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on an
        // open database.
        ASSERT_EQ(db->initDB(path), SQLITE_OK);
    }
    // Runs even when a test stopped at an ASSERT, so the shared instance does not carry over into
    // the next test.
    void TearDown() override { SQLiteManager::destroyInstance(); }

    // The rows of a query through a second, independent connection.
    std::vector<std::vector<std::string>> rowsElsewhere(const std::string& sql)
    {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        // When the prepare fails, stmt stays null and the loop is skipped; sqlite3_finalize()
        // accepts null.
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The text is fetched before its byte count, so the count belongs to the text form
                // of the value. Building the string with that count keeps zero bytes inside it. A
                // null pointer here is an SQL NULL.
                const unsigned char* t = sqlite3_column_text(stmt, i);
                row.emplace_back(t ? std::string(reinterpret_cast<const char*>(t),
                                                 static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
                                   : "NULL");
            }
            rows.push_back(row);
        }
        // Must come before the close: with a statement still open, sqlite3_close() returns
        // SQLITE_BUSY and leaves the connection open.
        sqlite3_finalize(stmt);
        sqlite3_close(other);
        return rows;
    }

    std::string dir;
    std::string path;
    // The shared instance; SQLiteManager owns it, so the fixture does not delete it.
    SQLiteManager* db = nullptr;
};

// The layout without level_type. The one below has it as the third column and uses another table
// name, so both tables can exist while the rows are copied.
constexpr const char* kCreateOld =
    "CREATE TABLE level_action (start_time INTEGER, end_time INTEGER, level_id "
    "INTEGER, end_state INTEGER, play_time INTEGER);";
constexpr const char* kCreateNew =
    "CREATE TABLE level_actionNew (start_time INTEGER, end_time INTEGER, level_type "
    "INTEGER, level_id INTEGER, end_state INTEGER, play_time INTEGER);";

TEST_F(SQLiteTest, TablesAndColumnsAppearAndTheLayoutMigrates)
{
    EXPECT_FALSE(db->tableIsExist("level_action"));
    EXPECT_FALSE(db->tableColumnIsExist("level_action", "level_type"));
    // A missing table, or a column of a missing table, is an ordinary "no" and not an error.
    EXPECT_EQ(db->getErrorCode(), SQLITE_OK);

    ASSERT_EQ(db->createTable(kCreateOld, "level_action"), SQLITE_OK);
    EXPECT_TRUE(db->tableIsExist("level_action"));
    EXPECT_TRUE(db->tableColumnIsExist("level_action", "level_id"));
    EXPECT_FALSE(db->tableColumnIsExist("level_action", "level_type"));
    EXPECT_FALSE(db->tableColumnIsExist("level_action", "LEVEL_ID")) << "column names compare exactly";
    // Names compare as a whole, so the beginning of an existing name does not match.
    EXPECT_FALSE(db->tableIsExist("level"));

    // The rebuild: a new table, the old one dropped, the new one renamed.
    ASSERT_EQ(db->insertData("INSERT INTO level_action VALUES (100, 160, 3, 1, 60);"), SQLITE_OK);
    ASSERT_EQ(db->createTable(kCreateNew, "level_actionNew"), SQLITE_OK);
    // The old rows have no level_type, so the SELECT supplies the constant 2 in its place: (100,
    // 160, 3, 1, 60) becomes (100, 160, 2, 3, 1, 60). The copy has to run before the old table is
    // dropped.
    ASSERT_EQ(
        db->insertData("INSERT INTO level_actionNew SELECT start_time, end_time, 2, level_id, end_state, "
                       "play_time FROM level_action;"),
        SQLITE_OK);
    // The drop frees the name level_action; the rename would fail while a table still bears it.
    ASSERT_EQ(db->deleteTable("DROP TABLE level_action", "level_action"), SQLITE_OK);
    ASSERT_EQ(db->alterTableName("level_actionNew", "level_action"), SQLITE_OK);
    EXPECT_TRUE(db->tableColumnIsExist("level_action", "level_type"));
    EXPECT_FALSE(db->tableIsExist("level_actionNew"));
    // Closed first, so that the second connection sees what is in the file and not what this one
    // might still hold.
    db->closeDB();
    EXPECT_EQ(rowsElsewhere("SELECT * FROM level_action"),
              (std::vector<std::vector<std::string>>{{"100", "160", "2", "3", "1", "60"}}));
}

TEST_F(SQLiteTest, CountsResultCodesAndMessages)
{
    ASSERT_EQ(db->createTable(kCreateOld, "level_action"), SQLITE_OK);
    // 200 goes in twice, so the expected count of 2 tells counting rows from merely finding one.
    for (int t : {100, 200, 200, 300})
        ASSERT_EQ(db->insertData("INSERT INTO level_action VALUES (?, 0, 1, 1, 30)", {int64_t(t)}),
                  SQLITE_OK);

    struct Case
    {
        const char* sql;
        SQLiteValues values; // the bound overload when not empty
        int count;
        int code;
        const char* message; // part of the error message
    };
    // A failed count is -1, which keeps it apart from 0 for no match. Binding nullptr finds
    // nothing without being an error, because in SQL a comparison with NULL is not true for any
    // row. The bound overload refuses a wrong number of values and a text with a second statement,
    // each with its own code.
    const Case cases[] = {
        {"SELECT * FROM level_action WHERE start_time = 200;", {}, 2, SQLITE_OK, ""},
        {"SELECT * FROM level_action WHERE start_time = 999;", {}, 0, SQLITE_OK, ""},
        {"SELECT * FROM level_action WHERE start_time = ?", {int64_t(200)}, 2, SQLITE_OK, ""},
        {"SELECT * FROM level_action WHERE start_time = ?", {int64_t(5)}, 0, SQLITE_OK, ""},
        {"SELECT * FROM level_action WHERE start_time = ?", {nullptr}, 0, SQLITE_OK, ""},
        {"SELECT * FORM level_action;", {}, -1, SQLITE_ERROR, "syntax error"},
        {"SELECT * FROM no_such_table;", {}, -1, SQLITE_ERROR, "no such table"},
        {"SELECT * FORM level_action WHERE start_time = ?", {int64_t(1)}, -1, SQLITE_ERROR, "syntax error"},
        {"SELECT * FROM level_action WHERE start_time = ?",
         {int64_t(1), int64_t(2)},
         -1,
         SQLITE_RANGE,
         "2 values for 1 parameters"},
        {"SELECT * FROM level_action; DELETE FROM level_action",
         {nullptr},
         -1,
         SQLITE_MISUSE,
         "one statement"},
    };
    for (const auto& c : cases) {
        // An empty list picks the plain overload. The case with the DELETE carries a nullptr just
        // to reach the bound one, although its text has no placeholder.
        const int count = c.values.empty() ? db->getDataCount(c.sql) : db->getDataCount(c.sql, c.values);
        EXPECT_EQ(count, c.count) << c.sql;
        EXPECT_EQ(db->getErrorCode(), c.code) << c.sql;
        // An empty message in the table is a check too: after a success the error text must be
        // empty.
        if (*c.message) {
            EXPECT_NE(db->getErrorMsg().find(c.message), std::string::npos)
                << c.sql << ": " << db->getErrorMsg();
        } else {
            EXPECT_EQ(db->getErrorMsg(), "") << c.sql;
        }
    }
    // The refused second statement did not run.
    EXPECT_EQ(db->getDataCount("SELECT * FROM level_action"), 4);
}

TEST_F(SQLiteTest, ValuesWithQuotesAndZeroBytesRoundTrip)
{
    ASSERT_EQ(db->createTable("CREATE TABLE notes (id INTEGER, body TEXT, ratio REAL, gone TEXT)", "notes"),
              SQLITE_OK);
    // Pasted into the SQL text, the quote and the parenthesis would end the value and the DROP
    // would run as a statement. Bound, all of it stays one value.
    const char raw[] = "it's \"quoted\"'); DROP TABLE notes; --\0after the zero";
    // The length is given because a string built from the pointer alone would end at the zero byte
    // in the middle. The 1 taken off is the terminator that the compiler adds to the literal.
    const std::string body(raw, sizeof(raw) - 1);
    ASSERT_NE(body.find('\0'), std::string::npos);
    ASSERT_EQ(db->insertData("INSERT INTO notes VALUES (?, ?, ?, ?)", {int64_t(-7), body, 0.25, nullptr}),
              SQLITE_OK);
    std::vector<SQLiteRow> rows;
    ASSERT_EQ(db->getDataInfo("SELECT id, body, ratio, gone FROM notes WHERE body = ?", {body},
                              [&rows](const SQLiteRow& row) {
                                  rows.push_back(row);
                                  return 0;
                              }),
              SQLITE_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].names, (std::vector<std::string>{"id", "body", "ratio", "gone"}));
    // Values arrive as text whatever the column type, the integer -7 as "-7" and the real 0.25 as
    // "0.25". An SQL NULL arrives as nullopt, which keeps it apart from an empty text.
    EXPECT_EQ(rows[0].values[0], "-7");
    EXPECT_EQ(rows[0].values[1], body);
    EXPECT_EQ(rows[0].values[2], "0.25");
    EXPECT_EQ(rows[0].values[3], std::nullopt);
    // The same text up to the zero byte is another value.
    EXPECT_EQ(db->getDataCount("SELECT * FROM notes WHERE body = ?", {body.substr(0, body.find('\0'))}), 0);
    // Values fill the placeholders from left to right, so 8 is the new id and body selects the
    // row.
    EXPECT_EQ(db->updateData("UPDATE notes SET id = ? WHERE body = ?", {int64_t(8), body}), SQLITE_OK);
    EXPECT_EQ(db->getDataCount("SELECT * FROM notes WHERE id = 8"), 1);
    EXPECT_EQ(db->deleteData("DELETE FROM notes WHERE body = ?", {body}), SQLITE_OK);
    EXPECT_EQ(db->getDataCount("SELECT * FROM notes"), 0);
}

TEST_F(SQLiteTest, NamesAreIdentifiersNeverSql)
{
    ASSERT_EQ(db->createTable("CREATE TABLE keep (x INTEGER)", "keep"), SQLITE_OK);
    // Within double quotes SQL writes a quote as two, so this makes the table a"b'c with the
    // column we"ird. The second argument is the bare name, without the SQL quoting.
    ASSERT_EQ(db->createTable("CREATE TABLE \"a\"\"b'c\" (\"we\"\"ird\" INTEGER)", "a\"b'c"), SQLITE_OK);
    struct Case
    {
        std::string table;
        std::string column;
        bool table_exists;
        bool column_exists;
    };
    // Several of these names would change a query if pasted into it: x' or '1'='1 would make a
    // comparison of names true for any table. Here they are names that no table has. The string of
    // five bytes is "keep" plus a zero byte and must not match the table keep by being cut at the
    // zero.
    const Case cases[] = {
        {"a\"b'c", "we\"ird", true, true},
        {"x' or '1'='1", "x", false, false},
        {"keep') --", "x", false, false},
        {"keep", "x", true, true},
        {"keep); DROP TABLE keep; --", "x", false, false},
        {std::string("keep\0", 5), "x", false, false},
        {"", "", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db->tableIsExist(c.table), c.table_exists) << c.table;
        EXPECT_EQ(db->tableColumnIsExist(c.table, c.column), c.column_exists) << c.table;
    }
    // Renames take any name; a name that is SQL stays a name.
    const std::string odd = "b\"; DROP TABLE keep; --";
    EXPECT_EQ(db->alterTableName("a\"b'c", odd), SQLITE_OK);
    EXPECT_TRUE(db->tableIsExist(odd));
    EXPECT_FALSE(db->tableIsExist("a\"b'c"));
    EXPECT_EQ(db->alterTableName("a", "b"), SQLITE_ERROR);
    EXPECT_NE(db->getErrorMsg().find("no such table"), std::string::npos) << db->getErrorMsg();
    // The table is still there after the names above that contain DROP TABLE keep.
    EXPECT_TRUE(db->tableIsExist("keep"));
    EXPECT_EQ(SQLiteManager::quoteIdentifier("x\"y"), "\"x\"\"y\"");
}

// A row callback of the kind sqlite3_exec() takes: context is the pointer given to getDataInfo(),
// here the vector of rows. A row becomes text such as "a=1;b=one;", with a null pointer in values
// shown as NULL. It returns 1 once two rows are collected, which stops the query, and 0 before
// that.
int collectRow(void* context, int columns, char** values, char** names)
{
    auto* rows = static_cast<std::vector<std::string>*>(context);
    std::string row;
    for (int i = 0; i < columns; ++i)
        row += std::string(names[i]) + "=" + (values[i] ? values[i] : "NULL") + ";";
    rows->push_back(row);
    return rows->size() == 2 ? 1 : 0;
}

TEST_F(SQLiteTest, RowCallbacksSeeEachRowAndMayStop)
{
    // The plain overload runs a text of several statements, so one call creates the table and
    // fills it.
    ASSERT_EQ(
        db->insertData("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'one'), (2, NULL), "
                       "(3, 'three');"),
        SQLITE_OK);
    std::vector<std::string> rows;
    EXPECT_EQ(db->getDataInfo("SELECT a, b FROM t ORDER BY a", collectRow, &rows), SQLITE_ABORT);
    // The row on which the callback stops has already been delivered; the third is not reached.
    EXPECT_EQ(rows, (std::vector<std::string>{"a=1;b=one;", "a=2;b=NULL;"}));
    EXPECT_NE(db->getErrorMsg(), "");

    int seen = 0;
    // The overload with bound values keeps the same rule: a callback that returns something other
    // than 0 ends the query with SQLITE_ABORT.
    EXPECT_EQ(db->getDataInfo("SELECT a FROM t ORDER BY a", {},
                              [&seen](const SQLiteRow&) { return ++seen == 1 ? 1 : 0; }),
              SQLITE_ABORT);
    EXPECT_EQ(seen, 1);
    // A success clears the message of the failure before.
    EXPECT_EQ(db->getDataCount("SELECT a FROM t"), 3);
    EXPECT_EQ(db->getErrorMsg(), "");
    EXPECT_EQ(db->getErrorCode(), SQLITE_OK);
}

TEST_F(SQLiteTest, ClosedConnectionRefusesAndACloseFromACallbackWaits)
{
    ASSERT_EQ(db->insertData("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1), (2), (3);"), SQLITE_OK);

    // Closing from a row callback: the query ends, then the connection closes.
    int seen = 0;
    EXPECT_EQ(db->getDataInfo("SELECT a FROM t", {},
                              [&](const SQLiteRow&) {
                                  if (++seen == 1) {
                                      // The wrapper counts as closed from here on, so the insert
                                      // below is refused. The running query is not cut short: the
                                      // other two rows still arrive and it returns SQLITE_OK.
                                      db->closeDB();
                                      EXPECT_EQ(db->insertData("INSERT INTO t VALUES (9)"), SQLITE_MISUSE);
                                  }
                                  return 0;
                              }),
              SQLITE_OK);
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(db->isOpen());

    struct Case
    {
        const char* what;
        // The methods return codes, counts or booleans, so each call is wrapped to give an int; a
        // false becomes 0.
        std::function<int()> run;
        int expected;
    };
    const Case cases[] = {
        {"insert", [&] { return db->insertData("INSERT INTO t VALUES (4)"); }, SQLITE_MISUSE},
        {"bound insert", [&] { return db->insertData("INSERT INTO t VALUES (?)", {int64_t(4)}); },
         SQLITE_MISUSE},
        {"count", [&] { return db->getDataCount("SELECT * FROM t"); }, -1},
        {"table", [&] { return int(db->tableIsExist("t")); }, 0},
        {"column", [&] { return int(db->tableColumnIsExist("t", "a")); }, 0},
        {"rename", [&] { return db->alterTableName("t", "u"); }, SQLITE_MISUSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), c.expected) << c.what;
        // A false from tableIsExist() can mean a missing table or a closed connection, and the
        // error code tells the two apart.
        EXPECT_EQ(db->getErrorCode(), SQLITE_MISUSE) << c.what;
        EXPECT_EQ(db->getErrorMsg(), "database is not open") << c.what;
    }
    EXPECT_EQ(db->closeDB(), SQLITE_OK) << "closing twice is harmless";

    // Nothing changed; the data is on disk.
    ASSERT_EQ(db->initDB(path), SQLITE_OK);
    // Rows 1, 2 and 3 are left: neither the 9 from inside the callback nor the 4 from the table
    // above was stored.
    EXPECT_EQ(db->getDataCount("SELECT * FROM t"), 3);

    // Opening another file closes this one first; a path that cannot be opened leaves it closed.
    EXPECT_EQ(db->initDB(dir + "missing/folder/database.db"), SQLITE_CANTOPEN);
    // SQLite creates a missing file but not missing folders, which is why this open fails.
    EXPECT_FALSE(db->isOpen());
    EXPECT_NE(db->getErrorMsg(), "");
    // There is no falling back to the file that was open before: the count is -1 and not 3.
    EXPECT_EQ(db->getDataCount("SELECT * FROM t"), -1);
}

} // namespace
