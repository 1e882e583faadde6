#pragma once
// AnimatorController: the definition of a character's animation state machines,
// loaded from a controller file (format: platform/anim/FORMAT.md) and shared,
// immutable, by every Animator that plays it (std::shared_ptr<const ...>).
//
// It holds the parameters with their defaults, the layers, and per layer a tree
// of state machines whose leaves are states. Everything is stored flat: states
// of one layer are contiguous, machines are indexed, a transition names its
// destination by index. Names are kept with their NameHash so that lookups at
// run time compare integers only.
//
// Names of a state: its short name ("Run"), its full path ("Base.Jump.JumpUp":
// the layer, the machines from the layer's root down, the state), "Layer.State"
// and "Machine.State" (its own machine's name and its name). Any of them finds
// the state in Play and CrossFade and matches in AnimatorStateInfo::IsName.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/BehaviourDesc.h"

namespace engine {

namespace anim_detail {
class ControllerReader;
}

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int32_t nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; the others compare an int or float with the threshold.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into Parameters()
    float threshold = 0.0f;
    int32_t intThreshold = 0;  // the threshold of an int parameter, exactly
};

enum class TransitionTarget : uint8_t { State, StateMachine, Exit };

// What may cut a running cross-fade short: nothing, transitions of the state being
// faded out (with the any-state transitions), or of the state being faded in (with
// the any-state transitions).
enum class TransitionInterruption : uint8_t { None, CurrentState, NextState };

struct AnimatorTransition {
    TransitionTarget target = TransitionTarget::State;
    int destination = -1;  // a state or machine index; unused for Exit
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;          // normalized time of the source state
    bool hasFixedDuration = false;  // duration in seconds, else a fraction of the source clip's length
    float duration = 0.0f;
    float offset = 0.0f;  // normalized start time of the destination
    TransitionInterruption interruption = TransitionInterruption::None;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string fullPath;
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;
    int32_t layerNameHash = 0;    // "Layer.State"
    int32_t machineNameHash = 0;  // "Machine.State"
    int layer = 0;
    int machine = 0;
    std::shared_ptr<const AnimationClip> clip;  // may be null: the state then lasts 1 s
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    bool loop = false;
    std::vector<BehaviourDesc> behaviours;
    int firstBehaviour = 0;  // this state's behaviours in the animator's flat list
    std::vector<AnimatorTransition> transitions;
    std::vector<int> curveBones;  // per curve of the clip: its index in BonePaths()

    float Length() const { return clip ? clip->Length() : 1.0f; }
};

struct AnimatorStateMachine {
    std::string name;
    std::string fullPath;  // "Layer.Machine.Sub"; the root machine's is the layer name
    int32_t fullPathHash = 0;
    int layer = 0;
    int parent = -1;  // -1 for a layer's root machine
    int depth = 0;    // 0 for a root machine
    // Tried in order when the machine is entered; the first whose conditions hold
    // wins, else defaultEntry. All lead to states or machines inside this one.
    std::vector<AnimatorTransition> entryTransitions;
    AnimatorTransition defaultEntry;
    std::vector<AnimatorTransition> anyStateTransitions;  // root machines only
    std::vector<BehaviourDesc> behaviours;                // sub-machines only
    int firstBehaviour = 0;
};

struct AnimatorLayer {
    std::string name;
    int32_t nameHash = 0;
    float defaultWeight = 1.0f;
    int rootMachine = 0;
    int firstState = 0;
    int stateCount = 0;
};

class AnimatorController {
  public:
    // Finds a clip named by a controller file. Returns null and sets the error to
    // refuse it.
    using ClipResolver =
        std::function<std::shared_ptr<const AnimationClip>(std::string_view path, std::string& error)>;

    // Reads a controller file's text. `name` is used in messages (usually the
    // path). Clip paths go through `clips`; without a resolver only inline clips
    // are allowed. On failure logs "animator controller '<name>' not loaded:
    // <reason>", stores the reason in *error when given, and returns null.
    static std::shared_ptr<const AnimatorController> LoadFromText(std::string_view text,
                                                                  std::string_view name,
                                                                  const ClipResolver& clips = {},
                                                                  std::string* error = nullptr);
    // Reads a controller file from disk; its clip paths are files relative to the
    // controller's folder.
    static std::shared_ptr<const AnimatorController> LoadFromFile(const std::string& path,
                                                                  std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& Layers() const { return layers_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorStateMachine>& Machines() const { return machines_; }
    // The union of the bone paths of all clips, relative to the animated node.
    const std::vector<std::string>& BonePaths() const { return bonePaths_; }
    // How many behaviour instances an animator of this controller makes.
    int BehaviourCount() const { return behaviourCount_; }

    int FindParameter(int32_t nameHash) const;
    int FindLayer(std::string_view name) const;
    // A state of `layer` by any of its names' hashes; -1 when there is none.
    int FindState(int layer, int32_t nameHash) const;
    // True when `state` lies inside `machine` (at any depth).
    bool StateInMachine(int state, int machine) const;

  private:
    friend class AnimationFileParser;
    friend class anim_detail::ControllerReader;
    AnimatorController() = default;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorStateMachine> machines_;
    std::vector<std::string> bonePaths_;
    int behaviourCount_ = 0;
};

}  // namespace engine
