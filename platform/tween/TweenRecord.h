#pragma once
// TweenRecord: the state of one tween — what it animates, its timing, its loops
// and its callbacks. Records are pooled by the TweenManager and reused; game
// code reaches them only through a Tween handle, which notices reuse by the id.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <variant>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Ease.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart,  // every loop plays from the start values to the end values
    Yoyo,     // loops alternate forwards and backwards
};

enum class TweenKind : uint8_t {
    Move,           // world position
    LocalMove,      // local position
    Scale,          // local scale
    Rotate,         // world rotation, the short way round
    LocalRotate,    // local rotation, the short way round
    LocalRotateBy,  // local rotation turned further by Euler angles (may pass 360)
    LocalPath,      // local position along a Catmull-Rom path
    Value,          // a float or vector handed to a setter
};

struct TweenRecord {
    using Setter =
        std::variant<std::monostate, std::function<void(float)>, std::function<void(const glm::vec2&)>,
                     std::function<void(const glm::vec3&)>, std::function<void(const glm::vec4&)>>;

    uint64_t id = 0;       // changes every time the record is reused
    bool live = false;     // playing or waiting for its delay; false once killed or finished
    bool started = false;  // the delay is over and the start values are taken
    TweenKind kind = TweenKind::Value;

    // The node (or, for value tweens, the optional linked object): once it is
    // destroyed the tween stops without completing.
    Ref<Object> target;
    bool needsTarget = false;

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    double elapsed = 0.0;  // seconds since creation, delay included

    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::quat rotationFrom{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotationTo{1.0f, 0.0f, 0.0f, 0.0f};
    CatmullRomPath path;
    float lookAhead = -1.0f;  // path orientation look-ahead (fraction of the path); < 0: keep the rotation

    Setter setter;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

}  // namespace engine
