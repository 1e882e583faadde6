#pragma once
// HttpForm: the fields of an HTML form post (name and text value, integers as
// decimal text), kept in the order they were added and encoded as
// application/x-www-form-urlencoded. A plain value owned by whoever builds the
// request; the HTTP client copies the encoded body when the request starts.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpForm {
  public:
    void AddField(std::string_view name, std::string_view value);
    void AddField(std::string_view name, long long value);
    void AddField(std::string_view name, int value) { AddField(name, static_cast<long long>(value)); }
    void AddField(std::string_view name, const char* value) { AddField(name, std::string_view(value)); }

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }
    // The value of the first field of that name, or null.
    const std::string* Find(std::string_view name) const;

    // name=value pairs joined by '&'; every byte but the unreserved ones
    // (letters, digits, "-._~") is written as %XX, so any text, a record's JSON
    // included, arrives as it was.
    std::string Encode() const;
    // Percent-encodes one name or value as Encode does.
    static void AppendEscaped(std::string& out, std::string_view text);

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
