/*
 * Simulates one racer frame by frame from its list of timed inputs. UpdateFrame turns the input
 * due into a direction, moves the racer across and along the track, and then tests its box against
 * the course items; touching an item changes speed, energy, lane or the race state for what
 * follows. All of this works on s_, with per-item flags and a cursor beside it, and reports to the
 * listener. Attach comes first, then RaceReady and RaceStart; frames before RaceStart or after the
 * finish do nothing.
 */
#include "race/sim/RacerSim.h"

#include <algorithm>

namespace {
// The lane blend of a race frame: 0.01 s × 15, as one float product.
constexpr float kLaneBlend = RaceSetting::kFrameInterval * 15.0f;
}  // namespace

float RacerSim::LaneX(Position lane) {
    switch (lane) {
        case Position::Left: return -1.5f;
        case Position::Right: return 1.5f;
        default: return 0.0f;
    }
}

// Keeps pointers to the course and the setting, so both must outlive the racer. There is one flag
// byte per course item, in the same order.
void RacerSim::Attach(const RaceCourse& course, const RaceSetting& setting) {
    course_ = &course;
    setting_ = &setting;
    itemFlags_.assign(course.items.size(), 0);
    // With the silent listener as a stand-by, the calls below need no null check.
    if (!listener_) listener_ = &silent_;
}

// Resets the run for a new start: state, item flags and cursor. The record stays, so the same
// inputs can be run again.
void RacerSim::RaceReady() {
    if (!listener_) listener_ = &silent_;
    const RaceState keep = RaceState::Ready;
    s_ = RacerState{};
    s_.raceState = keep;
    s_.moveSpeed = setting_->standardSpeed;
    std::fill(itemFlags_.begin(), itemFlags_.end(), uint8_t{0});
    cursor_ = 0;
    ChangeStatus(AniStatus::RaceReady, true);
}

void RacerSim::RaceStart() {
    s_.raceState = RaceState::Racing;
    ChangeSpeedState(SpeedState::Normal, 0);
    ChangeStatus(AniStatus::Run, true);
}

// The order matters: the input sets the direction that CheckLane and MoveForward use, and the
// overlap test needs the new position.
void RacerSim::UpdateFrame(int32_t frame, const float* moverX) {
    if (s_.raceState != RaceState::Racing) return;
    s_.currentFrame = frame;
    ApplyRecord(frame);
    CheckLane();
    MoveForward();
    // The overlap test right after the move, inside the same race frame, so a
    // hit or the finish never depends on the display rate.
    Overlaps(moverX);
    // The count goes down only while a roll is on. If it ends in the air, the landing in
    // MoveForward brings back the run status; if the finish was crossed in this frame, its status
    // stays.
    if (s_.rollFrames > 0 && --s_.rollFrames == 0 && s_.grounded && s_.raceState == RaceState::Racing) {
        ChangeStatus(AniStatus::Run, false);
    }
    if (s_.dizzyFrames > 0) --s_.dizzyFrames;
}

void RacerSim::ApplyRecord(int32_t frame) {
    // One rule for the game and the server: inputs of earlier frames are passed
    // over, the search stops at the first input of a later frame, and of
    // several inputs on one frame only the first acts.
    const auto& in = record_.inputs;
    // The search resumes where the last frame left off, so a whole run walks the list once. With
    // inputs on frames 5, 5 and 9, frame 5 takes the first, frame 6 passes the second, and the
    // third waits for 9.
    size_t p = static_cast<size_t>(s_.inputIndex);
    while (p < in.size() && in[p].frame < frame) ++p;
    if (p < in.size() && in[p].frame == frame) {
        switch (in[p].input) {
            case VirtualInputType::Left: s_.directInput = DirectionInput::Left; break;
            case VirtualInputType::Right: s_.directInput = DirectionInput::Right; break;
            case VirtualInputType::Jump: s_.directInput = DirectionInput::Up; break;
            case VirtualInputType::Roll: s_.directInput = DirectionInput::Down; break;
            case VirtualInputType::Sprint:
                if (CanSprint()) Sprint();
                break;
        }
        ++p;
    } else {
        // A frame without an input clears the direction, so a jump or roll does not repeat by
        // itself.
        s_.directInput = DirectionInput::Null;
    }
    s_.inputIndex = static_cast<int32_t>(p);
}

