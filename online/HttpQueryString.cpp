/*
 * Keeps the query fields in insertion order and joins them on demand, so an address can be read
 * and extended again.
 */
#include "online/HttpQueryString.h"

namespace Zentra {

bool HttpQueryString::AddField(const std::string& key, const std::string& value) {
    for (const auto& [k, v] : args_)
        if (k == key) return false;
    args_.emplace_back(key, value);
    return true;
}

std::string HttpQueryString::ToString() const {
    if (args_.empty()) return baseUrl_;
    std::string out = baseUrl_;
    // The first field follows '?', the rest '&'.
    char separator = '?';
    for (const auto& [k, v] : args_) {
        out += separator;
        out += k;
        out += '=';
        out += v;
        separator = '&';
    }
    return out;
}

}  // namespace Zentra
