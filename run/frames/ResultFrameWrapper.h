#pragma once
// ResultFrameWrapper: the frame after a run, shown by the manager's
// OnParkourOver. When it starts it settles the run once: score and gold raised
// by the permanent coefficients plus the props' (score in floating point, gold
// in whole numbers), the best score kept, the gold credited — each change
// saved through the record at once. It shows the figures, the character in a
// pose of its own under its camera, whether an endless box was won, a
// celebration when the score is a new best, and offers to double the gold for
// a rewarded advert, a new run in the same scene, or the way back to the park.
// Created and destroyed by the frame registry; the character copy and its
// camera go with it.
#include "platform/core/Ref.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Node;
class Text;
}

class ResultFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "ResultFrameWrapper"; }

    static constexpr glm::vec3 kResultRolePos{0.0f, -200.8f, 1.7f};

    int totalScoreCoefficient = 0;
    int totalGoldCoefficient = 0;
    // The run's figures after the coefficients, and whether the score beat the best.
    int resultGold = 0;
    int resultScore = 0;
    bool isNewBest = false;
    engine::Ref<engine::Node> curRole;
    engine::Ref<engine::Node> roleCamera;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void ProcessResult();
    void ShowRole();
    engine::Ref<engine::Node> advContentBg_;
    engine::Ref<engine::Node> treasureBoxBg_;
};
