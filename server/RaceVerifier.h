#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "race/sim/RaceCourse.h"
#include "race/sim/RaceSetting.h"
#include "race/sim/RaceTrackData.h"

namespace runner::server {

class Storage;

// Re-simulates uploaded race records before they are stored: a record's time
// is written by the client, so the server replays its inputs on the named
// track with the game's own racer simulation and takes the record only when it
// finishes on exactly the frame it claims. The tracks come from the game's
// assets, each laid out once when the server starts and then only read, so one
// verifier serves every worker at once. A record of a random-mode track cannot
// be replayed (no seed travels with it): it is taken unverified, and the
// opponents of such a track are never handed out. Owned by GameServer.
class RaceVerifier {
  public:
    enum class Outcome { Verified, Unverified, UnknownTrack, BadRecord, NoFinish, WrongTime };

    // Loads the tracks under `assetsDir`; throws std::runtime_error when they
    // cannot be read.
    explicit RaceVerifier(const std::string& assetsDir);

    // Replays `data` (a record's text form) on track `race` and compares its
    // finish frame with `frames` and with the record's own "time".
    Outcome Check(std::int32_t race, std::string_view data, std::int32_t frames,
                  std::int32_t* replayedFrame = nullptr) const;

    // True for a track whose records may be handed out as opponents.
    bool Replayable(std::int32_t race) const;

    // Stores the tracks' built-in records as the first records of every track
    // that has none yet, so that a fresh server already has opponents.
    // Returns how many were stored.
    int ImportBuiltIns(Storage& storage) const;

    // Prometheus lines of what became of the checked records.
    std::string RenderMetrics() const;

    static const char* Describe(Outcome outcome);

  private:
    RaceTrackLibrary library_;
    RaceSetting setting_;
    std::map<std::int32_t, RaceCourse> courses_;  // the replayable tracks by id
    mutable std::array<std::atomic<std::uint64_t>, 6> outcomes_{};
};

}  // namespace runner::server
