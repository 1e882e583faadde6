#pragma once
// Tween: a handle to one running tween, and the functions that start them.
//
//     Tween::LocalMove(arrow, {100, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//     Tween::LocalPath(role, points, 4.0f, 10).SetEase(Ease::Linear).OrientToPath(0.001f)
//         .OnComplete([this] { Arrived(); });
//
// A tween starts when its delay is over: it then takes its start values from the
// node (where the node is at that moment, not where it was when the tween was
// made), calls OnStart, and runs for `seconds` per loop. At exactly its duration
// the node holds the end value. OnUpdate runs after every step, OnComplete once
// after the last loop (never for endless loops, unless the tween is completed by
// a kill). A tween on a node stops quietly, without OnComplete, once its node is
// destroyed. The default ease is OutQuad; tweens run on game time (they stop at
// time scale 0) unless SetUnscaled is asked.
//
// The handle is small and may be kept or dropped: the tween runs either way, and
// a handle whose tween has ended does nothing. Tweens live in the current
// engine's TweenManager; a handle must not outlive that engine.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

class Node;
class Object;

class Tween {
  public:
    Tween() = default;

    // --- node tweens (a null node gives an empty handle) ---
    static Tween Move(Node* node, const glm::vec3& to, float seconds);       // world position
    static Tween LocalMove(Node* node, const glm::vec3& to, float seconds);  // local position
    static Tween Scale(Node* node, const glm::vec3& to, float seconds);      // local scale
    static Tween Scale(Node* node, float to, float seconds);                 // uniform local scale
    static Tween Rotate(Node* node, const glm::quat& to, float seconds);     // world rotation
    static Tween Rotate(Node* node, const glm::vec3& eulerDegrees, float seconds);
    static Tween LocalRotate(Node* node, const glm::quat& to, float seconds);
    static Tween LocalRotate(Node* node, const glm::vec3& eulerDegrees, float seconds);
    // Turns the local rotation further by these Euler angles; unlike LocalRotate
    // it may turn a whole circle or more.
    static Tween LocalRotateBy(Node* node, const glm::vec3& eulerDegrees, float seconds);
    // Moves the local position along a Catmull-Rom curve through `points`, from the
    // first to the last, at constant speed along a polyline of `samplesPerSegment`
    // pieces per segment. The node is put on the first point when the tween starts.
    static Tween LocalPath(Node* node, std::span<const glm::vec3> points, float seconds,
                           int samplesPerSegment = 10);

    // --- value tweens: `setter` receives the value after every step ---
    static Tween Value(float from, float to, float seconds, std::function<void(float)> setter);
    static Tween Value(const glm::vec2& from, const glm::vec2& to, float seconds,
                       std::function<void(const glm::vec2&)> setter);
    static Tween Value(const glm::vec3& from, const glm::vec3& to, float seconds,
                       std::function<void(const glm::vec3&)> setter);
    static Tween Value(const glm::vec4& from, const glm::vec4& to, float seconds,
                       std::function<void(const glm::vec4&)> setter);

    // --- settings (each returns this handle; ignored once the tween has ended) ---
    Tween& SetEase(Ease ease);
    // `count` loops in all (1: play once; -1: forever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Runs on real time, whatever the time scale.
    Tween& SetUnscaled(bool unscaled = true);
    // Ties a value tween to an object (the image whose alpha it sets): the tween
    // stops quietly when the object is destroyed and is found by a kill by target.
    Tween& SetLink(Object* object);
    // Path tweens: the node looks toward the point `lookAhead` (a fraction of the
    // path) ahead of it, with +y up.
    Tween& OrientToPath(float lookAhead = 0.01f);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Playing or waiting for its delay.
    bool IsActive() const;
    // Stops the tween; with `complete` it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);

  private:
    Tween(TweenRecord* record) : record_(record), id_(record ? record->id : 0) {}
    TweenRecord* Live() const;

    TweenRecord* record_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
