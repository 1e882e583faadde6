#pragma once
// RaceCourse: one race track laid out for the racers' simulation, every item in
// track coordinates (sections of 64 units from z = 0), ordered by where it
// begins along z so that a racer only looks at the few items around it. Built
// once per track and then only read; the game builds its scene from the same
// course, the server keeps one per track id for its replays.
#include <cstdint>
#include <vector>

#include "race/sim/RaceTrackData.h"

struct RaceCourseItem {
    RaceItemKind kind = RaceItemKind::Obstacle;
    int32_t pushLane = 0;  // -1 "LeftCollider", +1 "RightCollider", 0 otherwise
    float x = 0, y = 0, z = 0;  // x centre, bottom, z centre
    float halfX = 0.5f, sy = 1, halfZ = 0.5f;
    int32_t value = 0;  // slow-down pad: frames; bean: energy in hundredths
    // PingPang: index into the moving items' state; -1 for fixed items.
    int32_t mover = -1;
    float minX = 0, maxX = 0, step = 0;  // step: distance per race frame
    int32_t startDir = 1;
    const RaceItemData* source = nullptr;  // the authored item, for the scene
    int32_t section = 0;
};

class RaceCourse {
  public:
    // When a track has no finish line, the race still ends here.
    static constexpr float kDefaultFinishZ = 400.0f;

    // Lays out `track` (its section patterns in order) from `library`. An id no
    // pattern carries leaves its section empty.
    static RaceCourse Build(const RaceTrackLibrary& library, const RaceTrackPattern& track);
    // Random mode: `sections` random patterns of `theme` after the start pattern,
    // then the theme's end pattern (which holds the finish line), drawn from `seed`.
    static RaceCourse BuildRandom(const RaceTrackLibrary& library, Theme theme, int32_t sections,
                                  uint64_t seed);

    int32_t trackId = 0;
    bool isRandom = false;
    float finishZ = kDefaultFinishZ;
    std::vector<RaceCourseItem> items;  // ordered by z − halfZ, then authored order
    std::vector<const TrackPatternData*> sections;  // one per section (may be null)
    int32_t moverCount = 0;
    float maxHalfZ = 0;  // the deepest item, for the racers' look-up window

    // A bound on the race frames any racer needs to reach the finish at the
    // slowest speed the setting allows, with a margin; replays stop there.
    int32_t FrameBound(float slowestSpeed) const;

  private:
    void AddSection(const TrackPatternData* pattern);
    void Finish();
};
