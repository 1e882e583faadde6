/*
 * Stores form fields as text in insertion order, duplicates included, and turns them into one
 * encoded body by passing names and values through AppendEscaped.
 */
#include "platform/net/HttpForm.h"

#include <string>

namespace engine {

void HttpForm::AddField(std::string_view name, std::string_view value) {
    fields_.emplace_back(std::string(name), std::string(value));
}

void HttpForm::AddField(std::string_view name, long long value) {
    fields_.emplace_back(std::string(name), std::to_string(value));
}

// The pointer aims into the field list, so a later AddField may invalidate it.
const std::string* HttpForm::Find(std::string_view name) const {
    for (const auto& [n, v] : fields_)
        if (n == name) return &v;
    return nullptr;
}

void HttpForm::AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Unsigned first: a byte from 0x80 up could be a negative char, and its shifted value
        // would index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
}

std::string HttpForm::Encode() const {
    std::string out;
    size_t size = 0;
    for (const auto& [n, v] : fields_)
        size += n.size() + v.size() + 2;
    out.reserve(size + size / 2);
    for (const auto& [n, v] : fields_) {
        // Each pair writes at least '=', so even an empty first name gets its separator after it.
        if (!out.empty()) out.push_back('&');
        AppendEscaped(out, n);
        out.push_back('=');
        AppendEscaped(out, v);
    }
    return out;
}

}  // namespace engine
