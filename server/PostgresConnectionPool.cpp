/*
 * Hands out connections under a cap: Acquire takes an idle one or opens a new one, and the Lease's
 * destructor passes it back through GiveBack. The mutex guards `idle_` and `open_`, and `open_`
 * counts slots, including one whose connection is still being opened. The pool has to outlive its
 * leases, which hold a reference to it.
 */
#include "server/PostgresConnectionPool.h"

#include "server/StorageError.h"

namespace runner::server {

PostgresConnectionPool::Lease::Lease(PostgresConnectionPool& pool,
                                     std::unique_ptr<pqxx::connection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

PostgresConnectionPool::Lease::~Lease() {
    pool_.GiveBack(std::move(connection_), discard_);
}

// A size of 0 becomes 1; with no slot at all, Acquire could only time out.
PostgresConnectionPool::PostgresConnectionPool(std::string url, std::size_t size, Setup setup)
    : url_(std::move(url)), size_(size == 0 ? 1 : size), setup_(std::move(setup)) {}

PostgresConnectionPool::Lease PostgresConnectionPool::Acquire(std::chrono::milliseconds wait) {
    {
        std::unique_lock lock(mutex_);
        if (!available_.wait_for(lock, wait, [&] { return !idle_.empty() || open_ < size_; })) {
            throw StorageError("no free PostgreSQL connection");
        }
        if (!idle_.empty()) {
            std::unique_ptr<pqxx::connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++open_;  // reserve the slot, then connect without holding the lock
    }
    try {
        auto connection = std::make_unique<pqxx::connection>(url_);
        setup_(*connection);
        return Lease(*this, std::move(connection));
    } catch (const std::exception& e) {
        {
            std::lock_guard lock(mutex_);
            // Hands back the slot reserved above, or a failed connect would shrink the pool for
            // good.
            --open_;
        }
        available_.notify_one();
        throw StorageError(std::string("cannot connect to PostgreSQL: ") + e.what());
    }
}

void PostgresConnectionPool::GiveBack(std::unique_ptr<pqxx::connection> connection, bool discard) {
    if (!connection) return;
    {
        std::lock_guard lock(mutex_);
        // A dropped connection only frees its slot; the waiter woken below can then open a new
        // one.
        if (discard || !connection->is_open()) {
            --open_;
        } else {
            idle_.push_back(std::move(connection));
        }
    }
    available_.notify_one();
}

}  // namespace runner::server
