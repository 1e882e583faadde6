/*
 * Registers itself with the current engine and passes real time to the backend at the end of each
 * frame. A backend is present from construction on, and SetBackend ignores null, so Backend() can
 * dereference without a check.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudio.h"
#include "platform/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudio>()) {
    Engine::Current().AddSystem(this);
}

AudioSystem::~AudioSystem() {
    if (Engine* e = Engine::CurrentOrNull()) e->RemoveSystem(this);
}

AudioSystem& AudioSystem::Current() {
    return Engine::Current().Singleton<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (backend) backend_ = std::move(backend);
}

void AudioSystem::EndFrame() {
    backend_->Update(Engine::Current().GetTime().realtimeSinceStartup);
}

}  // namespace engine
