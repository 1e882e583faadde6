#pragma once
// RaceOpponents: which records the two opponents of a race replay. When the
// record service answered, opponent i takes the i-th record it listed (none:
// an empty record); when it failed, the track's built-in records stand in, in
// a shuffled order. A downloaded record that does not parse or breaks the
// limits of an untrusted record ("parse player record data fail") is replaced
// by a built-in one. Stateless.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "race/RemoteApi.h"
#include "race/sim/RaceRecord.h"

class RaceOpponents {
  public:
    // `drawBelow(k)` is a uniform whole number in [0, k).
    static std::vector<int> Shuffle(int count, const std::function<int(int)>& drawBelow);

    // `loaded`: the service answered with `records`. `shuffled`: the built-in
    // record indices in their shuffled order.
    static std::array<RaceRecord, 2> Choose(bool loaded, const std::vector<RemoteApi::Record>& records,
                                            const std::vector<std::string>& builtIns,
                                            const std::vector<int>& shuffled);
};
