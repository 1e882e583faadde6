#pragma once
// Animator: the component that plays an AnimatorController on its node — the
// parameters, one playing state per layer with cross-fades between states, the
// state behaviours, and the pose of the bones (child nodes found by the clips'
// paths). Owned by its node; it owns its behaviour instances and its pose buffers.
//
// When it steps. The animator steps at the start of LateUpdate: its execution
// order is the lowest there is, so it runs after every Update, after the timed
// steps (coroutines) and after the physics pass, and before any other
// LateUpdate. Parameters that game code writes in Update or in a timed step are
// seen in the same frame; cameras and followers in LateUpdate see this frame's
// pose. Parameters that behaviours write in their callbacks are seen by the
// transition check of the same step when written in OnStateUpdate, else by the
// next step. Time is the frame's scaled delta (a time scale of 0 stops it) times
// speed().
//
// One step, per layer in order:
//   1. the first step only: enter the layer's default state (through the root
//      machine's entry) and do nothing more for that layer;
//   2. advance the entered state's normalized time (and the faded-out state's,
//      and the cross-fade); a finished cross-fade drops the faded-out state;
//   3. raise the clip events passed;
//   4. OnStateUpdate of the entered state's behaviours;
//   5. check transitions: any-state transitions of the layer first, then the
//      entered state's own, each in file order; the first whose exit time is
//      reached and whose conditions all hold fires, at most one per layer per step.
//      It consumes the triggers its conditions (and the entry transitions it went
//      through) test. An any-state transition does not re-enter the state that is
//      playing (or, for a machine as destination, a state inside it) unless it
//      has canTransitionToSelf. While a cross-fade runs, transitions are checked
//      only as its interruption setting says: none; the state being faded out's
//      own (currentState); or the state being faded in's own (nextState), with the
//      any-state transitions in both cases. When one fires, the state whose
//      transition fired is faded out, and the other state of the old fade is
//      dropped.
// Then Play and CrossFade requests made during the step are applied, and last
// the pose is sampled and written to the bones.
//
// A change of state calls OnStateExit, OnStateMachineExit, OnStateMachineEnter,
// OnStateEnter in that order (see StateMachineBehaviour.h). During a cross-fade
// GetCurrentAnimatorStateInfo is the state being faded out (already exited) and
// GetNextAnimatorStateInfo the one being faded in (already entered), which
// receives OnStateUpdate.
//
// Play and CrossFade called from outside the animator's step take effect at
// once: the exit and enter callbacks run inside the call, and the state info
// reads the new state afterwards. Called from a behaviour or clip event during
// the step, they are applied when the step's transition checks are done (a layer
// with a request skips its transition check). The last request per layer wins.
// Play always starts the state anew at `normalizedTime`, also the state that is
// playing (exit, then enter).
//
// Disabling the animator pauses it; enabling it resumes where it stopped. A
// state without a clip lasts one second. Pose sampling can be switched off here
// (SetSamplePose) or for the whole context (AnimationSettings::samplePoses); the
// state machines run the same without it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/BoneTransform.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {

class AnimationSettings;
class Node;

class Animator : public Component {
  public:
    RUNNER_FIELDS(controller_, speed_, samplePose_);

    // Below every other component, so that the step opens LateUpdate.
    static constexpr int kExecutionOrder = -1'000'000;

    Animator();
    ~Animator() override;

    const char* TypeName() const override { return "Animator"; }
    int ExecutionOrder() const override { return kExecutionOrder; }
    void Awake() override;
    void LateUpdate() override;

    // --- controller ---
    // Binding a controller (again) resets the parameters to their defaults, makes
    // new behaviour instances, finds the bones, and starts every layer over at its
    // default state on the next step (no exit callbacks for the old states).
    // During the animator's own step the change waits until the step is over.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Not owned: the controller must outlive this animator.
    void SetController(const AnimatorController* controller);
    void SetController(std::nullptr_t) { SetController(std::shared_ptr<const AnimatorController>()); }
    // Through AnimationSettings::LoadController; an empty path unbinds.
    void SetControllerPath(std::string path);
    const std::string& ControllerPath() const { return controller_; }
    const AnimatorController* Controller() const { return bound_.get(); }

