#pragma once
// TrackSection: one 64-unit section of the race track, a copy of the section
// template "Pattern/Race/TrackSection" (the cloud road with its rails). It
// shows one section pattern — the looks of the pattern's items, placed where
// the pattern puts the items the racers collide with — and one building
// pattern of roadside scenery. Made and moved by the TrackController, which
// owns the sections as children of the race root.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace engine {
class Node;
class Template;
}  // namespace engine
struct TrackPatternData;
class TrackController;

class TrackSection : public engine::Component {
    RUNNER_FIELDS(itemContainer, buildingContainer);

  public:
    const char* TypeName() const override { return "TrackSection"; }

    // The section pattern shown (none: an empty road).
    const TrackPatternData* trackPattern = nullptr;
    // The building pattern shown (none: no scenery).
    const engine::Template* buildingPattern = nullptr;
    engine::Ref<engine::Node> itemContainer;
    engine::Ref<engine::Node> buildingContainer;

    // Clears the items' looks and, with a pattern, makes one look per item of
    // the pattern under the item container (the builder gives the looks).
    void ReloadTrack();
    void ReloadBuilding();
    void ReloadTrackAndBuilding();
    void SwitchTrack(const TrackPatternData* pattern);
    void SwitchBuilding(const engine::Template* pattern);
    void DestroyAllItem();
    void DestroyAllBuilding();

    // The look of the pattern's item `index` (null when it has none).
    engine::Node* ItemLook(size_t index) const;
    // The slot the section stands on (its z ÷ 64).
    int Slot() const;

  private:
    void Clear(engine::Node* container);
    std::vector<engine::Ref<engine::Node>> looks_;  // one per item of trackPattern, under itemContainer
};
