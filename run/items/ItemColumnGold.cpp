/*
 * Treats a set of coins as one item: Awake records where each coin sits, and OnEnable restores
 * that layout on every showing. Look switches and stops are passed on to the coins.
 */
#include "run/items/ItemColumnGold.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "run/items/ItemGold.h"

using namespace engine;

void ItemColumnGold::Awake() {
    // A list given in advance is kept; otherwise the direct children that are coins are taken.
    if (itemGolds.empty()) {
        for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
            if (ItemGold* g = GetNode()->Child(i)->GetComponent<ItemGold>()) itemGolds.emplace_back(g);
    }
    initPos.clear();
    for (const Ref<ItemGold>& g : itemGolds)
        initPos.push_back(g ? g->GetNode()->LocalPosition() : glm::vec3(0.0f));
}

void ItemColumnGold::OnEnable() {
    for (size_t i = 0; i < itemGolds.size(); ++i)
        if (ItemGold* g = itemGolds[i].Get()) {
            // A coin may have been hidden by a pickup or pulled away by Absorb since the last use.
            g->GetNode()->SetLocalPosition(initPos[i]);
            g->GetNode()->SetActive(true);
        }
}

void ItemColumnGold::OnTriggerEnter(Collider* other) {
    Node* node = other ? other->GetNode() : nullptr;
    Item* item = node ? node->GetComponent<Item>() : nullptr;
    if (!item || item == this || !item->itemActive || GetNode()->Parent() == node) return;
    // A move step still running reads this speed each frame, so zero keeps it from adding to the
    // carrier's motion.
    moveSpeed = 0.0f;
    GetNode()->SetParent(node, true);
}

void ItemColumnGold::SwitchStatus(bool isDouble) {
    for (const Ref<ItemGold>& g : itemGolds)
        if (ItemGold* coin = g.Get(); coin && coin->GetNode()->ActiveInHierarchy())
            coin->SwitchStatus(isDouble);
}

void ItemColumnGold::StopTimedSteps() {
    StopAllCoroutines();
    // Coroutines belong to each component, so stopping the column's own leaves those of its coins
    // running.
    for (const auto& child : itemGolds)
        if (auto* c = child.Get()) c->StopAllCoroutines();
}
