#pragma once
// TrackController: the race scene's track builder. Reads the race tracks from
// the game's assets once, lays out the chosen one as a RaceCourse for the
// racers' simulation and builds its look from it: one section "Track<n>" per 64
// units (a platform of cloud in the sky) holding the section's items as
// low-poly pieces. Lives on the race root beside the RaceController; sets the
// manager's loading to 100 one second after it starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "race/sim/RaceCourse.h"
#include "race/sim/RaceTrackData.h"

namespace engine {
class Node;
}

class TrackController : public engine::Component {
  public:
    const char* TypeName() const override { return "TrackController"; }
    static TrackController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const RaceTrackLibrary& Library() const { return library_; }
    // The tracks a race picks from (all of the library's).
    int TrackCount() const { return static_cast<int>(library_.Tracks().size()); }
    // Lays out track `index` (a random-mode track from `seed`) and rebuilds the scene pieces.
    void BuildRaceTrack(int index, uint64_t seed);
    const RaceCourse& Course() const { return course_; }
    const RaceTrackPattern* CurrentTrack() const { return track_; }

    // The scene pieces of the course's items, by item index (movers follow the world).
    void MoveMovers(const float* moverX);
    void HideItem(int index);

    int curRaceTrackPatternIndex = 0;

  private:
    engine::Routine FinishLoading();
    engine::Node* MakePiece(const RaceCourseItem& item, engine::Node* parent);

    RaceTrackLibrary library_;
    RaceCourse course_;
    const RaceTrackPattern* track_ = nullptr;
    std::vector<engine::Node*> sections_;
    std::vector<engine::Node*> pieces_;  // one per course item (may be null)
};
