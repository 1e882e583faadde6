/*
 * Ties each behaviour class to the string that controller files use for it. A controller can only
 * be bound to these behaviours after this has run, and a renamed string has to change in the
 * controller files too.
 */
#include "run/runner/RegisterPlayerBehaviours.h"

#include "platform/anim/BehaviourRegistry.h"
#include "run/runner/CloudVanish.h"
#include "run/runner/PlayerDead.h"
#include "run/runner/PlayerDeadLayer.h"
#include "run/runner/PlayerFittingRoom.h"
#include "run/runner/PlayerIdle.h"
#include "run/runner/PlayerJumpLayer.h"
#include "run/runner/PlayerJumpLeft.h"
#include "run/runner/PlayerJumpLoop.h"
#include "run/runner/PlayerJumpRight.h"
#include "run/runner/PlayerJumpUp.h"
#include "run/runner/PlayerRoll.h"
#include "run/runner/PlayerRun.h"
#include "run/runner/PlayerStart.h"
#include "run/runner/PlayerTouchLeft.h"
#include "run/runner/PlayerTouchRight.h"

using engine::BehaviourRegistry;

// The names are the ones the controller files write; keep them stable.
void RegisterPlayerBehaviours() {
    // Overrides nothing, but is registered like the others because the start state names it.
    BehaviourRegistry::Register<PlayerStart>("PlayerStart");
    BehaviourRegistry::Register<PlayerIdle>("PlayerIdle");
    BehaviourRegistry::Register<PlayerRun>("PlayerRun");
    // Acts on entry to a whole sub-state machine rather than to a single state, as PlayerDeadLayer
    // does.
    BehaviourRegistry::Register<PlayerJumpLayer>("PlayerJumpLayer");
    BehaviourRegistry::Register<PlayerJumpUp>("PlayerJumpUp");
    BehaviourRegistry::Register<PlayerJumpLoop>("PlayerJumpLoop");
    // This and the next three share PlayerReturnToRun and differ only in the status their
    // constructors pass; the base itself is not registered.
    BehaviourRegistry::Register<PlayerJumpLeft>("PlayerJumpLeft");
    BehaviourRegistry::Register<PlayerJumpRight>("PlayerJumpRight");
    BehaviourRegistry::Register<PlayerTouchLeft>("PlayerTouchLeft");
    BehaviourRegistry::Register<PlayerTouchRight>("PlayerTouchRight");
    BehaviourRegistry::Register<PlayerRoll>("PlayerRoll");
    BehaviourRegistry::Register<PlayerDead>("PlayerDead");
    BehaviourRegistry::Register<PlayerDeadLayer>("PlayerDeadLayer");
    BehaviourRegistry::Register<PlayerFittingRoom>("PlayerFittingRoom");
    // Used by the flight cloud's controller, not the character's.
    BehaviourRegistry::Register<CloudVanish>("CloudVanish");
}
