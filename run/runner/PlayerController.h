#pragma once
// PlayerController: the runner. It sits on the playable character model (owned
// by that model's node) and turns swipes and arrow keys into lane changes,
// jumps and rolls, moves the character forward at the run's speed, and holds
// the timed power-up states (sprint, flight, magnet, high jump, double gold,
// double score, invincibility) and the side-bump state. The game manager keeps
// the current one as its playerCtrl; everything in a run reaches the runner
// through it.
//
// Outside runs (menus, park, fitting room) the run step does not run: the
// component only answers taps on the model and plays named animation states.
//
// Every timed state is one coroutine of this component with its own seconds
// counter. Starting a state that already runs only overwrites its counter, the
// running countdown carries on with the new value; only a flight restarts its
// countdown. OnReset stops them all.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
class Animator;
class MeshRenderer;
class CharacterController;
class Collider;
class Node;
struct Gesture;
}  // namespace engine

class DizzyEffect;
class GoldRotation;
class InvincibleEffect;

class PlayerController : public engine::Component {
    RUNNER_FIELDS(riseSpeed, gravity, jumpValue, moveThreshold);

  public:
    // Names of animation states played directly (fitting room, fitting-room poses).
    static constexpr const char* player_rightjump = "player_rightjump";
    static constexpr const char* player_leftjump = "player_leftjump";
    static constexpr const char* player_idel = "player_idel";

    // Lane centres on x, by Position.
    static constexpr float kLaneX[3] = {-1.8f, 0.0f, 1.8f};

    const char* TypeName() const override { return "PlayerController"; }
    void Awake() override;
    // An item touched: whatever happens on contact, pickup or obstacle, is the item's to decide.
    void OnTriggerEnter(engine::Collider* other) override;

    // --- state read and written by the animation states and the run ---
    bool isRoll = false;  // the roll state plays; obstacles that need a roll let the runner pass
    int touchTimes = 0;   // side bumps within the current dizzy window
    // Last status written to the animator; none (0) until the first write, so that one always goes through.
    AniStatus playerStatus = AniStatus{0};
    bool activeInput = false;  // a finger is down and has not given a direction yet
    bool jumpSecond = false;   // a second jump is available in the air
    float timeMagnet = 0.0f;
    float timeJump = 0.0f;  // seconds of the high-jump power (second jump) left
    float timeTouch = 0.0f;
    float distanceInvincible = 0.0f;       // run distance still to cover invincible
    float totalDistanceInvincible = 0.0f;  // run distance at which that ends
    float speedMove = 0.0f;

    // --- tuning ---
    float riseSpeed = 5.0f;  // climb and descent speed of a flight
    float gravity = 20.0f;
    float jumpValue = 8.0f;  // upward speed a jump adds: peaks 1.6 high after 0.4 s
    // Swipe length in pixels that gives a direction while the finger still moves.
    float moveThreshold = 100.0f;

    glm::vec2 startPos{0.0f};   // where the current touch began
    glm::vec2 direction{0.0f};  // current touch position minus startPos
    glm::vec3 moveDir{0.0f};    // velocity the character mover applies this step
    Position positionStand = Position::Middle;
    DirectionInput directInput = DirectionInput::Null;
    // The animator of the flight cloud made by the latest flight, if any.
    engine::Ref<engine::Animator> cloudAniamtor;

    // Seconds left of each timed state.
    float TimeSprint = 0.0f;
    float TimeDoubleGold = 0.0f;
    float TimeDoubleScore = 0.0f;
    float TimeFly = 0.0f;
    float TimeInvincible = 0.0f;
    // A popup covers the model in the main menu: taps on it do nothing.
    bool IsMouseButtonMask = false;
    // Seconds during which the level generator places no pattern with a theme door.
    float TimeDoor = 60.0f;
    bool isFly = false;  // from the start of a flight until its end

    bool IsDistanceInvincible() const { return distanceInvincible > 0.0f; }
    engine::CharacterController* Capsule() const;

