/*
 * Runs a park on screen: it shows building levels and prices, walks the character from building to
 * building and lets the player pan, zoom and glide. Start connects the gestures and the manager's
 * events to the handlers, and OnDestroy disconnects them. The root node carries the zoom and its
 * child "ParkContent" the buildings: a drag moves the content, while pinch and glide act on the
 * root. MoveRootKeepingContent shifts the root beneath the content, so the zoom pivot can change
 * without a visible jump.
 */
#include "park/PlaygroundController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "park/FoodBuildingItem.h"
#include "park/FunBuildingItem.h"
#include "park/PlaygroundBuildingItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Gesture.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRenderSystem.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"

using namespace engine;

// Inactive buildings are collected too. A way's `to` is an index into playgroundBuildingItems, so
// the order in which this search finds the buildings decides where the ways lead.
void PlaygroundController::Awake() {
    Node* root = GetNode();
    parkContent = root->FindChild("ParkContent");
    Node* content = parkContent.Get() ? parkContent.Get() : root;
    content->GetComponentsInChildren(funBuildingItems, true);
    content->GetComponentsInChildren(foodBuildingItems, true);
    content->GetComponentsInChildren(playgroundBuildingItems, true);
}

void PlaygroundController::Start() {
    auto& gestures = GestureRecognizer::Instance();
    gestures.Subscribe(GestureEvent::TouchStart, this, [this](const Gesture& g) { On_TouchStart(g); });
    gestures.Subscribe(GestureEvent::TouchStart2Fingers, this,
                       [this](const Gesture& g) { On_TouchStart2Fingers(g); });
    gestures.Subscribe(GestureEvent::TouchUp2Fingers, this, [this](const Gesture& g) { On_TouchUp2Fingers(g); });
    gestures.Subscribe(GestureEvent::PinchUpdate, this, [this](const Gesture& g) { OnPinchAction(g); });
    gestures.Subscribe(GestureEvent::SwipeStart, this, [this](const Gesture& g) { OnDragStart(g); });
    gestures.Subscribe(GestureEvent::SwipeUpdate, this, [this](const Gesture& g) { OnDrag(g); });
    gestures.Subscribe(GestureEvent::SwipeEnd, this, [this](const Gesture& g) { OnDragEnd(g); });
    if (GameManager* gm = GameManager::Instance()) {
        // Removed again when this controller goes (the tokens are kept below).
        Ref<PlaygroundController> self(this);
        // The callbacks hold a Ref instead of `this`, so an event that arrives after the
        // controller is gone does nothing.
        const EventToken fun = gm->onFunBuildingLevelUp.Add([self](int i) {
            if (auto* c = self.Get()) c->RefreshFunBuildingInfo(i);
        });
        const EventToken food = gm->onFoodBuildingLevelUp.Add([self](int i) {
            if (auto* c = self.Get()) c->RefreshFoodBuildingInfo(i);
        });
        const EventToken shop = gm->onShopInfoChanged.Add([self] {
            if (auto* c = self.Get()) c->RefreshBuildingPrice();
        });
        // Prices follow the currencies too: a brick bought in the shop turns its figure green.
        const EventToken gold = gm->onGoldChanged.Add([self] {
            if (auto* c = self.Get()) c->RefreshBuildingPrice();
        });
        const EventToken brick = gm->onBrickChanged.Add([self] {
            if (auto* c = self.Get()) c->RefreshBuildingPrice();
        });
        // The manager is held by a Ref as well, since it may be gone before OnDestroy runs this.
        unsubscribe_ = [ref = Ref<GameManager>(gm), fun, food, shop, gold, brick] {
            if (GameManager* m = ref.Get()) {
                m->onFunBuildingLevelUp.Remove(fun);
                m->onFoodBuildingLevelUp.Remove(food);
                m->onShopInfoChanged.Remove(shop);
                m->onGoldChanged.Remove(gold);
                m->onBrickChanged.Remove(brick);
            }
        };
    }
    StartCoroutine(Loading());
    // The park is flat: no bend of the track shaders.
    RenderSystem::Instance().Renderer().Globals().SetVector("_QOffset", glm::vec4(0.0f));
    GameManager* gm = GameManager::Instance();
    const bool inFunGround = gm && gm->isInFunGround;
    Log::Info("isInFunGround ===>{}", inFunGround);
    ChangeIsAllowDrag(inFunGround);
}

