/*
 * Keeps a reply's headers as a list searched by name without regard to case, and turns the whole
 * reply into one string for the socket. Serialize writes the listed headers first, in the order
 * they were added, then appends Content-Type, Content-Length and Connection from the fields and
 * its arguments without looking in the list, so those three are not to be added with Set.
 */
#include "server/HttpResponse.h"

#include <fmt/format.h>

namespace runner::server {

void HttpResponse::Set(std::string_view name, std::string value) {
    for (HttpHeader& header : headers) {
        if (HttpRequest::EqualNoCase(header.name, name)) {
            // The first match keeps its place and the spelling of its name; only the value
            // changes.
            header.value = std::move(value);
            return;
        }
    }
    headers.push_back({std::string(name), std::move(value)});
}

const std::string* HttpResponse::Find(std::string_view name) const {
    for (const HttpHeader& header : headers) {
        if (HttpRequest::EqualNoCase(header.name, name)) return &header.value;
    }
    return nullptr;
}

std::string HttpResponse::Serialize(bool headOnly, bool keepAlive, bool http10) const {
    std::string out;
    out.reserve(160 + body.size());
    out += fmt::format("HTTP/1.1 {} {}\r\n", status, ReasonPhrase(status));
    for (const HttpHeader& header : headers) {
        out.append(header.name).append(": ").append(header.value).append("\r\n");
    }
    if (!contentType.empty()) out.append("Content-Type: ").append(contentType).append("\r\n");
    // Counts the body even when headOnly leaves it out, and an empty body gives 0, so the client
    // knows where the reply ends on a kept connection.
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    // HTTP/1.1 keeps connections by default and HTTP/1.0 closes them, so a kept 1.1 connection
    // gets no Connection header.
    if (!keepAlive) {
        out.append("Connection: close\r\n");
    } else if (http10) {
        out.append("Connection: keep-alive\r\n");
    }
    out.append("\r\n");
    if (!headOnly) out.append(body);
    return out;
}

std::string_view HttpResponse::ReasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            // Codes not listed still get a phrase: 204 gives "OK", 502 gives "Error".
            return status < 400 ? "OK" : "Error";
    }
}

}  // namespace runner::server
