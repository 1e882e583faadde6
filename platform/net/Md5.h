#pragma once
// Md5: the MD5 message digest (RFC 1321). Used to sign requests the game server
// checks (a salt followed by a user id), never for secrecy: MD5 is broken as a
// cryptographic hash, and is used here only because the server expects it.
// Stateless: one call digests one text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
  public:
    static std::array<uint8_t, 16> Digest(std::string_view bytes);
    // The digest as 32 lowercase hexadecimal digits, two per byte, no separators.
    static std::string HexDigest(std::string_view bytes);
};

}  // namespace engine
