#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace runner::server {

// Reads integers written as plain decimal text in form fields ("race",
// "frames"): an optional '-' and 1 to 18 digits, nothing else (no spaces, no
// '+', no hex). Stateless.
class DecimalText {
  public:
    static std::optional<std::int64_t> Parse(std::string_view text, std::int64_t minimum,
                                             std::int64_t maximum);
};

}  // namespace runner::server
