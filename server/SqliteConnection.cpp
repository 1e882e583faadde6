/*
 * Wraps one SQLite handle: SQL text is compiled on demand into a cache keyed by that text, and
 * failures surface as StorageError. One-off SQL goes through Execute, which bypasses the cache.
 * The cached statements live and die with the handle.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include "server/StorageError.h"

namespace runner::server {

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs, bool create) {
    // NOMUTEX: the storage guarantees one thread per connection at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create) flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite usually
        // yields a handle even when opening fails, and the destructor does not run after a
        // throwing constructor.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open SQLite database " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses a handle that still has unfinalized ones.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteConnection::Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw StorageError("SQLite: " + text);
    }
}

sqlite3_stmt* SqliteConnection::Prepared(const char* sql) {
    const auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    // A failed prepare throws before the cache is touched, so the next call tries again.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        Fail("cannot prepare statement");
    }
    statements_.emplace(sql, statement);
    return statement;
}

bool SqliteConnection::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

std::int64_t SqliteConnection::Changes() const {
    return sqlite3_changes64(db_);
}

// An ignored insert leaves this id as it was; Changes tells whether a row was added.
std::int64_t SqliteConnection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

// Reads the handle's latest error, so call it before any other SQLite call on the connection.
void SqliteConnection::Fail(const std::string& what) const {
    throw StorageError("SQLite: " + what + ": " + sqlite3_errmsg(db_));
}

}  // namespace runner::server