    // --- run flow ---
    // Puts the runner at the start line (0, 0, -5) with every state cleared and starts the run step.
    void OnReset();
    // Resumes the run step after a revive.
    void UpdatePlayerAction();
    // Hides or shows the character's meshes (its effects too) without stopping
    // it: the revive flash and the end of a run hide it, a reset shows it.
    void ShowModel(bool show);
    // Writes the status to the animator's "AniStatus", unless it is already the
    // status and isForce is false.
    void ChangePlayerStatus(AniStatus status, bool isForce);
    // Plays a state on layer 0 with a 0.05 s cross-fade (fitting room).
    void PlayAnimation(std::string_view name);

    // --- timed states ---
    void Sprint(float speed, float time);
    void InvincibleForDistance(float distance);
    void InvincibleForTime(float time);
    void StopInvincible();
    void Fly(float time);
    void Magnet(float time);
    void JumpDouble(float time);
    void DoubleGold(float time);
    void DoubleScore(float time);

    // --- side obstacles ---
    // A side bump: back one lane away from the collider, dizzy for `time` seconds.
    void Touch(float time, std::string_view name);
    void CancelTouch();
    // The fatal side push: one unit sideways, away from the collider.
    void StartMoveHorizontal(std::string_view name);

    // --- death ---
    // Short backward stagger of one ground death variant.
    void MoveBack();
    // The lane nearest to x where the runner died.
    Position PlayerPositionOnDead() const;

    // The direction of a swipe vector (screen y up): right for angles in [0, 45]
    // and [315, 360), up in (45, 135), left in [135, 225], down in (225, 315);
    // diagonals go to the horizontal direction; a zero vector gives Null.
    static DirectionInput DirectionAngleInput(glm::vec2 direction);

    // The flight clouds used since the last reset (put away by the next one).
    size_t CloudCount() const;

  private:
    engine::Routine UpdateAction();
    void TouchInput();
    void CheckLane();
    void RollState();
    void MoveForward();
    void OnPlayerDead();

    engine::Routine SprintCountDown();
    engine::Routine DoubleGoldCountDown();
    engine::Routine DoubleScoreCountDown();
    engine::Routine MagnetCountDown();
    engine::Routine JumpCountDown();
    engine::Routine InvincibleCountDown();
    engine::Routine InvincibleDistanceUpdate();
    engine::Routine CancelFly();
    engine::Routine RetrieveTouchTimes();
    engine::Routine MoveHorizontal(float targetX);
    engine::Routine MoveBackStep(float targetY, float targetZ);

    // Taps on the model: pressed and released over it, as one gesture.
    void OnTouchStart(const engine::Gesture& g);
    void OnTouchUp(const engine::Gesture& g);
    bool IsOverModel(glm::vec2 screen) const;
    void OnModelTapped();

    void Show(const engine::Ref<engine::Node>& node, bool show);
    template <class T>
    void ShowComponent(const engine::Ref<T>& c, bool show);
    void DestroyClouds();
    engine::Node* MakeCloud();
    engine::Node* TakeCloud();

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::CharacterController> capsule_;
    engine::Ref<engine::Node> magnetCollision_;
    engine::Ref<engine::Node> magnet_;
    engine::Ref<engine::Node> doubleEffect_;
    engine::Ref<GoldRotation> goldRotation_;
    engine::Ref<DizzyEffect> dizzyEffect_;
    engine::Ref<InvincibleEffect> invincibleEffect_;
    struct Cloud {
        engine::Ref<engine::Node> node;
        bool taken = false;  // used by a flight since the last reset
    };
    std::vector<Cloud> clouds_;
    // The meshes ShowModel(false) turned off, to turn exactly those on again.
    std::vector<engine::Ref<engine::MeshRenderer>> hiddenMeshes_;

    engine::CoroutineHandle runStep_;
    engine::CoroutineHandle sprintStep_;
    engine::CoroutineHandle doubleGoldStep_;
    engine::CoroutineHandle doubleScoreStep_;
    engine::CoroutineHandle magnetStep_;
    engine::CoroutineHandle jumpStep_;
    engine::CoroutineHandle invincibleStep_;
    engine::CoroutineHandle invincibleDistanceStep_;
    engine::CoroutineHandle flyStep_;
    engine::CoroutineHandle touchStep_;
    engine::CoroutineHandle moveHorizontalStep_;
    engine::CoroutineHandle moveBackStep_;

    bool pressedOnModel_ = false;
};