void PlaygroundController::OnDestroy() {
    GestureRecognizer::Instance().UnsubscribeAll(this);
    if (unsubscribe_) unsubscribe_();
    unsubscribe_ = nullptr;
}

Routine PlaygroundController::Loading() {
    GameManager* gm = GameManager::Instance();
    if (gm) gm->LoadingPercent = 20;
    // OnPinchAction measures its zoom limits from this scale, so it has to be taken before any
    // zooming.
    initScale = GetNode()->LocalScale();
    InitParkBuildingInfo();
    co_await WaitSeconds(1.0f);
    // The manager is fetched again after each wait because it may have gone meanwhile. The steps
    // add up to 1.5 seconds: 60 after one second, 100 half a second later.
    if ((gm = GameManager::Instance())) gm->LoadingPercent = 60;
    co_await WaitSeconds(0.5f);
    // Exactly 100 completes the scene change.
    if ((gm = GameManager::Instance())) gm->LoadingPercent = 100;
}

// --- building levels ---------------------------------------------------------

void PlaygroundController::InitParkBuildingInfo() {
    // Levels are asked for by buildingIndex, the place in the record's list, which need not match
    // the item's place in the vectors here.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (FunBuildingItem* item : funBuildingItems)
        item->RefreshFunBuilding(gm->GetFunBuildingLevel(item->buildingIndex));
    for (FoodBuildingItem* item : foodBuildingItems)
        item->RefreshFoodBuilding(gm->GetFoodBuildingLevel(item->buildingIndex));
}

void PlaygroundController::RefreshFunBuildingInfo(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int level = gm->GetFunBuildingLevel(index);
    for (FunBuildingItem* item : funBuildingItems)
        if (item->buildingIndex == index) {
            // The new level is set first, so the burst plays over the finished building.
            item->RefreshFunBuilding(level);
            item->PlayLevelUpEffect();
        }
    // The price colours compare with gold and bricks that all buildings share, so one level-up can
    // change the figures on the others.
    RefreshBuildingPrice();
}

void PlaygroundController::RefreshFoodBuildingInfo(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int level = gm->GetFoodBuildingLevel(index);
    for (FoodBuildingItem* item : foodBuildingItems)
        if (item->buildingIndex == index) {
            item->RefreshFoodBuilding(level);
            item->PlayLevelUpEffect();
        }
    RefreshBuildingPrice();
}

void PlaygroundController::RefreshBuildingPrice() {
    for (FunBuildingItem* item : funBuildingItems)
        item->RefreshFunBuildingPrice();
    for (FoodBuildingItem* item : foodBuildingItems)
        item->RefreshFoodBuildingPrice();
}

// --- modes -------------------------------------------------------------------

void PlaygroundController::ChangeIsAllowDrag(bool allow) {
    // This switches the park between being handled and being watched: without dragging, the
    // buttons under the root, inactive ones included, stop responding too. Update does not look at
    // allowDrag, so a running glide has to be ended here by clearing its inertia.
    allowDrag = allow;
    std::vector<Button*> buttons;
    GetNode()->GetComponentsInChildren(buttons, true);
    for (Button* b : buttons)
        b->SetInteractable(allow);
    if (!allow) glideInertia_ = 0.0f;
}

void PlaygroundController::RefreshPosition() {
    Node* content = parkContent.Get();
    if (!content) return;
    // Moving the root onto the content brings the content's local offset to zero: with the content
    // at (10, 0, -5), the root goes there and nothing visibly moves.
    MoveRootKeepingContent(content->Position());
}

void PlaygroundController::MoveRootKeepingContent(const glm::vec3& position) {
    Node* content = parkContent.Get();
    Node* root = GetNode();
    if (!content) {
        root->SetPosition(position);
        return;
    }
    // The content is parked beside the root while the root moves, then taken back with its world
    // placement kept. With an unscaled, unrotated root going to (4, 0, 4), content at (10, 0, -5)
    // ends with the local offset (6, 0, -9).
    content->SetParent(root->Parent(), true);
    root->SetPosition(position);
    content->SetParent(root, true);
    // Reparenting can change the child order, so the content is put back in front.
    content->SetAsFirstSibling();
}

// --- the character's walk ------------------------------------------------------

