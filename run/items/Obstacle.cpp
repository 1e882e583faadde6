/*
 * Settles a frontal hit in two steps: `ItemGet` lets a rolling runner pass where allowed, then
 * `HitObstacle` charges life or uses up protection.
 */
#include "run/items/Obstacle.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void Obstacle::ItemGet() {
    Log::Debug("Obstacle");
    PlayerController* runner = Runner();
    if (runner && runner->isRoll && needRoll) return;
    HitObstacle();
    if (GameManager* gm = Manager()) gm->PlaySound(AudioID::Hit);
}

void Obstacle::HitObstacle() {
    GameManager* gm = Manager();
    PlayerController* runner = Runner();
    if (!gm || !runner) return;
    const bool distance = runner->IsDistanceInvincible();
    const bool shield = runner->TimeInvincible > 0.0f;
    initEffect(effectHit);
    if (!distance && !shield) {
        gm->life -= static_cast<float>(decreaseLife);
    } else {
        // Distance invincibility is checked first, so a shield held at the same time is kept. A
        // countdown of zero ends the shield's bar.
        if (!distance) {
            runner->StopInvincible();
            gm->StartCountDown(0.0f, ItemClipID::ClipInvincible);
        }
        HideObj();
    }
    Log::Debug("Obstacle ShakeCamera");
    gm->ActiveShakeCamera();
}
