#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace runner::server {

// One open SQLite database handle with its prepared statements, each prepared
// once and kept for the handle's lifetime. Used by one thread at a time (the
// storage hands connections out and takes them back). Owned by SqliteStorage.
class SqliteConnection {
  public:
    // Opens (creating when `create`) the file; `busyTimeoutMs` is how long a
    // statement waits for a lock held by another connection before failing.
    SqliteConnection(const std::string& path, int busyTimeoutMs, bool create);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs SQL that returns no rows (several statements allowed).
    void Execute(const std::string& sql);
    // The prepared form of `sql`, prepared on first use. Borrow it through
    // SqliteStatement, which resets it after use.
    sqlite3_stmt* Prepared(const char* sql);
    bool InTransaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t Changes() const;
    std::int64_t LastInsertId() const;

    // Throws StorageError with `what` and SQLite's own message.
    [[noreturn]] void Fail(const std::string& what) const;

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace runner::server