void PlaygroundController::StartMovingRole() {
    // A second call while the timer runs must not start another one, or two timers would steer the
    // same character.
    if (walkTimerRunning_) return;
    // Without a last way, the next walk is drawn from startWays.
    lastWay = nullptr;
    GameManager* gm = GameManager::Instance();
    target = gm && gm->PlayerCtrl() ? gm->PlayerCtrl()->GetNode() : nullptr;
    // Set before the timer starts, because WalkTimer ends as soon as it finds this false after a
    // walk.
    walkTimerRunning_ = true;
    walkTimer_ = StartCoroutine(WalkTimer());
}

void PlaygroundController::StopMovingRole() {
    if (walkTimerRunning_) StopCoroutine(walkTimer_);
    walkTimerRunning_ = false;
    // Tweens on the character are killed just when a walk is under way, so other tweens on that
    // node are otherwise left alone.
    if (walkTween_)
        if (Node* role = target.Get()) TweenManager::Instance().Kill(role);
    walkTween_ = false;
}

// The first walk begins without a wait. The flag is tested after NextWalk, since that call may
// itself end the walking.
Routine PlaygroundController::WalkTimer() {
    for (;;) {
        NextWalk();
        if (!walkTimerRunning_) co_return;
        co_await WaitSeconds(kWalkPeriod);
    }
}

// The returned pointer leads into startWays or a building's ways and is kept as lastWay, so those
// vectors must not change while the character walks. Null means that there is nowhere to go.
const Way* PlaygroundController::ChooseNextWay() const {
    if (!lastWay) {
        if (startWays.empty()) return nullptr;
        return &startWays[static_cast<size_t>(Random::Range(0, static_cast<int>(startWays.size())))];
    }
    const int to = lastWay->to;
    if (to < 0 || to >= static_cast<int>(playgroundBuildingItems.size())) return nullptr;
    const PlaygroundBuildingItem* building = playgroundBuildingItems[static_cast<size_t>(to)];
    // Never straight back. The draws are bounded: a building whose only ways
    // lead back takes its first way back rather than drawing for ever.
    const size_t tries = building->ways.size() * 16;
    // After a way from 2 to 5, a draw at building 5 that leads to 2 is rejected. Three ways allow
    // up to 48 draws.
    for (size_t i = 0; i < tries; ++i) {
        const Way* way = building->GetRandomWay();
        if (way && way->to != lastWay->from) return way;
    }
    // The draws can miss a valid way by bad luck; this pass finds the first one that does not lead
    // back, if there is one.
    for (const Way& way : building->ways)
        if (way.to != lastWay->from) return &way;
    return building->ways.empty() ? nullptr : &building->ways.front();
}

void PlaygroundController::NextWalk() {
    GameManager* gm = GameManager::Instance();
    // Walking ends for good while the main frame is active; StartMovingRole has to be called to
    // resume it.
    if (!gm || gm->IsWrapperActive(GuiFrameID::MainFrameWrapper)) {
        walkTimerRunning_ = false;
        StopCoroutine(walkTimer_);
        return;
    }
    Node* role = target.Get();
    const Way* way = ChooseNextWay();
    if (!role || !way) {
        if (!way) Log::Info("no way to walk");
        return;
    }
    // Recorded before the path is checked, so a way with too few points still counts as taken and
    // the next walk continues from its `to`.
    lastWay = way;
    std::vector<glm::vec3> path;
    // Points whose node is gone are left out. Both the points and the character are handled in
    // local coordinates, so their parents must share the same space.
    for (const Ref<Node>& p : way->wayPoints)
        if (Node* n = p.Get()) path.push_back(n->LocalPosition());
    if (path.size() < 2) return;
    role->SetLocalPosition(path.front());
    walkTween_ = true;
    Ref<PlaygroundController> self(this);
    // One second a point, at constant speed, facing along the path.
    Tween::LocalPath(role, path, static_cast<float>(path.size()), 10)
        .SetEase(Ease::Linear)
        .OrientToPath(0.001f)
        .OnStart([] {
            if (GameManager* m = GameManager::Instance()) m->SetRoleLayersShown(true);
        })
        .OnComplete([self, way] {
            if (auto* c = self.Get()) c->WalkEnded(way);
        });
    if (PlayerController* pc = gm->PlayerCtrl()) pc->ChangePlayerStatus(AniStatus::Run, false);
}

