/*
 * Turns the pet model's node to its authored `rotation` when called.
 */
#include "growth/PetFixed.h"

#include "platform/core/Node.h"

void PetFixed::Init() {
    GetNode()->SetLocalEulerAngles(rotation);
}
