#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner::server {

// Checks that a save's "data" is a player record the game can read back: a
// JSON object whose known fields have the game's types (integers within
// 32 bits, lists of integers, equipment and pet entries) and whose save
// counter `checkID` is present and an unsigned 32-bit integer. Unknown keys
// are allowed, missing ones too (the game reads them as zero), apart from
// `checkID`, which orders saves. Stateless.
class PlayerRecordParser {
  public:
    // The record's `checkID`, or nothing with a reason in `error`.
    static std::optional<std::uint32_t> Parse(std::string_view text, std::string& error);
};

}  // namespace runner::server
