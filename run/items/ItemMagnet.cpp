/*
 * Passes the duration worked out by the base pickup to the runner's magnet timer.
 */
#include "run/items/ItemMagnet.h"

#include "run/runner/PlayerController.h"

void ItemMagnet::Apply(PlayerController& runner, float duration) {
    runner.Magnet(duration);
}
