/*
 * Drives two animator parameters while the run state plays: RunSpeed is rewritten every update
 * from the game manager's speed or the racer's speed factor, and RunStatus is cleared on entry and
 * drawn at most once afterwards.
 */
#include "run/runner/PlayerRun.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "race/RacePlayer.h"

using namespace engine;

namespace {
int32_t RunStatusHash() {
    static const int32_t hash = NameHash("RunStatus");
    return hash;
}
int32_t RunSpeedHash() {
    static const int32_t hash = NameHash("RunSpeed");
    return hash;
}
constexpr float kRareRunChance = 0.05f;
}  // namespace

void PlayerRun::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    once_ = true;
    // Cleared first, or a rare variant drawn in an earlier pass would still be requested in this
    // one.
    animator.SetBool(RunStatusHash(), false);
    sceneName_ = Engine::Current().Scenes().ActiveSceneName();
    // A racer wears the model below its own node.
    racer_ = animator.GetNode()->GetComponentInParent<RacePlayer>();
}

void PlayerRun::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
    if (sceneName_ == "SceneParkour") {
        // Linear and not clamped: speed 12 gives (12 - 8) * 0.1 + 1 = 1.4, and a speed below
        // starterSpeed gives less than 1.
        if (GameManager* gm = GameManager::Instance())
            animator.SetFloat(RunSpeedHash(), (gm->speed - starterSpeed) * 0.1f + 1.0f);
    } else if (RacePlayer* racer = racer_.Get()) {
        // A sprint or a pad quickens the legs, a slow-down slows them.
        animator.SetFloat(RunSpeedHash(), racer->GetSpeedFactor());
    }
    if (once_ && state.normalizedTime >= 0.95f) {
        // Spent even when the draw fails; otherwise every later frame past 0.95 would draw again
        // and the variant would stop being rare.
        once_ = false;
        const float r = Random::Value();
        if (r < kRareRunChance) {
            Log::Debug("random:{}", r);
            animator.SetBool(RunStatusHash(), true);
        }
    }
}
