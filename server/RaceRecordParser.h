#pragma once

#include <string>
#include <string_view>

namespace runner::server {

// Checks that a race upload's "data" is a race record in its text form: a JSON
// object with "roleName" (text), "role" (integer), "equips" (integers),
// "time" (integer) and "inputs" (objects with an integer "frame" and an
// "input" from 0 to 4, the virtual input kinds). Missing keys are allowed
// (they read as zero), unknown keys are ignored, exactly as the game reads
// the record. Stateless.
class RaceRecordParser {
  public:
    static constexpr int kMaxInputKind = 4;  // Left, Right, Jump, Roll, Sprint

    // True when `text` is such a record; otherwise false with a reason in `error`.
    static bool Check(std::string_view text, std::string& error);
};

}  // namespace runner::server
