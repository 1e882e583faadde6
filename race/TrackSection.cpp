/*
 * Swaps a section's item looks and scenery by emptying a container and filling it again. Each
 * Switch method stores its pattern and runs the matching reload, which clears the old content
 * first, so a null pattern just leaves the container empty. Patterns are held as plain pointers
 * and must outlive their use here.
 */
#include "race/TrackSection.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "race/TrackController.h"
#include "race/sim/RaceTrackData.h"

using namespace engine;

void TrackSection::Clear(Node* container) {
    if (!container) return;
    // Collected first, so the walk over the children is finished before any of them is changed.
    std::vector<Node*> old;
    for (size_t i = 0; i < container->ChildCount(); ++i) old.push_back(container->Child(i));
    for (Node* n : old) {
        // Out of every lookup at once; the destroy itself waits for the frame's end.
        n->SetActive(false);
        n->SetName("Removed");
        Engine::Current().Destroy(n);
    }
}

void TrackSection::DestroyAllItem() {
    Clear(itemContainer.Get());
    looks_.clear();
}

void TrackSection::DestroyAllBuilding() { Clear(buildingContainer.Get()); }

void TrackSection::ReloadTrack() {
    DestroyAllItem();
    Node* container = itemContainer.Get();
    if (!trackPattern || !container) return;
    TrackController* track = GetNode()->GetComponentInParent<TrackController>();
    looks_.reserve(trackPattern->items.size());
    for (const RaceItemData& item : trackPattern->items) {
        Node* n = track ? track->MakeItemLook(item, container) : nullptr;
        // A null is stored too, so that looks_ keeps the same indices as the pattern's items,
        // which ItemLook relies on.
        looks_.emplace_back(n);
    }
}

void TrackSection::ReloadBuilding() {
    DestroyAllBuilding();
    if (Node* container = buildingContainer.Get(); container && buildingPattern) Instantiate(buildingPattern, container);
}

void TrackSection::ReloadTrackAndBuilding() {
    ReloadTrack();
    ReloadBuilding();
}

void TrackSection::SwitchTrack(const TrackPatternData* pattern) {
    trackPattern = pattern;
    ReloadTrack();
}

void TrackSection::SwitchBuilding(const Template* pattern) {
    buildingPattern = pattern;
    ReloadBuilding();
}

Node* TrackSection::ItemLook(size_t index) const { return index < looks_.size() ? looks_[index].Get() : nullptr; }

int TrackSection::Slot() const {
    // Rounds to the nearest slot, so a small error in z does no harm: with 64-unit sections, 127.9
    // gives 2, where cutting off would give 1.
    return static_cast<int>(std::lround(GetNode()->LocalPosition().z / RaceTrackLibrary::kSectionLength));
}