// Runs when the walk's tween completes. What follows depends on the destination: a built one hides
// the character until the next walk's OnStart shows it again, an unbuilt one sends it on
// immediately.
void PlaygroundController::WalkEnded(const Way* way) {
    walkTween_ = false;
    Node* role = target.Get();
    if (!role) return;
    // Following the path may have tilted the character; keeping just the heading stands it
    // upright, so (12, 90, 3) becomes (0, 90, 0).
    const glm::vec3 e = role->LocalEulerAngles();
    role->SetLocalEulerAngles(glm::vec3(0.0f, e.y, 0.0f));
    const int to = way->to;
    // A destination outside the list counts as unbuilt.
    const bool built = to >= 0 && to < static_cast<int>(playgroundBuildingItems.size()) &&
                       playgroundBuildingItems[static_cast<size_t>(to)]->buildingLevel != 0;
    GameManager* gm = GameManager::Instance();
    if (built) {
        // Into the building until the next walk.
        if (gm) gm->SetRoleLayersShown(false);
    } else if (walkTimerRunning_) {
        // An unbuilt site: walk on at once.
        StopCoroutine(walkTimer_);
        // The old timer is stopped first so that a single one remains; the new one walks at once
        // and counts its full period from now.
        walkTimer_ = StartCoroutine(WalkTimer());
    }
}

// --- gestures ----------------------------------------------------------------

bool PlaygroundController::InParkFrame() const {
    // Every gesture handler below depends on this, so touches made in other frames leave the park
    // alone.
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper);
}

// Casts a ray from the camera through a screen point onto the ground plane, without any collider.
// `out` is written just on success, so callers must check the result.
bool PlaygroundController::GroundPoint(glm::vec2 screen, glm::vec3& out) const {
    Node* camNode = CameraController::Instance().MainCamera();
    Camera* cam = camNode ? camNode->GetComponent<Camera>() : nullptr;
    if (!cam) return false;
    const glm::ivec2 size = UIRenderSystem::Instance().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return false;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const float t = std::tan(glm::radians(cam->FieldOfView()) * 0.5f);
    // Maps pixels to the range -1 to 1, with the screen's centre at 0: on a width of 1000, x = 750
    // gives 0.5. The field of view is taken as vertical, so the aspect widens the sideways part
    // alone.
    const glm::vec2 ndc(screen.x / static_cast<float>(size.x) * 2.0f - 1.0f,
                        screen.y / static_cast<float>(size.y) * 2.0f - 1.0f);
    const glm::vec3 dir = glm::normalize(camNode->Forward() + camNode->Right() * (ndc.x * t * aspect) +
                                         camNode->Up() * (ndc.y * t));
    const glm::vec3 origin = camNode->Position();
    // The park's pick surface is its ground: the plane through the root, within
    // 1000 units of the camera.
    const float groundY = GetNode()->Position().y;
    // A ray almost level with the ground would divide by nearly zero.
    if (std::fabs(dir.y) < 1e-5f) return false;
    // `dir` has length 1, so this is a distance: a camera 50 above the ground with dir.y = -0.5
    // gives 100. A value of zero or less means the ground is not ahead.
    const float along = (groundY - origin.y) / dir.y;
    if (along <= 0.0f || along > 1000.0f) return false;
    out = origin + dir * along;
    return true;
}

void PlaygroundController::On_TouchStart(const Gesture&) {
    if (!InParkFrame()) return;
    Log::Info("On_TouchStart");
    // Allows the glide at the end of a swipe. Lifting two fingers withdraws this until the next
    // touch, so a pinch does not send the park gliding.
    canGoMoving = true;
}

void PlaygroundController::On_TouchStart2Fingers(const Gesture& g) {
    if (!InParkFrame()) return;
    Log::Info("On_TouchStart2Fingers");
    // Set before the ground test, so panning is suspended even when the fingers miss the ground.
    is2Finger = true;
    glm::vec3 hit;
    if (!GroundPoint(g.position, hit)) return;
    Log::Info("hit.point:({}, {}, {})", hit.x, hit.y, hit.z);
    // The limit grows with the zoom: at scale 1.5 the pivot may lie up to 1.5 times `radius` from
    // the centre on x and z.
    const float limit = std::fabs(GetNode()->LocalScale().x) * static_cast<float>(radius);
    // The zoom pivot goes under the fingers; the content stays where it is.
    MoveRootKeepingContent(glm::vec3(std::clamp(hit.x, -limit, limit), 0.0f, std::clamp(hit.z, -limit, limit)));
}

void PlaygroundController::On_TouchUp2Fingers(const Gesture&) {
    if (!InParkFrame()) return;
    Log::Info("On_TouchUp2Fingers");
    canGoMoving = false;
    is2Finger = false;
}

