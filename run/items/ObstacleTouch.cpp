/*
 * Counts side bumps on the runner, not on the collider, so bumps against different obstacles add
 * up. `ItemGet` filters out a dead runner and adds the sound, while `TouchObstacle` chooses
 * between dizziness, loss of life and sweeping the obstacle away.
 */
#include "run/items/ObstacleTouch.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void ObstacleTouch::ItemGet() {
    GameManager* gm = Manager();
    // A runner out of life is not bumped, and hears nothing either.
    if (!gm || gm->life <= 0.0f) return;
    Log::Debug("ObstacleTouch");
    TouchObstacle();
    gm->PlaySound(AudioID::Hit);
}

void ObstacleTouch::TouchObstacle() {
    GameManager* gm = Manager();
    PlayerController* runner = Runner();
    if (!gm || !runner || gm->life <= 0.0f) return;
    const std::string& name = GetNode()->Name();
    const bool distance = runner->IsDistanceInvincible();
    const bool shield = runner->TimeInvincible > 0.0f;
    if (!distance && !shield) {
        runner->touchTimes += 1;
        // With `touchMaxTimes` at 2, the first bump makes the count 1 and only dizzies; the second
        // makes it 2 and falls through to the life loss.
        if (runner->touchTimes < touchMaxTimes) {
            runner->Touch(touchDuration, name);
            return;  // a first bump: no shake
        }
        runner->CancelTouch();
        runner->StartMoveHorizontal(name);
        gm->life -= static_cast<float>(decreaseLife);
    } else {
        if (!distance) {
            runner->StopInvincible();
            gm->StartCountDown(0.0f, ItemClipID::ClipInvincible);
        }
        // This node is only the side collider, so its parent is switched off to remove the whole
        // obstacle.
        if (Node* whole = GetNode()->Parent()) whole->SetActive(false);
    }
    Log::Debug("Touch ShakeCamera");
    gm->ActiveShakeCamera();
}