void RacerSim::CheckLane() {
    if (s_.directInput == DirectionInput::Left && s_.lane != Position::Left) {
        // Stepping by one relies on the lanes being numbered from left to right. The outer lanes
        // are excluded above, so the value stays in range.
        s_.lane = static_cast<Position>(static_cast<int32_t>(s_.lane) - 1);
        ChangeStatus(AniStatus::JumpLeft, false);
        s_.directInput = DirectionInput::Null;
        if (isPlayer_) listener_->OnSound(AudioID::Slide);
    } else if (s_.directInput == DirectionInput::Right && s_.lane != Position::Right) {
        s_.lane = static_cast<Position>(static_cast<int32_t>(s_.lane) + 1);
        ChangeStatus(AniStatus::JumpRight, false);
        s_.directInput = DirectionInput::Null;
        if (isPlayer_) listener_->OnSound(AudioID::Slide);
    }
    const float target = LaneX(s_.lane);
    // Each frame closes about 15% of the remaining gap: from 0 towards 1.5 the racer goes to
    // 0.225, then to about 0.416. The lane itself has already changed.
    s_.x = s_.x + (target - s_.x) * kLaneBlend;
    if (s_.directInput == DirectionInput::Down) {
        // Forced, so a second roll during the first restarts the animation along with the count.
        ChangeStatus(AniStatus::Roll, true);
        s_.rollFrames = setting_->rollFrames;
        if (isPlayer_) listener_->OnSound(AudioID::Slide);
    }
}

void RacerSim::MoveForward() {
    const RaceSetting& st = *setting_;
    const float dt = RaceSetting::kFrameInterval;
    // The speed is rebuilt from the standard one each frame, so sprint and pad effects never pile
    // up from frame to frame.
    s_.moveSpeed = st.standardSpeed;
    if (s_.isSprint && s_.sprintEnergy > 0) {
        s_.moveSpeed = st.sprintSpeed;
        SetEnergy(s_.sprintEnergy - 1);
        // The frame that uses the last unit still runs at sprint speed. Energy gathered during the
        // sprint then becomes the new energy, and the reserve starts again at 0.
        if (s_.sprintEnergy == 0) {
            s_.isSprint = false;
            SetEnergy(s_.tempSprintEnergy);
            s_.tempSprintEnergy = 0;
            if (isPlayer_) listener_->OnEnergyReset(Energy());
            listener_->OnSprintEffect(false);
        }
    }
    if (s_.speedState != SpeedState::Normal) {
        // The count drops before the test, so 20 frames give 19 at the changed speed and the 20th
        // returns to normal. The change adds to a sprint: 12 + 2 = 14, or 12 - 2 = 10 when slowed.
        --s_.speedStateFrames;
        if (s_.speedStateFrames > 0) {
            s_.moveSpeed += s_.speedState == SpeedState::SlowDown ? st.slowdownSpeed : st.speedUpSpeed;
        } else {
            ChangeSpeedState(SpeedState::Normal, 0);
        }
    }
    if (s_.grounded) {
        // Clearing vy keeps gravity from building up on the ground. A jump sets it to 8; after
        // gravity it is 7.8, which lifts the racer to 0.078 in the same frame.
        s_.vy = 0;
        if (s_.directInput == DirectionInput::Up) {
            ChangeStatus(AniStatus::JumpUp, false);
            s_.vy += st.jumpValue;
            s_.rollFrames = 0;
        }
    } else if (s_.directInput == DirectionInput::Down) {
        s_.vy += st.jumpValue * -3.0f;  // a fast drop
    }
    s_.vy -= dt * st.gravity;
    s_.z += s_.moveSpeed * dt;
    s_.y += s_.vy * dt;
    const bool wasGrounded = s_.grounded;
    if (s_.y <= 0.0f) {
        s_.y = 0.0f;
        s_.grounded = true;
        // Landing during a roll keeps the roll status; UpdateFrame switches to the run when the
        // roll ends.
        if (!wasGrounded && s_.rollFrames == 0) ChangeStatus(AniStatus::Run, false);
    } else {
        s_.grounded = false;
    }
}

