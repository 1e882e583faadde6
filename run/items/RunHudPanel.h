#pragma once
// RunHudPanel: the run scene's small HUD — gold, score and distance of the
// current run and the power-up countdown bars (SkillCount) — and, until the
// full run frame takes over, the run's own per-frame step: distance and score
// grow with the speed, and the speed rises with distance to the top speed.
// Lives on the HUD canvas of "SceneParkour"; registers itself with the manager
// as the run's HUD while it exists.
#include <array>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"
#include "run/items/SkillCount.h"

class RunHudPanel : public engine::Component {
    RUNNER_FIELDS(goldText, scoreText, distanceText, skillCounts, runStep);

  public:
    static constexpr float kStarterSpeed = 8.0f;
    static constexpr float kSpeedAdd = 0.5f;
    static constexpr float kSpeedMax = 15.0f;

    const char* TypeName() const override { return "RunHudPanel"; }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // A countdown bar for `id`: its running bar if it has one, else the first
    // free one; with every bar busy nothing is shown (the power-up still runs).
    void InitCountDown(float total, ItemClipID id);

    // Run distance per half-unit speed step at a speed: 120 up to 10, 150 below
    // 13, 200 up to 15 (and 120 at any other speed).
    static float SpeedAddEveryDistance(float speed);

    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> distanceText;
    std::vector<engine::Ref<SkillCount>> skillCounts;
    // Advance distance, score and speed each frame of a run.
    bool runStep = true;

  private:
    void RunStep();
    void ShowNumbers();
    // The last numbers shown, so that a text is rebuilt only when its value changes.
    std::array<long long, 3> shown_{-1, -1, -1};
    std::string scratch_;
    // The distance's text around its number in the player's language ("{0} m"),
    // split once so that a changing distance formats without allocating.
    std::string distancePrefix_, distanceSuffix_ = "m";
};
