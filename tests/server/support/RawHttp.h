#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

}  // namespace runner::server::test