void RacerSim::Overlaps(const float* moverX) {
    const auto& items = course_->items;
    const float zMin = s_.z - setting_->halfDepth;
    const float zMax = s_.z + setting_->halfDepth;
    // No item is deeper than this, so one whose near edge plus reach lies behind the racer is
    // wholly passed, and the cursor can leave it for good.
    const float reach = 2.0f * course_->maxHalfZ;
    while (cursor_ < items.size() && items[cursor_].z - items[cursor_].halfZ + reach < zMin) ++cursor_;
    const float xMin = s_.x - setting_->halfWidth;
    const float xMax = s_.x + setting_->halfWidth;
    const float yMin = s_.y;
    // Rolling lowers only the top of the box: with the default tuning an item whose bottom is at
    // 1.0 hits a standing racer (1.6) but not a rolling one (0.8).
    const float yMax = s_.y + (IsRoll() ? setting_->rollHeight : setting_->standHeight);
    for (size_t i = cursor_; i < items.size(); ++i) {
        const RaceCourseItem& it = items[i];
        // Stopping here needs the items sorted by their near edge, z - halfZ; otherwise a nearer
        // item later in the list would be missed.
        if (it.z - it.halfZ > zMax) break;
        const float ix = it.mover >= 0 ? moverX[it.mover] : it.x;
        // The comparisons are strict, so boxes that merely share an edge do not touch.
        const bool overlap = ix - it.halfX < xMax && ix + it.halfX > xMin && it.z - it.halfZ < zMax &&
                             it.z + it.halfZ > zMin && it.y < yMax && it.y + it.sy > yMin;
        uint8_t& flags = itemFlags_[i];
        // Only the change from outside to inside counts, so an item acts once per contact and not
        // on each frame the racer spends in it.
        const bool entered = overlap && (flags & kInside) == 0;
        flags = static_cast<uint8_t>(overlap ? (flags | kInside) : (flags & ~kInside));
        if (entered) {
            Touch(static_cast<int32_t>(i), it);
            // After the finish, items further down the list have no effect.
            if (s_.raceState != RaceState::Racing) return;
        }
    }
}

void RacerSim::Touch(int32_t index, const RaceCourseItem& it) {
    switch (it.kind) {
        case RaceItemKind::Obstacle:
        case RaceItemKind::PingPang:
            HitObstacle(it.pushLane);
            break;
        case RaceItemKind::AcceleratorUp:
            ChangeSpeedState(SpeedState::SpeedUp, setting_->changeSpeedFrames);
            if (isPlayer_) listener_->OnSound(AudioID::SpeedUp);
            break;
        case RaceItemKind::AcceleratorDown:
            // The item's value serves here as a number of race frames.
            ChangeSpeedState(SpeedState::SlowDown, it.value);
            if (isPlayer_) listener_->OnSound(AudioID::SpeedDown);
            break;
        case RaceItemKind::EnergyBean: {
            uint8_t& flags = itemFlags_[static_cast<size_t>(index)];
            // Unlike kInside, this flag stays set when the racer leaves the bean, until RaceReady
            // clears it.
            if (flags & kTaken) break;
            flags |= kTaken;
            if (s_.isSprint) {
                // During a sprint the bean fills the reserve, so it does not lengthen the sprint
                // but counts towards the next one.
                SetTempEnergy(s_.tempSprintEnergy + it.value);
            } else {
                SetEnergy(s_.sprintEnergy + it.value);
            }
            listener_->OnItemHidden(index);
            if (isPlayer_) listener_->OnSound(AudioID::EnergyBean);
            break;
        }
        case RaceItemKind::FinishLine:
            RaceFinish();
            break;
        case RaceItemKind::Coin:
            break;
    }
}

// A sprint needs full energy: with a maximum of 500, 499 is not enough.
bool RacerSim::CanSprint() const { return !s_.isSprint && s_.sprintEnergy >= setting_->sprintEnergyMax; }

