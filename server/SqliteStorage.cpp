/*
 * Reads and writes take separate paths to one SQLite file. A read borrows a connection in
 * WithReader and runs on the calling thread; a write is a callback that RunWrite queues and
 * WriterLoop hands to CommitGroup, while the caller blocks on a future. That blocking is what lets
 * the callbacks capture the caller's locals by reference. queueMutex_ guards the queue and
 * stopping_, which both background threads watch, and readersMutex_ guards the idle readers.
 */
#include "server/SqliteStorage.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <system_error>

#include "server/OpponentPicker.h"
#include "server/Schema.h"
#include "server/SqliteStatement.h"
#include "server/StorageError.h"

namespace runner::server {
namespace {

constexpr const char* kLoadPlayer = "SELECT data FROM players WHERE uid = ?1";
constexpr const char* kPlayerCounter = "SELECT check_id FROM players WHERE uid = ?1";
constexpr const char* kStorePlayer =
    "INSERT INTO players (uid, check_id, data, updated_at) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (uid) DO UPDATE SET check_id = excluded.check_id, data = excluded.data, "
    "updated_at = excluded.updated_at";
// Adds nothing when a player record or an issued id already has this uid, so the changed row count
// is 0 or 1 and gives RegisterUserId its answer.
constexpr const char* kRegisterId =
    "INSERT OR IGNORE INTO user_ids (uid, created_at) "
    "SELECT ?1, ?2 WHERE NOT EXISTS (SELECT 1 FROM players WHERE uid = ?1)";
constexpr const char* kAddRace =
    "INSERT INTO race_records (race, uid, data, frames, pubtime, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kOwnBest = "SELECT MIN(frames) FROM race_records WHERE race = ?1 AND uid = ?2";
// With an own best of 1000 frames this yields, say, 1000, 1010, 1050 and kFaster yields 990, 960:
// each list starts nearest to the best time, so LIMIT drops the farthest. Equal times put the
// higher id first.
constexpr const char* kSlowerOrEqual =
    "SELECT id, race, uid, data, frames, pubtime FROM race_records "
    "WHERE race = ?1 AND uid <> ?2 AND frames >= ?3 ORDER BY frames ASC, id DESC LIMIT ?4";
constexpr const char* kFaster =
    "SELECT id, race, uid, data, frames, pubtime FROM race_records "
    "WHERE race = ?1 AND uid <> ?2 AND frames < ?3 ORDER BY frames DESC, id DESC LIMIT ?4";
constexpr const char* kRecent =
    "SELECT id, race, uid, data, frames, pubtime FROM race_records "
    "WHERE race = ?1 AND uid <> ?2 ORDER BY id DESC LIMIT ?3";

// Relies on the column order shared by the three race queries, and appends, so two result sets can
// be gathered in one vector.
void ReadRows(SqliteStatement& query, std::vector<RaceRecordRow>& out) {
    while (query.Step()) {
        RaceRecordRow row;
        row.id = query.Int(0);
        row.race = static_cast<std::int32_t>(query.Int(1));
        row.uid = query.Text(2);
        row.data = query.Text(3);
        row.frames = static_cast<std::int32_t>(query.Int(4));
        row.pubtime = query.Text(5);
        out.push_back(std::move(row));
    }
}

void Run(SqliteConnection& db, const char* sql) {
    SqliteStatement statement(db, sql);
    statement.Step();
}

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path, int busyTimeoutMs)
    : path_(path), busyTimeoutMs_(busyTimeoutMs) {
    writer_ = std::make_unique<SqliteConnection>(path_, busyTimeoutMs_, /*create=*/true);
    writer_->Execute("PRAGMA journal_mode = WAL");
    // FULL: the write-ahead log is fsynced at every commit, so an acknowledged
    // save survives a power cut, not only a crash of this process.
    writer_->Execute("PRAGMA synchronous = FULL");
    // Checkpoints copy the log back into the database file and fsync it; run
    // inside a commit they would stall every save waiting on that group, so
    // the checkpointer thread does them on a connection of its own.
    writer_->Execute("PRAGMA wal_autocheckpoint = 0");
    writer_->Execute("PRAGMA journal_size_limit = 67108864");
    // Uses writer_ on this thread, so it has to finish before the writer thread starts and takes
    // that connection over.
    Migrate();
    writerThread_ = std::thread([this] { WriterLoop(); });
    checkpointer_ = std::make_unique<SqliteConnection>(path_, busyTimeoutMs_, /*create=*/false);
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the mutex so that a thread between testing its condition and going to sleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    queueReady_.notify_all();
    checkpointWake_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
    if (writerThread_.joinable()) writerThread_.join();
}

void SqliteStorage::Migrate() {
    SqliteConnection& db = *writer_;
    // Takes the write lock before the version is read, so two processes opening the same file
    // cannot both apply a migration; the later one waits and then reads the new version.
    db.Execute("BEGIN IMMEDIATE");
    try {
        db.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        std::int64_t version = 0;
        bool hasRow = false;
        {
            // The inner scope resets this SELECT before the migrations run, because SQLite refuses
            // some schema changes, such as DROP TABLE, while a read is still open.
            SqliteStatement query(db, "SELECT version FROM schema_version");
            if (query.Step()) {
                version = query.Int(0);
                hasRow = true;
            }
        }
        const auto& migrations = Schema::Migrations(Schema::Dialect::Sqlite);
        if (version > static_cast<std::int64_t>(migrations.size())) {
            throw StorageError("the database schema (version " + std::to_string(version) +
                               ") is newer than this server knows");
        }
        // The version is the number of migrations already applied: at 2 with 5 known, indexes 2, 3
        // and 4 run and 5 is stored. They share one transaction with the version update, so the
        // two cannot drift apart.
        for (auto i = static_cast<std::size_t>(version); i < migrations.size(); ++i)
            db.Execute(migrations[i]);
        const std::string newVersion = std::to_string(migrations.size());
        db.Execute(hasRow ? "UPDATE schema_version SET version = " + newVersion
                          : "INSERT INTO schema_version (version) VALUES (" + newVersion + ")");
        db.Execute("COMMIT");
        if (static_cast<std::size_t>(version) != migrations.size()) {
            spdlog::info("database schema migrated from version {} to {}", version, migrations.size());
        }
    } catch (...) {
        // Some SQLite errors end the transaction by themselves; a ROLLBACK then would fail and
        // hide the original exception.
        if (db.InTransaction()) db.Execute("ROLLBACK");
        throw;
    }
}

// The pool grows to the highest number of reads that ran at once and does not shrink before
// shutdown.
template <typename Function>
auto SqliteStorage::WithReader(Function&& function) {
    std::unique_ptr<SqliteConnection> reader;
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
        }
    }
    if (!reader) {
        // Opened outside the lock so that other reads are not held up. A connection that fails
        // here never reaches the pool.
        reader = std::make_unique<SqliteConnection>(path_, busyTimeoutMs_, /*create=*/false);
        reader->Execute("PRAGMA query_only = ON");
    }
    // Returns the connection on exceptions too. Being declared after reader, it is destroyed
    // first, while the pointer is still valid, and after the statements made inside function have
    // been reset.
    struct GiveBack {
        SqliteStorage& self;
        std::unique_ptr<SqliteConnection>& connection;
        ~GiveBack() {
            std::lock_guard lock(self.readersMutex_);
            self.idleReaders_.push_back(std::move(connection));
        }
    } giveBack{*this, reader};
    return function(*reader);
}

