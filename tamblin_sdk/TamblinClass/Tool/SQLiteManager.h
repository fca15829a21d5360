#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// One value bound to a '?' of a prepared statement. Text keeps every byte, NUL included.
using SQLiteValue = std::variant<std::nullptr_t, int64_t, double, std::string>;
using SQLiteValues = std::vector<SQLiteValue>;

// One result row of a prepared statement: column names and values (nullopt for
// SQL NULL; numbers as SQLite writes them in text).
struct SQLiteRow
{
    std::vector<std::string> names;
    std::vector<std::optional<std::string>> values;
};

// A thin wrapper around one SQLite connection. Every operation that runs a
// statement keeps SQLite's result code (0 success) and, on failure, its error
// message; nothing is logged here. The operations that take bare SQL text run
// it with sqlite3_exec and are meant for constant SQL; anything that comes from
// elsewhere goes in as bound values of the overloads taking SQLiteValues, and
// table and column names are quoted as identifiers. Main thread only; never
// destroyed in the program.
class SQLiteManager
{
  public:
    // sqlite3_exec's row callback: context, column count, column texts, column names; 0 goes on.
    using ExecCallback = int (*)(void* context, int columns, char** values, char** names);
    // A prepared statement's row handler; 0 goes on, anything else stops the query.
    using RowHandler = std::function<int(const SQLiteRow& row)>;

    static SQLiteManager* getInstance();
    // Tests only: closes the connection and drops the instance.
    static void destroyInstance();

    // Opens the database file, creating it when missing; an open connection is closed first.
    int initDB(const std::string& path);
    // Closes the connection; a close asked for while a statement runs (from its
    // row callback) takes effect when the statement ends.
    int closeDB();
    bool isOpen() const { return _db != nullptr; }

    // Constant SQL, run with sqlite3_exec. The table name is not used.
    int createTable(const std::string& sql, const std::string& tableName);
    int deleteTable(const std::string& sql, const std::string& tableName);
    int insertData(const std::string& sql);
    int updateData(const std::string& sql);
    int deleteData(const std::string& sql);
    // Rows the query returns; -1 when it fails.
    int getDataCount(const std::string& sql);
    int getDataInfo(const std::string& sql, ExecCallback callback, void* context);

    // One statement with its '?' bound to values in order.
    int insertData(const std::string& sql, const SQLiteValues& values);
    int updateData(const std::string& sql, const SQLiteValues& values);
    int deleteData(const std::string& sql, const SQLiteValues& values);
    int getDataCount(const std::string& sql, const SQLiteValues& values);
    int getDataInfo(const std::string& sql, const SQLiteValues& values, const RowHandler& handler);

    // ALTER TABLE with both names quoted as identifiers.
    int alterTableName(const std::string& oldName, const std::string& newName);
    bool tableIsExist(const std::string& tableName);
    bool tableColumnIsExist(const std::string& tableName, const std::string& columnName);

    // The last statement's error message; empty after a success.
    std::string getErrorMsg() const { return _errorMsg; }
    int getErrorCode() const { return _errorCode; }

    // name in double quotes, inner double quotes doubled.
    static std::string quoteIdentifier(const std::string& name);

  private:
    SQLiteManager() = default;
    ~SQLiteManager();

    int exec(const std::string& sql, ExecCallback callback, void* context);
    int run(const std::string& sql, const SQLiteValues& values, const RowHandler& handler);
    // False (with SQLITE_MISUSE kept) when no connection is open.
    bool begin();
    void finish();

    sqlite3* _db = nullptr;
    std::string _errorMsg;
    int _errorCode = 0;
    // Statements running (a row callback may start another) and a close asked for meanwhile.
    int _running = 0;
    bool _closePending = false;
};
