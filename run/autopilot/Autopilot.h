#pragma once
// Autopilot: a player for developers, soak runs and tests. Each frame of a run
// it reads the items on the track ahead of the runner and presses the arrow
// keys a player would: out of a lane that an obstacle closes, over barriers,
// under bars, toward coins. Like a person it only acts on what it has seen at
// least `reactionTime` seconds ahead; an item that shows up nearer is ignored.
// It keeps the numbers of the run for its summary (hits, deaths and where,
// power-ups taken). An engine system: the caller owns it, it registers itself
// with the engine for its life.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace engine {
class Engine;
}
class Item;
class PlayerController;
class PatternController;

class Autopilot : public engine::EngineSystem {
  public:
    // The autopilot playing in the current engine context, or null.
    static const Autopilot* Current();

    // Where a run ended: the pattern and theme of the floor and the runner's z.
    struct Death {
        int pattern = -1;
        int theme = 0;
        float z = 0.0f;
    };

    explicit Autopilot(engine::Engine& engine);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void EndFrame() override;
    // Forgets what it has seen and its last numbers (a new run on reused items).
    void Forget();

    // Seconds ahead an item must first be seen at for the pilot to act on it.
    float reactionTime = 0.25f;
    // When false the pilot only watches (the summary still counts).
    bool steering = true;
    // What it answers the run frame's revive offer: Leave it to someone else
    // (a script), decline it (Never), buy it while the diamonds last, or take
    // the once-a-run advert revive; declined whenever the chosen way is not open.
    enum class Revive { Leave, Never, Diamonds, Advert };
    Revive revive = Revive::Leave;
    // Ask the application to quit once the run has ended and its result frame shows.
    bool quitAtRunEnd = false;

    int hits = 0;    // life lost, shields used up and side bumps
    int deaths = 0;  // times the runner's life reached 0
    int revives = 0;  // revive offers it took
    std::vector<Death> deathsAt;
    std::map<std::string, int> powerUps;  // kind name -> pickups
    // kind name -> the longest timer a pickup of that kind set (its duration,
    // less at most one frame): the equipment and the pet lengthen it.
    std::map<std::string, float> powerUpSeconds;
    int64_t framesPlayed = 0;

    // The summary as one JSON object (no line break).
    std::string SummaryJson(int64_t frames) const;

  private:
    void Watch(PlayerController& runner, PatternController* track);
    void Steer(PlayerController& runner, PatternController& track);
    bool Spotted(const Item* item, float dz, float reach);
    void Press(int key);
    void AnswerRevive();
    void TapElement(const char* name);

    engine::Engine& engine_;
    std::vector<const Item*> spotted_;
    // Last frame's numbers, to see what changed.
    float life_ = 0.0f;
    int touchTimes_ = 0;
    float timers_[6] = {};
    bool dead_ = false;
    // Frames the revive offer has been shown (the advert answer comes later), and
    // whether this offer was answered.
    int offerFrames_ = 0;
    bool answered_ = false;
    int64_t lastPress_ = -100;
};
