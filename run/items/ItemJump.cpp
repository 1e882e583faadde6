/*
 * Starts the runner's double-jump time directly with its own `duration`, asking the manager only
 * for the sound.
 */
#include "run/items/ItemJump.h"

#include "core/GameManager.h"
#include "run/runner/PlayerController.h"

void ItemJump::ItemGet() {
    if (PlayerController* runner = Runner()) runner->JumpDouble(duration);
    if (GameManager* gm = Manager()) gm->PlaySound(AudioID::Item);
    HideObj();
    initEffect(effectHit);
}
