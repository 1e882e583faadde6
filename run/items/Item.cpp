/*
 * Gives every kind of item its access to the run, its hit effect and its timed movement.
 * MoveForward starts a coroutine that shifts the node a little each frame until `moveTime` is used
 * up or the run stops playing.
 */
#include "run/items/Item.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "run/items/HitEffectPool.h"
#include "run/runner/PlayerController.h"

using namespace engine;

GameManager* Item::Manager() {
    return GameManager::Instance();
}

PlayerController* Item::Runner() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->playerCtrl.Get() : nullptr;
}

void Item::initEffect(const AssetRef<Template>& effect) {
    PlayerController* runner = Runner();
    if (!effect || !runner) return;
    HitEffectPool::Play(effect.Get(), runner->GetNode());
}

void Item::HideObj() {
    GetNode()->SetActive(false);
}

void Item::MoveForward() {
    // A repeated trigger neither restarts the time nor doubles the speed.
    if (moveStep_.IsRunning()) return;
    moveStep_ = StartCoroutine(MoveForwardStep());
}

Routine Item::MoveForwardStep() {
    float left = moveTime;
    while (left > 0.0f) {
        GameManager* gm = Manager();
        // Movement cut short here doesn't resume by itself; MoveForward has to be called again.
        if (!gm || !gm->isPlaying) co_return;
        const float dt = Time::DeltaTime();
        left -= dt;
        Node* node = GetNode();
        // Travels against the node's own forward axis: speed 4 for 3 s covers about 12 units.
        node->SetPosition(node->Position() - node->Forward() * (moveSpeed * dt));
        if (needRotate) {
            // A roll about its own right axis, forward over the top toward the runner.
            if (Node* model = rollModel.Get()) model->Rotate(glm::vec3(moveSpeed * -90.0f * dt, 0.0f, 0.0f));
        }
        co_await NextFrame();
    }
    co_await NextFrame();
}
