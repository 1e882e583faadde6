#include "run/runner/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/MeshRenderer.h"
#include "run/camera/CameraController.h"
#include "run/items/Item.h"
#include "run/runner/DizzyEffect.h"
#include "run/runner/GoldRotation.h"
#include "run/runner/InvincibleEffect.h"

using namespace engine;

namespace {

int32_t AniStatusHash() {
    static const int32_t hash = NameHash("AniStatus");
    return hash;
}
int32_t FlyEndHash() {
    static const int32_t hash = NameHash("FlyEnd");
    return hash;
}

// Linear interpolation with the factor clamped to [0, 1], as the lane and push steps use it.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

constexpr float kFlyHeight = 5.0f;          // a flight climbs no higher than this
constexpr float kClearAhead = 25.0f;        // items hidden ahead at a flight's start and last second
constexpr float kSecondJumpFactor = 1.15f;  // the second jump adds 9.2 units/s
constexpr float kDropFactor = -3.0f;        // Down in the air: a quick drop of -24 units/s

}  // namespace

void PlayerController::Awake() {
    Node* node = GetNode();
    animator_ = GetComponent<Animator>();
    capsule_ = GetComponent<CharacterController>();
    magnetCollision_ = node->FindChild("MagnetCollision");
    magnet_ = node->FindDeep("Magnet");
    doubleEffect_ = node->FindChild("DoubleEffect");
    goldRotation_ = node->GetComponentInChildren<GoldRotation>(true);
    dizzyEffect_ = node->GetComponentInChildren<DizzyEffect>(true);
    invincibleEffect_ = node->GetComponentInChildren<InvincibleEffect>(true);
    Show(magnetCollision_, false);
    Show(magnet_, false);
    Show(doubleEffect_, false);
    ShowComponent(goldRotation_, false);
    ShowComponent(dizzyEffect_, false);
    ShowComponent(invincibleEffect_, false);

    GestureRecognizer& gestures = GestureRecognizer::Instance();
    gestures.Subscribe(GestureEvent::TouchStart, this, [this](const Gesture& g) { OnTouchStart(g); });
    gestures.Subscribe(GestureEvent::TouchUp, this, [this](const Gesture& g) { OnTouchUp(g); });
}

CharacterController* PlayerController::Capsule() const {
    return capsule_.Get();
}

void PlayerController::OnTriggerEnter(Collider* other) {
    Node* node = other ? other->GetNode() : nullptr;
    if (!node || !node->CompareTag("Item")) return;
    if (Item* item = node->GetComponent<Item>()) item->ItemGet();
}

void PlayerController::Show(const Ref<Node>& node, bool show) {
    if (Node* n = node.Get()) n->SetActive(show);
}

template <class T>
void PlayerController::ShowComponent(const Ref<T>& c, bool show) {
    if (T* t = c.Get()) t->GetNode()->SetActive(show);
}

// --- status and animation ----------------------------------------------------

void PlayerController::ChangePlayerStatus(AniStatus status, bool isForce) {
    if (status == playerStatus && !isForce) return;
    playerStatus = status;
    if (Animator* a = animator_.Get()) a->SetInteger(AniStatusHash(), static_cast<int>(status));
}

void PlayerController::PlayAnimation(std::string_view name) {
    if (Animator* a = animator_.Get()) a->CrossFadeInFixedTime(name, 0.05f, 0);
}

// --- run flow ----------------------------------------------------------------

void PlayerController::ShowModel(bool show) {
    if (show) {
        for (const Ref<MeshRenderer>& m : hiddenMeshes_)
            if (MeshRenderer* r = m.Get()) r->SetEnabled(true);
        hiddenMeshes_.clear();
        return;
    }
    std::vector<MeshRenderer*> meshes;
    GetNode()->GetComponentsInChildren(meshes, true);
    for (MeshRenderer* r : meshes)
        if (r->Enabled()) {
            r->SetEnabled(false);
            hiddenMeshes_.emplace_back(r);
        }
}

