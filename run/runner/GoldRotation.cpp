/*
 * Turns trigger contacts with "Item" nodes into a spin start on their coin or score token.
 */
#include "run/runner/GoldRotation.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemScore.h"

using namespace engine;

void GoldRotation::OnTriggerEnter(Collider* other) {
    Node* node = other ? other->GetNode() : nullptr;
    if (!node || !node->CompareTag("Item")) return;
    // A node with both components starts only its coin.
    if (ItemGold* coin = node->GetComponent<ItemGold>())
        coin->PlayGold();
    else if (ItemScore* token = node->GetComponent<ItemScore>())
        token->PlayScore();
}
