#pragma once
// ItemSprint: a marker where a sprint section of a pattern begins; touching it does nothing.
// Pooled by the level generator like every item.
#include "run/items/Item.h"

class ItemSprint : public Item {
    RUNNER_FIELDS_WITH_BASE(Item);

  public:
    const char* TypeName() const override { return "ItemSprint"; }
};
