#pragma once
// ItemColumnGold: a group of coins placed as one item — a line of them along a
// lane. Each child is a pickup of its own; the column only shows them again when
// it is placed, switches their doubled look, and, when its trigger meets another
// item in use (a moving obstacle running through it), rides on that item.
// Pooled by the level generator; owns its children.
#include <vector>

#include <glm/glm.hpp>

#include "run/items/ItemGold.h"

class ItemColumnGold : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, itemGolds);

  public:
    const char* TypeName() const override { return "ItemColumnGold"; }
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void SwitchStatus(bool isDouble);
    void StopTimedSteps() override;

    std::vector<engine::Ref<ItemGold>> itemGolds;
    std::vector<glm::vec3> initPos;
};
