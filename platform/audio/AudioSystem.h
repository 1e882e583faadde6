#pragma once
// AudioSystem: the engine context's sound output. It owns the backend — the
// null backend until the application installs a real one (windowed runs) — and
// advances it once a frame. Game code reaches it through Current().
#include <memory>

#include "platform/audio/IAudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSystem : public EngineSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem& Current();

    IAudioBackend& Backend() { return *backend_; }
    void SetBackend(std::unique_ptr<IAudioBackend> backend);

    void EndFrame() override;

  private:
    std::unique_ptr<IAudioBackend> backend_;
};

}  // namespace engine
