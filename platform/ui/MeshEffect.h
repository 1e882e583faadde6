#pragma once
// MeshEffect: the base of components that change the vertices of their node's
// graphic after the graphic built them (recolouring, splitting quads). Every
// time the graphic rebuilds its mesh it runs each enabled MeshEffect of its
// node, in component order, on the mesh in the node's own space, before moving
// it to the screen. The vertices before `firstVertex` are the copies the
// node's Shadow or Outline draws underneath; an effect leaves them as they are,
// so an outline keeps its colour under a recoloured text. Owned by its node;
// marks the graphic dirty when it is enabled, disabled or changed.
#include <cstddef>

#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIMesh.h"

namespace engine {

class MeshEffect : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour);

  public:
    const char* TypeName() const override { return "MeshEffect"; }

    // Changes `mesh` in place: vertices from `firstVertex` on are the graphic's own.
    virtual void ModifyMesh(UIMesh& mesh, size_t firstVertex) = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // The effect's settings changed: the graphic rebuilds before the next draw.
    void MarkGraphicDirty();
};

}  // namespace engine
