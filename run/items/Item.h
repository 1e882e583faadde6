#pragma once
// Item: the base of everything the runner can touch on the endless track —
// pickups, power-ups, theme doors and obstacles. Every item template carries one.
// Items are pooled by the level generator (PatternController), which owns their
// nodes for the life of the run scene: it places an item on a floor, marks it
// `itemActive`, and on release stops its timed steps and parks it again.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class Item : public engine::Component {
    RUNNER_FIELDS(itemActive, moveSpeed);

  public:
    const char* TypeName() const override { return "Item"; }

    // Contact with the runner; each kind of item applies its effect here.
    virtual void ItemGet() {}

    // Placed on a floor (pool bookkeeping of the level generator).
    bool itemActive = false;
    // Given by the item pattern; above 0 the item runs toward the runner when triggered.
    float moveSpeed = 0.0f;
};