void RacerSim::Sprint() {
    s_.isSprint = true;
    SetEnergy(setting_->sprintEnergyMax);
    listener_->OnSprintEffect(true);
}

// Frames replace the running count and are not added: a second pad with 5 frames left sets it back
// to 20. The effect is reported only when SpeedUp begins or ends, and a slow-down ends a speed-up
// at once.
void RacerSim::ChangeSpeedState(SpeedState state, int32_t frames) {
    if (state == SpeedState::SpeedUp) {
        if (s_.speedState != SpeedState::SpeedUp) listener_->OnSpeedUpEffect(true);
        s_.speedStateFrames = frames;
    } else {
        if (s_.speedState == SpeedState::SpeedUp) listener_->OnSpeedUpEffect(false);
        s_.speedStateFrames = state == SpeedState::SlowDown ? frames : 0;
    }
    s_.speedState = state;
}

void RacerSim::HitObstacle(int32_t pushLane) {
    ++s_.hits;
    ChangeSpeedState(SpeedState::SlowDown, setting_->hitSlowFrames);
    // Only the sign of pushLane counts, and 0 pushes nowhere. The push changes the lane alone;
    // CheckLane moves x over the next frames. In an outer lane the racer stays there.
    if (pushLane > 0) {
        ChangeStatus(AniStatus::TouchRight, false);
        if (s_.lane != Position::Right) s_.lane = static_cast<Position>(static_cast<int32_t>(s_.lane) + 1);
    } else if (pushLane < 0) {
        ChangeStatus(AniStatus::TouchLeft, false);
        if (s_.lane != Position::Left) s_.lane = static_cast<Position>(static_cast<int32_t>(s_.lane) - 1);
    }
    s_.dizzyFrames = setting_->dizzyFrames;
    listener_->OnDizzy();
    if (isPlayer_) listener_->OnSound(AudioID::Hit);
}

// Caps the energy at the maximum, with no lower limit. The player's listener gets the old value in
// whole units: 500 becomes 5.0.
void RacerSim::SetEnergy(int32_t value) {
    const int32_t old = s_.sprintEnergy;
    s_.sprintEnergy = std::min(value, setting_->sprintEnergyMax);
    if (isPlayer_) {
        listener_->OnEnergyChanged(static_cast<float>(old) / 100.0f, Energy());
    }
}

void RacerSim::SetTempEnergy(int32_t value) { s_.tempSprintEnergy = std::min(value, setting_->sprintEnergyMax); }

// OnStatusRequest hears every call, while OnStatus hears only a change or a forced repeat.
void RacerSim::ChangeStatus(AniStatus status, bool force) {
    listener_->OnStatusRequest(status, force);
    if (status == s_.playerStatus && !force) return;
    s_.playerStatus = status;
    listener_->OnStatus(status);
}

// Shared end of a real and an estimated finish. The time also goes into the record, and the state
// is set before the listener hears of it.
void RacerSim::Finish(int32_t time) {
    s_.raceTime = time;
    record_.time = time;
    s_.raceState = RaceState::Finish;
    ChangeStatus(AniStatus::RaceFinish, true);
    listener_->OnSpeedUpEffect(false);
    listener_->OnSprintEffect(false);
    listener_->OnFinish();
}

void RacerSim::RaceFinish() { Finish(s_.currentFrame); }

// Ends the race for a racer still on the track by estimating its time at standard speed: 4 units
// left at 0.08 per frame add 50 frames. A racer that has finished keeps its time.
void RacerSim::RaceEnd() {
    if (s_.raceState == RaceState::Finish) return;
    const float perFrame = setting_->standardSpeed * RaceSetting::kFrameInterval;
    const float left = std::max(course_->finishZ - s_.z, 0.0f);
    // The cap keeps the float within int32_t range before the cast, which drops any part of a
    // frame.
    const int32_t remaining = static_cast<int32_t>(std::min(left / perFrame, 1.0e8f));
    Finish(s_.currentFrame + remaining);
}

// Inputs must be added in frame order, since ApplyRecord only searches forward and passes over
// those of earlier frames.
void RacerSim::RecordInput(int32_t frame, VirtualInputType input) { record_.inputs.push_back({frame, input}); }
