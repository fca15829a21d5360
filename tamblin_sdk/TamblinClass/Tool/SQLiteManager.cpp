#include "SQLiteManager.h"

#include <new>
#include <type_traits>

#include <sqlite3.h>

namespace {

SQLiteManager* s_instance = nullptr;

int countRow(void* context, int, char**, char**)
{
    ++*static_cast<int*>(context);
    return 0;
}

bool hasAnotherStatement(sqlite3* db, const char* tail, const char* end, int& rc)
{
    while (tail < end && (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r'))
        ++tail;
    if (tail >= end || !*tail) return false;
    sqlite3_stmt* next = nullptr;
    rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, nullptr);
    if (!next) return false; // only comments or semicolons, or an error kept in rc
    sqlite3_finalize(next);
    return true;
}

int bindValue(sqlite3_stmt* stmt, int index, const SQLiteValue& value)
{
    return std::visit(
        [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return sqlite3_bind_null(stmt, index);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return sqlite3_bind_int64(stmt, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(stmt, index, v);
            } else {
                return sqlite3_bind_text64(stmt, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        },
        value);
}

SQLiteRow readRow(sqlite3_stmt* stmt)
{
    SQLiteRow row;
    const int columns = sqlite3_column_count(stmt);
    row.names.reserve(static_cast<size_t>(columns));
    row.values.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        row.names.emplace_back(name ? name : "");
        if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
            row.values.emplace_back(std::nullopt);
            continue;
        }
        // Text first, then its length: the length counts every byte, NUL included.
        const unsigned char* text = sqlite3_column_text(stmt, i);
        const int bytes = sqlite3_column_bytes(stmt, i);
        row.values.emplace_back(
            text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                 : std::string());
    }
    return row;
}

} // namespace

SQLiteManager* SQLiteManager::getInstance()
{
    if (!s_instance) s_instance = new (std::nothrow) SQLiteManager();
    return s_instance;
}

void SQLiteManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SQLiteManager::~SQLiteManager()
{
    if (_db) sqlite3_close(_db);
}

std::string SQLiteManager::quoteIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

int SQLiteManager::initDB(const std::string& path)
{
    _errorMsg.clear();
    if (_running > 0) {
        _errorCode = SQLITE_MISUSE;
        _errorMsg = "a statement is running";
        return _errorCode;
    }
    if (_db) closeDB();
    sqlite3* db = nullptr;
    _errorCode = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (_errorCode != SQLITE_OK) {
        _errorMsg = db ? sqlite3_errmsg(db) : sqlite3_errstr(_errorCode);
        sqlite3_close(db);
        return _errorCode;
    }
    _db = db;
    return _errorCode;
}

int SQLiteManager::closeDB()
{
    if (_running > 0) {
        _closePending = true;
        return SQLITE_OK;
    }
    // Every statement of this wrapper is finalized before it returns, so the close never finds one open.
    const int rc = sqlite3_close(_db);
    _db = nullptr;
    _closePending = false;
    return rc;
}

bool SQLiteManager::begin()
{
    _errorMsg.clear();
    if (!_db || _closePending) {
        _errorCode = SQLITE_MISUSE;
        _errorMsg = "database is not open";
        return false;
    }
    ++_running;
    return true;
}

void SQLiteManager::finish()
{
    if (--_running == 0 && _closePending) closeDB();
}

int SQLiteManager::exec(const std::string& sql, ExecCallback callback, void* context)
{
    if (!begin()) return _errorCode;
    char* error = nullptr;
    const int rc = sqlite3_exec(_db, sql.c_str(), callback, context, &error);
    _errorCode = rc;
    if (error) {
        _errorMsg = error;
        sqlite3_free(error);
    } else {
        _errorMsg = rc == SQLITE_OK ? "" : sqlite3_errstr(rc);
    }
    finish();
    return rc;
}

int SQLiteManager::run(const std::string& sql, const SQLiteValues& values, const RowHandler& handler)
{
    if (!begin()) return _errorCode;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    std::string message;
    if (rc == SQLITE_OK && hasAnotherStatement(_db, tail, sql.data() + sql.size(), rc)) {
        rc = SQLITE_MISUSE;
        message = "only one statement may be prepared at a time";
    }
    const int parameters = stmt ? sqlite3_bind_parameter_count(stmt) : 0;
    if (rc == SQLITE_OK && static_cast<size_t>(parameters) != values.size()) {
        rc = SQLITE_RANGE;
        message = std::to_string(values.size()) + " values for " + std::to_string(parameters) + " parameters";
    }
    for (size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i)
        rc = bindValue(stmt, static_cast<int>(i) + 1, values[i]);
    if (rc == SQLITE_OK && stmt) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (handler && handler(readRow(stmt)) != 0) {
                rc = SQLITE_ABORT;
                message = "query aborted";
                break;
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    _errorCode = rc;
    if (rc == SQLITE_OK)
        _errorMsg.clear();
    else
        _errorMsg = message.empty() ? sqlite3_errmsg(_db) : message;
    sqlite3_finalize(stmt);
    finish();
    return rc;
}

int SQLiteManager::createTable(const std::string& sql, const std::string&)
{
    return exec(sql, nullptr, nullptr);
}

int SQLiteManager::deleteTable(const std::string& sql, const std::string&)
{
    return exec(sql, nullptr, nullptr);
}

int SQLiteManager::insertData(const std::string& sql)
{
    return exec(sql, nullptr, nullptr);
}

int SQLiteManager::updateData(const std::string& sql)
{
    return exec(sql, nullptr, nullptr);
}

int SQLiteManager::deleteData(const std::string& sql)
{
    return exec(sql, nullptr, nullptr);
}

int SQLiteManager::getDataCount(const std::string& sql)
{
    int rows = 0;
    return exec(sql, countRow, &rows) == SQLITE_OK ? rows : -1;
}

int SQLiteManager::getDataInfo(const std::string& sql, ExecCallback callback, void* context)
{
    return exec(sql, callback, context);
}

int SQLiteManager::insertData(const std::string& sql, const SQLiteValues& values)
{
    return run(sql, values, nullptr);
}

int SQLiteManager::updateData(const std::string& sql, const SQLiteValues& values)
{
    return run(sql, values, nullptr);
}

int SQLiteManager::deleteData(const std::string& sql, const SQLiteValues& values)
{
    return run(sql, values, nullptr);
}

int SQLiteManager::getDataCount(const std::string& sql, const SQLiteValues& values)
{
    int rows = 0;
    const int rc = run(sql, values, [&rows](const SQLiteRow&) {
        ++rows;
        return 0;
    });
    return rc == SQLITE_OK ? rows : -1;
}

int SQLiteManager::getDataInfo(const std::string& sql, const SQLiteValues& values, const RowHandler& handler)
{
    return run(sql, values, handler);
}

int SQLiteManager::alterTableName(const std::string& oldName, const std::string& newName)
{
    return run("ALTER TABLE " + quoteIdentifier(oldName) + " RENAME TO " + quoteIdentifier(newName), {},
               nullptr);
}

bool SQLiteManager::tableIsExist(const std::string& tableName)
{
    bool found = false;
    const int rc = run("select count(type) from sqlite_master where type='table' and name = ?", {tableName},
                       [&found](const SQLiteRow& row) {
                           found = row.values[0] && !row.values[0]->empty() && (*row.values[0])[0] != '0';
                           return 0;
                       });
    return rc == SQLITE_OK && found;
}

bool SQLiteManager::tableColumnIsExist(const std::string& tableName, const std::string& columnName)
{
    if (!tableIsExist(tableName)) return false;
    bool found = false;
    const int rc =
        run("PRAGMA table_info(" + quoteIdentifier(tableName) + ")", {}, [&](const SQLiteRow& row) {
            if (row.values.size() > 1 && row.values[1] == columnName) found = true;
            return 0;
        });
    return rc == SQLITE_OK && found;
}
