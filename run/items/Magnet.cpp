#include "run/items/Magnet.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemScore.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void Magnet::Start() {
    owner_ = GetNode()->GetComponentInParent<PlayerController>();
}

void Magnet::OnTriggerEnter(Collider* other) {
    // A racer's magnet (no runner above it) is the race mode's to drive. The
    // trigger can report before Start has run (the fixed step comes first).
    if (!owner_) owner_ = GetNode()->GetComponentInParent<PlayerController>();
    PlayerController* runner = owner_.Get();
    Node* node = other ? other->GetNode() : nullptr;
    if (!runner || !node || !node->CompareTag("Item")) return;
    if (node->Position().z < runner->GetNode()->Position().z) return;
    if (ItemGold* coin = node->GetComponent<ItemGold>())
        coin->StartAbsorb(GetNode());
    else if (ItemScore* token = node->GetComponent<ItemScore>())
        token->StartAbsorb(GetNode());
}
