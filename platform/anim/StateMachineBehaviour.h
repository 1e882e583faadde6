#pragma once
// StateMachineBehaviour: game code attached to a state or a sub-state machine of
// a controller file. Each Animator owns its own instances (made through
// BehaviourRegistry when the controller is bound), so fields are per animated
// character. Reach the character through animator.GetNode().
//
// The animator calls, in this order within one change of state on a layer:
//   OnStateExit (the state left), OnStateMachineExit (each machine left,
//   innermost first), OnStateMachineEnter (each machine entered, outermost first),
//   OnStateEnter (the state entered).
// So the old state is always done before the new one begins, also when a state
// transitions to itself. Then, once per animator step, OnStateUpdate goes to the
// entered state of each layer, from the step after its entry until it is left —
// during a cross-fade that is the state being faded in; the state being faded out
// has had its OnStateExit already. The update always comes before the step's
// transition check, so a state sees its final normalized time before it is left.
//
// Machine behaviours hear only OnStateMachineEnter/Exit, whenever the playing
// state moves into or out of their machine (through its entry, a direct
// transition, an exit or Play).
#include "platform/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    // stateMachinePathHash is NameHash of the machine's full path ("Layer.Machine").
    virtual void OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
    virtual void OnStateMachineExit(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
};

}  // namespace engine
