/*
 * Runs a controller's layered state machines and poses bones from the result. Binding copies the
 * parameter defaults, creates the behaviours and looks up the bones; Step then advances the layers
 * in order, raises clip events, updates behaviours, tests transitions, applies queued play
 * requests and finally writes the blended pose. Game code and behaviour callbacks steer this
 * through the parameters and one request slot per layer. While busy_ is above zero, plays and
 * controller changes are held back, because the running code keeps references into the bound
 * controller and the layer data.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSettings.h"
#include "platform/anim/BehaviourRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

// A cross-fade of d seconds ends in the step where the summed frame times reach
// d; the tolerance keeps float sums (9 x 1/30 = 0.29999998) from needing an extra frame.
constexpr float kFadeEpsilon = 1e-5f;

// Requests that keep making requests (an enter callback playing a state whose
// enter callback plays another...) are cut off after this many rounds.
constexpr int kMaxRequestRounds = 8;

const char* NodeName(const Component& c) {
    return c.GetNode() ? c.GetNode()->Name().c_str() : "?";
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Awake() {
    settings_ = &AnimationSettings::Current();
    EnsureBound();
}

void Animator::LateUpdate() {
    Step(Time::DeltaTime());
}

// ---- controller ---------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Both paths are emptied so that they match; otherwise the next EnsureBound would see a
    // difference and replace the controller given here with the one the path names.
    controller_.clear();
    boundPath_.clear();
    Bind(std::move(controller));
}

void Animator::SetController(const AnimatorController* controller) {
    // An alias with no owner: the caller keeps the controller alive.
    SetController(
        std::shared_ptr<const AnimatorController>(std::shared_ptr<const AnimatorController>(), controller));
}

void Animator::SetControllerPath(std::string path) {
    // Setting the path that is already bound does nothing: the state machines keep running and
    // nothing restarts. To start over with the same controller, it has to be bound again through
    // SetController.
    controller_ = std::move(path);
    EnsureBound();
}

// The path field may also be written directly (by the template loader), so it is
// compared with the bound path before the animator is used.
void Animator::EnsureBound() {
    if (controller_ == boundPath_) return;
    if (!settings_) settings_ = &AnimationSettings::Current();
    // Recorded before loading, so a path that fails to load is not tried again on each call; the
    // animator stays without a controller until the path changes.
    boundPath_ = controller_;
    Bind(controller_.empty() ? nullptr : settings_->LoadController(controller_));
}

void Animator::Bind(std::shared_ptr<const AnimatorController> controller) {
    // A callback may swap the controller in the middle of a step, while callers up the stack still
    // hold references into bound_ and layers_. The swap is put off until the step or play has
    // finished; if several are made, the last one counts.
    if (busy_ > 0) {
        pendingController_ = std::move(controller);
        hasPendingController_ = true;
        return;
    }
    // From here the animator starts from nothing: parameters, layer times and pending requests are
    // lost, and the old behaviours are destroyed without exit callbacks. Emptying warned_ lets the
    // new controller report its own missing parameters.
    bound_ = std::move(controller);
    parameters_.clear();
    layers_.clear();
    requests_.clear();
    behaviours_.clear();
    warned_.clear();
    if (!bound_) {
        BindBones();
        return;
    }
    const AnimatorController& c = *bound_;
    for (const AnimatorParameter& p : c.Parameters()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        parameters_.push_back(v);
    }
    // One flat array serves the states and the machines of the controller, each owning a run of
    // slots from its firstBehaviour. A state with firstBehaviour 3 and two behaviours uses slots 3
    // and 4. A slot can hold null, so the code that calls behaviours tests it first.
    behaviours_.resize(static_cast<size_t>(c.BehaviourCount()));
    for (const AnimatorState& s : c.States())
        for (size_t i = 0; i < s.behaviours.size(); ++i)
            behaviours_[s.firstBehaviour + i] = BehaviourRegistry::Create(
                s.behaviours[i], "state '" + s.fullPath + "' of '" + c.Name() + "'");
    for (const AnimatorStateMachine& m : c.Machines())
        for (size_t i = 0; i < m.behaviours.size(); ++i)
            behaviours_[m.firstBehaviour + i] = BehaviourRegistry::Create(
                m.behaviours[i], "state machine '" + m.fullPath + "' of '" + c.Name() + "'");
    layers_.resize(c.Layers().size());
    requests_.resize(c.Layers().size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        // The base layer has full weight whatever its defaultWeight says, and SetLayerWeight
        // refuses to change it, since the other layers are blended on top of its pose.
        layers_[i].weight = i == 0 ? 1.0f : c.Layers()[i].defaultWeight;
        // Until the first step enters it, the layer reports its default state.
        layers_[i].active = ResolveEntry(c.Layers()[i].rootMachine, false);
    }
    BindBones();
}

void Animator::Rebind() {
    BindBones();
}

// The local transforms the bones have at this moment become the rest pose that each later pose
// starts from. Calling this while a clip is posing the bones therefore captures that pose as the
// rest.
void Animator::BindBones() {
    bones_.clear();
    bindPose_.clear();
    const size_t n = bound_ ? bound_->BonePaths().size() : 0;
    Node* root = GetNode();
    for (size_t i = 0; i < n; ++i) {
        const std::string& path = bound_->BonePaths()[i];
        Node* bone = root ? root->Find(path) : nullptr;
        if (!bone && root)
            Log::Warning("animator on '{}': no bone '{}' for controller '{}'", root->Name(), path,
                         bound_->Name());
        // A bone that was not found still takes its place in the list, because curveBones holds
        // indices into it; leaving it out would shift the later bones. WritePose passes over the
        // empty entry.
        bones_.emplace_back(bone);
        BoneTransform rest;
        if (bone) {
            rest.position = bone->LocalPosition();
            rest.rotation = bone->LocalRotation();
            rest.scale = bone->LocalScale();
        }
        bindPose_.push_back(rest);
    }
    // The work buffers get the size of the rest pose here, which WritePose relies on when it
    // copies into them without resizing.
    pose_ = bindPose_;
    layerPose_ = bindPose_;
    fadePose_ = bindPose_;
    layerMask_.assign(n, 0);
}

// ---- parameters ---------------------------------------------------------------

int Animator::Parameter(int32_t hash, std::string_view name, AnimatorParameterType type, bool orTrigger,
                        const char* what) const {
    // Returns the parameter's index, or -1 when it is absent or of another type, in which case
    // setters do nothing and getters return zero or false. The warning comes once per hash until
    // the next Bind, so a call made each frame does not flood the log.
    const int p = bound_ ? bound_->FindParameter(hash) : -1;
    const bool fits =
        p >= 0 && (bound_->Parameters()[p].type == type ||
                   (orTrigger && bound_->Parameters()[p].type == AnimatorParameterType::Trigger));
    if (fits) return p;
    if (bound_ && std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
        warned_.push_back(hash);
        if (p < 0) {
            if (name.empty())
                Log::Warning("animator on '{}': {}: no parameter with hash {}", NodeName(*this), what, hash);
            else
                Log::Warning("animator on '{}': {}: no parameter '{}'", NodeName(*this), what, name);
        } else {
            Log::Warning("animator on '{}': {}: parameter '{}' is of another kind", NodeName(*this), what,
                         bound_->Parameters()[p].name);
        }
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    EnsureBound();
    if (int p = Parameter(NameHash(name), name, AnimatorParameterType::Float, false, "SetFloat"); p >= 0)
        parameters_[p].f = value;
}
void Animator::SetFloat(int32_t nameHash, float value) {
    EnsureBound();
    if (int p = Parameter(nameHash, {}, AnimatorParameterType::Float, false, "SetFloat"); p >= 0)
        parameters_[p].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    EnsureBound();
    if (int p = Parameter(NameHash(name), name, AnimatorParameterType::Int, false, "SetInteger"); p >= 0)
        parameters_[p].i = value;
}
void Animator::SetInteger(int32_t nameHash, int value) {
    EnsureBound();
    if (int p = Parameter(nameHash, {}, AnimatorParameterType::Int, false, "SetInteger"); p >= 0)
        parameters_[p].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    EnsureBound();
    if (int p = Parameter(NameHash(name), name, AnimatorParameterType::Bool, false, "SetBool"); p >= 0)
        parameters_[p].b = value;
}
void Animator::SetBool(int32_t nameHash, bool value) {
    EnsureBound();
    if (int p = Parameter(nameHash, {}, AnimatorParameterType::Bool, false, "SetBool"); p >= 0)
        parameters_[p].b = value;
}
// A trigger is a bool that stays set until a transition that tests it is taken, or until
// ResetTrigger. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    EnsureBound();
    if (int p = Parameter(NameHash(name), name, AnimatorParameterType::Trigger, false, "SetTrigger"); p >= 0)
        parameters_[p].b = true;
}
void Animator::SetTrigger(int32_t nameHash) {
    EnsureBound();
    if (int p = Parameter(nameHash, {}, AnimatorParameterType::Trigger, false, "SetTrigger"); p >= 0)
        parameters_[p].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    EnsureBound();
    if (int p = Parameter(NameHash(name), name, AnimatorParameterType::Trigger, false, "ResetTrigger");
        p >= 0)
        parameters_[p].b = false;
}
void Animator::ResetTrigger(int32_t nameHash) {
    EnsureBound();
    if (int p = Parameter(nameHash, {}, AnimatorParameterType::Trigger, false, "ResetTrigger"); p >= 0)
        parameters_[p].b = false;
}
// The getters are const and do not call EnsureBound, so they answer from the controller bound so
// far; a path written straight into the field takes effect at the next step, setter or play.
float Animator::GetFloat(std::string_view name) const {
    const int p = Parameter(NameHash(name), name, AnimatorParameterType::Float, false, "GetFloat");
    return p >= 0 ? parameters_[p].f : 0.0f;
}
float Animator::GetFloat(int32_t nameHash) const {
    const int p = Parameter(nameHash, {}, AnimatorParameterType::Float, false, "GetFloat");
    return p >= 0 ? parameters_[p].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int p = Parameter(NameHash(name), name, AnimatorParameterType::Int, false, "GetInteger");
    return p >= 0 ? parameters_[p].i : 0;
}
int Animator::GetInteger(int32_t nameHash) const {
    const int p = Parameter(nameHash, {}, AnimatorParameterType::Int, false, "GetInteger");
    return p >= 0 ? parameters_[p].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    // Triggers may be read as bools too, which tells whether one is still waiting to be consumed;
    // SetBool does not accept them.
    const int p = Parameter(NameHash(name), name, AnimatorParameterType::Bool, true, "GetBool");
    return p >= 0 && parameters_[p].b;
}
bool Animator::GetBool(int32_t nameHash) const {
    const int p = Parameter(nameHash, {}, AnimatorParameterType::Bool, true, "GetBool");
    return p >= 0 && parameters_[p].b;
}
bool Animator::HasParameter(int32_t nameHash) const {
    return bound_ && bound_->FindParameter(nameHash) >= 0;
}

// ---- playing states directly ----------------------------------------------------

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // A duration of zero means a hard switch without a fade.
    return RequestPlay(NameHash(state), state, layer, normalizedTime, 0.0f, false, false);
}
bool Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    return RequestPlay(stateHash, {}, layer, normalizedTime, 0.0f, false, false);
}
bool Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    return RequestPlay(NameHash(state), state, layer, normalizedTimeOffset, normalizedDuration, false, false);
}
bool Animator::CrossFade(int32_t stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    return RequestPlay(stateHash, {}, layer, normalizedTimeOffset, normalizedDuration, false, false);
}
// Here both the fade and the start offset are in seconds, whereas CrossFade takes the fade as a
// fraction of the length of the state being left and the offset as a fraction of the new state's
// length.
bool Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset) {
    return RequestPlay(NameHash(state), state, layer, fixedTimeOffset, seconds, true, true);
}
bool Animator::CrossFadeInFixedTime(int32_t stateHash, float seconds, int layer, float fixedTimeOffset) {
    return RequestPlay(stateHash, {}, layer, fixedTimeOffset, seconds, true, true);
}

bool Animator::RequestPlay(int32_t stateHash, std::string_view name, int layer, float time, float duration,
                           bool fixed, bool timeInSeconds) {
    EnsureBound();
    if (!bound_) {
        Log::Warning("animator on '{}': cannot play '{}' without a controller", NodeName(*this), name);
        return false;
    }
    int state = -1;
    // With a negative layer the layers are searched from 0 upwards and the first one that has the
    // state is used; `layer` is changed to it, as the request slot below is chosen by it.
    if (layer < 0) {
        for (int l = 0; l < LayerCount() && state < 0; ++l)
            if ((state = bound_->FindState(l, stateHash)) >= 0) layer = l;
    } else if (layer < LayerCount()) {
        state = bound_->FindState(layer, stateHash);
    }
    if (state < 0) {
        if (name.empty())
            Log::Warning("animator on '{}': no state with hash {} to play", NodeName(*this), stateHash);
        else
            Log::Warning("animator on '{}': no state '{}' to play", NodeName(*this), name);
        return false;
    }
    // A layer has a single slot, so a later request replaces one that has not been applied yet.
    PlayRequest& r = requests_[layer];
    r.set = true;
    r.state = state;
    // State times are counted in passes through the state: an offset of 0.5 s into a state 2 s
    // long becomes 0.25.
    r.time = timeInSeconds ? time / bound_->States()[state].Length() : time;
    r.duration = std::max(duration, 0.0f);
    r.fixedDuration = fixed;
    // Outside a step the request takes effect before this returns. Raising busy_ makes plays
    // requested by the enter and exit callbacks wait in their slots for DrainRequests instead of
    // recursing. From inside a step, true means only that the request was queued.
    if (busy_ == 0) {
        ++busy_;
        DrainRequests();
        --busy_;
        ApplyPendingController();
    }
    return true;
}

void Animator::DrainRequests() {
    for (int round = 0; round < kMaxRequestRounds; ++round) {
        bool any = false;
        for (int l = 0; l < LayerCount(); ++l) {
            if (!requests_[l].set) continue;
            // Copied and cleared before it is applied, since the callbacks run by ApplyRequest may
            // fill the same slot again. Such a new request is then kept for the next round rather
            // than wiped.
            const PlayRequest r = requests_[l];
            requests_[l].set = false;
            ApplyRequest(l, r);
            any = true;
        }
        if (!any) return;
    }
    // Whatever is still queued after the last round is dropped, so that it does not carry the loop
    // on into the next step.
    for (PlayRequest& r : requests_) {
        if (r.set)
            Log::Warning("animator on '{}': state '{}' requested in a loop of plays; dropped",
                         NodeName(*this), bound_->States()[r.state].fullPath);
        r.set = false;
    }
}

void Animator::ApplyRequest(int layer, const PlayRequest& r) {
    LayerRuntime& L = layers_[layer];
    // A layer that has not been entered yet has no state to fade from, so its first play is a hard
    // switch even when a fade was asked for.
    if (r.duration <= 0.0f || !L.entered) {
        SwitchState(layer, r.state, r.time, 0.0f, -1, 0.0f, TransitionInterruption::None);
        return;
    }
    // The fade starts from the active state, and a fade already running loses its source. A
    // relative duration is scaled by the state being left: 0.25 of a 2 s state gives 0.5 s. With
    // interruption None, no transition fires on this layer until the fade is over.
    const int from = L.active;
    const float seconds = r.fixedDuration ? r.duration : r.duration * bound_->States()[from].Length();
    SwitchState(layer, r.state, r.time, seconds, from, L.activeTime, TransitionInterruption::None);
}

// ---- queries ------------------------------------------------------------------

float Animator::SpeedMultiplier(int state) const {
    const int p = bound_->States()[state].speedParameter;
    return p >= 0 ? parameters_[p].f : 1.0f;
}

// Converts a frame time into a fraction of a pass: 0.1 s in a 2 s state at normal speed gives
// 0.05. The sum is not wrapped, so 2.25 means a quarter of the way through the third pass.
float Animator::Advance(int state, float deltaTime) const {
    const AnimatorState& s = bound_->States()[state];
    return deltaTime * speed_ * s.speed * SpeedMultiplier(state) / s.Length();
}

AnimatorStateInfo Animator::MakeInfo(int state, float time) const {
    AnimatorStateInfo info;
    if (!bound_ || state < 0) return info;
    const AnimatorState& s = bound_->States()[state];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.layerNameHash = s.layerNameHash;
    info.machineNameHash = s.machineNameHash;
    info.normalizedTime = time;
    info.length = s.Length();
    info.speed = s.speed;
    info.speedMultiplier = SpeedMultiplier(state);
    info.loop = s.loop;
    info.valid = true;
    return info;
}

// During a fade the state being left is reported as the current one and the state being entered as
// the next, although `active` already names the latter. The answer changes over when the fade
// ends.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRuntime& L = layers_[layer];
    return L.source >= 0 ? MakeInfo(L.source, L.sourceTime) : MakeInfo(L.active, L.activeTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRuntime& L = layers_[layer];
    return L.source >= 0 ? MakeInfo(L.active, L.activeTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[layer].source >= 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return bound_ ? bound_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < LayerCount()) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- the step -------------------------------------------------------------------

void Animator::Step(float deltaTime) {
    EnsureBound();
    if (!bound_) return;
    // Keeps Bind from replacing the controller or the layers under the references taken below, and
    // makes plays from callbacks wait for DrainRequests.
    ++busy_;
    const AnimatorController& c = *bound_;
    for (int l = 0; l < LayerCount(); ++l) {
        LayerRuntime& L = layers_[l];
        // The first step only enters the entry state, at time 0: it does not advance, raise events
        // or test transitions. The entry is worked out again here, because parameters may have
        // changed since Bind, and this time the triggers used are consumed.
        if (!L.entered) {
            SwitchState(l, ResolveEntry(c.Layers()[l].rootMachine, true), 0.0f, 0.0f, -1, 0.0f,
                        TransitionInterruption::None);
            continue;
        }
        // The times before the advance are kept because exit times and clip events are tested
        // against the interval from the old time to the new one.
        const float activePrev = L.activeTime;
        const float sourcePrev = L.sourceTime;
        L.activeTime += Advance(L.active, deltaTime);
        if (L.source >= 0) {
            L.sourceTime += Advance(L.source, deltaTime);
            // The fade runs on frame time and the animator's speed; the speeds of the two states
            // do not change how long it takes. Ending it before CheckTransitions lets a transition
            // out of the new state fire in this same step.
            L.fadeElapsed += deltaTime * speed_;
            if (L.fadeElapsed + kFadeEpsilon >= L.fadeDuration) L.source = -1;
        }
        // Events come from the active state alone; a state being faded out raises none.
        RaiseClipEvents(L.active, activePrev, L.activeTime);
        CallStateUpdate(l, L.active);
        // A play requested by a callback takes precedence over the transitions of its layer;
        // firing one here would consume triggers and run enter and exit callbacks for a state that
        // is replaced at the end of the step.
        if (!requests_[l].set) CheckTransitions(l, activePrev, sourcePrev);
    }
    // Runs before WritePose so that the pose written already shows the requested state.
    DrainRequests();
    --busy_;
    // Comes before the pending controller is bound, so this step's pose belongs to the controller
    // that was stepped. busy_ is lowered first, as Bind would otherwise put the change off again.
    WritePose();
    ApplyPendingController();
}

void Animator::ApplyPendingController() {
    // A separate flag is needed because a pending null is a real request: it removes the
    // controller.
    if (!hasPendingController_) return;
    hasPendingController_ = false;
    Bind(std::move(pendingController_));
}

// All conditions must hold, so an empty list holds at once. Int parameters are compared as
// integers with intThreshold, and the others as floats with threshold; triggers and bools share
// the `b` field.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    const auto& params = bound_->Parameters();
    for (const AnimatorCondition& cond : conditions) {
        const ParameterValue& v = parameters_[cond.parameter];
        const bool isInt = params[cond.parameter].type == AnimatorParameterType::Int;
        bool holds = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = isInt ? v.i > cond.intThreshold : v.f > cond.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = isInt ? v.i < cond.intThreshold : v.f < cond.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = isInt ? v.i == cond.intThreshold : v.f == cond.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = isInt ? v.i != cond.intThreshold : v.f != cond.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears just the triggers this list tests; a trigger that another transition waits for stays set.
void Animator::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (const AnimatorCondition& cond : conditions)
        if (bound_->Parameters()[cond.parameter].type == AnimatorParameterType::Trigger)
            parameters_[cond.parameter].b = false;
}

// Entry transitions always lead deeper (the loader checks it), so this ends.
int Animator::ResolveEntry(int machine, bool consume) {
    // Goes down from machine to machine until it reaches a state. In each machine the first entry
    // transition whose conditions hold is taken, so their order matters, and the default entry is
    // used when none does.
    for (;;) {
        const AnimatorStateMachine& m = bound_->Machines()[machine];
        const AnimatorTransition* chosen = &m.defaultEntry;
        for (const AnimatorTransition& t : m.entryTransitions) {
            if (ConditionsHold(t.conditions)) {
                if (consume) ConsumeTriggers(t.conditions);
                chosen = &t;
                break;
            }
        }
        if (chosen->target == TransitionTarget::State) return chosen->destination;
        machine = chosen->destination;
    }
}

bool Animator::TransitionReady(const AnimatorTransition& t, int layer, float prev, float now, int state,
                               bool anyState) const {
    if (t.hasExitTime) {
        // In a looping state an exit time below 1 is open only in the step that crosses it, so the
        // conditions must hold in that step or wait for the next pass. With exitTime 0.75, going
        // from 2.7 to 2.8 gives k = 2, and 2.75 lies past 2.7: ready. Going from 2.76 to 2.9 gives
        // 2.75 again, which is already behind. In the other cases the exit time stays open once
        // reached.
        const bool loops = bound_->States()[state].loop;
        if (loops && t.exitTime < 1.0f) {
            // Reached once per pass: some pass k >= 0 has k + exitTime in (prev, now].
            const float k = std::floor(now - t.exitTime);
            if (k < 0.0f || k + t.exitTime <= prev) return false;
        } else if (now < t.exitTime) {
            return false;
        }
    }
    if (!ConditionsHold(t.conditions)) return false;
    // The comparison is with the active state, which during a fade is the one being entered, even
    // when the times tested belong to the source. Without it, a condition that stays true would
    // restart the state in step after step.
    if (anyState && !t.canTransitionToSelf) {
        const int playing = layers_[layer].active;
        if (t.target == TransitionTarget::State && t.destination == playing) return false;
        if (t.target == TransitionTarget::StateMachine && bound_->StateInMachine(playing, t.destination))
            return false;
    }
    return true;
}

bool Animator::CheckTransitions(int layer, float activePrev, float sourcePrev) {
    LayerRuntime& L = layers_[layer];
    int from = L.active;
    float prev = activePrev;
    float now = L.activeTime;
    // While a fade runs, its interruption setting decides whose transitions count: None blocks
    // them, CurrentState tests the state being left on its own clock, and otherwise the state
    // being entered is tested.
    if (L.source >= 0) {
        if (L.interruption == TransitionInterruption::None) return false;
        if (L.interruption == TransitionInterruption::CurrentState) {
            from = L.source;
            prev = sourcePrev;
            now = L.sourceTime;
        }
    }
    const AnimatorController& c = *bound_;
    // Any-state transitions are tried before the state's own and are taken from the layer's root
    // machine. The first one ready wins, so at most one transition fires per layer and step.
    for (const AnimatorTransition& t : c.Machines()[c.Layers()[layer].rootMachine].anyStateTransitions) {
        if (TransitionReady(t, layer, prev, now, from, true)) {
            FireTransition(layer, t, from, now);
            return true;
        }
    }
    for (const AnimatorTransition& t : c.States()[from].transitions) {
        if (TransitionReady(t, layer, prev, now, from, false)) {
            FireTransition(layer, t, from, now);
            return true;
        }
    }
    return false;
}

void Animator::FireTransition(int layer, const AnimatorTransition& t, int from, float fromTime) {
    const AnimatorController& c = *bound_;
    // Consumed before the entry is resolved, so the trigger that fired this transition can't also
    // choose an entry transition in the target machine.
    ConsumeTriggers(t.conditions);
    int to = t.destination;
    if (t.target == TransitionTarget::StateMachine) {
        to = ResolveEntry(t.destination, true);
    } else if (t.target == TransitionTarget::Exit) {
        // Back to the entry of the machine around the one being left; a layer's
        // root machine has none around it and starts over at its own entry.
        const int machine = c.States()[from].machine;
        const int parent = c.Machines()[machine].parent;
        to = ResolveEntry(parent >= 0 ? parent : machine, true);
    }
    const float seconds = t.hasFixedDuration ? t.duration : t.duration * c.States()[from].Length();
    SwitchState(layer, to, t.offset, seconds, from, fromTime, t.interruption);
}

// Finds the innermost machine around both states by walking outwards from the first and taking the
// first machine that also surrounds the second.
int Animator::CommonMachine(int stateA, int stateB) const {
    const auto& machines = bound_->Machines();
    for (int a = bound_->States()[stateA].machine; a >= 0; a = machines[a].parent)
        for (int b = bound_->States()[stateB].machine; b >= 0; b = machines[b].parent)
            if (a == b) return a;
    return -1;  // different layers; never for states of one layer
}

// The parent is entered before the machine itself, so enter callbacks run from the outermost new
// machine inwards; stopAt, which was already active, gets none.
void Animator::EnterMachines(int machine, int stopAt) {
    if (machine < 0 || machine == stopAt) return;
    const AnimatorStateMachine& m = bound_->Machines()[machine];
    EnterMachines(m.parent, stopAt);
    for (size_t i = 0; i < m.behaviours.size(); ++i)
        if (StateMachineBehaviour* b = behaviours_[m.firstBehaviour + i].get())
            b->OnStateMachineEnter(*this, m.fullPathHash);
}

void Animator::SwitchState(int layer, int to, float toTime, float fadeSeconds, int fadeFrom,
                           float fadeFromTime, TransitionInterruption interruption) {
    ++busy_;
    LayerRuntime& L = layers_[layer];
    const auto& machines = bound_->Machines();
    // Exit callbacks go to the active state, even when the new fade starts from the old source:
    // that state had its exit when it was first left. Switching to the same state exits and enters
    // it again, but leaves its machines alone.
    const int left = L.entered ? L.active : -1;
    // The machines that stay: those around both states; for a first entry the root.
    const int common = left >= 0 ? CommonMachine(left, to) : bound_->Layers()[layer].rootMachine;
    if (left >= 0) {
        // The callbacks run in order: state exit, machine exits from the inside out, machine
        // enters from the outside in, state enter. The exits come before the layer data changes,
        // so queries made in them still see the old state.
        CallStateExit(layer, left, L.activeTime);
        for (int m = bound_->States()[left].machine; m >= 0 && m != common; m = machines[m].parent)
            for (size_t i = 0; i < machines[m].behaviours.size(); ++i)
                if (StateMachineBehaviour* b = behaviours_[machines[m].firstBehaviour + i].get())
                    b->OnStateMachineExit(*this, machines[m].fullPathHash);
    }
    L.active = to;
    L.activeTime = toTime;
    L.entered = true;
    if (fadeSeconds > 0.0f && fadeFrom >= 0) {
        L.source = fadeFrom;
        L.sourceTime = fadeFromTime;
        L.fadeDuration = fadeSeconds;
        L.fadeElapsed = 0.0f;
        L.interruption = interruption;
    } else {
        // A hard switch also ends a fade that was still running.
        L.source = -1;
    }
    EnterMachines(bound_->States()[to].machine, common);
    CallStateEnter(layer, to);
    --busy_;
}

void Animator::CallStateEnter(int layer, int state) {
    const AnimatorState& s = bound_->States()[state];
    if (s.behaviours.empty()) return;
    const AnimatorStateInfo info = MakeInfo(state, layers_[layer].activeTime);
    for (size_t i = 0; i < s.behaviours.size(); ++i)
        if (StateMachineBehaviour* b = behaviours_[s.firstBehaviour + i].get())
            b->OnStateEnter(*this, info, layer);
}

void Animator::CallStateUpdate(int layer, int state) {
    const AnimatorState& s = bound_->States()[state];
    if (s.behaviours.empty()) return;
    // Built once before the loop, so the behaviours of a state receive the same values even if one
    // of them changes a parameter or the speed.
    const AnimatorStateInfo info = MakeInfo(state, layers_[layer].activeTime);
    for (size_t i = 0; i < s.behaviours.size(); ++i)
        if (StateMachineBehaviour* b = behaviours_[s.firstBehaviour + i].get())
            b->OnStateUpdate(*this, info, layer);
}

void Animator::CallStateExit(int layer, int state, float time) {
    const AnimatorState& s = bound_->States()[state];
    if (s.behaviours.empty()) return;
    const AnimatorStateInfo info = MakeInfo(state, time);
    for (size_t i = 0; i < s.behaviours.size(); ++i)
        if (StateMachineBehaviour* b = behaviours_[s.firstBehaviour + i].get())
            b->OnStateExit(*this, info, layer);
}

void Animator::RaiseClipEvents(int state, float prev, float now) {
    const AnimatorState& s = bound_->States()[state];
    // Nothing is raised when time stands still or runs backwards.
    if (!s.clip || s.clip->Events().empty() || now <= prev) return;
    const float length = s.clip->Length();
    for (const AnimationEvent& e : s.clip->Events()) {
        const float at = e.time / length;
        bool passed;
        if (s.loop) {
            // Some pass k >= 0 has k + at in (prev, now]; raised once per step even
            // when one step spans several passes.
            const float k = std::floor(now - at);
            // For an event at 1.5 s in a 2 s clip, `at` is 0.75, and a step from 1.7 to 1.8 passes
            // it with k = 1. The old time is excluded and the new one included, so an event
            // exactly on the border of two steps is raised by the first of them alone.
            passed = k >= 0.0f && k + at > prev;
        } else {
            passed = prev < at && at <= now;
        }
        if (passed) onClipEvent.Raise(e);
    }
}

// ---- the pose ---------------------------------------------------------------------

void Animator::SampleState(int state, float time, std::vector<BoneTransform>& pose) const {
    const AnimatorState& s = bound_->States()[state];
    if (!s.clip) return;
    // A looping state uses the fraction of its time, so 2.25 samples at 0.25; one that does not
    // loop holds its last frame after the end.
    const float pass = s.loop ? time - std::floor(time) : std::clamp(time, 0.0f, 1.0f);
    const float seconds = pass * s.clip->Length();
    for (size_t i = 0; i < s.curveBones.size(); ++i)
        s.clip->SampleCurve(i, seconds, pose[s.curveBones[i]]);
}

void Animator::WritePose() {
    if (!samplePose_ || (settings_ && !settings_->samplePoses) || bones_.empty()) return;
    const size_t n = bones_.size();
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerRuntime& L = layers_[l];
        // A higher layer without weight would change nothing, so it is not sampled; its state
        // machine has still been stepped.
        if (L.active < 0 || (l > 0 && L.weight <= 0.0f)) continue;
        std::vector<BoneTransform>& target = l == 0 ? pose_ : layerPose_;
        // Starting from the rest pose brings bones the state has no curve for back to rest,
        // instead of keeping what the buffer held from an earlier layer or step.
        std::copy(bindPose_.begin(), bindPose_.end(), target.begin());
        SampleState(L.active, L.activeTime, target);
        if (L.source >= 0) {
            std::copy(bindPose_.begin(), bindPose_.end(), fadePose_.begin());
            SampleState(L.source, L.sourceTime, fadePose_);
            // The share of the new state: 0.1 s into a fade of 0.4 s gives 0.25, so the pose is
            // still mostly that of the state being left.
            const float t =
                L.fadeDuration > 0.0f ? std::clamp(L.fadeElapsed / L.fadeDuration, 0.0f, 1.0f) : 1.0f;
            for (size_t b = 0; b < n; ++b)
                target[b] = BlendBones(fadePose_[b], target[b], t);
        }
        if (l == 0) continue;
        // A higher layer overrides only the bones its states animate.
        std::fill(layerMask_.begin(), layerMask_.end(), 0);
        // During a fade the bones of both states count. A bone animated by one of them alone
        // blends towards its rest transform on the other side.
        for (int b : bound_->States()[L.active].curveBones)
            layerMask_[b] = 1;
        if (L.source >= 0)
            for (int b : bound_->States()[L.source].curveBones)
                layerMask_[b] = 1;
        // Layers are applied in order, each over the result of those below it, so at weight 1 the
        // masked bones take this layer's pose entirely.
        for (size_t b = 0; b < n; ++b)
            if (layerMask_[b]) pose_[b] = BlendBones(pose_[b], layerPose_[b], L.weight);
    }
    // Each bone still present that the controller lists is written, including those no current
    // state animates, so changes made to them elsewhere are overwritten at the next step.
    for (size_t b = 0; b < n; ++b) {
        Node* bone = bones_[b].Get();
        if (!bone) continue;
        bone->SetLocalPosition(pose_[b].position);
        bone->SetLocalRotation(pose_[b].rotation);
        bone->SetLocalScale(pose_[b].scale);
    }
}

}  // namespace engine
