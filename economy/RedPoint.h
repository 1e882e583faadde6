#pragma once
// RedPoint: the small pulsing animation of a red mark (a pending reward). Its
// node's scale follows 0.6 x the curve's value at the current game time, the
// curve looping over its keys' time span before and after its range. The curve
// is a list of (time, value) keys in time order, read linearly between keys;
// set on each mark in the layout. The mark's node owns it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class RedPoint : public engine::Component {
    RUNNER_FIELDS(curve);

  public:
    const char* TypeName() const override { return "RedPoint"; }

    std::vector<glm::vec2> curve = {{0.0f, 1.5f}, {0.4f, 1.9f}, {0.8f, 1.5f}};

    // The curve's value at time t, looped over the keys' span.
    float Evaluate(double t) const;

  protected:
    void Update() override;
};
