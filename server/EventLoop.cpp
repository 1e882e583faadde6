#include "server/EventLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <spdlog/spdlog.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "server/HttpFront.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;

// How long a closing connection may still send (and have it thrown away)
// after its last reply, so that closing with its bytes unread does not reset
// the connection before the client has read that reply.
constexpr auto kLinger = 2s;
// How long a stopping server waits for the requests in flight.
constexpr auto kStopGrace = 10s;
constexpr auto kSweepEvery = 100ms;
constexpr const char* kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::atomic<std::uint64_t> nextConnectionId{2};

std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            ::inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        } else {
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        }
    }
    return text;
}

}  // namespace

EventLoop::EventLoop(HttpFront& front, std::size_t index) : front_(front), index_(index) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) throw std::runtime_error("cannot create an event loop");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeId;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
}

EventLoop::~EventLoop() {
    connections_.clear();
    // Connections handed over after the loop had stopped were never adopted.
    for (const Posted& posted : posted_) {
        if (posted.kind == Posted::Kind::Connection) ::close(posted.fd);
    }
    if (spare_ >= 0) ::close(spare_);
    ::close(wake_);
    ::close(epoll_);
}

void EventLoop::Listen(int fd) {
    listen_ = fd;
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenId;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
}

void EventLoop::Post(Posted posted) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(postMutex_);
        wasEmpty = posted_.empty();
        posted_.push_back(std::move(posted));
    }
    // One wake-up covers everything posted until the loop drains the queue.
    if (wasEmpty) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    }
}

void EventLoop::PostConnection(int fd, std::string address) {
    Post({Posted::Kind::Connection, fd, 0, std::move(address), false});
}

void EventLoop::PostReply(std::uint64_t id, std::string bytes, bool close) {
    Post({Posted::Kind::Reply, -1, id, std::move(bytes), close});
}

void EventLoop::PostStop() {
    Post({Posted::Kind::Stop, -1, 0, {}, false});
}

std::optional<EventLoop::IdleEntry> EventLoop::OldestIdle(const std::string* address) {
    std::lock_guard lock(idleMutex_);
    for (const IdleEntry& entry : idle_) {
        if (!entry.evicting && (address == nullptr || entry.address == *address)) return entry;
    }
    return std::nullopt;
}

bool EventLoop::Evict(std::uint64_t id) {
    {
        std::lock_guard lock(idleMutex_);
        auto it = idle_.begin();
        while (it != idle_.end() && it->id != id)
            ++it;
        if (it == idle_.end() || it->evicting) return false;
        it->evicting = true;
    }
    Post({Posted::Kind::Evict, -1, id, {}, false});
    return true;
}

void EventLoop::Run() {
    std::array<epoll_event, 256> events{};
    auto lastSweep = Clock::now();
    while (!stopping_ || !connections_.empty()) {
        const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(kSweepEvery.count()));
        if (n < 0 && errno != EINTR) {
            spdlog::critical("event loop {} failed: {}", index_, std::strerror(errno));
            break;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
            if (id == kWakeId) {
                DrainPosted();
            } else if (id == kListenId) {
                Accept();
            } else if (HttpConnection* connection = Find(id)) {
                OnEvent(*connection, events[static_cast<std::size_t>(i)].events);
            }
        }
        const auto now = Clock::now();
        if (now - lastSweep >= kSweepEvery) {
            lastSweep = now;
            Sweep(now);
        }
        if (stopping_ && now >= stopDeadline_) {
            if (!connections_.empty()) {
                spdlog::warn("closing {} connections still busy after the stop grace", connections_.size());
            }
            // A Working one keeps its socket until the workers are done (the
            // front destroys the loops after them).
            std::vector<HttpConnection*> rest;
            for (auto& [id, connection] : connections_) {
                if (connection->phase != HttpConnection::Phase::Working) rest.push_back(connection.get());
            }
            for (HttpConnection* connection : rest)
                Close(*connection);
            break;
        }
    }
}

