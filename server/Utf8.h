#pragma once

#include <string_view>

namespace runner::server {

// UTF-8 well-formedness check for text that arrives from clients. Stateless.
class Utf8 {
  public:
    // True when `text` is well-formed UTF-8: no overlong forms, no surrogates,
    // nothing above U+10FFFF, no truncated sequences.
    static bool IsValid(std::string_view text);
};

}  // namespace runner::server
