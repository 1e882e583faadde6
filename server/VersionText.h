#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace runner::server {

// A version written as dotted numbers ("1.4.12"), as the game sends it to the
// version check and as the minimum version is configured. Missing trailing
// parts count as 0, so "1.4" equals "1.4.0". A plain value.
class VersionText {
  public:
    static constexpr std::size_t kMaxParts = 8;

    // Nothing unless `text` is 1 to 8 groups of 1 to 9 digits joined by '.'.
    static std::optional<VersionText> Parse(std::string_view text);
    // The dotted numbers a version text starts with ("1.3.0-rc1" is 1.3.0,
    // "2.1 beta" is 2.1); nothing when it starts with none ("v1.3", "", "dev").
    // Groups past kMaxParts are left out, and a group's digits past nine.
    static std::optional<VersionText> ParseLeading(std::string_view text);

    // Negative, zero or positive as this version is older than, equal to or
    // newer than `other`.
    int Compare(const VersionText& other) const;
    bool IsZero() const;

  private:
    std::vector<std::uint32_t> parts_;
};

}  // namespace runner::server
