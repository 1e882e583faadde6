#pragma once
// RunFrameWrapper: the run frame, both the HUD and the controller of a run.
// Starting it starts a run (speed 8, the track, runner and camera reset, the
// props chosen in the prepare frame paid for and used); every frame it advances
// distance and score once the runner has passed the start line, raises the
// speed with distance up to the top speed, and bends the world through the
// global shader vector "_QOffset". It shows gold, score and distance, the
// power-up countdown bars, the props panel of the first three seconds, the
// pause panel with its give-up, the best-score tip once a run, and, when the
// runner dies, the revive offer: diamonds on a rising price ladder or, once a
// run, a rewarded advert, with a five-second timer. Ending the run hands over
// to the result frame through the manager's OnParkourOver.
//
// Created and destroyed by the frame registry; a restart from the result frame
// makes a fresh one in the same scene.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "run/frames/PropToggles.h"
#include "run/items/SkillCount.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class RunFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "RunFrameWrapper"; }

    // The run frame now shown, or null.
    static RunFrameWrapper* Current();

    // Diamonds the revive number n (0 for the first) costs: 10 doubling to 500.
    static int GetRevivalDiamond(int n);
    // Run distance per speed step at a speed: 120 from 8 to 10, 150 above 10 and
    // below 13, 200 from 13 to 15, 120 at any other speed.
    static float SpeedAddEveryDistance(float speed);
    // Seconds of the revive offer's timer.
    static constexpr float kRevivalSeconds = 5.0f;

    int revivalCount = 0;
    float speedAdd = 0.5f;
    float speedMax = 15.0f;
    float speedTmep = 0.0f;
    float invincibleDistance = 400.0f;
    float sprintTime = 30.0f;
    float recoveryFactor = 1.0f;
    float starterSpeed = 8.0f;
    float curvedTime = 5.0f;
    bool highestScoreTip = true;
    glm::vec2 initOffsetMax{0.0f};
    std::vector<engine::Ref<SkillCount>> skillCountList;
    // Advance distance, score, speed and bend each frame (tests that hold the
    // speed fixed turn it off).
    bool runStep = true;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void OnToggleClick(engine::Toggle* tgl) override;
    void StartCountDown(float total, ItemClipID itemId) override { InitCountDown(total, itemId); }

    // A countdown bar for `id`: its running bar if it has one, else the first
    // free one; with every bar busy nothing is shown (the power-up still runs).
    void InitCountDown(float total, ItemClipID id);

    // Pays for prop `index` (an owned copy first, else its gold price) and uses
    // it; a prop the player can neither take nor afford is not used. True when used.
    bool UseProp(int index);

    // What the revive offer and the panels show, for the HUD's readers.
    bool RevivalShown() const;
    bool FreeRevivalMasked() const;
    bool GiveUpShown() const;
    bool PropsShown() const;
    float RevivalTimeLeft() const { return revivalLeft_; }
    bool RevivalTimerRunning() const { return revivalStep_.IsRunning(); }
    const PropToggles& Props() const { return props_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void RunStep();
    void ShowNumbers();
    // The gold, score and distance texts, in that order.
    std::array<engine::Text*, 3> NumberTexts() const;
    void OnPlayerDead();
    void OnApplicationPause(bool isPause);
    void ShowGiveUp();
    void SetFreeMask(bool adsReady);
    void AskFreeMask();
    void ResumeParkour();
    void StopRevivalTimer();
    void StopRecovery();
    void ApplyProp(int index);
    bool ClearPropCount(int index);
    void RefreshProps();
    engine::Routine HidePropsBtnLater();
    engine::Routine TransitionCurve(float total);
    engine::Routine RevivalTimer();
    engine::Routine ChangeRecoveryFactor();
    engine::Routine ShowShineMask();

    engine::Ref<engine::Node> giveUpBg_, revivalContentBg_, revivalFreeBtnMask_, revivalFreeBtn_, propsBg_,
        propsBtn_;
    engine::Ref<engine::Text> goldText_, scoreText_, distanceText_, revivalTipText_, revivalDiamondText_,
        totalDiamondText_, totalGoldText_;
    engine::Ref<engine::Image> shineMask_;
    engine::Ref<engine::RectTransform> timeBar_;
    engine::CoroutineHandle curveStep_, revivalStep_, recoveryStep_, shineStep_;
    float revivalLeft_ = 0.0f;
    PropToggles props_;

    // The numbers last shown, so that a text changes only when its number does,
    // and the distance's text around its number ("{0} m"), split once.
    std::array<long long, 3> shown_{-1, -1, -1};
    std::array<char, 24> distancePrefix_{}, distanceSuffix_{};
    size_t prefixLength_ = 0, suffixLength_ = 0;
    bool widestShown_ = false;
    // The numbers' colours while their widest text is drawn unseen.
    std::array<glm::vec4, 3> numberColors_{};
    bool numbersHidden_ = false;
};
