/*
 * Keeps a slot node filled with a fresh copy of its template: importing stores the template and
 * reloads, and loading empties the node before it copies.
 */
#include "run/track/ItemSlot.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"

using namespace engine;

void ItemSlot::Load() {
    Clear();
    if (item) Instantiate(item.Get(), GetNode());
}

void ItemSlot::ImportItem(AssetRef<Template> target) {
    item = std::move(target);
    isImport = true;
    Load();
}

void ItemSlot::Clear() {
    Node* node = GetNode();
    if (!node) return;
    Engine& engine = Engine::Current();
    const bool live = node->GetScene() && node->GetScene()->IsLive();
    if (live) {
        for (size_t i = 0; i < node->ChildCount(); ++i)
            engine.Destroy(node->Child(i));
    } else {
        // Each immediate removal shrinks the list, so the loop takes the last child until none
        // remain.
        while (node->ChildCount() > 0)
            engine.DestroyImmediate(node->Child(node->ChildCount() - 1));
    }
}
