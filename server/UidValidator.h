#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace runner::server {

// What may name a player: the ids this server issues, and the account ids of
// the distribution channels, which are not ours to shape. So only what would
// hurt is refused: empty ids, very long ones, and control characters (which
// would let an id forge lines in the logs). Stateless.
class UidValidator {
  public:
    static constexpr std::size_t kMaxBytes = 128;

    // Nothing when `uid` can name a player; otherwise why not.
    static std::optional<std::string> Problem(std::string_view uid);
};

}  // namespace runner::server
