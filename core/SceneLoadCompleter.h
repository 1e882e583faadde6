#pragma once
// SceneLoadCompleter: for a scene that has nothing to build yet. On its first
// frame it raises the manager's LoadingPercent to 100, so the frame showing the
// load completes the scene change. Owned by its node in the scene.
#include "platform/core/Component.h"

class SceneLoadCompleter : public engine::Component {
  public:
    const char* TypeName() const override { return "SceneLoadCompleter"; }

  protected:
    void Start() override;
};