void SqliteStorage::RunWrite(Write apply) {
    std::future<void> done;
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_) throw StorageError("storage is shutting down");
        QueuedWrite& write = queue_.emplace_back();
        write.apply = std::move(apply);
        // The future is taken under the lock, because the writer may move the entry out as soon as
        // the lock is released.
        done = write.done.get_future();
    }
    queueReady_.notify_one();
    done.get();
}

void SqliteStorage::WriterLoop() {
    std::vector<QueuedWrite> group;
    group.reserve(kMaxBatch);
    while (true) {
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every queued write is done
            // Everything that queued while the last group was being flushed goes
            // into this group.
            while (!queue_.empty() && group.size() < kMaxBatch) {
                // With 600 writes waiting, 512 go now and the other 88 stay for the next round,
                // which starts without a notification because the queue is not empty.
                group.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        CommitGroup(group);
        group.clear();
        TruncateWalIfLarge();
    }
}

std::uintmax_t SqliteStorage::WalBytes() const {
    std::error_code error;
    // SQLite names the log after the database file. An error, such as a missing log, counts as
    // size 0, so no truncation is attempted.
    const std::uintmax_t size = std::filesystem::file_size(path_ + "-wal", error);
    return error ? 0 : size;
}

void SqliteStorage::TruncateWalIfLarge() {
    if (WalBytes() <= kWalLimit) return;
    try {
        // TRUNCATE waits (up to the busy timeout) for readers still on older
        // frames, copies every frame back and empties the log. The writer holds
        // no transaction here, so the queued writes simply wait for it.
        SqliteStatement checkpoint(*writer_, "PRAGMA wal_checkpoint(TRUNCATE)");
        // The first result column is SQLite's busy flag: non-zero means the checkpoint could not
        // finish. The log is then kept, and the check after the next group tries again.
        if (checkpoint.Step() && checkpoint.Int(0) != 0) {
            spdlog::warn("SQLite log of {} bytes could not be truncated yet (readers busy)", WalBytes());
        }
    } catch (const std::exception& e) {
        spdlog::warn("SQLite truncating checkpoint failed: {}", e.what());
    }
}

void SqliteStorage::CheckpointLoop() {
    std::unique_lock lock(queueMutex_);
    while (!stopping_) {
        checkpointWake_.wait_for(lock, kCheckpointInterval, [&] { return stopping_; });
        if (stopping_) break;
        // The lock is dropped for the checkpoint's disk work so that RunWrite can go on queueing,
        // and taken again before stopping_ is read.
        lock.unlock();
        try {
            // PASSIVE: copies what no reader still needs and waits for nobody.
            checkpointer_->Execute("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const std::exception& e) {
            spdlog::warn("SQLite checkpoint failed: {}", e.what());
        }
        lock.lock();
    }
}

void SqliteStorage::CommitGroup(std::vector<QueuedWrite>& group) {
    SqliteConnection& db = *writer_;
    // Runs parallel to group. If the second of three writes throws, failures[1] is set, the other
    // two still commit, and only the second caller gets an exception. If COMMIT fails, all three
    // get that failure.
    std::vector<std::exception_ptr> failures(group.size());
    try {
        Run(db, "BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < group.size(); ++i) {
            Run(db, "SAVEPOINT write");
            try {
                group[i].apply(db);
                Run(db, "RELEASE write");
            } catch (...) {
                failures[i] = std::current_exception();
                // ROLLBACK TO undoes the write but leaves the savepoint open, so RELEASE has to
                // close it before the next write opens its own.
                Run(db, "ROLLBACK TO write");
                Run(db, "RELEASE write");
            }
        }
        Run(db, "COMMIT");
    } catch (...) {
        // The group as a whole failed (begin, savepoint handling or commit):
        // nothing of it is stored, so nothing of it may be acknowledged.
        const std::exception_ptr failure = std::current_exception();
        try {
            if (db.InTransaction()) db.Execute("ROLLBACK");
        } catch (const std::exception& e) {
            spdlog::error("SQLite rollback failed: {}", e.what());
        }
        try {
            // An exception_ptr carries no readable text, so it is rethrown here only to log its
            // message.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            spdlog::error("SQLite group commit of {} writes failed: {}", group.size(), e.what());
        }
        for (auto& write : group)
            write.done.set_exception(failure);
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (failures[i]) {
            group[i].done.set_exception(failures[i]);
        } else {
            group[i].done.set_value();
        }
    }
}

std::optional<std::string> SqliteStorage::LoadPlayer(const std::string& uid) {
    return WithReader([&](SqliteConnection& db) -> std::optional<std::string> {
        SqliteStatement query(db, kLoadPlayer);
        query.Bind(1, uid);
        if (!query.Step()) return std::nullopt;
        return query.Text(0);
    });
}

SaveOutcome SqliteStorage::SavePlayer(const PlayerSave& save) {
    SaveOutcome outcome = SaveOutcome::Stale;
    // The counter is read and written by the one writer thread inside one
    // transaction, so no other save can slip in between.
    RunWrite([&](SqliteConnection& db) {
        // Stays empty for a player with no row, which SavePolicy::Decide can tell apart from a
        // stored counter of 0.
        std::optional<std::uint32_t> stored;
        {
            SqliteStatement query(db, kPlayerCounter);
            query.Bind(1, save.uid);
            if (query.Step()) stored = static_cast<std::uint32_t>(query.Int(0));
        }
        outcome = SavePolicy::Decide(stored, save.checkId);
        // A refused save returns normally: its savepoint is released with nothing written, and the
        // caller learns of it from outcome rather than from an exception.
        if (outcome != SaveOutcome::Applied) return;
        SqliteStatement store(db, kStorePlayer);
        store.Bind(1, save.uid).Bind(2, static_cast<std::int64_t>(save.checkId)).Bind(3, save.data);
        store.Bind(4, save.savedAtMs);
        store.Step();
    });
    return outcome;
}

bool SqliteStorage::RegisterUserId(const std::string& uid, std::int64_t nowMs) {
    bool added = false;
    RunWrite([&](SqliteConnection& db) {
        SqliteStatement insert(db, kRegisterId);
        insert.Bind(1, uid).Bind(2, nowMs);
        insert.Step();
        added = db.Changes() == 1;
    });
    return added;
}

std::int64_t SqliteStorage::AddRaceRecord(const NewRaceRecord& record) {
    std::int64_t id = 0;
    RunWrite([&](SqliteConnection& db) {
        SqliteStatement insert(db, kAddRace);
        insert.Bind(1, record.race).Bind(2, record.uid).Bind(3, record.data).Bind(4, record.frames);
        insert.Bind(5, record.pubtime).Bind(6, record.createdAtMs);
        insert.Step();
        // Read inside the callback, since the next write of the group may insert on the same
        // connection.
        id = db.LastInsertId();
    });
    return id;
}

std::vector<RaceRecordRow> SqliteStorage::FindOpponents(std::int32_t race, const std::string& uid,
                                                        std::size_t limit) {
    return WithReader([&](SqliteConnection& db) {
        // "anonymous" is shared by every player without an id: it has no best time
        // of its own and excludes nobody (no stored record has an empty uid).
        const bool anonymous = uid == "anonymous";
        const std::string excluded = anonymous ? std::string() : uid;
        std::optional<std::int32_t> best;
        if (!anonymous) {
            SqliteStatement query(db, kOwnBest);
            query.Bind(1, race).Bind(2, uid);
            // MIN over no rows still yields one row holding NULL, so Step alone does not tell
            // whether the user has a record.
            if (query.Step() && !query.IsNull(0)) best = static_cast<std::int32_t>(query.Int(0));
        }
        std::vector<RaceRecordRow> candidates;
        const auto fetch = static_cast<std::int64_t>(OpponentPicker::kCandidates);
        if (best) {
            SqliteStatement slower(db, kSlowerOrEqual);
            slower.Bind(1, race).Bind(2, excluded).Bind(3, *best).Bind(4, fetch);
            ReadRows(slower, candidates);
            SqliteStatement faster(db, kFaster);
            faster.Bind(1, race).Bind(2, excluded).Bind(3, *best).Bind(4, fetch);
            ReadRows(faster, candidates);
        } else {
            SqliteStatement recent(db, kRecent);
            recent.Bind(1, race).Bind(2, excluded).Bind(3, fetch);
            ReadRows(recent, candidates);
        }
        return OpponentPicker::Pick(std::move(candidates), best, limit);
    });
}

// Checks a reader connection only; the writer and its queue are not involved.
void SqliteStorage::Ping() {
    WithReader([](SqliteConnection& db) {
        SqliteStatement query(db, "SELECT 1");
        query.Step();
        return 0;
    });
}

}  // namespace runner::server
