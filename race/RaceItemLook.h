#pragma once
// RaceItemLook: the root component of a race item's look (the templates under
// "Pattern/Race/Item", made by tools/gen-race-track.py). It says what the item
// is to the racers — its kind, its name (the side colliders push a lane), its
// bottom, its size and its pad or bean value, the moving obstacle's range and
// speed — which the track builder's pattern tool writes into the section
// patterns, and the size the look is made at, by which the track builder
// scales it to an item of another size. The racers never read the look: they
// collide with the section patterns' data. Owned by its template's root.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class RaceItemLook : public engine::Component {
    RUNNER_FIELDS(kind, itemName, y, size, value, minX, maxX, speed, startDir);

  public:
    const char* TypeName() const override { return "RaceItemLook"; }

    std::string kind = "Obstacle";  // a RaceItemKind by name
    std::string itemName;           // the item's name ("Block", "Bar", "LeftCollider", ...)
    float y = 0.0f;                 // the item's bottom
    glm::vec3 size{1.0f};           // the item's box, and the size the look is made at
    float value = 0.0f;             // pads: seconds; beans: energy
    float minX = -1.5f, maxX = 1.5f, speed = 1.0f;  // the moving obstacle's range and speed
    int startDir = 1;
};
