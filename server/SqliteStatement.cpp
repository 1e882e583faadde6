/*
 * Lends out a cached prepared statement for one run: values are bound, Step advances to each row,
 * and the column readers copy out of the current row. Binding comes before the first Step, because
 * SQLite rejects it on a running statement. Errors are raised through the connection.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include "server/SqliteConnection.h"

namespace runner::server {

// Two live objects with the same SQL on one connection would share one cursor, so their lifetimes
// must not overlap.
SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql)
    : connection_(connection), statement_(connection.Prepared(sql)) {}

SqliteStatement::~SqliteStatement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK)
        connection_.Fail("cannot bind a parameter");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go.
    if (sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK) {
        connection_.Fail("cannot bind a parameter");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.Fail("statement failed");
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

// A NULL column reads as 0, so ask IsNull first where that matters.
std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The byte count is taken after the text call, which may convert the value. Using it keeps
    // embedded zero bytes; NULL becomes an empty string.
    const int size = sqlite3_column_bytes(statement_, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace runner::server
