/*
 * Turns one 64-bit draw into an id by reading it five bits at a time, and checks typed text
 * against the same length and alphabet. The source is a stored function, so a fixed one gives
 * repeatable ids.
 */
#include "server/UserIdGenerator.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace runner::server {

static_assert(UserIdGenerator::kAlphabet.size() == 32, "five bits per character");

UserIdGenerator::UserIdGenerator() : source_(&UserIdGenerator::OsRandom) {}

UserIdGenerator::UserIdGenerator(RandomSource source) : source_(std::move(source)) {}

std::string UserIdGenerator::Next() const {
    std::uint64_t bits = source_();
    std::string id(kLength, '0');
    // 12 characters of 5 bits use the low 60 bits; the alphabet has exactly 32
    // letters, so every letter is equally likely.
    for (std::size_t i = 0; i < kLength; ++i) {
        // A draw of 33 is 1 00001 in binary: the first two characters become '1' and the other ten
        // '0'.
        id[i] = kAlphabet[bits & 0x1F];
        bits >>= 5;
    }
    return id;
}

bool UserIdGenerator::IsWellFormed(std::string_view text) {
    if (text.size() != kLength) return false;
    for (const char c : text) {
        // Case matters: the alphabet has no capitals, so an id typed with 'A' is refused.
        if (kAlphabet.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::uint64_t UserIdGenerator::OsRandom() {
    std::uint64_t value = 0;
    auto* out = reinterpret_cast<unsigned char*>(&value);
    std::size_t filled = 0;
    while (filled < sizeof value) {
        const ssize_t n = getrandom(out + filled, sizeof value - filled, 0);
        if (n < 0) {
            // A signal came before any byte was written, so the same request is made again.
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("getrandom failed: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(n);
    }
    return value;
}

}  // namespace runner::server