void EventLoop::DrainPosted() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
    {
        std::lock_guard lock(postMutex_);
        draining_.swap(posted_);
    }
    for (Posted& posted : draining_) {
        switch (posted.kind) {
            case Posted::Kind::Connection:
                Adopt(posted.fd, std::move(posted.text));
                break;
            case Posted::Kind::Reply:
                if (HttpConnection* connection = Find(posted.id)) {
                    Send(*connection, std::move(posted.text), posted.close);
                }
                break;
            case Posted::Kind::Evict:
                if (HttpConnection* connection = Find(posted.id);
                    connection != nullptr && connection->phase == HttpConnection::Phase::Idle) {
                    front_.counters().evicted.fetch_add(1, std::memory_order_relaxed);
                    Close(*connection);
                }
                break;
            case Posted::Kind::Stop:
                if (!stopping_) {
                    stopping_ = true;
                    stopDeadline_ = Clock::now() + kStopGrace;
                    if (listen_ >= 0) {
                        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_, nullptr);
                        listen_ = -1;
                    }
                    // What waits for a request is closed now; what is being
                    // served gets its reply first (with "Connection: close").
                    std::vector<HttpConnection*> waiting;
                    for (auto& [id, connection] : connections_) {
                        const auto phase = connection->phase;
                        if (phase != HttpConnection::Phase::Working &&
                            phase != HttpConnection::Phase::Writing) {
                            waiting.push_back(connection.get());
                        } else {
                            connection->closeAfterWrite = true;
                        }
                    }
                    for (HttpConnection* connection : waiting)
                        Close(*connection);
                }
                break;
        }
    }
    draining_.clear();
}

void EventLoop::Accept() {
    while (listen_ >= 0) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            ::accept4(listen_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if ((errno == EMFILE || errno == ENFILE) && spare_ >= 0) {
                // Out of descriptors: the listening socket would stay readable and
                // the loop spin. Take the connection with the spare descriptor and
                // close it at once.
                ::close(spare_);
                const int shed = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                if (shed >= 0) ::close(shed);
                spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                front_.counters().refused.fetch_add(1, std::memory_order_relaxed);
                spdlog::warn("out of file descriptors; a new connection was closed");
                continue;
            }
            return;  // EAGAIN: all taken
        }
        std::string text = AddressText(address);
        if (!front_.AdmitConnection(text)) {
            front_.counters().refused.fetch_add(1, std::memory_order_relaxed);
            ::close(fd);
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        EventLoop& target = front_.NextLoop();
        if (&target == this) {
            Adopt(fd, std::move(text));
        } else {
            target.PostConnection(fd, std::move(text));
        }
    }
}

void EventLoop::Adopt(int fd, std::string address) {
    if (stopping_) {
        ::close(fd);
        front_.ReleaseConnection(address);
        return;
    }
    const std::uint64_t id = nextConnectionId.fetch_add(1, std::memory_order_relaxed);
    auto owned = std::make_unique<HttpConnection>(fd, id, std::move(address), front_.settings().limits);
    HttpConnection& connection = *owned;
    connections_.emplace(id, std::move(owned));
    front_.counters().open.fetch_add(1, std::memory_order_relaxed);
    epoll_event event{};
    // Edge-triggered: each connection is read until it has nothing more and
    // written until the socket is full; the loop remembers which is which.
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.u64 = id;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
        Close(connection);
        return;
    }
    connection.readable = true;  // the request may be there already
    SetIdle(connection, true);
    Read(connection);
}

HttpConnection* EventLoop::Find(std::uint64_t id) {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

void EventLoop::OnEvent(HttpConnection& connection, std::uint32_t events) {
    const std::uint64_t id = connection.id;
    if ((events & EPOLLOUT) != 0 && connection.outSent < connection.out.size()) {
        Flush(connection);
        if (!Alive(id)) return;
    }
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) {
        connection.readable = true;
        Read(connection);
    }
}

void EventLoop::Read(HttpConnection& connection) {
    using Phase = HttpConnection::Phase;
    const std::uint64_t id = connection.id;
    while (connection.readable) {
        const Phase phase = connection.phase;
        // A request being served, or a reply being written, is finished first;
        // what follows waits in the socket (or in `in`).
        if (phase == Phase::Working || phase == Phase::Writing) return;
        const ssize_t n = ::recv(connection.fd, buffer_.data(), buffer_.size(), 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                connection.readable = false;
                return;
            }
            Close(connection);
            return;
        }
        if (n == 0) {
            // The client is done sending. A request cut short cannot be served;
            // whatever else the connection was doing, it is over.
            Close(connection);
            return;
        }
        if (phase == Phase::Closing) continue;  // read only to be thrown away
        connection.in.append(buffer_.data(), static_cast<std::size_t>(n));
        Advance(connection);
        if (!Alive(id)) return;
    }
}

