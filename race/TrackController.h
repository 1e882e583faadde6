#pragma once
// TrackController: the race scene's track builder. Reads the race tracks from
// the game's assets once and lays out the chosen one as a RaceCourse for the
// racers' simulation; the scene's track is built from the same course: a row
// of TrackSections (copies of the section template, 64 units each, named
// "Track<n>"), each showing its section pattern's items where the racers
// collide with them, and a random building pattern of sky scenery beside the
// road. In random mode (a track drawn from a seed) it keeps `trackCount`
// sections and recycles the one the player has passed to the front
// (TrackNextTrigger), loading the course's next section onto it. It is the
// race's ITrack for the game manager. Lives on the race root beside the
// RaceController; sets the manager's loading to 100 one second after it starts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ITrack.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"
#include "race/TrackPatternBuilder.h"
#include "race/sim/RaceCourse.h"
#include "race/sim/RaceTrackData.h"

namespace engine {
class Node;
}
class TrackSection;

class TrackController : public engine::Component, public ITrack {
    RUNNER_FIELDS(trackTemplate, isRandom, isTest, initTheme, trackCount);

  public:
    const char* TypeName() const override { return "TrackController"; }
    static TrackController* Instance();

    static constexpr float preSectionLength = RaceTrackLibrary::kSectionLength;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- scene-set ---
    engine::AssetRef<engine::Template> trackTemplate;  // the section template
    bool isRandom = false;  // every race in random mode (a track may ask for it by itself)
    bool isTest = false;    // a reset leaves the track alone
    Theme initTheme = Theme::Race;
    int trackCount = 4;     // sections kept in random mode

    // --- the track ---
    int curRaceTrackPatternIndex = 0;
    std::vector<engine::Ref<TrackSection>> trackSections;  // in z order
    Theme currentTheme = Theme::Race;
    int nextIndex = 0;  // slot of the farthest section
    std::map<Theme, std::vector<const TrackPatternData*>> themeTrackPatterns;
    std::map<Theme, std::vector<std::shared_ptr<const engine::Template>>> themeBuildingPatterns;
    std::vector<Theme> themes;

    const RaceTrackLibrary& Library() const { return library_; }
    // The tracks a race picks from (all of the library's).
    int TrackCount() const { return static_cast<int>(library_.Tracks().size()); }
    // Lays out track `index` (a random-mode track from `seed`) and builds its sections.
    void BuildRaceTrack(int index, uint64_t seed);
    void BuildRaceTrack() { BuildRaceTrack(curRaceTrackPatternIndex, seed_); }
    void ResetTrack();
    void RebuildTrack();
    // Random mode: section 0 goes to the slot after the farthest one with the
    // course's section of that slot. Outside random mode nothing happens.
    void NextTrack();
    void UpdateTrackSectionLoop(int index);
    void InitPattern();
    // Authoring: loads / clears every item slot anywhere under the track (the
    // slots of pattern templates laid under it while they are put together).
    void LoadItem();
    void ClearItem();
    const RaceCourse& Course() const { return course_; }
    const RaceTrackPattern* CurrentTrack() const { return track_; }
    bool RandomMode() const { return course_.isRandom; }

    const TrackPatternData* GetThemeTrackRandom(Theme theme) const;
    const TrackPatternData* GetThemeTrackByIndex(Theme theme, int index) const;
    const TrackPatternData* GetTrackById(int id) const { return library_.GetTrackById(id); }
    const TrackPatternData* GetThemeTrackStart(Theme theme) const;
    const TrackPatternData* GetThemeTrackEnd(Theme theme) const;
    std::shared_ptr<const engine::Template> GetRandomBuildingPattern(Theme theme) const;

    // The look of a pattern item under `parent`, at the item's place and size.
    engine::Node* MakeItemLook(const RaceItemData& item, engine::Node* parent) const;
    // The look of course item `index` where its section is laid out now, or null.
    engine::Node* ItemLook(int index) const;
    // The moving obstacles' looks follow the race frames' x.
    void MoveMovers(const float* moverX);
    // The player took course item `index` (a bean): its look goes.
    void HideItem(int index);

    // ITrack
    int GetCurItemIndex() override { return 0; }
    void OnReset() override {}
    void SwitchGoldStatus(bool isDouble) override;
    void SwitchScoreStatus(bool isDouble) override;
    void ShowHighGold(bool isShow) override;
    void ClearObstacle(float playerZ, float range) override;
    void StopItemCoroutine() override;
    void SwitchTrackTheme(int themeId) override;

  private:
    engine::Routine FinishLoading();
    void CollectSections(size_t count);
    void PlaceAll();
    // The course's section of `slot`, or none past its end.
    const TrackPatternData* CourseSection(int slot) const;

    RaceTrackLibrary library_;
    RaceCourse course_;
    const RaceTrackPattern* track_ = nullptr;
    uint64_t seed_ = 0;
    std::map<std::string, RaceItemLookEntry> looks_;  // by model name
    // Per course item: its section's slot and its index in that section's pattern.
    std::vector<int> itemSlot_;
    std::vector<int> itemLocal_;
    std::vector<int> movers_;  // the course items that move
    // The section standing on each of the course's slots (null when none does).
    std::vector<engine::Ref<TrackSection>> bySlot_;
};
