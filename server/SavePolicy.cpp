/*
 * Sorts a save by how its counter compares with the stored one.
 */
#include "server/SavePolicy.h"

namespace runner::server {

SaveOutcome SavePolicy::Decide(std::optional<std::uint32_t> stored, std::uint32_t incoming) {
    const std::uint64_t current = stored.value_or(0);
    if (incoming < current) return SaveOutcome::Stale;
    // The stale test above keeps this unsigned subtraction from wrapping. With 5 stored, 1000005
    // still applies.
    if (incoming - current > kMaxJump) return SaveOutcome::TooFarAhead;
    return SaveOutcome::Applied;
}

}  // namespace runner::server