void PlayerController::OnReset() {
    Node* node = GetNode();
    ShowModel(true);
    TimeDoor = 60.0f;
    node->SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
    node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    jumpSecond = false;
    isRoll = false;
    touchTimes = 0;
    positionStand = Position::Middle;
    directInput = DirectionInput::Null;
    timeMagnet = timeJump = timeTouch = 0.0f;
    distanceInvincible = 0.0f;
    TimeInvincible = TimeSprint = TimeDoubleGold = TimeDoubleScore = TimeFly = 0.0f;
    // A run stopped mid-air or mid-flight must not carry its fall speed or its
    // flight flag into the next one: the countdown that would clear it is stopped below.
    moveDir = glm::vec3(0.0f);
    isFly = false;
    activeInput = false;

    Show(magnetCollision_, false);
    Show(magnet_, false);
    ShowComponent(invincibleEffect_, false);
    CancelTouch();
    StopAllCoroutines();

    node->SetActive(true);
    DestroyClouds();
    // The coin-spin trigger works ahead of the runner for the whole run.
    ShowComponent(goldRotation_, true);

    ChangePlayerStatus(AniStatus::Run, true);
    runStep_ = StartCoroutine(UpdateAction());
    if (GameManager* gm = GameManager::Instance()) gm->ShowHighGold(false);
}

void PlayerController::UpdatePlayerAction() {
    Node* node = GetNode();
    glm::vec3 p = node->Position();
    node->SetPosition(glm::vec3(p.x, 0.0f, p.z));
    ChangePlayerStatus(AniStatus::Run, false);
    touchTimes = 0;
    // The pushes of the death would otherwise pull against the lane step.
    StopCoroutine(moveHorizontalStep_);
    StopCoroutine(moveBackStep_);
    StopCoroutine(runStep_);
    runStep_ = StartCoroutine(UpdateAction());
}

Routine PlayerController::UpdateAction() {
    for (;;) {
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->isPlaying || gm->life <= 0.0f) {
            OnPlayerDead();
            if (gm) {
                gm->StopItemCoroutine();
                if (gm->life <= 0.0f) ChangePlayerStatus(AniStatus::Dead, false);
            }
            co_return;
        }
        if (TimeDoor > 0.0f) TimeDoor -= Time::DeltaTime();
        TouchInput();
        CheckLane();
        MoveForward();
        co_await NextFrame();
    }
}

void PlayerController::TouchInput() {
    directInput = DirectionInput::Null;
    // The first five units of the run, from the start at z = -5, take no input.
    if (GetNode()->Position().z <= 0.0f) return;

    if (Input::TouchCount() > 0) {
        const engine::Touch& touch = Input::GetTouch(0);
        switch (touch.phase) {
            case TouchPhase::Began:
                activeInput = true;
                startPos = touch.position;
                break;
            case TouchPhase::Moved:
                direction = touch.position - startPos;
                if (activeInput && glm::length(direction) >= moveThreshold) {
                    activeInput = false;
                    directInput = DirectionAngleInput(direction);
                }
                break;
            case TouchPhase::Ended:
                // A lift gives the direction of whatever way the finger went, however short.
                if (activeInput) {
                    activeInput = false;
                    direction = touch.position - startPos;
                    directInput = DirectionAngleInput(direction);
                }
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
    }

    // Desktop: the arrow keys stand for the four swipes.
    if (Input::GetKeyDown(KeyCode::LeftArrow))
        directInput = DirectionInput::Left;
    else if (Input::GetKeyDown(KeyCode::RightArrow))
        directInput = DirectionInput::Right;
    else if (Input::GetKeyDown(KeyCode::UpArrow))
        directInput = DirectionInput::Up;
    else if (Input::GetKeyDown(KeyCode::DownArrow))
        directInput = DirectionInput::Down;
}

DirectionInput PlayerController::DirectionAngleInput(glm::vec2 d) {
    // The angle bands compared as slopes, so that the exact diagonals (45, 135,
    // 225 and 315 degrees) fall to the horizontal directions without rounding.
    const float ax = std::abs(d.x);
    const float ay = std::abs(d.y);
    if (ax == 0.0f && ay == 0.0f) return DirectionInput::Null;
    if (ay <= ax) return d.x > 0.0f ? DirectionInput::Right : DirectionInput::Left;
    return d.y > 0.0f ? DirectionInput::Up : DirectionInput::Down;
}

void PlayerController::CheckLane() {
    GameManager* gm = GameManager::Instance();
    const Position held = positionStand;
    int lane = static_cast<int>(held);
    if (directInput == DirectionInput::Left) lane = std::max(lane - 1, static_cast<int>(Position::Left));
    if (directInput == DirectionInput::Right) lane = std::min(lane + 1, static_cast<int>(Position::Right));
    if (lane != static_cast<int>(held)) {
        positionStand = static_cast<Position>(lane);
        CharacterController* cc = capsule_.Get();
        if (cc && cc->IsGrounded())
            ChangePlayerStatus(lane > static_cast<int>(held) ? AniStatus::JumpRight : AniStatus::JumpLeft,
                               false);
        if (gm) gm->PlaySound(AudioID::Slide);
    }

    // This step still heads for the lane held before its own change; the new lane
    // is targeted from the next frame on.
    Node* node = GetNode();
    glm::vec3 p = node->Position();
    p.x = Lerp(p.x, kLaneX[static_cast<int>(held)], Time::DeltaTime() * 15.0f);
    node->SetPosition(p);

    if (directInput == DirectionInput::Down && TimeFly <= 0.0f) RollState();
}

void PlayerController::RollState() {
    // Forced, so that a roll restarts while rolling (the roll state consumes its request).
    ChangePlayerStatus(AniStatus::Roll, true);
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::Slide);
}

