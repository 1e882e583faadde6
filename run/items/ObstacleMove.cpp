/*
 * Wakes moving items as they enter the trigger during a run; those with a `moveSpeed` of zero stay
 * where they are, as do untagged nodes.
 */
#include "run/items/ObstacleMove.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "run/items/Item.h"

using namespace engine;

void ObstacleMove::OnTriggerEnter(Collider* other) {
    GameManager* gm = GameManager::Instance();
    Node* node = other ? other->GetNode() : nullptr;
    if (!gm || !gm->isPlaying || !node || !node->CompareTag("Item")) return;
    if (Item* item = node->GetComponent<Item>(); item && item->moveSpeed > 0.0f) item->MoveForward();
}
