#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace runner::server {

// The fields of one application/x-www-form-urlencoded body, decoded.
//
// Parse is strict because the text comes straight from the network: a
// malformed escape, a field that is not UTF-8 or holds a NUL byte, a field
// named twice (which would let a proxy and this server disagree on its value)
// or too many fields reject the whole body. Owned by the request being served.
class FormData {
  public:
    static constexpr std::size_t kMaxFields = 64;

    // Decodes `body`. On failure returns nothing and puts a short reason,
    // fit to show the client, in `error`.
    static std::optional<FormData> Parse(std::string_view body, std::string& error);

    bool Has(std::string_view name) const;
    // The field's value, or nothing when it was not sent.
    std::optional<std::string_view> Get(std::string_view name) const;
    std::size_t Size() const { return fields_.size(); }
    const std::map<std::string, std::string, std::less<>>& Fields() const { return fields_; }

  private:
    std::map<std::string, std::string, std::less<>> fields_;
};

}  // namespace runner::server
