/*
 * Shows one simulated racer: it builds the body and effects, then mirrors the simulation.
 * MakeDressed binds the simulation and registers this component as its listener; from then on
 * events arrive through the On... callbacks, while SyncBody reads the position from the
 * simulation's state. Data flows one way, from simulation to nodes, apart from the setup calls in
 * MakeDressed. Effects and body are held by references that may be empty, so each use checks them
 * first. SetTransparent works on the renderers present at its first call, so the body must be made
 * before it.
 */
#include "race/RacePlayer.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "race/RacerDressing.h"
#include "race/RaceController.h"
#include "race/SprintLine.h"
#include "race/TrackController.h"
#include "run/runner/DizzyEffect.h"

using namespace engine;

namespace {

int32_t AniStatusHash() {
    static const int32_t hash = NameHash("AniStatus");
    return hash;
}

// How long the stars circle after a hit: the racer's dizzy time.
float DizzySeconds(const RaceSetting& setting) {
    // Both counts become float before the division, so fractions of a second survive: at 100
    // frames per second, 150 frames give 1.5 s.
    return static_cast<float>(setting.dizzyFrames) / static_cast<float>(RaceSetting::kFramesPerSecond);
}

}  // namespace

void RacePlayer::Make(const RaceCourse& course, const RaceSetting& setting, bool isPlayer, int /*look*/) {
    if (isPlayer) {
        GameManager* gm = GameManager::Instance();
        MakeDressed(course, setting, true, gm ? gm->CurRoleID() : 0, RacerDressing::PlayerEquips());
    } else {
        // The upper bound is exclusive, so the role is 0 or 1.
        const int role = Random::Range(0, 2);
        MakeDressed(course, setting, false, role,
                    RacerDressing::OpponentEquips([](int lo, int hi) { return Random::Range(lo, hi); }));
    }
}

void RacePlayer::MakeDressed(const RaceCourse& course, const RaceSetting& setting, bool isPlayer, int role,
                             const std::vector<int>& equips) {
    // The order matters: the simulation gets its course and listener first, and the body and
    // effects exist before RaceReady, so that a callback it raises finds something to act on. The
    // closing LateUpdate places the node at once instead of leaving it at its creation position
    // until the next display frame.
    sim_.Attach(course, setting);
    sim_.SetPlayer(isPlayer);
    sim_.SetListener(this);
    sim_.Record().inputs.reserve(4096);
    role_ = role;
    equips_ = equips;
    body_ = RacerDressing::MakeBody(GetNode(), role, equips);
    if (Node* body = body_.Get()) {
        // The opponents are see-through ghosts of recorded runs and the racers'
        // capsules only tell the track's recycle trigger where the player is.
        body->SetTag(isPlayer ? "Player" : "Untagged");
        // The search includes inactive nodes, because the stars may be switched off until OnDizzy
        // activates them.
        dizzyEffect_ = body->GetComponentInChildren<DizzyEffect>(true);
    }
    MakeEffects();
    sim_.RaceReady();
    LateUpdate();
}

void RacePlayer::MakeEffects() {
    auto make = [this](const char* path) -> Node* {
        auto t = Resources::Instance().LoadTemplate(path);
        if (!t) return nullptr;
        Node* n = Instantiate(t, GetNode());
        n->SetActive(false);
        return n;
    };
    sprintEffect_ = make("Effect/Race/SprintEffect");
    speedUpEffect_ = make("Effect/Race/SpeedUpEffect");
}

Animator* RacePlayer::GetAnimator() const {
    Node* body = body_.Get();
    return body ? body->GetComponent<Animator>() : nullptr;
}

void RacePlayer::ChangePlayerStatus(AniStatus status, bool isForce) {
    // After PlayAnimation the animator's parameter is -1 while playerStatus keeps its old value,
    // so asking for that same status again reaches the animator only with isForce.
    if (status == playerStatus && !isForce) return;
    playerStatus = status;
    if (Animator* animator = GetAnimator()) animator->SetInteger(AniStatusHash(), static_cast<int>(status));
}

void RacePlayer::PlayAnimation(const std::string& name, float time) {
    if (Animator* animator = GetAnimator()) {
        animator->SetInteger(AniStatusHash(), -1);
        animator->CrossFadeInFixedTime(name, time);
    }
}

void RacePlayer::OnStatusRequest(AniStatus status, bool isForce) { ChangePlayerStatus(status, isForce); }

void RacePlayer::Update() {
    // The effects' own motion, on display time: streaks of the sprint rush
    // backwards past the racer, the speed-up chevrons pulse.
    effectClock_ += Time::DeltaTime();
    if (Node* fx = sprintEffect_.Get(); fx && fx->ActiveSelf()) {
        if (Node* streaks = fx->FindChild("Streaks")) {
            for (size_t i = 0; i < streaks->ChildCount(); ++i) {
                Node* s = streaks->Child(i);
                glm::vec3 p = s->LocalPosition();
                const float phase = static_cast<float>(i) * 0.37f;
                // The remainder lies in 0 to 3.2, so z falls from 1.2 towards -2.0 at 9 units per
                // second and jumps back about every 0.36 s. The phase spreads the streaks 1.11
                // units apart: at clock 0, streak 1 stands at 0.09.
                p.z = 1.2f - std::fmod(effectClock_ * 9.0f + phase * 3.0f, 3.2f);
                s->SetLocalPosition(p);
            }
        }
    }
    if (Node* fx = speedUpEffect_.Get(); fx && fx->ActiveSelf()) {
        // The width and depth swing between 0.85 and 1.15 while the height stays 1.
        const float k = 1.0f + 0.15f * std::sin(effectClock_ * 18.0f);
        fx->SetLocalScale({k, 1.0f, k});
    }
}

