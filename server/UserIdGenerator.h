#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace runner::server {

// Makes new user ids: 12 characters of a 32-letter alphabet without the easily
// confused i, l, o and u, so 60 random bits from the operating system's random
// source. Players type these ids to switch accounts, hence short and
// unambiguous; they also name a player's record, hence unguessable.
// Uniqueness is not this class's job: the storage refuses an id it already
// knows and the caller draws again. Thread-safe when its source is.
class UserIdGenerator {
  public:
    static constexpr std::string_view kAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";
    static constexpr std::size_t kLength = 12;

    // Returns 64 random bits per call.
    using RandomSource = std::function<std::uint64_t()>;

    UserIdGenerator();  // draws from the operating system
    explicit UserIdGenerator(RandomSource source);

    std::string Next() const;

    // True when `text` has the form of an id made here.
    static bool IsWellFormed(std::string_view text);

    // 64 bits from getrandom(2); throws when the kernel refuses.
    static std::uint64_t OsRandom();

  private:
    RandomSource source_;
};

}  // namespace runner::server
