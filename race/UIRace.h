#pragma once
// UIRace: the race scene's screen layer. The race clock, the countdown, the
// player's place and sprint energy while racing, each racer's name over its
// head, and after the race the podium: the three racers ranked by time with
// their times, the player's gold (400, 200 or 100 for places 1 to 3), paid at
// once; then the player's record is uploaded to the record service. Lives on
// the HUD canvas of "SceneRace" and follows the RaceController.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class Node;
}

class UIRace : public engine::Component {
    RUNNER_FIELDS(txtRaceTime, countDownText, placeText, energyBar, nameLabels, resultPanel, textScores, rewardText,
                  btnReady, btnBack, btnSprint);

  public:
    const char* TypeName() const override { return "UIRace"; }
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // "mm:ss.mmm" of a race time in frames.
    static std::string FormatTime(int frames);

    engine::Ref<engine::Text> txtRaceTime;
    engine::Ref<engine::Text> countDownText;
    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Image> energyBar;
    std::vector<engine::Ref<engine::Text>> nameLabels;
    engine::Ref<engine::Node> resultPanel;
    std::vector<engine::Ref<engine::Text>> textScores;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Button> btnReady;   // race again
    engine::Ref<engine::Button> btnBack;    // back to the park
    engine::Ref<engine::Button> btnSprint;  // shown while the energy is full

  private:
    void OnRaceReset();
    engine::Routine ResultSequence();
    engine::EventToken readyToken_ = 0, backToken_ = 0, sprintToken_ = 0;
    int seenSerial_ = 0;
    bool resultStarted_ = false;
    int shownFrame_ = -1;
    int shownPlace_ = -1;
    float shownEnergy_ = -1;
};
