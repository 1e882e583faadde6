#include "ui/TransformExtensions.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void TransformExtensions::DestroyAllChildren(engine::Node* node) {
    if (!node) return;
    for (size_t i = node->ChildCount(); i-- > 0;)
        engine::Engine::Current().Destroy(node->Child(i));
}

void TransformExtensions::DestroyAllChildrenImmediate(engine::Node* node) {
    if (!node) return;
    // From the last: destroying a child at once shifts the ones after it.
    while (node->ChildCount() > 0)
        engine::Engine::Current().DestroyImmediate(node->Child(node->ChildCount() - 1));
}
