#pragma once
// PlaygroundController: the component on the root of every park model. It
// builds the buildings at their recorded levels and reports the scene's loading
// progress, switches the park between its start mode (the menu over the park:
// no gestures, no level-up buttons, no walking) and its building mode (the park
// frame), walks the character along the park's ways, and turns one-finger drags
// into panning and two-finger pinches into zooming. Owned by the park model; the
// manager's playgroundCtrl points at the current one.
//
// Gestures come from the engine's gesture recognizer: one finger moving is the
// drag (it moves "ParkContent" under the finger), a second finger makes it a
// pinch; the desktop's mouse drag and wheel arrive as the same gestures.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "park/Way.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
struct Gesture;
}
class FunBuildingItem;
class FoodBuildingItem;
class PlaygroundBuildingItem;

class PlaygroundController : public engine::Component {
    RUNNER_FIELDS(startWays, swipeSensibility, pinchSensibility, maxScale, minScale);

  public:
    const char* TypeName() const override { return "PlaygroundController"; }

    // Pan limit in park units at scale 1.
    static constexpr int radius = 50;
    // Seconds between two walks of the character.
    static constexpr float kWalkPeriod = 10.0f;

    std::vector<Way> startWays;
    glm::vec3 initScale{1.0f};
    bool canGoMoving = false;
    bool is2Finger = false;
    float swipeSensibility = 100.0f;
    float pinchSensibility = 0.25f;
    float maxScale = 2.0f;
    float minScale = 0.5f;
    const Way* lastWay = nullptr;
    engine::Ref<engine::Node> target;
    engine::Ref<engine::Node> parkContent;
    std::vector<FunBuildingItem*> funBuildingItems;
    std::vector<FoodBuildingItem*> foodBuildingItems;
    std::vector<PlaygroundBuildingItem*> playgroundBuildingItems;
    // Drags, buttons and the pick box are on in building mode only.
    bool allowDrag = false;

    void ChangeIsAllowDrag(bool allow);
    void StartMovingRole();
    // Stops the repeating walk (the start mode has none).
    void StopMovingRole();
    void RefreshPosition();
    void RefreshBuildingPrice();
    void RefreshFunBuildingInfo(int index);
    void RefreshFoodBuildingInfo(int index);
    void InitParkBuildingInfo();

    // Gesture handlers (public for tests; the recognizer calls them).
    void On_TouchStart(const engine::Gesture& g);
    void On_TouchStart2Fingers(const engine::Gesture& g);
    void On_TouchUp2Fingers(const engine::Gesture& g);
    void OnPinchAction(const engine::Gesture& g);
    void OnDragStart(const engine::Gesture& g);
    void OnDrag(const engine::Gesture& g);
    void OnDragEnd(const engine::Gesture& g);

    // The next walk's way from the last one (exposed for tests): with none, one of
    // startWays; else a way of the building the last one reached that does not
    // lead straight back. Null when there is nothing to walk.
    const Way* ChooseNextWay() const;
    // A glide is running (after a drag).
    bool IsGliding() const { return glideInertia_ > 0.05f; }
    bool IsWalking() const { return walkTween_; }
    // The repeating walk runs (also while the character waits inside a building).
    bool IsWalkTimerRunning() const { return walkTimerRunning_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Loading();
    engine::Routine WalkTimer();
    void NextWalk();
    void WalkEnded(const Way* way);
    // The gestures act only while the park frame is the frame shown.
    bool InParkFrame() const;
    // Where the main camera's ray through a screen point meets the park's ground.
    bool GroundPoint(glm::vec2 screen, glm::vec3& out) const;
    // Moves the root without moving the content under it.
    void MoveRootKeepingContent(const glm::vec3& position);

    engine::CoroutineHandle walkTimer_;
    bool walkTimerRunning_ = false;
    bool walkTween_ = false;
    float glideInertia_ = 0.0f;
    glm::vec2 glideDelta_{0.0f};
    float glideX_ = 1.0f, glideZ_ = 1.0f;
    glm::vec2 lastDragPos_{0.0f};
    std::function<void()> unsubscribe_;
};