void PlayerController::MoveForward() {
    GameManager* gm = GameManager::Instance();
    const float dt = Time::DeltaTime();
    speedMove = gm ? gm->speed : 0.0f;
    CharacterController* cc = capsule_.Get();
    if (cc && cc->IsGrounded()) {
        moveDir = glm::vec3(0.0f);
        if (directInput == DirectionInput::Up) {
            if (gm) gm->PlaySound(AudioID::Slide);
            ChangePlayerStatus(AniStatus::JumpUp, false);
            moveDir.y += jumpValue;
            // One extra jump per take-off, and only while the high-jump power runs:
            // an unused one from an earlier take-off does not outlive the power.
            jumpSecond = timeJump > 0.0f;
        }
    } else {
        if (directInput == DirectionInput::Up && jumpSecond) {
            ChangePlayerStatus(AniStatus::Roll, false);
            jumpSecond = false;
            moveDir.y += jumpValue * kSecondJumpFactor;
        }
        if (directInput == DirectionInput::Down && TimeFly <= 0.0f) moveDir.y += jumpValue * kDropFactor;
    }
    moveDir = glm::vec3(moveDir.x, moveDir.y, 0.0f) + GetNode()->Forward() * speedMove;
    // While flying the flight itself moves the runner up and down.
    if (TimeFly <= 0.0f)
        moveDir.y -= gravity * dt;
    else
        moveDir.y = 0.0f;
    if (cc) cc->Move(moveDir * dt);
}

// --- death and revive ----------------------------------------------------------

void PlayerController::OnPlayerDead() {
    directInput = DirectionInput::Null;
    positionStand = PlayerPositionOnDead();
    isRoll = false;
    // The countdowns run their end actions on their next frame.
    timeMagnet = timeTouch = 0.0f;
    TimeInvincible = TimeSprint = TimeDoubleGold = TimeDoubleScore = TimeFly = 0.0f;
    Show(magnet_, false);
    Show(magnetCollision_, false);
    Show(doubleEffect_, false);
    CancelTouch();
}

Position PlayerController::PlayerPositionOnDead() const {
    const float x = GetNode()->Position().x;
    if (x > 0.9f) return Position::Right;
    if (x < -0.9f) return Position::Left;
    return Position::Middle;
}

void PlayerController::MoveBack() {
    const glm::vec3 p = GetNode()->Position();
    StopCoroutine(moveBackStep_);
    moveBackStep_ = StartCoroutine(MoveBackStep(p.y + 0.1f, p.z - 0.7f));
}

Routine PlayerController::MoveBackStep(float targetY, float targetZ) {
    for (;;) {
        Node* node = GetNode();
        glm::vec3 p = node->Position();
        if (std::abs(p.z - targetZ) <= 0.05f) break;
        node->SetPosition(Lerp(p, glm::vec3(p.x, targetY, targetZ), 2.0f * Time::DeltaTime()));
        co_await NextFrame();
    }
}

// --- timed states ----------------------------------------------------------------

void PlayerController::Sprint(float speed, float time) {
    TimeSprint = time;
    if (sprintStep_.IsRunning()) return;
    if (GameManager* gm = GameManager::Instance()) gm->speed = speed;
    sprintStep_ = StartCoroutine(SprintCountDown());
}

Routine PlayerController::SprintCountDown() {
    while (TimeSprint > 0.0f) {
        TimeSprint -= Time::DeltaTime();
        co_await NextFrame();
    }
}

