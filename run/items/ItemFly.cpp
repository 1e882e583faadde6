/*
 * Starts a flight on the runner for the duration passed in.
 */
#include "run/items/ItemFly.h"

#include "run/runner/PlayerController.h"

void ItemFly::Apply(PlayerController& runner, float duration) {
    runner.Fly(duration);
}
