/*
 * Start launches a coroutine that sleeps, then destroys the component's own node.
 */
#include "core/DestroyEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

void DestroyEffect::Start() {
    StartCoroutine(DestroyLater());
}

Routine DestroyEffect::DestroyLater() {
    co_await WaitSeconds(time);
    Engine::Current().Destroy(GetNode());
}
