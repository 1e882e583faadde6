#pragma once
// ObstacleMove: a trigger of the runner that reaches ahead of it along the
// track. Items with a move speed from their pattern (the rolling obstacles) that
// enter it start running toward the runner for their `moveTime`.
#include "platform/core/Component.h"

class ObstacleMove : public engine::Component {
  public:
    const char* TypeName() const override { return "ObstacleMove"; }
    void OnTriggerEnter(engine::Collider* other) override;
};
