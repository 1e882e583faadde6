#pragma once
// TrackItem: an authoring helper that places one item look by hand, for
// content that is laid out in a scene rather than sketched: Build() makes a
// copy of its template as its own child at its local offset. Used while the
// content is made, never during a race (the racers collide only with the
// section patterns' data).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"

namespace engine {
class Node;
}

class TrackItem : public engine::Component {
    RUNNER_FIELDS(item, offset);

  public:
    const char* TypeName() const override { return "TrackItem"; }

    engine::AssetRef<engine::Template> item;
    glm::vec3 offset{0.0f};

    // The new copy, or null without a template.
    engine::Node* Build();
};