void PlayerController::DoubleGold(float time) {
    TimeDoubleGold = time;
    if (doubleGoldStep_.IsRunning()) return;
    Show(doubleEffect_, true);
    if (GameManager* gm = GameManager::Instance()) gm->SwitchGoldStatus(true);
    doubleGoldStep_ = StartCoroutine(DoubleGoldCountDown());
}

Routine PlayerController::DoubleGoldCountDown() {
    while (TimeDoubleGold > 0.0f) {
        TimeDoubleGold -= Time::DeltaTime();
        co_await NextFrame();
    }
    // The effect stands for both doublings: it stays while double score runs on.
    if (!doubleScoreStep_.IsRunning()) Show(doubleEffect_, false);
    if (GameManager* gm = GameManager::Instance()) gm->SwitchGoldStatus(false);
}

void PlayerController::DoubleScore(float time) {
    TimeDoubleScore = time;
    if (doubleScoreStep_.IsRunning()) return;
    Show(doubleEffect_, true);
    if (GameManager* gm = GameManager::Instance()) gm->SwitchScoreStatus(true);
    doubleScoreStep_ = StartCoroutine(DoubleScoreCountDown());
}

Routine PlayerController::DoubleScoreCountDown() {
    while (TimeDoubleScore > 0.0f) {
        TimeDoubleScore -= Time::DeltaTime();
        co_await NextFrame();
    }
    if (!doubleGoldStep_.IsRunning()) Show(doubleEffect_, false);
    if (GameManager* gm = GameManager::Instance()) gm->SwitchScoreStatus(false);
}

void PlayerController::Magnet(float time) {
    if (magnetStep_.IsRunning()) {
        timeMagnet = time;
        return;
    }
    Show(magnet_, true);
    Show(magnetCollision_, true);
    timeMagnet = time;
    magnetStep_ = StartCoroutine(MagnetCountDown());
}

Routine PlayerController::MagnetCountDown() {
    while (timeMagnet > 0.0f) {
        timeMagnet -= Time::DeltaTime();
        co_await NextFrame();
    }
    Show(magnet_, false);
    Show(magnetCollision_, false);
}

void PlayerController::JumpDouble(float time) {
    timeJump = time;
    if (jumpStep_.IsRunning()) return;
    jumpStep_ = StartCoroutine(JumpCountDown());
}

Routine PlayerController::JumpCountDown() {
    while (timeJump > 0.0f) {
        timeJump -= Time::DeltaTime();
        co_await NextFrame();
    }
}

void PlayerController::InvincibleForTime(float time) {
    TimeInvincible = time;
    if (invincibleStep_.IsRunning()) return;
    if (!IsDistanceInvincible()) {
        ShowComponent(invincibleEffect_, true);
        if (InvincibleEffect* e = invincibleEffect_.Get()) e->StartInvincible();
    }
    invincibleStep_ = StartCoroutine(InvincibleCountDown());
}

Routine PlayerController::InvincibleCountDown() {
    co_await NextFrame();  // the pickup's own frame does not count
    while (TimeInvincible > 0.0f) {
        TimeInvincible -= Time::DeltaTime();
        co_await NextFrame();
    }
    if (!IsDistanceInvincible()) ShowComponent(invincibleEffect_, false);
}

void PlayerController::StopInvincible() {
    TimeInvincible = 0.0f;
    StopCoroutine(invincibleStep_);
    ShowComponent(invincibleEffect_, false);
}

void PlayerController::InvincibleForDistance(float distance) {
    totalDistanceInvincible = distance;
    ShowComponent(invincibleEffect_, true);
    if (InvincibleEffect* e = invincibleEffect_.Get()) e->StartInvincible();
    StopCoroutine(invincibleDistanceStep_);
    invincibleDistanceStep_ = StartCoroutine(InvincibleDistanceUpdate());
}

Routine PlayerController::InvincibleDistanceUpdate() {
    for (;;) {
        GameManager* gm = GameManager::Instance();
        distanceInvincible = totalDistanceInvincible - (gm ? gm->distance : 0.0f);
        if (distanceInvincible <= 0.0f) break;
        co_await NextFrame();
    }
    // A shield picked up meanwhile still shows until its own end.
    if (!invincibleStep_.IsRunning()) ShowComponent(invincibleEffect_, false);
}

// --- flight ------------------------------------------------------------------------

