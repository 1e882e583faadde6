/*
 * Turns a form-encoded body into a map of decoded names and values, or rejects the whole body with
 * a reason. The body is cut into pairs at '&' and each pair at its first '=' while still encoded,
 * so an escaped "%26" or "%3D" cannot act as a separator. Only then are both halves decoded,
 * checked as text and stored.
 */
#include "server/FormData.h"

#include "server/Utf8.h"

namespace runner::server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the form encoding: '+' is a space, %XX a byte.
bool Decode(std::string_view in, std::string& out) {
    // Parse passes the same two strings for every pair, so the previous pair's text has to go
    // first.
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the input: "%4" has size 2, so 0 + 2 >= 2 fails it,
            // while "%41" gives 4 * 16 + 1 = 65, 'A'.
            if (i + 2 >= in.size()) return false;
            const int hi = HexValue(in[i + 1]);
            const int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

bool IsCleanText(const std::string& text) {
    // This must see decoded text, since a NUL can arrive as "%00".
    return text.find('\0') == std::string::npos && Utf8::IsValid(text);
}

}  // namespace

std::optional<FormData> FormData::Parse(std::string_view body, std::string& error) {
    FormData form;
    std::string name;
    std::string value;
    std::size_t start = 0;
    // An empty body takes one turn with an empty pair and gives a form without fields.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;  // "a=1&&b=2" and a trailing '&' are harmless

        const std::size_t eq = pair.find('=');
        // Without '=' the whole pair is the name and the value is empty, so "a" reads like "a=".
        // In "a=b=c" the value is "b=c".
        const std::string_view rawName = pair.substr(0, eq);
        const std::string_view rawValue =
            eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        if (!Decode(rawName, name) || !Decode(rawValue, value)) {
            error = "malformed form encoding";
            return std::nullopt;
        }
        if (name.empty()) {
            error = "form field without a name";
            return std::nullopt;
        }
        if (!IsCleanText(name) || !IsCleanText(value)) {
            error = "form field is not valid UTF-8 text";
            return std::nullopt;
        }
        if (form.fields_.size() >= kMaxFields) {
            error = "too many form fields";
            return std::nullopt;
        }
        // Names are compared after decoding, so "a=1&%61=2" counts as a repeat.
        if (!form.fields_.emplace(name, value).second) {
            error = "form field sent twice";
            return std::nullopt;
        }
    }
    return form;
}

bool FormData::Has(std::string_view name) const {
    return fields_.find(name) != fields_.end();
}

std::optional<std::string_view> FormData::Get(std::string_view name) const {
    const auto it = fields_.find(name);
    if (it == fields_.end()) return std::nullopt;
    // The view points into the map's own string, so it must not outlive the form.
    return std::string_view(it->second);
}

}  // namespace runner::server
