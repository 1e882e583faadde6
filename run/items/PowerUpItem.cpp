/*
 * Runs the shared pickup sequence around the subclass's `Apply`. One duration feeds both the
 * runner's state and the bar, so they start equal.
 */
#include "run/items/PowerUpItem.h"

#include "core/GameManager.h"
#include "run/runner/PlayerController.h"

void PowerUpItem::ItemGet() {
    GameManager* gm = Manager();
    PlayerController* runner = Runner();
    if (gm && runner) {
        const float duration = gm->GetSkillDuration(Clip());
        Apply(*runner, duration);
        gm->StartCountDown(duration, Clip());
        gm->PlaySound(AudioID::Item);
    }
    HideObj();
    initEffect(effectHit);
}
