#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/HttpHandler.h"
#include "server/HttpRequestParser.h"
#include "server/WorkerPool.h"

namespace runner::server {

class EventLoop;

// The server's HTTP/1.1 front: one listening socket, a few event loops
// (epoll, one thread each) that read and write every connection, and a pool
// of workers for the requests that touch storage. An open connection costs no
// thread, only its buffers, so idle and slow clients cannot starve the
// others. It enforces the connection rules: a deadline for a whole request
// head, for a whole body and for a whole reply, an idle keep-alive timeout,
// and caps on connections in total and per client address; at a cap the
// connection that has been idle longest (of that address, for the
// per-address cap) is closed to make room, and when none is idle the new one
// is. Requests are parsed strictly (HttpRequestParser) and served in order on
// each connection. Owned by GameServer.
class HttpFront {
  public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        std::string address = "127.0.0.1";
        int port = 0;
        std::size_t ioThreads = 2;
        std::size_t workerThreads = 16;
        HttpRequestParser::Limits limits;
        std::chrono::milliseconds headTimeout{10000};
        std::chrono::milliseconds bodyTimeout{30000};
        std::chrono::milliseconds idleTimeout{5000};
        std::chrono::milliseconds writeTimeout{10000};
        std::size_t maxConnections = 10000;
        std::size_t maxConnectionsPerClient = 512;
    };

    // Connection events, for the metrics.
    struct Counters {
        std::atomic<std::uint64_t> open{0};
        std::atomic<std::uint64_t> refused{0};  // at a cap with nothing idle to close
        std::atomic<std::uint64_t> evicted{0};  // idle ones closed to make room
        std::atomic<std::uint64_t> idleTimeouts{0};
        std::atomic<std::uint64_t> headTimeouts{0};
        std::atomic<std::uint64_t> bodyTimeouts{0};
        std::atomic<std::uint64_t> writeTimeouts{0};
    };

    HttpFront(Settings settings, HttpHandler& handler);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens; returns the port. Throws std::runtime_error.
    int Bind();
    // Serves until Stop; then finishes the requests in flight and returns.
    void Run();
    // Safe from any thread and more than once, also before Run.
    void Stop();
    bool IsRunning() const { return running_.load(); }
    bool Stopping() const { return stopping_.load(); }

    const Settings& settings() const { return settings_; }
    HttpHandler& handler() { return handler_; }
    WorkerPool& workers() { return *workers_; }
    Counters& counters() { return counters_; }

  private:
    friend class EventLoop;

    // Counts a new connection from `address` in; at a cap, first has the
    // oldest idle connection closed, and false when there is none.
    bool AdmitConnection(const std::string& address);
    void ReleaseConnection(const std::string& address);
    bool EvictOldestIdle(const std::string* address);
    EventLoop& NextLoop();

    const Settings settings_;
    HttpHandler& handler_;
    int listenFd_ = -1;
    std::unique_ptr<WorkerPool> workers_;
    std::vector<std::unique_ptr<EventLoop>> loops_;
    std::atomic<std::size_t> nextLoop_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    std::mutex stopMutex_;  // Stop against Run setting up
    Counters counters_;

    std::mutex registryMutex_;
    std::size_t total_ = 0;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace runner::server
