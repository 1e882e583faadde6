#pragma once
// EngineSystem: a subsystem (input, physics, network, renderer, audio...) that
// the main loop calls at fixed points of the frame. Each hook is optional.
namespace engine {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // 1. Read the window and input devices into this frame's input snapshot.
    virtual void PollInput() {}
    // 2. Deliver finished asynchronous work (replies, host messages) as callbacks.
    virtual void DeliverAsync() {}
    // 3. After each fixed step's FixedUpdate.
    virtual void FixedStep() {}
    // 6. After Update and the coroutines, before LateUpdate (colliders moved this frame).
    virtual void AfterUpdate() {}
    // 7. After LateUpdate and deferred destroys: draw and play.
    virtual void Render() {}
    // After the frame is complete.
    virtual void EndFrame() {}
};

}  // namespace engine
