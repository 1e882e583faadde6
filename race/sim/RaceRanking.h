#pragma once
// RaceRanking: the places of a finished race and what they pay. Racers are
// ranked by their time in race frames, lowest first; equal times keep the
// racers' order (the player, opponent 1, opponent 2). Stateless.
#include <cstdint>
#include <vector>

class RaceRanking {
  public:
    // Indices into `times`, first place first.
    static std::vector<int32_t> Rank(const std::vector<int32_t>& times);
    // The 1-based place of racer `index`.
    static int32_t PlaceOf(const std::vector<int32_t>& times, int32_t index);
    // Gold for a place: 400, 200, 100; nothing for any other place.
    static int32_t GoldForPlace(int32_t place);
    // "mm:ss.mmm" of a count of race frames, in whole numbers (frames × 10 ms).
    static void FormatTime(int32_t frames, char (&out)[16]);
};
