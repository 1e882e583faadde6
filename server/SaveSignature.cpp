/*
 * Recomputes the signature from salt and user id, then compares it with the one received.
 */
#include "server/SaveSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace runner::server {

std::string SaveSignature::Expected(std::string_view salt, std::string_view uid) {
    std::string input;
    input.reserve(salt.size() + uid.size());
    input.append(salt).append(uid);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest sets `length` to the bytes written, which bounds the loop below; a failure
    // throws, so no partial digest is ever compared.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 digest failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3f".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

bool SaveSignature::Matches(std::string_view salt, std::string_view uid, std::string_view pwd) {
    const std::string expected = Expected(salt, uid);
    // The length is public (always 32), so only the digits need a constant-time
    // comparison.
    if (pwd.size() != expected.size()) return false;
    // Reads expected.size() bytes from both sides, so the length test must come first. Uppercase
    // digits do not match.
    return CRYPTO_memcmp(expected.data(), pwd.data(), expected.size()) == 0;
}

}  // namespace runner::server
