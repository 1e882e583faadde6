/*
 * Runs the server's storage calls against PostgreSQL. The storage methods pass a lambda to
 * WithConnection, which leases a connection, runs the lambda on it and turns pqxx errors into
 * StorageError, with one retry where the caller allows it. Lambdas that write open a transaction
 * and commit it last, so leaving by an exception rolls their work back. The statements they name
 * are those Prepare registered on the connection.
 */
#include "server/PostgresStorage.h"

#include <spdlog/spdlog.h>

#include <pqxx/pqxx>

#include "server/OpponentPicker.h"
#include "server/Schema.h"
#include "server/StorageError.h"

namespace runner::server {
namespace {

constexpr auto kAcquireWait = std::chrono::seconds(5);
// Any constant will do, as long as every server process uses the same one.
constexpr long long kMigrationLock = 0x52554E4E4552;  // "RUNNER"

// Columns are read by position, so the SELECT lists of "slower_or_equal", "faster" and "recent"
// must keep the order id, race, uid, data, frames, pubtime. Rows are appended, which lets
// FindOpponents gather two results in one vector.
void ReadRows(const pqxx::result& result, std::vector<RaceRecordRow>& out) {
    for (const auto& row : result) {
        RaceRecordRow record;
        record.id = row[0].as<std::int64_t>();
        record.race = row[1].as<std::int32_t>();
        record.uid = row[2].as<std::string>();
        record.data = row[3].as<std::string>();
        record.frames = row[4].as<std::int32_t>();
        record.pubtime = row[5].as<std::string>();
        out.push_back(std::move(record));
    }
}

}  // namespace

PostgresStorage::PostgresStorage(const std::string& url, int poolSize)
    : pool_(url, static_cast<std::size_t>(poolSize), &PostgresStorage::Prepare) {
    Migrate();
}

// The pool runs this on a connection it has just opened, since session settings and prepared
// statements belong to one PostgreSQL session and are gone with it.
void PostgresStorage::Prepare(pqxx::connection& c) {
    // The server's own default may be off; saves are acknowledged only once
    // they are on disk.
    {
        pqxx::nontransaction tx(c);
        tx.exec("SET synchronous_commit TO on");
    }
    c.prepare("load_player", "SELECT data FROM players WHERE uid = $1");
    // FOR UPDATE holds the row until the transaction ends, so another save of the same player
    // waits; when there is no row, nothing is locked.
    c.prepare("lock_player", "SELECT check_id FROM players WHERE uid = $1 FOR UPDATE");
    // A conflict shows as 0 affected rows instead of an error, which would abort the whole
    // transaction.
    c.prepare("insert_player",
              "INSERT INTO players (uid, check_id, data, updated_at) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (uid) DO NOTHING");
    c.prepare("update_player", "UPDATE players SET check_id = $2, data = $3, updated_at = $4 WHERE uid = $1");
    // Adds nothing when the id already belongs to a player or is already registered.
    c.prepare("register_id",
              "INSERT INTO user_ids (uid, created_at) SELECT $1::text, $2::bigint "
              "WHERE NOT EXISTS (SELECT 1 FROM players WHERE uid = $1::text) ON CONFLICT (uid) DO NOTHING");
    c.prepare("add_race",
              "INSERT INTO race_records (race, uid, data, frames, pubtime, created_at) "
              "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id");
    c.prepare("own_best", "SELECT MIN(frames) FROM race_records WHERE race = $1 AND uid = $2");
    // With a best of 1000, this walks up from 1000 and "faster" walks down from 999, so LIMIT
    // keeps the nearest on either side and an equal time comes from this one alone.
    c.prepare("slower_or_equal",
              "SELECT id, race, uid, data, frames, pubtime FROM race_records "
              "WHERE race = $1 AND uid <> $2 AND frames >= $3 ORDER BY frames ASC, id DESC LIMIT $4");
    c.prepare("faster",
              "SELECT id, race, uid, data, frames, pubtime FROM race_records "
              "WHERE race = $1 AND uid <> $2 AND frames < $3 ORDER BY frames DESC, id DESC LIMIT $4");
    c.prepare("recent",
              "SELECT id, race, uid, data, frames, pubtime FROM race_records "
              "WHERE race = $1 AND uid <> $2 ORDER BY id DESC LIMIT $3");
}

template <typename Function>
auto PostgresStorage::WithConnection(bool retry, Function&& function) {
    for (int attempt = 0;; ++attempt) {
        // Declared inside the loop so that a broken lease is given back before the retry acquires;
        // with a pool of one, the retry would otherwise wait in vain.
        PostgresConnectionPool::Lease lease = pool_.Acquire(kAcquireWait);
        try {
            return function(*lease);
        } catch (const pqxx::broken_connection& e) {
            // This and the in-doubt error are kinds of pqxx::failure, so their handlers have to
            // stand before that one.
            lease.Discard();
            if (!retry || attempt > 0)
                throw StorageError(std::string("PostgreSQL connection lost: ") + e.what());
            spdlog::warn("PostgreSQL connection lost, retrying on a new one: {}", e.what());
        } catch (const pqxx::in_doubt_error& e) {
            // The commit may or may not have gone through, so not even a retryable call is
            // repeated.
            lease.Discard();
            throw StorageError(std::string("PostgreSQL commit in doubt: ") + e.what());
        } catch (const pqxx::failure& e) {
            // A failed statement leaves the connection usable, so the lease is not discarded.
            throw StorageError(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::usage_error& e) {
            lease.Discard();
            throw StorageError(std::string("PostgreSQL usage: ") + e.what());
        }
    }
}

void PostgresStorage::Migrate() {
    WithConnection(true, [](pqxx::connection& c) {
        // One transaction covers the migrations and the version row, so a failure on the way
        // undoes them together.
        pqxx::work tx(c);
        // Several server processes may start at once; one migrates, the others
        // wait here and then find nothing left to do.
        tx.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
        tx.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const pqxx::result rows = tx.exec("SELECT version FROM schema_version");
        // The version is the number of migrations applied. It is read after the lock, so it
        // includes what an earlier holder committed.
        const std::int64_t version = rows.empty() ? 0 : rows[0][0].as<std::int64_t>();
        const auto& migrations = Schema::Migrations(Schema::Dialect::Postgres);
        if (version > static_cast<std::int64_t>(migrations.size())) {
            throw StorageError("the database schema (version " + std::to_string(version) +
                               ") is newer than this server knows");
        }
        // From version 2 with 5 migrations known, entries 2, 3 and 4 run and 5 is stored.
        for (auto i = static_cast<std::size_t>(version); i < migrations.size(); ++i)
            tx.exec(migrations[i]);
        const std::string newVersion = std::to_string(migrations.size());
        tx.exec(rows.empty() ? "INSERT INTO schema_version (version) VALUES (" + newVersion + ")"
                             : "UPDATE schema_version SET version = " + newVersion);
        tx.commit();
        if (static_cast<std::size_t>(version) != migrations.size()) {
            spdlog::info("database schema migrated from version {} to {}", version, migrations.size());
        }
        return 0;
    });
}

std::optional<std::string> PostgresStorage::LoadPlayer(const std::string& uid) {
    return WithConnection(true, [&](pqxx::connection& c) -> std::optional<std::string> {
        pqxx::nontransaction tx(c);
        const pqxx::result rows = tx.exec_prepared("load_player", uid);
        if (rows.empty()) return std::nullopt;
        return rows[0][0].as<std::string>();
    });
}

SaveOutcome PostgresStorage::SavePlayer(const PlayerSave& save) {
    // Repeating a save is harmless (the counter check makes it a no-op or the
    // same write), so a save that met a broken connection is retried.
    return WithConnection(true, [&](pqxx::connection& c) {
        pqxx::work tx(c);
        SaveOutcome outcome = SaveOutcome::Stale;
        const auto checkId = static_cast<long long>(save.checkId);
        // Two rounds at most: the insert of a new player's first save can lose
        // to another process inserting the same player; the row it wrote is
        // visible to the next statement, so the second round locks and compares.
        for (int round = 0;; ++round) {
            const pqxx::result locked = tx.exec_prepared("lock_player", save.uid);
            std::optional<std::uint32_t> stored;
            if (!locked.empty()) stored = static_cast<std::uint32_t>(locked[0][0].as<long long>());
            // `stored` stays empty for a player without a row, which keeps a first save distinct
            // from a stored counter of 0.
            outcome = SavePolicy::Decide(stored, save.checkId);
            if (outcome != SaveOutcome::Applied) break;
            if (stored) {
                // The row lock taken above keeps the stored counter from changing between the
                // comparison and this write.
                tx.exec_prepared0("update_player", save.uid, checkId, save.data, save.savedAtMs);
                break;
            }
            if (tx.exec_prepared("insert_player", save.uid, checkId, save.data, save.savedAtMs)
                    .affected_rows() == 1) {
                break;
            }
            if (round > 0) throw StorageError("player row vanished during a save");
        }
        // Reached for a save that was not applied too; there the commit only releases the row
        // lock.
        tx.commit();
        return outcome;
    });
}

bool PostgresStorage::RegisterUserId(const std::string& uid, std::int64_t nowMs) {
    // No retry: if the first attempt had gone through unnoticed, a second would find the id taken
    // and answer false.
    return WithConnection(false, [&](pqxx::connection& c) {
        pqxx::work tx(c);
        const bool added = tx.exec_prepared("register_id", uid, nowMs).affected_rows() == 1;
        tx.commit();
        return added;
    });
}

std::int64_t PostgresStorage::AddRaceRecord(const NewRaceRecord& r) {
    // No retry, as a repeat could store the same race twice.
    return WithConnection(false, [&](pqxx::connection& c) {
        pqxx::work tx(c);
        const pqxx::row row =
            tx.exec_prepared1("add_race", r.race, r.uid, r.data, r.frames, r.pubtime, r.createdAtMs);
        tx.commit();
        return row[0].as<std::int64_t>();
    });
}

std::vector<RaceRecordRow> PostgresStorage::FindOpponents(std::int32_t race, const std::string& uid,
                                                          std::size_t limit) {
    return WithConnection(true, [&](pqxx::connection& c) {
        pqxx::read_transaction tx(c);
        // "anonymous" is shared by every player without an id: it has no best time
        // of its own and excludes nobody (no stored record has an empty uid).
        const bool anonymous = uid == "anonymous";
        const std::string excluded = anonymous ? std::string() : uid;
        std::optional<std::int32_t> best;
        if (!anonymous) {
            const pqxx::result rows = tx.exec_prepared("own_best", race, uid);
            // MIN over no rows still gives one row, holding NULL, so the emptiness test alone
            // would not do.
            if (!rows.empty() && !rows[0][0].is_null()) best = rows[0][0].as<std::int32_t>();
        }
        std::vector<RaceRecordRow> candidates;
        const auto fetch = static_cast<long long>(OpponentPicker::kCandidates);
        if (best) {
            ReadRows(tx.exec_prepared("slower_or_equal", race, excluded, *best, fetch), candidates);
            ReadRows(tx.exec_prepared("faster", race, excluded, *best, fetch), candidates);
        } else {
            ReadRows(tx.exec_prepared("recent", race, excluded, fetch), candidates);
        }
        tx.commit();
        // At most 32 candidates arrive with a best time and 16 without; Pick cuts them down to
        // `limit`.
        return OpponentPicker::Pick(std::move(candidates), best, limit);
    });
}

// Goes through WithConnection as well, so a lost server surfaces as StorageError.
void PostgresStorage::Ping() {
    WithConnection(true, [](pqxx::connection& c) {
        pqxx::nontransaction tx(c);
        tx.exec("SELECT 1");
        return 0;
    });
}

}  // namespace runner::server
