#pragma once
// RacerSim: one racer's fixed-step simulation, the same in the game (for the
// player and both opponents) and in the server's replay of an uploaded record.
// It is steered only by the inputs of its record and stepped once per race
// frame; nothing in it reads the display frame time, a clock or a random
// source, and it keeps its own box collisions with the course's items, so a
// record replays to the same frame and the same state everywhere. Owned by the
// game's racer component or by a replay.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "race/sim/RaceCourse.h"
#include "race/sim/RaceRecord.h"
#include "race/sim/RaceSetting.h"

// What a racer tells the scene around it (animations, sounds, effects, the HUD).
// Every call happens inside the fixed step; the default does nothing.
class RacerListener {
  public:
    virtual ~RacerListener() = default;
    virtual void OnStatus(AniStatus /*status*/) {}
    // Every status the racer asks for, also one equal to the last it asked for:
    // the animation keeps a status of its own (its states return to Run after a
    // one-shot move), so it decides what is a change, as the racer's own
    // ChangePlayerStatus does against the animation's status.
    virtual void OnStatusRequest(AniStatus /*status*/, bool /*isForce*/) {}
    virtual void OnSound(AudioID /*id*/) {}
    virtual void OnEnergyChanged(float /*oldValue*/, float /*newValue*/) {}
    virtual void OnEnergyReset(float /*value*/) {}
    virtual void OnSprintEffect(bool /*show*/) {}
    virtual void OnSpeedUpEffect(bool /*show*/) {}
    virtual void OnDizzy() {}
    virtual void OnItemHidden(int32_t /*itemIndex*/) {}
    virtual void OnFinish() {}
};

// Everything that decides where a racer is and what it does next. Compared bit
// for bit by the determinism tests.
struct RacerState {
    RaceState raceState = RaceState::Ready;
    int32_t currentFrame = 0;
    int32_t inputIndex = 0;  // next input of the record to look at
    int32_t raceTime = 0;
    Position lane = Position::Middle;
    DirectionInput directInput = DirectionInput::Null;
    float x = 0, y = 0, z = 0;
    float vy = 0;
    float moveSpeed = 0;
    bool grounded = true;
    SpeedState speedState = SpeedState::Normal;
    int32_t speedStateFrames = 0;
    int32_t sprintEnergy = 0;      // hundredths
    int32_t tempSprintEnergy = 0;  // hundredths, banked during a sprint
    bool isSprint = false;
    int32_t rollFrames = 0;  // > 0 while rolling (low)
    int32_t dizzyFrames = 0;
    int32_t hits = 0;
    AniStatus playerStatus = AniStatus::Idle;

    bool operator==(const RacerState&) const = default;
};

class RacerSim {
  public:
    RacerSim() = default;

    // Binds the racer to a course and setting (both must outlive it) and sizes
    // its per-item memory; the only allocation of a race besides the record.
    void Attach(const RaceCourse& course, const RaceSetting& setting);
    void SetListener(RacerListener* listener) { listener_ = listener; }
    void SetPlayer(bool isPlayer) { isPlayer_ = isPlayer; }
    bool IsPlayer() const { return isPlayer_; }

    void RaceReady();
    void RaceStart();
    // One race frame; `moverX` holds the moving obstacles' x this frame.
    void UpdateFrame(int32_t frame, const float* moverX);
    void RaceFinish();
    // The race ended (the player crossed): finish with an estimated time.
    void RaceEnd();

    void Sprint();
    // True when a Sprint input would start a sprint now.
    bool CanSprint() const;
    void ChangeSpeedState(SpeedState state, int32_t frames);
    void HitObstacle(int32_t pushLane);

    void RecordInput(int32_t frame, VirtualInputType input);
    RaceRecord& Record() { return record_; }
    const RaceRecord& Record() const { return record_; }

    const RacerState& State() const { return s_; }
    bool IsRacing() const { return s_.raceState == RaceState::Racing; }
    bool IsFinished() const { return s_.raceState == RaceState::Finish; }
    bool IsRoll() const { return s_.rollFrames > 0; }
    float Energy() const { return static_cast<float>(s_.sprintEnergy) / 100.0f; }
    float EnergyMax() const { return static_cast<float>(setting_->sprintEnergyMax) / 100.0f; }
    float GetSpeedFactor() const { return s_.moveSpeed / setting_->standardSpeed; }
    bool ItemHidden(int32_t index) const { return (itemFlags_[static_cast<size_t>(index)] & kTaken) != 0; }
    const RaceCourse* Course() const { return course_; }
    const RaceSetting& Setting() const { return *setting_; }

    static float LaneX(Position lane);

  private:
    static constexpr uint8_t kInside = 1;
    static constexpr uint8_t kTaken = 2;

    void ApplyRecord(int32_t frame);
    void CheckLane();
    void MoveForward();
    void Overlaps(const float* moverX);
    void Touch(int32_t index, const RaceCourseItem& item);
    void SetEnergy(int32_t value);
    void SetTempEnergy(int32_t value);
    void ChangeStatus(AniStatus status, bool force);
    void Finish(int32_t time);

    const RaceCourse* course_ = nullptr;
    const RaceSetting* setting_ = nullptr;
    RacerListener* listener_ = nullptr;
    RacerListener silent_;
    bool isPlayer_ = false;
    RaceRecord record_;
    RacerState s_;
    std::vector<uint8_t> itemFlags_;
    size_t cursor_ = 0;  // first item not wholly behind the racer
};
