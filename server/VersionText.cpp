/*
 * Reads dotted numbers into a list of 32-bit parts, either strictly, where one bad character
 * refuses the whole text, or leniently, where reading ends at what does not fit. Comparison walks
 * two such lists from the left, and the first difference decides.
 */
#include "server/VersionText.h"

#include <algorithm>

namespace runner::server {

std::optional<VersionText> VersionText::Parse(std::string_view text) {
    VersionText version;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Nine digits always fit in 32 bits.
        if (part.empty() || part.size() > 9 || version.parts_.size() >= kMaxParts) return std::nullopt;
        std::uint32_t value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        version.parts_.push_back(value);
        if (dot == std::string_view::npos) break;
        // After a trailing dot this equals text.size(), where substr still returns an empty part,
        // so "1." is refused on the next round.
        start = dot + 1;
    }
    return version;
}

std::optional<VersionText> VersionText::ParseLeading(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    VersionText version;
    std::size_t at = 0;
    while (at < text.size() && isDigit(text[at]) && version.parts_.size() < kMaxParts) {
        std::uint32_t value = 0;
        std::size_t digits = 0;
        // Digits past the ninth are still stepped over, so that the dot after them is found:
        // "1234567890.2" gives 123456789 and 2.
        for (; at < text.size() && isDigit(text[at]); ++at, ++digits) {
            // Nine digits always fit in 32 bits; a longer group keeps its first nine.
            if (digits < 9) value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
        }
        version.parts_.push_back(value);
        // A dot continues the version only when a digit follows it.
        if (at + 1 < text.size() && text[at] == '.' && isDigit(text[at + 1])) {
            ++at;
        } else {
            break;
        }
    }
    if (version.parts_.empty()) return std::nullopt;
    return version;
}

// Parts compare as numbers, not as text: 1.10 is newer than 1.9 because 10 > 9.
int VersionText::Compare(const VersionText& other) const {
    const std::size_t n = std::max(parts_.size(), other.parts_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t a = i < parts_.size() ? parts_[i] : 0;
        const std::uint32_t b = i < other.parts_.size() ? other.parts_[i] : 0;
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

bool VersionText::IsZero() const {
    // all_of is true for an empty list, so a default-made version counts as zero, like "0.0".
    return std::all_of(parts_.begin(), parts_.end(), [](std::uint32_t p) { return p == 0; });
}

}  // namespace runner::server
