#pragma once
// ItemSlot: an authoring component of pattern templates — one slot that holds a
// copy of an item template as its only child. Pattern builders (the race track's
// among them) fill slots through ImportItem; the endless generator does not use
// it. The copy is the slot node's child and goes with it.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"

class ItemSlot : public engine::Component {
    RUNNER_FIELDS(item, isImport);

  public:
    const char* TypeName() const override { return "ItemSlot"; }

    // Removes the slot's children, then puts a copy of `item` (if set) under it.
    void Load();
    // Takes `target` as the slot's item, marks it imported and loads it.
    void ImportItem(engine::AssetRef<engine::Template> target);
    // Removes every child: at the end of the frame in a running scene (something
    // may still be reading them this frame), at once in one that is being built.
    void Clear();

    engine::AssetRef<engine::Template> item;
    bool isImport = false;
};
