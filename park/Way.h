#pragma once
// Way: one path of the park's character from one building to another. `from`
// and `to` are indices into the park controller's list of building components;
// the way points' local positions are the path (their parent is the park's
// content, where the character walks too). Plain data, set in the park's layout.
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

struct Way {
    int from = 0;
    int to = 0;
    std::vector<engine::Ref<engine::Node>> wayPoints;
};
RUNNER_REFLECT(Way, from, to, wayPoints);
