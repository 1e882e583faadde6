/*
 * Turns text into a range-checked integer, giving nothing for malformed input rather than a
 * partial value.
 */
#include "server/DecimalText.h"

namespace runner::server {

std::optional<std::int64_t> DecimalText::Parse(std::string_view text, std::int64_t minimum,
                                               std::int64_t maximum) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        // A lone "-" leaves empty text, rejected below; the sign does not count towards the 18
        // digits.
        text.remove_prefix(1);
    }
    // 18 digits always fit in 64 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // Both bounds are inclusive.
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

}  // namespace runner::server
