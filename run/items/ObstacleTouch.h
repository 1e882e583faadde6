#pragma once
// ObstacleTouch: a side collider of an obstacle ("LeftCollider" or
// "RightCollider", a child of the obstacle). A runner that changes lane into it
// is bumped back and dizzy for `touchDuration` seconds; a second bump within
// that while costs life and pushes it one unit aside. Invincibility sweeps the
// whole obstacle away instead (a shield is used up doing so). Every contact but
// a first bump shakes the camera.
#include "run/items/Item.h"

class ObstacleTouch : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, decreaseLife, touchMaxTimes, touchDuration);

  public:
    const char* TypeName() const override { return "ObstacleTouch"; }
    void ItemGet() override;
    void TouchObstacle();

    int decreaseLife = 1;
    int touchMaxTimes = 2;
    float touchDuration = 5.0f;
};
