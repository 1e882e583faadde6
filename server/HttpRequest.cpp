/*
 * Answers questions about a request's headers by scanning the list in arrival order and comparing
 * names without case. Value builds on Find, and WantsKeepAlive on HasToken, which reads matching
 * lines as comma-separated lists. Nothing is cached, so the answers follow any change to the
 * headers.
 */
#include "server/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace runner::server {

// The sizes are compared first because std::equal reads as many characters of b as a has; the
// casts keep tolower from getting a negative value.
bool HttpRequest::EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::string* HttpRequest::Find(std::string_view name) const {
    for (const HttpHeader& header : headers) {
        if (EqualNoCase(header.name, name)) return &header.value;
    }
    return nullptr;
}

// An absent header and an empty one both give an empty string; Find tells them apart.
std::string HttpRequest::Value(std::string_view name) const {
    const std::string* value = Find(name);
    return value != nullptr ? *value : std::string();
}

std::size_t HttpRequest::Count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(),
                      [&](const HttpHeader& header) { return EqualNoCase(header.name, name); }));
}

bool HttpRequest::HasToken(std::string_view name, std::string_view token) const {
    for (const HttpHeader& header : headers) {
        if (!EqualNoCase(header.name, name)) continue;
        std::string_view rest = header.value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
                item.remove_prefix(1);
            while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
                item.remove_suffix(1);
            if (EqualNoCase(item, token)) return true;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return false;
}

bool HttpRequest::WantsKeepAlive() const {
    // A close token wins even beside keep-alive; without one, HTTP/1.1 stays open and HTTP/1.0
    // must ask.
    if (HasToken("Connection", "close")) return false;
    return minorVersion >= 1 || HasToken("Connection", "keep-alive");
}

}  // namespace runner::server
