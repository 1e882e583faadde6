#pragma once
// TweenManager: runs every tween of one engine. It is the engine's singleton and
// registers itself as an engine system the first time it is asked for, so tweens
// advance in the systems' after-update pass of the frame: after Update and the
// coroutines, before LateUpdate — a LateUpdate (a following camera) sees the
// frame's tweened poses. Each tween advances by the frame's scaled delta, or by
// its unscaled delta when the tween asked for real time. A tween made before the
// pass (in Update, say) advances by that whole frame; one made during the pass
// (in another tween's OnComplete) or after it starts with the next frame.
//
// The application asks for Instance() once before the first frame, so that the
// first tween, started perhaps from a gesture handler in the input step, does not
// register the manager from inside another system's pass.
//
// Records are pooled: once the pool has grown to the most tweens alive at once,
// starting, running and ending tweens allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

class Engine;
class Object;

class TweenManager : public EngineSystem {
  public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager, made and registered on first use.
    static TweenManager& Instance();

    // A fresh record with the default settings, playing from the next pass.
    // `target` (may be null) is the node or linked object.
    TweenRecord* Create(TweenKind kind, Object* target, float seconds);

    // Stops every tween on `target` (node or linked object); with `complete` each
    // first jumps to its end and runs OnComplete. Returns how many were stopped.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Stops one tween (see Kill).
    void Finish(TweenRecord& record, bool complete);

    // Tweens playing or waiting for their delay.
    size_t ActiveCount() const;
    // Records made so far (alive and pooled).
    size_t PoolSize() const { return pool_.size(); }

    void AfterUpdate() override;
    // One pass over the tweens; AfterUpdate calls it with the frame's deltas.
    void Step(float scaledDelta, float unscaledDelta);

  private:
    void Advance(TweenRecord& r, double dt);
    void Compact();

    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<TweenRecord>> pool_;
    std::vector<TweenRecord*> free_;
    std::vector<TweenRecord*> active_;  // in creation order; ended ones leave at the end of a pass
    uint64_t lastId_ = 0;
    int stepping_ = 0;
};

}  // namespace engine
