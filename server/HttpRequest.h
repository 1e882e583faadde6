#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace runner::server {

// One header line as it arrived: the name as sent, the value without the
// whitespace around it.
struct HttpHeader {
    std::string name;
    std::string value;
};

// One HTTP/1.x request as the server's front read it: request line, headers
// and (once read) the body, plus what the server notes about it while serving
// it (the client's address, the request id, when its head was complete, the
// result code for the log). Header names compare without regard to case.
// Filled by HttpRequestParser; owned by the connection until it is handed to a
// worker with the request.
struct HttpRequest {
    using Clock = std::chrono::steady_clock;

    std::string method;
    std::string target;  // as sent
    std::string path;    // the target up to '?'
    int minorVersion = 1;
    std::vector<HttpHeader> headers;
    std::string body;

    std::string remoteAddress;  // the peer, as the socket tells it
    std::string id;             // the request id, once the server gave one
    Clock::time_point started;  // when the head was complete
    int result = -1;            // the reply's "err" (or status); -1 until answered

    // The first value of header `name`, or nothing.
    const std::string* Find(std::string_view name) const;
    std::string Value(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count(std::string_view name) const;
    // Whether some value of `name` holds `token` in its comma-separated list.
    bool HasToken(std::string_view name, std::string_view token) const;
    // What the client asked for the connection after this request.
    bool WantsKeepAlive() const;

    static bool EqualNoCase(std::string_view a, std::string_view b);
};

}  // namespace runner::server
