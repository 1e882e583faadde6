/*
 * Starts double score on the runner for the duration passed in.
 */
#include "run/items/ItemDoubleScore.h"

#include "run/runner/PlayerController.h"

void ItemDoubleScore::Apply(PlayerController& runner, float duration) {
    runner.DoubleScore(duration);
}
