/*
 * Starts double gold on the runner for the duration passed in.
 */
#include "run/items/ItemDoubleGold.h"

#include "run/runner/PlayerController.h"

void ItemDoubleGold::Apply(PlayerController& runner, float duration) {
    runner.DoubleGold(duration);
}