void PlayerController::Fly(float time) {
    GameManager* gm = GameManager::Instance();
    Node* node = GetNode();
    if (gm) gm->ClearObstacle(node->Position().z, kClearAhead);

    StopCoroutine(flyStep_);
    TimeFly = time;
    moveDir.y = 0.0f;
    if (gm) gm->ShowHighGold(true);
    flyStep_ = StartCoroutine(CancelFly());
    ChangePlayerStatus(AniStatus::FlyStart, false);

    // Every flight brings its own cloud: one not taken since the reset, or one
    // that has vanished; a new one only when all are floating.
    Node* cloud = TakeCloud();
    cloudAniamtor = cloud ? cloud->GetComponent<Animator>() : nullptr;
    isFly = true;
}

Routine PlayerController::CancelFly() {
    float rise = 0.0f;
    bool clear = true;
    while (TimeFly > 0.0f) {
        const float dt = Time::DeltaTime();
        Node* node = GetNode();
        CharacterController* cc = capsule_.Get();
        // Through the capsule when there is one, so that the descent stops on the ground.
        auto moveUp = [&](float dy) {
            if (cc)
                cc->Move(glm::vec3(0.0f, dy, 0.0f));
            else
                node->SetLocalPosition(node->LocalPosition() + glm::vec3(0.0f, dy, 0.0f));
        };
        TimeFly -= dt;
        // The first second climbs, up to the flight height.
        if (rise < 1.0f) {
            rise += dt;
            if (node->LocalPosition().y <= kFlyHeight) moveUp(riseSpeed * dt);
        }
        // The last second sinks, after clearing the way ahead once more.
        if (TimeFly <= 1.0f) {
            if (clear) {
                clear = false;
                if (GameManager* gm = GameManager::Instance())
                    gm->ClearObstacle(node->Position().z, kClearAhead);
            }
            moveUp(-riseSpeed * dt);
        }
        co_await NextFrame();
    }
    ChangePlayerStatus(AniStatus::FlyEnd, false);
    // Every cloud of this flight goes, also one left by a flight it restarted.
    for (const Cloud& c : clouds_)
        if (Node* cloud = c.node.Get(); cloud && c.taken)
            if (Animator* a = cloud->GetComponent<Animator>()) a->SetBool(FlyEndHash(), true);
    if (GameManager* gm = GameManager::Instance()) gm->ShowHighGold(false);
    isFly = false;
}

// The clouds are pooled (a run creates no node once it has started): a reset
// puts them all away, and the first reset makes two, enough for a flight and a
// second one picked up during its descent.
void PlayerController::DestroyClouds() {
    for (Cloud& c : clouds_) {
        c.taken = false;
        if (Node* cloud = c.node.Get()) cloud->SetActive(false);
    }
    clouds_.erase(std::remove_if(clouds_.begin(), clouds_.end(), [](const Cloud& c) { return !c.node; }),
                  clouds_.end());
    while (clouds_.size() < 2) {
        if (!MakeCloud()) break;
    }
    cloudAniamtor = nullptr;
}

Node* PlayerController::MakeCloud() {
    Node* cloud = Instantiate(Resources::Instance().LoadTemplate("Pattern/Cloud"), GetNode());
    if (!cloud) {
        Log::Warning("flight cloud 'Pattern/Cloud' not loaded");
        return nullptr;
    }
    cloud->SetActive(false);
    clouds_.push_back(Cloud{cloud, false});
    return cloud;
}

Node* PlayerController::TakeCloud() {
    Cloud* pick = nullptr;
    for (Cloud& c : clouds_)
        if (c.node && !c.taken) {
            pick = &c;
            break;
        }
    if (!pick)
        for (Cloud& c : clouds_)
            if (c.node && !c.node->ActiveSelf()) {
                pick = &c;
                break;
            }
    if (!pick) {
        if (!MakeCloud()) return nullptr;
        pick = &clouds_.back();
    }
    pick->taken = true;
    Node* cloud = pick->node.Get();
    cloud->SetLocalPosition(glm::vec3(0.0f));
    cloud->SetActive(true);
    if (Animator* a = cloud->GetComponent<Animator>()) {
        a->SetBool(FlyEndHash(), false);
        a->Play("Float", 0, 0.0f);
    }
    return cloud;
}

size_t PlayerController::CloudCount() const {
    size_t n = 0;
    for (const Cloud& c : clouds_)
        if (c.node && c.taken) ++n;
    return n;
}

// --- side bumps ----------------------------------------------------------------------