void EventLoop::Advance(HttpConnection& connection) {
    using Phase = HttpConnection::Phase;
    using Status = HttpRequestParser::Status;
    const std::uint64_t id = connection.id;
    // A reply made here (inline, or a refusal) may finish writing at once and
    // find the next pipelined request: this loop serves it, not a nested call.
    if (connection.advancing) return;
    connection.advancing = true;
    struct Done {
        EventLoop& loop;
        std::uint64_t id;
        ~Done() {
            if (HttpConnection* c = loop.Find(id)) c->advancing = false;
        }
    } done{*this, id};
    while (Alive(id) && (connection.phase == Phase::Idle || connection.phase == Phase::Head ||
                         connection.phase == Phase::Body)) {
        std::size_t consumed = 0;
        const Status status = connection.parser.Parse(connection.in, consumed);
        connection.in.erase(0, consumed);
        switch (status) {
            case Status::NeedMore:
                if (connection.phase == Phase::Idle && connection.parser.HeadStarted()) {
                    SetIdle(connection, false);
                    connection.phase = Phase::Head;
                    // The whole head must arrive by this; more bytes do not move it.
                    connection.deadline = Clock::now() + front_.settings().headTimeout;
                }
                return;
            case Status::HeadReady:
                if (connection.phase == Phase::Idle) SetIdle(connection, false);
                OnHead(connection);
                break;
            case Status::BodyReady:
                // Served inline, the reply may be out already and the next
                // request next in line: the loop goes on while the phase allows.
                Dispatch(connection);
                break;
            case Status::Failed:
                if (connection.phase == Phase::Idle) SetIdle(connection, false);
                Fail(connection, connection.parser.errorStatus(), connection.parser.errorReason());
                return;
        }
    }
}

void EventLoop::OnHead(HttpConnection& connection) {
    const HttpFront::Settings& settings = front_.settings();
    HttpRequestParser& parser = connection.parser;
    HttpRequest& request = parser.request();
    request.remoteAddress = connection.address;
    request.started = Clock::now();
    connection.phase = HttpConnection::Phase::Body;
    connection.deadline = request.started + settings.bodyTimeout;
    std::optional<HttpResponse> refusal = front_.handler().Admit(request);
    if (!refusal) {
        // Ask for the body only when it is not already on its way.
        if (parser.ExpectsContinue() && connection.in.empty()) {
            connection.out.append(kContinue);
            Flush(connection);
        }
        return;
    }
    // A refusal that keeps the connection must first read past the body it
    // refuses: within the limit it is read and dropped; anything else (a body
    // too large, or one the client holds back for "100 Continue") ends the
    // connection instead, unread.
    const std::int64_t length = parser.ContentLength();
    const bool bodyFits = length < 0 || static_cast<std::uint64_t>(length) <= settings.limits.maxBody;
    if (!refusal->close && parser.HasBody() && (parser.ExpectsContinue() || !bodyFits)) refusal->close = true;
    if (refusal->close || !parser.HasBody()) {
        // Answered now: the parser is done with this request, so that the
        // next bytes start the next one (and this one is not served again).
        HttpRequest refused = std::move(request);
        parser.Reset();
        connection.phase = HttpConnection::Phase::Working;
        Reply(connection, refused, *refusal);
        return;
    }
    parser.DropBody();
    connection.refusal = std::move(refusal);
}

void EventLoop::Dispatch(HttpConnection& connection) {
    HttpFront& front = front_;
    connection.phase = HttpConnection::Phase::Working;
    ++connection.requests;
    if (connection.refusal) {
        HttpResponse refusal = std::move(*connection.refusal);
        connection.refusal.reset();
        HttpRequest request = std::move(connection.parser.request());
        connection.parser.Reset();
        Reply(connection, request, refusal);
        return;
    }
    HttpRequest request = std::move(connection.parser.request());
    connection.parser.Reset();
    if (front.handler().ServesInline(request)) {
        const HttpResponse response = front.handler().Serve(request);
        Reply(connection, request, response);
        return;
    }
    // While the request is Working the loop neither reads, writes nor closes
    // the socket, so the worker may send the reply itself: the client has it
    // without waiting for the loop to wake. What does not fit in the socket,
    // and the connection's next step, go back to the loop.
    front.workers().Submit([&front, loop = this, id = connection.id, fd = connection.fd,
                            request = std::move(request)]() mutable {
        const HttpResponse response = front.handler().Serve(request);
        const bool keepAlive = request.WantsKeepAlive() && !response.close && !front.Stopping();
        std::string bytes =
            response.Serialize(request.method == "HEAD", keepAlive, request.minorVersion == 0);
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // full, or broken: the loop finds out
            sent += static_cast<std::size_t>(n);
        }
        bytes.erase(0, sent);
        front.handler().Finished(request, response);
        loop->PostReply(id, std::move(bytes), !keepAlive);
    });
}

void EventLoop::Reply(HttpConnection& connection, const HttpRequest& request, const HttpResponse& response) {
    const bool keepAlive = request.WantsKeepAlive() && !response.close && !stopping_;
    std::string bytes = response.Serialize(request.method == "HEAD", keepAlive, request.minorVersion == 0);
    front_.handler().Finished(request, response);
    Send(connection, std::move(bytes), !keepAlive);
}

