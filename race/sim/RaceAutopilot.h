#pragma once
// RaceAutopilot: plays a racer the way a player would, from what lies ahead on
// the course: changes lane before a wall, jumps low barriers, rolls under
// bars, sprints when the energy is full. Used for the headless race and to make
// the built-in records; its choices go into the racer's record like a player's
// inputs. `skill` in [0, 1] is the chance of reacting to each obstacle; the
// misses are drawn from its own seeded generator, so a seed gives one record.
#include <cstdint>
#include <optional>

#include "race/sim/RacerSim.h"

class RaceAutopilot {
  public:
    explicit RaceAutopilot(uint64_t seed = 1, float skill = 1.0f) : rng_(seed), skill_(skill) {}

    // The input to make now (it takes effect on the next race frame), if any.
    std::optional<VirtualInputType> Decide(const RacerSim& racer, const float* moverX);

  private:
    enum class Threat { None, Low, High, Wall };
    Threat Classify(const RaceCourseItem& it, const RaceSetting& st) const;
    // Distance to the nearest obstacle's front in `lane` ahead of z, and its kind.
    float Nearest(const RacerSim& racer, const float* moverX, Position lane, float range, Threat& kind,
                  int32_t& index) const;
    bool Reacts(int32_t index);
    uint32_t Next();

    uint64_t rng_;
    float skill_;
    int32_t judgedItem_ = -1;
    bool judgedReact_ = true;
};