    // --- parameters ---
    // By name or by NameHash(name). An unknown name or a setter of the wrong kind
    // is logged once per name and does nothing; getters then answer 0 / false.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t nameHash, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int32_t nameHash, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t nameHash, bool value);
    // A trigger stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t nameHash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t nameHash);
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t nameHash) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int32_t nameHash) const;
    // Bools and triggers.
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t nameHash) const;
    bool HasParameter(int32_t nameHash) const;

    // --- playing states directly ---
    // `state` is any of the state's names (short name, full path, "Layer.State",
    // "Machine.State") or its hash. layer -1: the first layer that has the state.
    // False (logged) when no such state is found.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    bool Play(int32_t stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Fades from the playing state over a fraction of its clip's length.
    bool CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    bool CrossFade(int32_t stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // Fades over `seconds`; the offset is in seconds of the destination too.
    bool CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    bool CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer = -1, float fixedTimeOffset = 0.0f);

    // --- state queries ---
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded in; invalid when no cross-fade runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // --- layers ---
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    // Layer 0 always has weight 1; a higher layer overrides the bones its states
    // animate by its weight.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool SamplePose() const { return samplePose_; }
    void SetSamplePose(bool sample) { samplePose_ = sample; }
    // Finds the bones again and takes their current local poses as the bind pose
    // (after bones were added or replaced).
    void Rebind();

    // One step of `deltaTime` scaled seconds (LateUpdate passes the frame's).
    void Step(float deltaTime);

    // The first behaviour instance of type T (on any state or machine), or null.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // Raised for each clip event that the entered state's playback passes.
    Event<const AnimationEvent&> onClipEvent;

  private:
    struct ParameterValue {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    struct LayerRuntime {
        int active = -1;  // the entered state (the one faded in during a cross-fade)
        float activeTime = 0.0f;
        int source = -1;  // the state being faded out, or -1
        float sourceTime = 0.0f;
        float fadeDuration = 0.0f;  // seconds
        float fadeElapsed = 0.0f;
        TransitionInterruption interruption = TransitionInterruption::None;
        float weight = 1.0f;
        bool entered = false;  // false until the first step (or Play) entered a state
    };
    struct PlayRequest {
        bool set = false;
        int state = -1;
        float time = 0.0f;      // normalized start time
        float duration = 0.0f;  // 0: no fade
        bool fixedDuration = false;
    };

    void EnsureBound();
    void Bind(std::shared_ptr<const AnimatorController> controller);
    void BindBones();
    void ApplyPendingController();
    int Parameter(int32_t hash, std::string_view name, AnimatorParameterType type, bool orTrigger,
                  const char* what) const;
    bool RequestPlay(int32_t stateHash, std::string_view name, int layer, float time, float duration,
                     bool fixed, bool timeInSeconds);
    void DrainRequests();
    void ApplyRequest(int layer, const PlayRequest& request);

    float SpeedMultiplier(int state) const;
    float Advance(int state, float deltaTime) const;
    AnimatorStateInfo MakeInfo(int state, float time) const;
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);
    int ResolveEntry(int machine, bool consume);
    bool CheckTransitions(int layer, float activePrev, float sourcePrev);
    bool TransitionReady(const AnimatorTransition& t, int layer, float prev, float now, int state,
                         bool anyState) const;
    void FireTransition(int layer, const AnimatorTransition& t, int from, float fromTime);
    void SwitchState(int layer, int to, float toTime, float fadeSeconds, int fadeFrom, float fadeFromTime,
                     TransitionInterruption interruption);
    void EnterMachines(int machine, int stopAt);
    int CommonMachine(int stateA, int stateB) const;
    void CallStateEnter(int layer, int state);
    void CallStateUpdate(int layer, int state);
    void CallStateExit(int layer, int state, float time);
    void RaiseClipEvents(int state, float prev, float now);
    void SampleState(int state, float time, std::vector<BoneTransform>& pose) const;
    void WritePose();

    // Serialized fields: the controller's path, the speed, whether to pose bones.
    std::string controller_;
    float speed_ = 1.0f;
    bool samplePose_ = true;

    std::string boundPath_;  // the path `bound_` came from ("" when set directly)
    std::shared_ptr<const AnimatorController> bound_;
    std::shared_ptr<const AnimatorController> pendingController_;
    bool hasPendingController_ = false;
    AnimationSettings* settings_ = nullptr;

    std::vector<ParameterValue> parameters_;
    std::vector<LayerRuntime> layers_;
    std::vector<PlayRequest> requests_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    int busy_ = 0;                         // > 0 while the animator runs callbacks or its step
    mutable std::vector<int32_t> warned_;  // names already reported as unknown

    std::vector<Ref<Node>> bones_;  // per controller bone path; null when not found
    std::vector<BoneTransform> bindPose_;
    std::vector<BoneTransform> pose_;
    std::vector<BoneTransform> layerPose_;
    std::vector<BoneTransform> fadePose_;
    std::vector<uint8_t> layerMask_;
};

}  // namespace engine
