#pragma once

#include <string>

#include "server/PostgresConnectionPool.h"
#include "server/Storage.h"

namespace runner::server {

// Storage in a PostgreSQL database, shared by any number of server processes.
// A pool of connections, each with every statement prepared when it opens
// and synchronous_commit on, so a commit that returns is durable. A save
// locks the player's row while it compares counters, so concurrent saves of
// one player from different processes are applied one after the other;
// PostgreSQL's own group commit batches the flushes of concurrent saves.
// Owned by the server.
class PostgresStorage final : public Storage {
  public:
    PostgresStorage(const std::string& url, int poolSize);

    std::string_view BackendName() const override { return "postgresql"; }
    std::optional<std::string> LoadPlayer(const std::string& uid) override;
    SaveOutcome SavePlayer(const PlayerSave& save) override;
    bool RegisterUserId(const std::string& uid, std::int64_t nowMs) override;
    std::int64_t AddRaceRecord(const NewRaceRecord& record) override;
    std::vector<RaceRecordRow> FindOpponents(std::int32_t race, const std::string& uid,
                                             std::size_t limit) override;
    void Ping() override;

  private:
    static void Prepare(pqxx::connection& connection);
    void Migrate();

    // Runs `function` with a pooled connection and turns database failures into
    // StorageError. When `retry` is set (the call is safe to repeat), a call
    // that met a broken connection runs once more on a fresh one.
    template <typename Function>
    auto WithConnection(bool retry, Function&& function);

    PostgresConnectionPool pool_;
};

}  // namespace runner::server
