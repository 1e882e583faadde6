/*
 * Finds the runner by tag, then sets a flag that stays up until the generator clears it.
 */
#include "run/track/ColliderSpawnCheck.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"

using namespace engine;

void ColliderSpawnCheck::Update() {
    Node* runner = player.Get();
    if (!runner) {
        player = Engine::Current().Scenes().FindWithTag("Player");
        return;
    }
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->isPlaying || isCollision) return;
    const float z = runner->Position().z;
    // Both limits must hold: with startCheck 15, a line at z 10 fires only beyond 15, and a line
    // at 32 fires at 32.
    if (z > startCheck && z >= GetNode()->Position().z) isCollision = true;
}
