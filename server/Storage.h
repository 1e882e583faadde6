#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/SavePolicy.h"

namespace runner::server {

// One save of a player record, already checked.
struct PlayerSave {
    std::string uid;
    std::uint32_t checkId = 0;
    std::string data;  // the record text exactly as the game sent it
    std::int64_t savedAtMs = 0;
};

// A race record to store.
struct NewRaceRecord {
    std::int32_t race = 0;
    std::string uid;
    std::string data;  // the race record text
    std::int32_t frames = 0;
    std::string pubtime;  // server time "yyyy-MM-dd HH:mm:ss"
    std::int64_t createdAtMs = 0;
};

// A stored race record as the record service lists it.
struct RaceRecordRow {
    std::int64_t id = 0;
    std::int32_t race = 0;
    std::string uid;
    std::string data;
    std::int32_t frames = 0;
    std::string pubtime;
};

// How to reach the database.
struct StorageOptions {
    DatabaseUrl url;
    int poolSize = 16;  // PostgreSQL connections; SQLite opens readers as needed
    int busyTimeoutMs = 5000;
};

// The server's data: player records keyed by user id, the set of issued user
// ids, and race records. Two backends implement it on one schema (SQLite for
// one machine, PostgreSQL for several server processes); both bring the
// schema up to date when opened. Every operation is safe to call from many
// threads at once and throws StorageError when the database fails.
// Owned by the server for its lifetime.
class Storage {
  public:
    // Opens the backend the URL names and migrates its schema.
    static std::unique_ptr<Storage> Open(const StorageOptions& options);

    virtual ~Storage() = default;

    // "sqlite" or "postgresql".
    virtual std::string_view BackendName() const = 0;

    // The stored record text of `uid`, or nothing when there is none.
    virtual std::optional<std::string> LoadPlayer(const std::string& uid) = 0;

    // Applies `save` by SavePolicy against the stored counter. Returns only
    // once an applied save is durably committed.
    virtual SaveOutcome SavePlayer(const PlayerSave& save) = 0;

    // Records `uid` as issued. False when the id is already issued or already
    // names a stored record, so the caller draws another.
    virtual bool RegisterUserId(const std::string& uid, std::int64_t nowMs) = 0;

    // Stores a race record durably; returns its id.
    virtual std::int64_t AddRaceRecord(const NewRaceRecord& record) = 0;

    // Up to `limit` records of `race` run by users other than `uid`, best
    // opponents first (see OpponentPicker). "anonymous" excludes nobody.
    virtual std::vector<RaceRecordRow> FindOpponents(std::int32_t race, const std::string& uid,
                                                     std::size_t limit) = 0;

    // Throws StorageError unless the database answers.
    virtual void Ping() = 0;

    // True when LoadPlayer only reads local memory or disk and never waits
    // for a lock or a peer (SQLite in WAL mode: readers never wait for the
    // writer), so that an event loop may call it itself instead of handing it
    // to a worker and back.
    virtual bool LoadsWithoutWaiting() const { return false; }
};

}  // namespace runner::server
