#pragma once
// HitEffectPool: the copies of the hit-effect templates (particle bursts shown
// at the runner when it takes a pickup or hits an obstacle). A run creates no
// node after loading, so the copies are made when the track loads (Prewarm) and
// reused in turn afterwards. One pool per engine context; the copies are nodes
// of the run scene and go with it, after which the pool makes new ones.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/data/Template.h"

namespace engine {
class Node;
}

class HitEffectPool {
  public:
    // Copies kept per template: a burst lasts well under a second, and pickups
    // come at most a few a second, so four are never all still playing.
    static constexpr int kCopies = 4;

    // Makes the copies of `effect` if they are not there yet (parked, inactive).
    static void Prewarm(const engine::Template* effect);
    // Shows the next copy of `effect` as a child of `parent`, 0.5 up, and plays
    // its particles from the start.
    static void Play(const engine::Template* effect, engine::Node* parent);
    // Copies of every template made so far and still alive.
    static int LiveCopies();

  private:
    struct Entry {
        const engine::Template* effect = nullptr;
        std::vector<engine::Ref<engine::Node>> copies;
        int next = 0;
    };
    static HitEffectPool& Current();
    Entry* Find(const engine::Template* effect, bool create);
    std::vector<Entry> entries_;
};
