#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "server/Storage.h"

namespace runner::server {

// Chooses the race records a player races against. With a best time of the
// player's own on that track, the records whose times lie nearest to it (an
// even race); without one, the most recent records. Records of different
// users come first, so two opponents are two people whenever the candidates
// allow. The backends fetch the candidates (the nearest few on either side of
// the best time, or the most recent few) and leave the choice to this class.
// Stateless.
class OpponentPicker {
  public:
    // How many candidates a backend fetches on each side.
    static constexpr std::size_t kCandidates = 16;

    static std::vector<RaceRecordRow> Pick(std::vector<RaceRecordRow> candidates,
                                           std::optional<std::int32_t> ownBest, std::size_t limit);
};

}  // namespace runner::server
