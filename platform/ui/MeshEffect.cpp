/*
 * Marks the node's graphic dirty when an effect is enabled or disabled, so the mesh is rebuilt
 * with or without its changes.
 */
#include "platform/ui/MeshEffect.h"

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"

namespace engine {

void MeshEffect::MarkGraphicDirty() {
    if (!GetNode()) return;
    if (Graphic* g = GetNode()->GetComponent<Graphic>()) g->SetDirty();
}

void MeshEffect::OnEnable() {
    UIBehaviour::OnEnable();
    MarkGraphicDirty();
}

void MeshEffect::OnDisable() {
    UIBehaviour::OnDisable();
    MarkGraphicDirty();
}

}  // namespace engine