void EventLoop::Fail(HttpConnection& connection, int status, const std::string& reason) {
    HttpRequest& request = connection.parser.request();
    request.remoteAddress = connection.address;
    if (request.started == HttpRequest::Clock::time_point()) request.started = Clock::now();
    HttpResponse response = front_.handler().Malformed(request, status, reason);
    response.close = true;
    connection.phase = HttpConnection::Phase::Working;
    Reply(connection, request, response);
}

void EventLoop::Send(HttpConnection& connection, std::string bytes, bool close) {
    connection.phase = HttpConnection::Phase::Writing;
    connection.deadline = Clock::now() + front_.settings().writeTimeout;
    connection.closeAfterWrite = connection.closeAfterWrite || close || stopping_;
    if (connection.out.empty()) {
        connection.out = std::move(bytes);
    } else {
        connection.out.append(bytes);
    }
    Flush(connection);
}

void EventLoop::Flush(HttpConnection& connection) {
    while (connection.outSent < connection.out.size()) {
        const ssize_t n = ::send(connection.fd, connection.out.data() + connection.outSent,
                                 connection.out.size() - connection.outSent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // EPOLLOUT brings us back
            Close(connection);
            return;
        }
        connection.outSent += static_cast<std::size_t>(n);
    }
    connection.out.clear();
    connection.outSent = 0;
    if (connection.phase == HttpConnection::Phase::Writing) WriteDone(connection);
}

void EventLoop::WriteDone(HttpConnection& connection) {
    if (connection.closeAfterWrite) {
        BeginClose(connection);
        return;
    }
    connection.phase = HttpConnection::Phase::Idle;
    SetIdle(connection, true);
    if (connection.advancing) return;  // the caller's loop goes on parsing and reading
    if (!connection.in.empty()) {
        Advance(connection);  // a pipelined request waits
        if (!Alive(connection.id)) return;
    }
    Read(connection);
}

void EventLoop::BeginClose(HttpConnection& connection) {
    if (connection.phase == HttpConnection::Phase::Idle) SetIdle(connection, false);
    connection.phase = HttpConnection::Phase::Closing;
    connection.deadline = Clock::now() + kLinger;
    connection.in.clear();
    ::shutdown(connection.fd, SHUT_WR);
    if (!connection.advancing) Read(connection);
}

void EventLoop::Close(HttpConnection& connection) {
    if (connection.idleListed) SetIdle(connection, false);
    front_.ReleaseConnection(connection.address);
    front_.counters().open.fetch_sub(1, std::memory_order_relaxed);
    connections_.erase(connection.id);  // closes the socket, which leaves the epoll set
}

void EventLoop::SetIdle(HttpConnection& connection, bool idle) {
    if (idle) {
        connection.phase = HttpConnection::Phase::Idle;
        connection.deadline = Clock::now() + front_.settings().idleTimeout;
    }
    if (idle == connection.idleListed) return;
    connection.idleListed = idle;
    std::lock_guard lock(idleMutex_);
    if (idle) {
        idle_.push_back({connection.id, connection.address, Clock::now(), false});
    } else {
        // Connections leave the list mostly from its front (the oldest) or its
        // back (the one that just became idle); search from both ends.
        for (auto front = idle_.begin(), back = idle_.end(); front != back;) {
            if (front->id == connection.id) {
                idle_.erase(front);
                return;
            }
            --back;
            if (back->id == connection.id) {
                idle_.erase(back);
                return;
            }
            ++front;
        }
    }
}

void EventLoop::Sweep(Clock::time_point now) {
    using Phase = HttpConnection::Phase;
    std::vector<HttpConnection*> expired;
    for (auto& [id, connection] : connections_) {
        if (connection->phase != Phase::Working && now >= connection->deadline)
            expired.push_back(connection.get());
    }
    HttpFront::Counters& counters = front_.counters();
    for (HttpConnection* connection : expired) {
        switch (connection->phase) {
            case Phase::Idle:
                counters.idleTimeouts.fetch_add(1, std::memory_order_relaxed);
                Close(*connection);
                break;
            case Phase::Head:
                counters.headTimeouts.fetch_add(1, std::memory_order_relaxed);
                Fail(*connection, 408, "the request head took too long");
                break;
            case Phase::Body:
                counters.bodyTimeouts.fetch_add(1, std::memory_order_relaxed);
                Fail(*connection, 408, "the request body took too long");
                break;
            case Phase::Writing:
                counters.writeTimeouts.fetch_add(1, std::memory_order_relaxed);
                Close(*connection);
                break;
            case Phase::Closing:
            case Phase::Working:
                Close(*connection);
                break;
        }
    }
}

}  // namespace runner::server
