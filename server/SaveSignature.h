#pragma once

#include <string>
#include <string_view>

namespace runner::server {

// The signature a save carries in "pwd": the MD5 digest of the shared salt
// followed by the user id, as 32 lowercase hexadecimal digits. The game
// computes the same with its copy of the salt. Stateless.
class SaveSignature {
  public:
    static std::string Expected(std::string_view salt, std::string_view uid);
    // Compares in constant time, so the reply time tells nothing about how many
    // leading digits of a guess were right.
    static bool Matches(std::string_view salt, std::string_view uid, std::string_view pwd);
};

}  // namespace runner::server
