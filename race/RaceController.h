#pragma once
// RaceController: runs one race after another in "SceneRace". It picks a race
// track, has the TrackController lay it out, fetches two recorded opponents
// from the record service (the track's built-in records when the service fails
// or does not answer within its time limit), makes the three racers, counts
// down 3, 2, 1, 0, and then steps every racer through the same race frames of
// 0.01 s, as many per display frame as have fallen due. The player's keys and
// swipes (or the autopilot) are recorded for the next race frame and act
// through the record, exactly as the record replays later. The race ends when
// the player crosses the line; the HUD (UIRace) shows the podium. The camera
// waits beside the start while the racers drop in, glides behind the player's
// racer beside the countdown and follows it while racing. The HUD learns what
// happens through the events below. Lives on the race root beside the
// TrackController.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "race/sim/RaceAutopilot.h"
#include "race/sim/RaceSetting.h"
#include "race/sim/RaceWorld.h"

class RacePlayer;
class TrackController;

class RaceController : public engine::Component {
    RUNNER_FIELDS(autopilot, fixedTrack);

  public:
    const char* TypeName() const override { return "RaceController"; }
    static RaceController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void RaceReady();
    void RaceStart();
    void RaceEnd();
    bool CheckEnd() const;
    // The sprint button: a Sprint for the next race frame, acting through the
    // player's record like every other input. Only at full energy and when no
    // sprint runs; returns whether it was taken.
    bool PlayerSprint();
    bool isRacing() const { return currentState == RaceState::Racing; }

    // The player's racer plays by itself (developer option, scenario scripts).
    bool autopilot = false;
    // What every new race controller starts with (the game's --autopilot).
    static inline bool autopilotByDefault = false;
    // A track index to race instead of a random pick (-1: random).
    int fixedTrack = -1;

    RaceSetting setting;
    RaceState currentState = RaceState::Ready;
    int countDown = -1;  // 3, 2, 1, 0 while counting; -1 otherwise
    int currentFrame() const { return world_.CurrentFrame(); }
    std::vector<RacePlayer*> racePlayers;
    RacePlayer* mainPlayer = nullptr;
    float posStart = 0;
    float posEnd = 400;
    // Bumped at every race preparation.
    int raceSerial = 0;

    // What the HUD listens to; it subscribes when it starts and unsubscribes
    // when it is destroyed.
    engine::Event<> OnRaceReset;  // at the beginning of every preparation
    engine::Event<> OnRaceReady;  // the racers are placed, just before the countdown
    engine::Event<> OnRaceStart;  // the start signal
    engine::Event<> OnRaceEnd;    // the player crossed the line
    engine::Event<float, float> OnEnergyChanged;  // the player's energy was set (old, new)
    engine::Event<float> OnEnergyReset;           // the player's sprint ended (the energy it has now)
    engine::Event<int> OnCountDown;               // 3, 2, 1, 0
    // The opponents' records are in (the record service's, or the built-in
    // ones when it failed or did not answer in time); the racers drop in next.
    engine::Event<> OnRecordsLoaded;

  private:
    engine::Routine Prepare();
    engine::Routine CountDown();
    void ReadPlayerInput();
    RacePlayer* MakeRacePlayer(bool isMainPlayer, int look);

    RaceWorld world_;
    RaceClock clock_;
    RaceAutopilot pilot_;
    engine::CoroutineHandle prepare_;
    bool touchActive_ = false;
    glm::vec2 touchStart_{0, 0};
};
