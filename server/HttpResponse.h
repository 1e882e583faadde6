#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/HttpRequest.h"

namespace runner::server {

// One reply as the server's handlers make it: status, headers of their own,
// content type and body, and whether the connection must end after it. The
// front adds the framing headers (Content-Length, Connection) when it writes
// it. A plain value.
struct HttpResponse {
    int status = 200;
    std::vector<HttpHeader> headers;
    std::string contentType;
    std::string body;
    bool close = false;  // end the connection once this reply is sent

    // Replaces a header of that name, or adds it.
    void Set(std::string_view name, std::string value);
    const std::string* Find(std::string_view name) const;

    // The reply as bytes on the wire. `headOnly` leaves the body out (a HEAD
    // request) but keeps its length; `keepAlive` is what the connection does
    // next; `http10` answers an HTTP/1.0 client, which needs keep-alive said.
    std::string Serialize(bool headOnly, bool keepAlive, bool http10) const;

    static std::string_view ReasonPhrase(int status);
};

}  // namespace runner::server