void RacePlayer::LateUpdate() { SyncBody(); }

void RacePlayer::SyncBody() {
    if (standing_) {
        GetNode()->SetPosition(stand_);
        GetNode()->SetLocalScale({1.0f, 1.0f, 1.0f});
        return;
    }
    const RacerState& s = sim_.State();
    // The start offset counts in full while the racer is Ready and not at all afterwards. With x 0
    // and an offset of 1.5, the body stands at 1.5 until the state changes, then at 0.
    const float beside = s.raceState == RaceState::Ready ? startOffset_ : 0.0f;
    GetNode()->SetPosition({s.x + beside, s.y, s.z});
}

glm::vec3 RacePlayer::LabelPosition() const {
    // Computed from the simulation rather than the node, so it does not depend on SyncBody having
    // run; the offset rule must stay the same in both.
    const RacerState& s = sim_.State();
    const float beside = s.raceState == RaceState::Ready ? startOffset_ : 0.0f;
    return {s.x + beside, s.y + 2.2f, s.z};
}

void RacePlayer::SetTransparent(float alpha) {
    alpha_ = alpha;
    // The original shaders and colours are saved once, before anything is changed. Saving them
    // again during a fade would make the faded look the original, and a renderer added after this
    // point is not faded.
    if (looks_.empty()) {
        std::vector<MeshRenderer*> meshes;
        GetNode()->GetComponentsInChildren<MeshRenderer>(meshes, true);
        for (MeshRenderer* r : meshes) {
            Look l;
            l.mesh = r;
            l.shader = r->Shader();
            l.color = r->Color();
            looks_.push_back(std::move(l));
        }
        std::vector<SkinnedMeshRenderer*> skins;
        GetNode()->GetComponentsInChildren<SkinnedMeshRenderer>(skins, true);
        for (SkinnedMeshRenderer* r : skins) {
            Look l;
            l.skin = r;
            l.shader = r->Shader();
            for (const SkinPart& p : r->Parts()) l.partColors.push_back(p.color);
            looks_.push_back(std::move(l));
        }
    }
    const bool fade = alpha < 1.0f;
    // Each call starts from the saved look, so fades do not add up: alpha 0.4 followed by 1 brings
    // back the original shader and alpha. A Look refers to either a mesh or a skin, not both.
    for (Look& l : looks_) {
        if (MeshRenderer* r = l.mesh.Get()) {
            glm::vec4 col = l.color;
            if (fade) col.a = alpha;
            r->SetShader(fade ? ShaderKind::Transparent : l.shader);
            r->SetColor(col);
        } else if (SkinnedMeshRenderer* k = l.skin.Get()) {
            // The parts are edited in a copy and handed back whole. The double bound covers a part
            // list whose length changed since the save; extra parts keep their present colour.
            std::vector<SkinPart> parts = k->Parts();
            for (size_t i = 0; i < parts.size() && i < l.partColors.size(); ++i) {
                parts[i].color = l.partColors[i];
                if (fade) parts[i].color.a = alpha;
            }
            k->SetParts(std::move(parts));
            k->SetShader(fade ? ShaderKind::Transparent : l.shader);
        }
    }
}

bool RacePlayer::SprintEffectShown() const {
    Node* n = sprintEffect_.Get();
    return n && n->ActiveSelf();
}

bool RacePlayer::SpeedUpEffectShown() const {
    Node* n = speedUpEffect_.Get();
    return n && n->ActiveSelf();
}

bool RacePlayer::DizzyShown() const {
    DizzyEffect* d = dizzyEffect_.Get();
    // An active node is not enough: the stars count as shown only while dizzy time remains.
    return d && d->GetNode()->ActiveSelf() && d->dizzyTime > 0.0f;
}

void RacePlayer::OnSound(AudioID id) {
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(id);
}

void RacePlayer::OnItemHidden(int32_t itemIndex) {
    // Only the player's racer hides what it took; the opponents still find it there.
    if (!sim_.IsPlayer()) return;
    if (TrackController* track = TrackController::Instance()) track->HideItem(itemIndex);
}

void RacePlayer::OnSprintEffect(bool show) {
    if (Node* n = sprintEffect_.Get()) n->SetActive(show);
}

void RacePlayer::OnSpeedUpEffect(bool show) {
    if (Node* n = speedUpEffect_.Get()) n->SetActive(show);
}

void RacePlayer::OnDizzy() {
    if (DizzyEffect* d = dizzyEffect_.Get()) {
        d->GetNode()->SetActive(true);
        d->StartDizzy(DizzySeconds(sim_.Setting()));
    }
}

void RacePlayer::StandAt(glm::vec3 position) {
    // Nothing in this class clears standing_, so the racer keeps this place for good; the
    // immediate SyncBody moves it without waiting for LateUpdate.
    standing_ = true;
    stand_ = position;
    SyncBody();
}

void RacePlayer::OnEnergyChanged(float oldValue, float newValue) {
    // Opponents' simulations raise the same callback; without this check their energy would reach
    // the listeners as the player's.
    if (!sim_.IsPlayer()) return;
    if (RaceController* race = RaceController::Instance()) race->OnEnergyChanged(oldValue, newValue);
}

void RacePlayer::OnEnergyReset(float value) {
    if (!sim_.IsPlayer()) return;
    if (RaceController* race = RaceController::Instance()) race->OnEnergyReset(value);
}

void RacePlayer::OnFinish() {
    // The player's crossing ends the sprint's speed lines (the opponents' do not).
    if (sim_.IsPlayer()) SprintLine::Hide();
}