void PlaygroundController::OnPinchAction(const Gesture& g) {
    if (!InParkFrame() || !allowDrag) return;
    Node* root = GetNode();
    const glm::vec3 scale = root->LocalScale() + glm::vec3(g.pinchDelta * Time::DeltaTime() * pinchSensibility);
    const glm::vec3 hi = initScale * maxScale;
    const glm::vec3 lo = initScale * minScale;
    // One axis past a limit sets all three to that limit, which restores the proportions of
    // initScale. If the limit is 2 on each axis, a result of 2.1 becomes 2.
    if (scale.x > hi.x || scale.y > hi.y || scale.z > hi.z) {
        root->SetLocalScale(hi);
    } else if (scale.x < lo.x || scale.y < lo.y || scale.z < lo.z) {
        root->SetLocalScale(lo);
    } else {
        root->SetLocalScale(scale);
    }
}

void PlaygroundController::OnDragStart(const Gesture& g) {
    if (!allowDrag || !InParkFrame()) return;
    Log::Info("OnDragStart");
    // With two fingers down the root must stay as the zoom pivot that On_TouchStart2Fingers
    // placed; otherwise the root is brought back onto the content.
    if (!is2Finger) RefreshPosition();
    // Touching the park again catches a glide that is still running.
    glideInertia_ = 0.0f;
    lastDragPos_ = g.startPosition;
}

void PlaygroundController::OnDrag(const Gesture& g) {
    if (!allowDrag || !InParkFrame() || is2Finger) return;
    Node* content = parkContent.Get();
    glm::vec3 from, to;
    if (content && GroundPoint(lastDragPos_, from) && GroundPoint(g.position, to)) {
        // The ground under the finger follows the finger.
        // Held within the pan limits the glide keeps too.
        const glm::vec3 d = to - from;
        const glm::vec3 s = GetNode()->LocalScale();
        glm::vec3 p = content->Position() + glm::vec3(d.x, 0.0f, d.z);
        const float r = static_cast<float>(radius);
        p.x = std::clamp(p.x, -s.x * r, s.x * r);
        // The z band is shifted by 35 towards the negative side: with a radius of 100 at scale 1,
        // x runs from -100 to 100 and z from -135 to 65. Update tests the same band, so change
        // both together.
        p.z = std::clamp(p.z, s.z * (-r - 35.0f), s.z * (r - 35.0f));
        content->SetPosition(p);
    }
    // Stored even if a ground point was missed, so the next step starts at the finger's latest
    // place and the park does not jump.
    lastDragPos_ = g.position;
}

void PlaygroundController::OnDragEnd(const Gesture& g) {
    if (!allowDrag || !InParkFrame()) return;
    Log::Info("canGoMoving:{}", canGoMoving);
    if (!canGoMoving) return;
    // The swipe's last delta sets the speed. Both axis factors return to 1 because an earlier
    // glide may have switched one off at a limit.
    glideDelta_ = g.delta;
    glideInertia_ = 1.0f;
    glideX_ = glideZ_ = 1.0f;
}

void PlaygroundController::Update() {
    if (glideInertia_ <= 0.05f) return;
    Node* root = GetNode();
    const glm::ivec2 size = UIRenderSystem::Instance().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return;
    // The glide moves the root along the screen's right and the ground's
    // forward, fading by 0.8 a frame (14 frames), held at the pan limits.
    const glm::vec3 right(1.0f, 0.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
    // Dividing by the screen size makes the same relative swipe glide equally far on every
    // resolution. Moving the root carries the content along.
    root->SetPosition(root->Position() +
                      right * (glideDelta_.x / static_cast<float>(size.x) * swipeSensibility * glideInertia_ * glideX_) +
                      forward * (glideDelta_.y / static_cast<float>(size.y) * swipeSensibility * glideInertia_ * glideZ_));
    // The fading steps sum to about 4.78 times the first one, which is how far an unhindered glide
    // travels.
    glideInertia_ *= 0.8f;
    const glm::vec3 s = root->LocalScale();
    const glm::vec3 c = parkContent.Get() ? parkContent.Get()->Position() : root->Position();
    // The content's position decides, as it does in OnDrag. Each axis is switched off by itself,
    // so a glide that reaches a side limit can still run on along the other axis.
    if (std::fabs(c.x) >= s.x * static_cast<float>(radius)) glideX_ = 0.0f;
    if (c.z >= s.z * static_cast<float>(radius - 35) || c.z <= s.z * static_cast<float>(-radius - 35)) glideZ_ = 0.0f;
}
