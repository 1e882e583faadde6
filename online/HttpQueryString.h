#pragma once
// HttpQueryString: an address with query fields, "base?k1=v1&k2=v2" in the
// order the fields were added. Fields are written as given, without escaping:
// callers pass only texts that need none (ids, numbers). A plain value.
#include <string>
#include <utility>
#include <vector>

namespace Zentra {

class HttpQueryString {
  public:
    explicit HttpQueryString(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

    // Adds a field; a key already added is refused (false) and keeps its value.
    bool AddField(const std::string& key, const std::string& value);

    const std::string& baseUrl() const { return baseUrl_; }
    const std::vector<std::pair<std::string, std::string>>& args() const { return args_; }

    // The base alone without fields, else base "?" key "=" value joined with "&".
    std::string ToString() const;

  private:
    std::string baseUrl_;
    std::vector<std::pair<std::string, std::string>> args_;
};

}  // namespace Zentra
