#pragma once

#include <string>
#include <vector>

namespace runner::server {

// The database schema as a list of migrations, the same tables and columns
// for both backends, written in each one's dialect:
//
//   players       uid (key), check_id, data, updated_at   one record per user
//   user_ids      uid (key), created_at                    ids issued by uuid.php
//   race_records  id (key, growing), race, uid, data, frames, pubtime, created_at
//
// schema_version holds how many migrations a database has had; a backend
// applies the rest in one transaction when it opens. Append migrations, never
// edit one that has shipped. Stateless.
class Schema {
  public:
    enum class Dialect { Sqlite, Postgres };

    // Migration i takes a database from version i to version i + 1.
    static const std::vector<std::string>& Migrations(Dialect dialect);
};

}  // namespace runner::server
