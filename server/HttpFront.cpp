#include "server/HttpFront.h"

#include <netdb.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "server/EventLoop.h"

namespace runner::server {

HttpFront::HttpFront(Settings settings, HttpHandler& handler)
    : settings_(std::move(settings)), handler_(handler) {
    const std::size_t loops = std::max<std::size_t>(1, settings_.ioThreads);
    for (std::size_t i = 0; i < loops; ++i)
        loops_.push_back(std::make_unique<EventLoop>(*this, i));
}

HttpFront::~HttpFront() {
    Stop();
    // Workers may still post replies to the loops: they go first.
    if (workers_) workers_->Stop();
    loops_.clear();
    if (listenFd_ >= 0) ::close(listenFd_);
}

int HttpFront::Bind() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(settings_.port);
    const std::string where = settings_.address + ":" + port;
    if (::getaddrinfo(settings_.address.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
        throw std::runtime_error("cannot listen on " + where + ": not a numeric address");
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR only: SO_REUSEPORT would let a second server silently share
    // a port in use.
    const int yes = 1;
    if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const bool ok =
        fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0;
    const int error = errno;
    ::freeaddrinfo(found);
    if (!ok) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(error));
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    listenFd_ = fd;
    return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

void HttpFront::Run() {
    if (listenFd_ < 0) throw std::runtime_error("the HTTP front is not bound");
    {
        std::lock_guard lock(stopMutex_);
        if (stopping_) return;
        workers_ = std::make_unique<WorkerPool>(std::max<std::size_t>(1, settings_.workerThreads));
        loops_[0]->Listen(listenFd_);
        running_ = true;
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i)
        threads.emplace_back([this, i] { loops_[i]->Run(); });
    loops_[0]->Run();
    for (std::thread& thread : threads)
        thread.join();
    running_ = false;
}

void HttpFront::Stop() {
    std::lock_guard lock(stopMutex_);
    if (stopping_.exchange(true)) return;
    for (auto& loop : loops_)
        loop->PostStop();
}

EventLoop& HttpFront::NextLoop() {
    return *loops_[nextLoop_.fetch_add(1, std::memory_order_relaxed) % loops_.size()];
}

bool HttpFront::AdmitConnection(const std::string& address) {
    std::lock_guard lock(registryMutex_);
    std::size_t& fromAddress = perAddress_[address];
    const bool addressFull = fromAddress >= settings_.maxConnectionsPerClient;
    const bool full = total_ >= settings_.maxConnections;
    if (addressFull || full) {
        // Room is made by closing an idle connection: of this address when it is
        // at its own cap (that frees a place in the total too), else any.
        if (!EvictOldestIdle(addressFull ? &address : nullptr)) {
            if (fromAddress == 0) perAddress_.erase(address);
            return false;
        }
    }
    // The evicted connection still counts until its loop has closed it, so
    // the totals run over a cap by the evictions under way, briefly.
    ++fromAddress;
    ++total_;
    return true;
}

bool HttpFront::EvictOldestIdle(const std::string* address) {
    // A connection can stop being idle between the choice and the eviction;
    // then the next oldest is tried.
    for (int attempt = 0; attempt < 4; ++attempt) {
        EventLoop* owner = nullptr;
        std::optional<EventLoop::IdleEntry> oldest;
        for (auto& loop : loops_) {
            auto candidate = loop->OldestIdle(address);
            if (candidate && (!oldest || candidate->since < oldest->since)) {
                oldest = std::move(candidate);
                owner = loop.get();
            }
        }
        if (!oldest) return false;
        if (owner->Evict(oldest->id)) return true;
    }
    return false;
}

void HttpFront::ReleaseConnection(const std::string& address) {
    std::lock_guard lock(registryMutex_);
    if (total_ > 0) --total_;
    const auto it = perAddress_.find(address);
    if (it == perAddress_.end()) return;
    if (it->second <= 1) {
        perAddress_.erase(it);
    } else {
        --it->second;
    }
}

}  // namespace runner::server
