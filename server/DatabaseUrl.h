#pragma once

#include <optional>
#include <string>

namespace runner::server {

// Where the server keeps its data, from the "database" setting: a SQLite file
// ("sqlite:PATH", "sqlite://PATH" or a plain path) or a PostgreSQL server
// ("postgresql://..." or "postgres://...", handed to libpq as it is).
// A plain value.
class DatabaseUrl {
  public:
    enum class Kind { Sqlite, Postgres };

    static std::optional<DatabaseUrl> Parse(const std::string& url, std::string& error);

    Kind kind() const { return kind_; }
    // The SQLite file (Sqlite) or the libpq connection URI (Postgres).
    const std::string& target() const { return target_; }
    // The URL with any password replaced by "***", for logs.
    std::string Redacted() const;

  private:
    Kind kind_ = Kind::Sqlite;
    std::string target_;
};

}  // namespace runner::server
