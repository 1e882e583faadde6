#pragma once

#include <cstdint>
#include <optional>

namespace runner::server {

// What becomes of one save of a player record.
enum class SaveOutcome {
    Applied,      // stored; it is now the record that a load returns
    Stale,        // older than the stored record: acknowledged, not stored
    TooFarAhead,  // counter jumps implausibly far ahead: refused
};

// The rule that orders saves arriving out of order. The game posts every
// change of its record independently and retries each post until it is
// acknowledged, so saves arrive late, twice, and in any order; the record's
// counter `checkID` tells them apart. Both storage backends apply this rule
// inside the transaction that reads the stored counter. Stateless.
class SavePolicy {
  public:
    // A counter more than this far above the stored one is refused: no client
    // makes that many saves, so it is a forged or corrupt record that would
    // otherwise lock out every genuine save after it.
    static constexpr std::uint64_t kMaxJump = 1'000'000;

    // `stored` is the counter of the stored record, nothing when there is none
    // (which counts as 0). An equal counter is applied: after a new player's
    // first login the game sends the same counter again with newer content.
    static SaveOutcome Decide(std::optional<std::uint32_t> stored, std::uint32_t incoming);
};

}  // namespace runner::server
