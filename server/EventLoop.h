#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/HttpConnection.h"

namespace runner::server {

class HttpFront;

// One I/O thread of the HTTP front: an epoll set of connections that it
// reads, parses, hands to the handler and writes, with their deadlines
// checked every tenth of a second. Other threads reach it only by posting
// (new connections, finished replies, evictions, stop) through a queue and an
// eventfd. It keeps a list of its idle connections, oldest first, which the
// accepting loop reads (under a lock) to choose which to close at a cap.
// Loop 0 also accepts. Owned by HttpFront.
class EventLoop {
  public:
    using Clock = std::chrono::steady_clock;

    EventLoop(HttpFront& front, std::size_t index);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Loop 0 accepts on `fd` (non-blocking, listening).
    void Listen(int fd);
    // Runs until stopped and every connection is closed.
    void Run();

    // From any thread.
    void PostConnection(int fd, std::string address);
    void PostReply(std::uint64_t id, std::string bytes, bool close);
    void PostStop();

    // An idle connection the accepting loop may close to make room.
    struct IdleEntry {
        std::uint64_t id = 0;
        std::string address;
        Clock::time_point since;
        bool evicting = false;
    };
    // The oldest idle connection not yet being evicted (of `address`, when
    // given), from any thread.
    std::optional<IdleEntry> OldestIdle(const std::string* address);
    // Marks it as being evicted and has the loop close it if it is still
    // idle; false when it is no longer idle.
    bool Evict(std::uint64_t id);

  private:
    struct Posted {
        enum class Kind { Connection, Reply, Evict, Stop } kind;
        int fd = -1;
        std::uint64_t id = 0;
        std::string text;  // the address or the reply
        bool close = false;
    };
    static constexpr std::uint64_t kWakeId = 0;
    static constexpr std::uint64_t kListenId = 1;

    void Post(Posted posted);
    void DrainPosted();
    void Accept();
    void Adopt(int fd, std::string address);
    void OnEvent(HttpConnection& connection, std::uint32_t events);
    void Read(HttpConnection& connection);
    void Advance(HttpConnection& connection);
    void OnHead(HttpConnection& connection);
    void Dispatch(HttpConnection& connection);
    void Fail(HttpConnection& connection, int status, const std::string& reason);
    void Reply(HttpConnection& connection, const HttpRequest& request, const HttpResponse& response);
    void Send(HttpConnection& connection, std::string bytes, bool close);
    void Flush(HttpConnection& connection);
    void WriteDone(HttpConnection& connection);
    void BeginClose(HttpConnection& connection);
    void Close(HttpConnection& connection);
    void SetIdle(HttpConnection& connection, bool idle);
    void Sweep(Clock::time_point now);
    HttpConnection* Find(std::uint64_t id);
    bool Alive(std::uint64_t id) const { return connections_.count(id) != 0; }

    HttpFront& front_;
    const std::size_t index_;
    int epoll_ = -1;
    int wake_ = -1;
    int listen_ = -1;
    int spare_ = -1;  // kept open to shed a connection when out of descriptors
    bool stopping_ = false;
    Clock::time_point stopDeadline_;
    std::unordered_map<std::uint64_t, std::unique_ptr<HttpConnection>> connections_;
    std::array<char, 64 * 1024> buffer_{};

    std::mutex postMutex_;
    std::vector<Posted> posted_;
    std::vector<Posted> draining_;

    std::mutex idleMutex_;
    std::list<IdleEntry> idle_;  // oldest first
};

}  // namespace runner::server
