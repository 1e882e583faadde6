/*
 * Passes the duration worked out by the base pickup straight to the runner's shield timer.
 */
#include "run/items/ItemInvincible.h"

#include "run/runner/PlayerController.h"

void ItemInvincible::Apply(PlayerController& runner, float duration) {
    runner.InvincibleForTime(duration);
}
