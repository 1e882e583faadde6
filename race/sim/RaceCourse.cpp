/*
 * Lays section patterns end to end and turns their items into the sorted list the simulation
 * reads. Build takes the patterns a track names, BuildRandom draws them by seed; both add every
 * section first and call Finish once, since the order, the finish position and the deepest item
 * need the complete list. Items keep pointers into the patterns, which must outlive the course.
 */
#include "race/sim/RaceCourse.h"

#include <algorithm>
#include <cmath>

#include "race/sim/RaceSetting.h"

void RaceCourse::AddSection(const TrackPatternData* pattern) {
    const int32_t index = static_cast<int32_t>(sections.size());
    sections.push_back(pattern);
    // An empty section still takes its slot, so later sections keep their place along z.
    if (!pattern) return;
    const float base = static_cast<float>(index) * RaceTrackLibrary::kSectionLength;
    for (const RaceItemData& d : pattern->items) {
        RaceCourseItem it;
        it.kind = d.kind;
        it.pushLane = d.name == "LeftCollider" ? -1 : (d.name == "RightCollider" ? 1 : 0);
        it.x = d.x;
        it.y = d.y;
        // In section 2, which begins at 128, an item authored at z = 10 lands at 138.
        it.z = base + d.z;
        it.halfX = d.sx * 0.5f;
        it.sy = d.sy;
        it.halfZ = d.sz * 0.5f;
        if (d.kind == RaceItemKind::AcceleratorDown) {
            it.value = static_cast<int32_t>(std::lround(d.value * RaceSetting::kFramesPerSecond));
        } else if (d.kind == RaceItemKind::EnergyBean) {
            // Whole hundredths keep energy an integer: 0.25 becomes 25.
            it.value = static_cast<int32_t>(std::lround(d.value * 100.0f));
        }
        if (d.kind == RaceItemKind::PingPang) {
            // Numbered before the sort; the number travels with the item, so it stays a valid
            // index into the movers' state.
            it.mover = moverCount++;
            it.minX = d.minX;
            it.maxX = d.maxX;
            it.step = d.speed * RaceSetting::kFrameInterval;
            it.startDir = d.startDir < 0 ? -1 : 1;
        }
        it.source = &d;
        it.section = index;
        items.push_back(it);
    }
}

void RaceCourse::Finish() {
    // Sorted by near edge, not centre: z = 20 with halfZ 5 begins at 15 and comes before z = 18
    // with halfZ 1. RaceAutopilot::Nearest relies on this to stop early.
    std::stable_sort(items.begin(), items.end(), [](const RaceCourseItem& a, const RaceCourseItem& b) {
        return a.z - a.halfZ < b.z - b.halfZ;
    });
    finishZ = kDefaultFinishZ;
    for (const RaceCourseItem& it : items) {
        if (it.kind == RaceItemKind::FinishLine) {
            finishZ = it.z;
            break;
        }
    }
    for (const RaceCourseItem& it : items) maxHalfZ = std::max(maxHalfZ, it.halfZ);
}

RaceCourse RaceCourse::Build(const RaceTrackLibrary& library, const RaceTrackPattern& track) {
    RaceCourse c;
    c.trackId = track.id;
    for (int32_t id : track.pattern) c.AddSection(library.GetTrackById(id));
    c.Finish();
    return c;
}

RaceCourse RaceCourse::BuildRandom(const RaceTrackLibrary& library, Theme theme, int32_t sections,
                                   uint64_t seed) {
    RaceCourse c;
    c.isRandom = true;
    std::vector<const TrackPatternData*> middle;
    const TrackPatternData* start = nullptr;
    const TrackPatternData* end = nullptr;
    for (const TrackPatternData& p : library.Patterns()) {
        if (p.theme != theme) continue;
        // A pattern marked both start and end counts as a start; of several starts or ends in the
        // theme, the first is used.
        if (p.isStart) {
            if (!start) start = &p;
        } else if (p.isEnd) {
            if (!end) end = &p;
        } else {
            middle.push_back(&p);
        }
    }
    uint64_t s = seed;
    auto next = [&s]() {
        // splitmix64: the same numbers on every machine.
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    c.AddSection(start);
    for (int32_t i = 0; i < sections; ++i) {
        // Without middle patterns the sections stay empty but still add their length.
        c.AddSection(middle.empty() ? nullptr : middle[next() % middle.size()]);
    }
    c.AddSection(end);
    c.Finish();
    return c;
}

int32_t RaceCourse::FrameBound(float slowestSpeed) const {
    // The floor of 1 prevents a division by zero, and the cap below keeps the cast in range. For
    // finishZ 400 at 0.1 units per frame the bound is 4000 + 2000 = 6000.
    const float speed = std::max(slowestSpeed, 1.0f);
    const float frames = finishZ / (speed * RaceSetting::kFrameInterval);
    return static_cast<int32_t>(std::min(frames, 1.0e7f)) + 2000;
}
