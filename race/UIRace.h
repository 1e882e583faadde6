#pragma once
// UIRace: the race scene's screen layer. The race clock, the countdown images,
// the sprint energy bar and the sprint button, the vertical mini-map with the
// three racers and the player's place, each racer's name over its head, and
// after the race the podium: the podium camera's view of the three racers on
// their blocks by place with their times, the player's gold (400, 200 or 100
// for places 1 to 3, paid at once) as a reward widget, and the buttons to race
// again or go back to the park; then the player's record is uploaded. While a
// race gets ready and its opponents' records are fetched, the sky frame's
// drifting layers stand in front of the scene as it is rebuilt.
//
// It learns what happens from the race controller's events, subscribed when
// the HUD starts and unsubscribed when it is destroyed; only the clock, the
// mini-map and the names follow the racers every display frame. Lives on the
// HUD canvas of "SceneRace".
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "economy/Reward.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class Node;
}
class RaceController;
class WidgetMiniMap;

class UIRace : public engine::Component {
    RUNNER_FIELDS(txtRaceTime, btnReady, textRestart, btnBack, energyBar, energyRoot, btnSprint, miniMap,
                  countDownImg, resultPanel, widgetReward, containerReward, rewardCameraPrefab, textScores,
                  nameLabels, podiumOrigin, skyFrame, waitText, racePanel);

  public:
    const char* TypeName() const override { return "UIRace"; }
    static UIRace* Instance();

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The race controller's events.
    void OnRaceReset();
    void OnRaceReady();
    void OnRaceStart();
    void OnRaceEnd();
    void OnEnergyChanged(float oldValue, float newValue);
    void OnEnergyReset(float value);
    void OnCountDown(int n);
    // The opponents' records are in (the service's or the built-in ones).
    void OnRecordsLoaded();

    void HideCountDown();
    // The sprint button is shown exactly when `show` is true, the energy bar exactly when it is false.
    void ShowSprintButton(bool show);
    // Showing makes the podium camera (once); hiding destroys it.
    void ShowResultPanel(bool show);
    // "mm:ss.mmm" of a race time in frames.
    static std::string FormatTime(int frames);
    // The gold of a place (1-based) as rewards, paid into the manager's gold at once.
    static std::vector<Reward> GetRaceAward(int rank);

    // Where the racer of each place (index 0: first) stands, from the podium's origin.
    static constexpr std::array<glm::vec3, 3> kPodiumOffsets{
        glm::vec3(0.0f, 0.42f, 0.0f), glm::vec3(1.0f, -0.06f, 0.0f), glm::vec3(-1.0f, -0.28f, 0.0f)};
    // How long a racer put on its block cross-fades into the cheer "RaceWin".
    static constexpr float kPodiumCrossfade = 0.2f;
    // Where each racer (by index: the player, opponent 1, opponent 2) stands
    // on the podium at `origin`: ranked by time, equal times in list order.
    static std::vector<glm::vec3> StandPositions(const std::vector<int32_t>& times, glm::vec3 origin);
    // Where a name label of size `box` (pivot bottom middle) goes that was meant
    // for `at` on a screen of `screen` layout units: inside the sides, and
    // lifted above the labels in `placed` (x, y, width, height) it would cover;
    // it is added to them.
    static glm::vec2 PlaceName(glm::vec2 at, glm::vec2 box, glm::vec2 screen, std::vector<glm::vec4>& placed);
    // Out of the podium camera's sight, where the racers wait for their turn.
    static constexpr glm::vec3 kOffPodium{1000.0f, 0.0f, 0.0f};

    engine::Ref<engine::Text> txtRaceTime;
    engine::Ref<engine::Button> btnReady;  // race again
    engine::Ref<engine::Text> textRestart;
    engine::Ref<engine::Button> btnBack;  // back to the park
    engine::Ref<engine::Image> energyBar;
    engine::Ref<engine::CanvasGroup> energyRoot;
    engine::Ref<engine::Button> btnSprint;
    engine::Ref<WidgetMiniMap> miniMap;
    // Image n shows count n; image 0 is the start signal.
    std::vector<engine::Ref<engine::Node>> countDownImg;
    engine::Ref<engine::Node> resultPanel;
    engine::AssetRef<engine::Template> widgetReward;
    engine::Ref<engine::Node> containerReward;
    engine::AssetRef<engine::Template> rewardCameraPrefab;
    engine::Ref<engine::Node> rewardCamera;  // run-time: the live podium camera
    // One per podium place: the racer's name and time.
    std::vector<engine::Ref<engine::Text>> textScores;
    // One per racer: its name over its head.
    std::vector<engine::Ref<engine::Text>> nameLabels;
    // The podium's blocks stand around this point, far below the track.
    glm::vec3 podiumOrigin{0.0f, -300.0f, 0.0f};
    // The sky frame's layout, shown while a race gets ready.
    engine::AssetRef<engine::Template> skyFrame;
    // "Looking for opponents" over the sky.
    engine::Ref<engine::Text> waitText;
    // What belongs to the race itself (clock, mini-map, energy, sprint),
    // hidden while the podium shows.
    engine::Ref<engine::Node> racePanel;
    // Where the name of a racer behind the camera is kept, above the energy bar
    // (layout units from the bottom).
    static constexpr float kBehindNameY = 300.0f;
    // How far below the racer's label point the name is drawn (world units).
    static constexpr float kNameDrop = 0.3f;
    // Run-time: the last energy fraction shown.
    float percent = 0.0f;

    // What the podium shows, for the scenario state and the tests: racer
    // indices by place (first place first), and the rewards paid.
    const std::vector<int32_t>& PodiumOrder() const { return podiumOrder_; }
    const std::vector<Reward>& Rewards() const { return rewards_; }
    bool SkyShown() const;

  private:
    engine::Routine ResultSequence();
    engine::Routine HideCountDownLater();
    engine::Routine EnergyFade();
    engine::Routine SkyFadeOut();
    void PlaceNames(RaceController& race);

    engine::EventToken readyToken_ = 0, backToken_ = 0, sprintToken_ = 0;
    std::vector<std::function<void()>> unsubscribe_;
    engine::CoroutineHandle result_, countDownHide_, energyFade_, skyFade_;
    engine::Ref<engine::Node> sky_;
    std::vector<int32_t> podiumOrder_;
    std::vector<Reward> rewards_;
    bool onPodium_ = false;
    int shownFrame_ = -1;
    // Scratch of the names' screen rectangles, reused every frame.
    std::vector<glm::vec4> placed_;
    std::vector<float> zs_;
    // How far behind each racer kept at the bottom was shown (-1: over its head).
    std::array<int, 3> shownBehind_{-1, -1, -1};
};
