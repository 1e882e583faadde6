#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

namespace runner::server {

// A fixed-size pool of PostgreSQL connections, opened on demand and set up by
// a callback (session settings, prepared statements) when opened. A caller
// holds a Lease for one storage call; a lease whose connection broke is
// discarded instead of returned, and the next caller opens a fresh one.
// Owned by PostgresStorage.
class PostgresConnectionPool {
  public:
    using Setup = std::function<void(pqxx::connection&)>;

    class Lease {
      public:
        Lease(PostgresConnectionPool& pool, std::unique_ptr<pqxx::connection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        pqxx::connection& operator*() { return *connection_; }
        // Drops the connection instead of returning it to the pool.
        void Discard() { discard_ = true; }

      private:
        PostgresConnectionPool& pool_;
        std::unique_ptr<pqxx::connection> connection_;
        bool discard_ = false;
    };

    PostgresConnectionPool(std::string url, std::size_t size, Setup setup);

    // Waits up to `wait` for a free connection; throws StorageError after that
    // or when a new connection cannot be opened.
    Lease Acquire(std::chrono::milliseconds wait);

  private:
    void GiveBack(std::unique_ptr<pqxx::connection> connection, bool discard);

    const std::string url_;
    const std::size_t size_;
    const Setup setup_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    std::size_t open_ = 0;  // idle and leased
};

}  // namespace runner::server
