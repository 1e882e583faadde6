/*
 * Copies the target's position only, not its rotation or scale; with no target the node stays put.
 */
#include "park/TargetPosition.h"

void TargetPosition::Follow() {
    if (engine::Node* t = PositionTarget.Get()) GetNode()->SetPosition(t->Position());
}