void PlayerController::Touch(float time, std::string_view name) {
    int lane = static_cast<int>(positionStand);
    if (name == "RightCollider") {
        ChangePlayerStatus(AniStatus::TouchRight, false);
        lane = std::min(lane + 1, static_cast<int>(Position::Right));
    } else {
        ChangePlayerStatus(AniStatus::TouchLeft, false);
        lane = std::max(lane - 1, static_cast<int>(Position::Left));
    }
    positionStand = static_cast<Position>(lane);
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::Slide);
    ShowComponent(dizzyEffect_, true);
    if (DizzyEffect* d = dizzyEffect_.Get()) d->StartDizzy(time);
    timeTouch = time;
    if (!touchStep_.IsRunning()) touchStep_ = StartCoroutine(RetrieveTouchTimes());
}

Routine PlayerController::RetrieveTouchTimes() {
    while (timeTouch > 0.0f) {
        timeTouch -= Time::DeltaTime();
        co_await NextFrame();
    }
    touchTimes = std::max(touchTimes - 1, 0);
}

void PlayerController::CancelTouch() {
    ShowComponent(dizzyEffect_, false);
    StopCoroutine(touchStep_);
}

void PlayerController::StartMoveHorizontal(std::string_view name) {
    const float x = GetNode()->Position().x;
    const float targetX = name == "RightCollider" ? x + 1.0f : x - 1.0f;
    StopCoroutine(moveHorizontalStep_);
    moveHorizontalStep_ = StartCoroutine(MoveHorizontal(targetX));
}

Routine PlayerController::MoveHorizontal(float targetX) {
    for (;;) {
        Node* node = GetNode();
        glm::vec3 p = node->Position();
        if (std::abs(p.x - targetX) <= 0.05f) break;
        p.x = Lerp(p.x, targetX, 2.0f * Time::DeltaTime());
        node->SetPosition(p);
        co_await NextFrame();
    }
}

// --- taps on the model -----------------------------------------------------------------

void PlayerController::OnTouchStart(const Gesture& g) {
    pressedOnModel_ = IsActiveAndEnabled() && IsOverModel(g.position);
}

void PlayerController::OnTouchUp(const Gesture& g) {
    const bool pressed = pressedOnModel_;
    pressedOnModel_ = false;
    // Released over the model it was pressed on.
    if (pressed && IsActiveAndEnabled() && IsOverModel(g.position)) OnModelTapped();
}

bool PlayerController::IsOverModel(glm::vec2 screen) const {
    Node* cameraNode = CameraController::Instance().MainCamera();
    const Camera* camera = cameraNode ? cameraNode->GetComponent<Camera>() : Camera::Main();
    const glm::ivec2 size = InputSystem::Instance().ScreenSize();
    if (!camera || size.x <= 0 || size.y <= 0) return false;
    // The ray through the pixel: the camera's near and far planes unprojected there.
    CameraView view;
    camera->FillView(view);
    const glm::ivec4 vp = view.PixelViewport(size.x, size.y);
    if (vp.z <= 0 || vp.w <= 0) return false;
    const glm::mat4 toWorld =
        glm::inverse(view.ProjectionMatrix(static_cast<float>(vp.z) / static_cast<float>(vp.w)) * view.view);
    const glm::vec2 ndc = (screen - glm::vec2(vp.x, vp.y)) / glm::vec2(vp.z, vp.w) * 2.0f - 1.0f;
    const glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 along = glm::vec3(farPoint) / farPoint.w - from;
    RaycastHit hit;
    if (!Engine::Current().Singleton<PhysicsWorld>().Raycast(from, along, hit, glm::length(along)))
        return false;
    Node* hitNode = hit.collider ? hit.collider->GetNode() : nullptr;
    return hitNode && (hitNode == GetNode() || hitNode->IsChildOf(GetNode()));
}

void PlayerController::OnModelTapped() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // On the main menu (no panel over it) the character leads to the fitting
    // room; the grow-up frame listens while it is shown.
    if (gm->IsWrapperActive(GuiFrameID::MainFrameWrapper)) {
        if (IsMouseButtonMask) return;
        if (Node* cameraNode = CameraController::Instance().MainCamera())
            if (auto* cam = cameraNode->GetComponent<Camera>()) cam->SetEnabled(false);
        gm->SwitchWrapper(GuiFrameID::FittingRoomFrameWrapper);
        return;
    }
    // Only the grow-up frame listens, and only while it is shown.
    if (!gm->onPlayerClicked.Empty()) gm->onPlayerClicked.Raise();
}
