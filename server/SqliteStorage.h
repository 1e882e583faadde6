#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/SqliteConnection.h"
#include "server/Storage.h"

namespace runner::server {

// Storage in one SQLite file in write-ahead-log mode.
//
// Reads run on a pool of reader connections, many at once. Every write goes
// to a single writer thread, which takes whatever writes have queued up while
// the previous commit was flushing and commits them as one transaction: one
// fsync acknowledges the whole group (group commit), which is what makes
// durable saves fast. Each write runs inside its own savepoint, so one that
// fails is rolled back alone. synchronous=FULL makes every commit durable
// before the writer wakes the waiting callers. A third thread checkpoints
// the log into the database file, off the writer's path. Under a steady
// stream of commits those passive checkpoints never find the log unused and
// it would grow without end, so when it passes kWalLimit the writer itself,
// between two groups, checkpoints it completely and truncates it; commits
// wait for that (tens of milliseconds), nothing else changes. Owned by the
// server.
class SqliteStorage final : public Storage {
  public:
    static constexpr std::size_t kMaxBatch = 512;
    // How often the log is copied back into the database file.
    static constexpr std::chrono::milliseconds kCheckpointInterval{250};
    // The write-ahead log's size that makes the writer truncate it.
    static constexpr std::uintmax_t kWalLimit = 16 * 1024 * 1024;

    // The write-ahead log's size now (0 when there is none).
    std::uintmax_t WalBytes() const;

    SqliteStorage(const std::string& path, int busyTimeoutMs);
    ~SqliteStorage() override;  // finishes the queued writes, then stops the writer

    std::string_view BackendName() const override { return "sqlite"; }
    std::optional<std::string> LoadPlayer(const std::string& uid) override;
    SaveOutcome SavePlayer(const PlayerSave& save) override;
    bool RegisterUserId(const std::string& uid, std::int64_t nowMs) override;
    std::int64_t AddRaceRecord(const NewRaceRecord& record) override;
    std::vector<RaceRecordRow> FindOpponents(std::int32_t race, const std::string& uid,
                                             std::size_t limit) override;
    void Ping() override;
    bool LoadsWithoutWaiting() const override { return true; }

  private:
    using Write = std::function<void(SqliteConnection&)>;
    struct QueuedWrite {
        Write apply;
        std::promise<void> done;
    };

    void Migrate();
    // Queues `apply` for the writer and waits until its group is committed;
    // rethrows what `apply` threw or the commit's failure.
    void RunWrite(Write apply);
    void WriterLoop();
    void CommitGroup(std::vector<QueuedWrite>& group);
    void CheckpointLoop();
    void TruncateWalIfLarge();

    template <typename Function>
    auto WithReader(Function&& function);

    const std::string path_;
    const int busyTimeoutMs_;
    std::unique_ptr<SqliteConnection> writer_;

    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<QueuedWrite> queue_;
    bool stopping_ = false;
    std::thread writerThread_;

    std::unique_ptr<SqliteConnection> checkpointer_;
    std::condition_variable checkpointWake_;  // only to stop it
    std::thread checkpointThread_;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
};

}  // namespace runner::server
