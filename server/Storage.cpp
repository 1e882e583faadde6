/*
 * Picks the backend by the kind of the database URL: PostgreSQL when it says so, SQLite for
 * anything else. poolSize reaches only the first and busyTimeoutMs only the second.
 */
#include "server/Storage.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace runner::server {

std::unique_ptr<Storage> Storage::Open(const StorageOptions& options) {
    if (options.url.kind() == DatabaseUrl::Kind::Postgres) {
        return std::make_unique<PostgresStorage>(options.url.target(), options.poolSize);
    }
    return std::make_unique<SqliteStorage>(options.url.target(), options.busyTimeoutMs);
}

}  // namespace runner::server
