/*
 * Handles a group of score tokens as one item, remembering their local positions in Awake and
 * putting them back each time the group is enabled. Switches of look and stops go from the group
 * to its tokens.
 */
#include "run/items/ItemColumnScore.h"

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "run/items/ItemScore.h"

using namespace engine;

void ItemColumnScore::Awake() {
    if (itemScores.empty()) {
        for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
            if (ItemScore* g = GetNode()->Child(i)->GetComponent<ItemScore>()) itemScores.emplace_back(g);
    }
    // Built in step with `itemScores`, a zero standing in for a missing token, because OnEnable
    // uses one index for both lists.
    initPos.clear();
    for (const Ref<ItemScore>& g : itemScores)
        initPos.push_back(g ? g->GetNode()->LocalPosition() : glm::vec3(0.0f));
}

void ItemColumnScore::OnEnable() {
    for (size_t i = 0; i < itemScores.size(); ++i)
        if (ItemScore* g = itemScores[i].Get()) {
            g->GetNode()->SetLocalPosition(initPos[i]);
            g->GetNode()->SetActive(true);
        }
}

void ItemColumnScore::OnTriggerEnter(Collider* other) {
    Node* node = other ? other->GetNode() : nullptr;
    Item* item = node ? node->GetComponent<Item>() : nullptr;
    // Skips items not in use, the group itself, and the item it already rides on.
    if (!item || item == this || !item->itemActive || GetNode()->Parent() == node) return;
    // Without its own speed the group moves only with its carrier.
    moveSpeed = 0.0f;
    GetNode()->SetParent(node, true);
}

void ItemColumnScore::SwitchStatus(bool isDouble) {
    // Tokens already taken are inactive and are passed over.
    for (const Ref<ItemScore>& g : itemScores)
        if (ItemScore* token = g.Get(); token && token->GetNode()->ActiveInHierarchy())
            token->SwitchStatus(isDouble);
}

void ItemColumnScore::StopTimedSteps() {
    StopAllCoroutines();
    // The tokens' own timed steps are separate from the group's and need their own stop.
    for (const auto& child : itemScores)
        if (auto* c = child.Get()) c->StopAllCoroutines();
}
