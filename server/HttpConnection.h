#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "server/HttpRequestParser.h"
#include "server/HttpResponse.h"

namespace runner::server {

// One client connection of the HTTP front: its socket, what it is doing and
// until when it may do it, the bytes read but not yet parsed and the reply
// bytes not yet sent. Only its EventLoop's thread touches it; the loop owns
// it and closes the socket with it.
struct HttpConnection {
    using Clock = std::chrono::steady_clock;

    // What the connection is waiting for. Each phase has its own deadline:
    // Idle the keep-alive timeout, Head one deadline for the whole head (set
    // at its first byte and never moved on, so a byte a second gains nothing),
    // Body one for the whole body, Writing one for the whole reply, Closing a
    // short linger. Working has none: the request is with a worker.
    enum class Phase { Idle, Head, Body, Working, Writing, Closing };

    HttpConnection(int socket, std::uint64_t id, std::string address, HttpRequestParser::Limits limits)
        : fd(socket), id(id), address(std::move(address)), parser(limits) {}
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    const int fd;
    const std::uint64_t id;
    const std::string address;

    Phase phase = Phase::Idle;
    Clock::time_point deadline;
    HttpRequestParser parser;
    std::string in;   // read, not yet parsed
    std::string out;  // to send
    std::size_t outSent = 0;
    bool readable = false;                // the socket may hold unread bytes
    bool closeAfterWrite = false;         // end the connection once `out` is sent
    std::optional<HttpResponse> refusal;  // sent once the dropped body is read
    bool advancing = false;               // EventLoop::Advance is parsing it
    bool idleListed = false;              // in its loop's list of idle connections
    std::uint32_t requests = 0;           // served on this connection
};

}  // namespace runner::server
