/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls and notices to the engine,
 * and passes coroutine requests to the current engine's scheduler with this component as their
 * owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive node only the flag changes, with no callback.
    if (!node_ || !node_->ActiveInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (enabled) {
        activeAndEnabled_ = true;
        OnEnable();
        engine.OnComponentActivated(this);
    } else if (activeAndEnabled_) {
        // Disabling a component leaves its coroutines running; deactivating its node stops them.
        activeAndEnabled_ = false;
        OnDisable();
        engine.OnComponentDeactivated(this);
    }
}

CoroutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().Coroutines().Start(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
    // Stale handles and routines owned by another component are ignored.
    if (handle.IsRunning() && handle.entry->owner == this) Engine::Current().Coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (coroutines_) Engine::Current().Coroutines().StopAllOwnedBy(this);
}

}  // namespace engine
