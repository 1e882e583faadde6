/*
 * Checks a user id byte by byte and reports the first problem found; the length limit counts
 * bytes, not characters.
 */
#include "server/UidValidator.h"

namespace runner::server {

std::optional<std::string> UidValidator::Problem(std::string_view uid) {
    if (uid.empty()) return "uid is empty";
    if (uid.size() > kMaxBytes) return "uid is too long";
    for (const char c : uid) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass: where char is signed, 0xC3 would read
        // as -61, below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "uid holds a control character";
    }
    return std::nullopt;
}

}  // namespace runner::server
