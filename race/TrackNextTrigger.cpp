#include "race/TrackNextTrigger.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "race/RacePlayer.h"
#include "race/TrackController.h"
#include "race/TrackSection.h"

using namespace engine;

void TrackNextTrigger::OnTriggerEnter(Collider* other) {
    Node* node = other ? other->GetNode() : nullptr;
    if (!node || !node->CompareTag("Player")) return;
    RacePlayer* racer = node->GetComponentInParent<RacePlayer>();
    if (!racer || !racer->isPlayer()) return;
    TrackController* track = TrackController::Instance();
    if (!track) return;
    // The section nearest the start is the one to go; the trigger of that very
    // section (the first one, at the start line) has nothing behind it yet.
    TrackSection* own = GetNode()->GetComponentInParent<TrackSection>();
    if (own && !track->trackSections.empty() && track->trackSections.front() == own) return;
    track->NextTrack();
}
