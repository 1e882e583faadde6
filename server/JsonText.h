#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace runner::server {

// Parses JSON text from clients with a nesting limit, so that a hostile
// "[[[[..." cannot make later recursive walks of the value run out of stack.
// Also the one place that reads integers out of parsed values. Stateless.
class JsonText {
  public:
    static constexpr std::size_t kMaxDepth = 16;

    // The parsed value, or nothing with a reason in `error` when the text is not
    // JSON (this includes strings that are not UTF-8) or nests deeper than
    // `maxDepth`.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error,
                                               std::size_t maxDepth = kMaxDepth);

    // True when `value` is a JSON integer (not a fraction, not 1e3) within
    // [minimum, maximum]; the integer goes to `out`.
    static bool ReadInteger(const nlohmann::json& value, long long minimum, long long maximum,
                            long long& out);
};

}  // namespace runner::server
