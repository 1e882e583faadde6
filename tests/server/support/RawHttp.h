#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace runner::server::test {

// Sends bytes as they are to a loopback port and collects what comes back
// until one whole response (by its Content-Length) has arrived, the server
// closes the connection, or `quiet` passes without data. For requests no
// HTTP client library would send.
struct RawReply {
    std::string text;
    bool closedByServer = false;
    std::chrono::milliseconds firstByteAfter{-1};
};

// True once `text` holds a status line, headers and as much body as they
// announce.
inline bool ResponseComplete(std::string text) {
    // Interim replies ("100 Continue") come before the real one.
    while (text.rfind("HTTP/1.1 1", 0) == 0 && text.find("\r\n\r\n") != std::string::npos) {
        text.erase(0, text.find("\r\n\r\n") + 4);
    }
    const auto end = text.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const auto at = text.find("Content-Length: ");
    if (at == std::string::npos || at > end) return true;
    const auto length = std::stoul(text.substr(at + 16, text.find("\r\n", at) - at - 16));
    return text.size() >= end + 4 + length;
}

// With `everything`, reading goes on after the first response, until the
// server closes or falls quiet.
inline RawReply SendRaw(int port, const std::string& bytes,
                        std::chrono::milliseconds quiet = std::chrono::milliseconds(1500),
                        bool everything = false) {
    RawReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return reply;
    }
    const auto started = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may close before taking everything
        sent += static_cast<std::size_t>(n);
    }
    char buffer[4096];
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            reply.closedByServer = true;
            break;
        }
        if (reply.text.empty()) {
            reply.firstByteAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
        }
        reply.text.append(buffer, static_cast<std::size_t>(n));
        if (!everything && ResponseComplete(reply.text)) break;
    }
    ::close(fd);
    return reply;
}

// One connection held open by a test, from a chosen loopback source address
// (any 127.x.y.z is local on Linux), for requests sent byte by byte, pipelined
// or not at all.
class RawConnection {
  public:
    explicit RawConnection(int port, const char* source = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (source != nullptr) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &local.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // The next whole response, or what came before `quiet` passed or the
    // server closed (then closed() is true).
    std::string ReadReply(std::chrono::milliseconds quiet = std::chrono::milliseconds(2000)) {
        while (!ResponseComplete(pending_)) {
            if (!ReadSome(quiet)) break;
        }
        const auto end = pending_.find("\r\n\r\n");
        std::size_t size = pending_.size();
        if (end != std::string::npos) {
            size = end + 4;
            const auto at = pending_.find("Content-Length: ");
            if (at != std::string::npos && at < end) {
                size += std::stoul(pending_.substr(at + 16, pending_.find("\r\n", at) - at - 16));
            }
        }
        size = std::min(size, pending_.size());
        std::string reply = pending_.substr(0, size);
        pending_.erase(0, size);
        return reply;
    }
    // Waits up to `limit` for the server to close; how long that took, or -1.
    std::chrono::milliseconds WaitClosed(std::chrono::milliseconds limit) {
        const auto started = std::chrono::steady_clock::now();
        // Looks at least once, so a limit of 0 asks without waiting.
        while (!closed_) {
            const auto left = limit - std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started);
            if (!ReadSome(std::max(left, std::chrono::milliseconds(0))) || left.count() <= 0) break;
        }
        if (!closed_) return std::chrono::milliseconds(-1);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     started);
    }
    bool closed() const { return closed_; }

  private:
    bool ReadSome(std::chrono::milliseconds timeout) {
        if (closed_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long>(0, timeout.count()))) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string pending_;
};

}  // namespace runner::server::test
