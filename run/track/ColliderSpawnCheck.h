#pragma once
// ColliderSpawnCheck: the line across the track that tells the level generator
// when to recycle a floor. It sits on a child of the spawn-check template
// ("Pattern/SpawnObj/SpawnObj"), offset along z from the template's root (the
// head), which the generator (PatternController) moves 32 units ahead after each
// recycling; the generator owns the instance.
//
// The crossing is decided each frame from the runner's z rather than from a
// trigger contact, so a runner that flies over the line, or passes it between two
// physics passes, still sets it off. The template's trigger box marks the line.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class ColliderSpawnCheck : public engine::Component {
    RUNNER_FIELDS(startCheck, nameColliderHit, checkByName, checkByTag);

  public:
    const char* TypeName() const override { return "ColliderSpawnCheck"; }

    // Raised once the runner has reached the line; the generator clears it.
    bool isCollision = false;
    // The root of the spawn-check instance, moved by the generator.
    engine::Ref<engine::Node> headParent;
    // z of the head, written by the generator.
    float nextPos = 0.0f;
    // The node tagged "Player", looked up until found.
    engine::Ref<engine::Node> player;
    // Below this z the line never fires (the start of a run).
    float startCheck = 15.0f;
    // Authored with the template; not read.
    std::string nameColliderHit;
    bool checkByName = false;
    bool checkByTag = false;

    void Update() override;
};
