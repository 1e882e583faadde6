#pragma once
// TrackCurve: makes the world bend wander. It drives the global shader vector
// "_QOffset" that the track materials bend the world by: each transition
// blends from the bend it finds to a random target (x 20 to 39, y 10 to 19,
// each to either side) over a random 10 to 19 seconds less a tenth, then the
// next transition starts from there, for ever, until stopped. A pause holds
// the bend still. On the race root; nothing in the race starts it, the scene
// decides (the race scene leaves it off: the racers are not bent with the
// track, and an opponent far ahead would float beside a bent road).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class TrackCurve : public engine::Component {
    RUNNER_FIELDS(playOnStart);

  public:
    const char* TypeName() const override { return "TrackCurve"; }

    static constexpr const char* kBend = "_QOffset";

    void Start() override;
    void Update() override;

    // Starts a new transition from the current bend.
    void StartCurve();
    // Stops the running transition; the bend keeps its value.
    void StopCurve();
    // The bend back to none and no transition.
    void ResetCurve();

    bool isPause = false;
    // Whether the curve starts with the scene (authored).
    bool playOnStart = false;

    bool IsRunning() const { return running_; }
    float TotalTime() const { return total_; }
    glm::vec4 Target() const { return to_; }

  private:
    bool running_ = false;
    float total_ = 0.0f;
    float elapsed_ = 0.0f;
    glm::vec4 from_{0.0f};
    glm::vec4 to_{0.0f};
};
