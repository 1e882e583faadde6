#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace runner::server {

class SqliteConnection;

// One use of a connection's prepared statement: bind, step through the rows,
// read columns. The destructor resets the statement and clears its bindings,
// which also ends the read transaction that an unfinished SELECT holds open
// (an open one would keep the write-ahead log from being checkpointed).
// Lives on the stack of one storage call.
class SqliteStatement {
  public:
    SqliteStatement(SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view value);

    // True when a row is ready; false when the statement has finished.
    bool Step();
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::string Text(int column) const;

  private:
    SqliteConnection& connection_;
    sqlite3_stmt* statement_;
};

}  // namespace runner::server
