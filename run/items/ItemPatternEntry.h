#pragma once
// ItemPatternEntry: a marker at the entry of an item pattern; touching it does nothing.
// Pooled by the level generator like every item.
#include "run/items/Item.h"

class ItemPatternEntry : public Item {
    RUNNER_FIELDS_WITH_BASE(Item);

  public:
    const char* TypeName() const override { return "ItemPatternEntry"; }
};
