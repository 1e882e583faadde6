#pragma once
// RacePlayer: one racer in the race scene, the player's or a recorded
// opponent. The racer itself is its RacerSim (the same simulation the server
// replays); this component gives it a body of low-poly pieces, follows the
// simulation's position once per display frame, plays its sounds (the player's
// only) and fades the opponents. Made and destroyed by the RaceController.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "race/sim/RacerSim.h"

class RacePlayer : public engine::Component, public RacerListener {
  public:
    const char* TypeName() const override { return "RacePlayer"; }

    // Builds the body in the colours of `look` (0 the player, 1 and 2 the opponents).
    void Make(const RaceCourse& course, const RaceSetting& setting, bool isPlayer, int look);
    void LateUpdate() override;
    // The body takes the simulation's place (or its podium place); the race
    // controller calls it right after stepping, before the camera follows.
    void SyncBody();

    RacerSim& Sim() { return sim_; }
    const RacerSim& Sim() const { return sim_; }
    bool isPlayer() const { return sim_.IsPlayer(); }

    void SetRoleName(const std::string& name) { sim_.Record().roleName = name; }
    const std::string& GetRoleName() const { return sim_.Record().roleName; }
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

    // RacerListener
    void OnSound(AudioID id) override;
    void OnItemHidden(int32_t itemIndex) override;
    // The player's energy and the end of its sprint and race go on to the
    // race controller's events (the HUD's energy bar and sprint line).
    void OnEnergyChanged(float oldValue, float newValue) override;
    void OnEnergyReset(float value) override;
    void OnFinish() override;

  private:
    RacerSim sim_;
    float alpha_ = 1.0f;
    float startOffset_ = 0.0f;
    bool standing_ = false;
    glm::vec3 stand_{0.0f};
};
