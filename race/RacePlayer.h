#pragma once
// RacePlayer: one racer in the race scene, the player's or a recorded
// opponent. The racer itself is its RacerSim (the same simulation the server
// replays); this component wears its body (a dressed role model, RacerDressing),
// follows the simulation's position once per display frame, turns what the
// simulation does into the animation's status (run, lane change, jump, roll,
// bump, finish: the animation states of the role model return it to running as
// they do for the runner), shows the dizzy, sprint and speed-up effects, plays
// its sounds (the player's only) and fades the opponents. Made and destroyed by
// the RaceController.
//
// The animation never feeds back into the race: its status is the look's own
// (`playerStatus`), and the roll, the landing and every hit are decided inside
// the fixed step, so a racer looks the same at any display rate and races the
// same whatever it looks like.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "race/sim/RacerSim.h"

namespace engine {
class Animator;
class MeshRenderer;
class Node;
class SkinnedMeshRenderer;
}  // namespace engine
class DizzyEffect;

class RacePlayer : public engine::Component, public RacerListener {
  public:
    const char* TypeName() const override { return "RacePlayer"; }

    // Binds the simulation and wears the body: the player (`isPlayer`) the
    // current role in its worn equipment, an opponent role 0 or 1 in one random
    // item of each part. `look` (0 the player, 1 and 2 the opponents) is not
    // read: the racers tell apart by their roles, clothes and names.
    void Make(const RaceCourse& course, const RaceSetting& setting, bool isPlayer, int look);
    // The same with a given role and equipment (tests, the podium).
    void MakeDressed(const RaceCourse& course, const RaceSetting& setting, bool isPlayer, int role,
                     const std::vector<int>& equips);
    void Update() override;
    void LateUpdate() override;
    // The body takes the simulation's place (or its podium place); the race
    // controller calls it right after stepping, before the camera follows.
    void SyncBody();

    RacerSim& Sim() { return sim_; }
    const RacerSim& Sim() const { return sim_; }
    bool isPlayer() const { return sim_.IsPlayer(); }
    RaceState raceState() const { return sim_.State().raceState; }
    bool IsGrounded() const { return sim_.State().grounded; }
    float GetSpeedFactor() const { return sim_.GetSpeedFactor(); }
    int Role() const { return role_; }
    const std::vector<int>& Equips() const { return equips_; }

    // The animation's status: unless it equals the current one and `isForce`
    // is false, store it and write the animation parameter "AniStatus".
    void ChangePlayerStatus(AniStatus status, bool isForce);
    AniStatus playerStatus = AniStatus::Idle;
    // Cross-fades the body's animation to the named state over `time` seconds.
    // The pending "AniStatus" request is consumed (-1), as the roll state does:
    // the state machine's any-state transitions would otherwise take the body
    // straight back to the state of the last status (the finish pose on the
    // podium). `playerStatus` is left as it is.
    void PlayAnimation(const std::string& name, float time);
    engine::Animator* GetAnimator() const;
    engine::Node* Body() const { return body_.Get(); }

    void SetRoleName(const std::string& name) { sim_.Record().roleName = name; }
    const std::string& GetRoleName() const { return sim_.Record().roleName; }
    // Below 1 every material of the body (clothes included) is drawn
    // see-through at this alpha; at 1 and above as it was made.
    void SetTransparent(float alpha);
    // Where the body stands beside the start line before the race (opponents
    // drop in left and right of the player); the simulation starts every racer
    // in the middle, so it does not move the racer itself.
    void SetStartOffset(float x) { startOffset_ = x; }
    // Where the name label stands, above the head.
    glm::vec3 LabelPosition() const;
    // The result podium places the racer itself: from now on the body stands
    // at `position` instead of following the simulation.
    void StandAt(glm::vec3 position);

    bool SprintEffectShown() const;
    bool SpeedUpEffectShown() const;
    bool DizzyShown() const;

    // RacerListener
    void OnStatusRequest(AniStatus status, bool isForce) override;
    void OnSound(AudioID id) override;
    void OnItemHidden(int32_t itemIndex) override;
    void OnSprintEffect(bool show) override;
    void OnSpeedUpEffect(bool show) override;
    void OnDizzy() override;
    // The player's energy and the end of its sprint and race go on to the
    // race controller's events (the HUD's energy bar and sprint line).
    void OnEnergyChanged(float oldValue, float newValue) override;
    void OnEnergyReset(float value) override;
    void OnFinish() override;

  private:
    void MakeEffects();

    RacerSim sim_;
    float alpha_ = 1.0f;
    float startOffset_ = 0.0f;
    int role_ = 0;
    std::vector<int> equips_;
    engine::Ref<engine::Node> body_;
    engine::Ref<engine::Node> sprintEffect_;
    engine::Ref<engine::Node> speedUpEffect_;
    engine::Ref<DizzyEffect> dizzyEffect_;
    float effectClock_ = 0.0f;

    // The body's materials as they were made, taken on the first fade.
    struct Look {
        engine::Ref<engine::MeshRenderer> mesh;
        engine::Ref<engine::SkinnedMeshRenderer> skin;
        engine::ShaderKind shader = engine::ShaderKind::Lit;
        glm::vec4 color{1.0f};
        std::vector<glm::vec4> partColors;
    };
    std::vector<Look> looks_;
    bool standing_ = false;
    glm::vec3 stand_{0.0f};
};
