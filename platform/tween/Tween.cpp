/*
 * Starts tweens by filling in records taken from the TweenManager, and changes or stops them
 * through a handle. The start functions set only the kind, target and goal values; the manager
 * reads a node's start values later and does the stepping. Each handle keeps the record's pointer
 * and the id it had when the handle was made. Settings and Kill go through Live, which compares
 * the two, so a stale handle does nothing.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "platform/core/Node.h"
#include "platform/tween/TweenManager.h"

namespace engine {

namespace {

// The null check must come before Create: a record made with a null target counts as needing none,
// so it would run to its end and call its callbacks without moving anything.
TweenRecord* NodeTween(TweenKind kind, Node* node, float seconds) {
    if (!node) return nullptr;
    return TweenManager::Instance().Create(kind, node, seconds);
}

TweenRecord* NodeTweenTo(TweenKind kind, Node* node, const glm::vec3& to, float seconds) {
    TweenRecord* r = NodeTween(kind, node, seconds);
    if (r) r->to = glm::vec4(to, 0.0f);
    return r;
}

TweenRecord* RotationTween(TweenKind kind, Node* node, const glm::quat& to, float seconds) {
    TweenRecord* r = NodeTween(kind, node, seconds);
    // The manager slerps toward this value, and slerp expects unit quaternions.
    if (r) r->rotationTo = glm::normalize(to);
    return r;
}

// The setter's type selects the variant alternative in the record, and the manager uses that index
// to decide how many components of the vec4 to pass on. The setter must be callable, as it is
// invoked without a check.
template <class Fn>
TweenRecord* ValueTween(const glm::vec4& from, const glm::vec4& to, float seconds, Fn&& setter) {
    TweenRecord* r = TweenManager::Instance().Create(TweenKind::Value, nullptr, seconds);
    r->from = from;
    r->to = to;
    r->setter = std::forward<Fn>(setter);
    return r;
}

}  // namespace

Tween Tween::Move(Node* node, const glm::vec3& to, float seconds) {
    return NodeTweenTo(TweenKind::Move, node, to, seconds);
}

Tween Tween::LocalMove(Node* node, const glm::vec3& to, float seconds) {
    return NodeTweenTo(TweenKind::LocalMove, node, to, seconds);
}

Tween Tween::Scale(Node* node, const glm::vec3& to, float seconds) {
    return NodeTweenTo(TweenKind::Scale, node, to, seconds);
}

Tween Tween::Scale(Node* node, float to, float seconds) {
    return Scale(node, glm::vec3(to), seconds);
}

Tween Tween::Rotate(Node* node, const glm::quat& to, float seconds) {
    return RotationTween(TweenKind::Rotate, node, to, seconds);
}

Tween Tween::Rotate(Node* node, const glm::vec3& eulerDegrees, float seconds) {
    return RotationTween(TweenKind::Rotate, node, QuatFromEuler(eulerDegrees), seconds);
}

Tween Tween::LocalRotate(Node* node, const glm::quat& to, float seconds) {
    return RotationTween(TweenKind::LocalRotate, node, to, seconds);
}

Tween Tween::LocalRotate(Node* node, const glm::vec3& eulerDegrees, float seconds) {
    return RotationTween(TweenKind::LocalRotate, node, QuatFromEuler(eulerDegrees), seconds);
}

Tween Tween::LocalRotateBy(Node* node, const glm::vec3& eulerDegrees, float seconds) {
    // The angles stay as angles and are scaled by progress at each step: with 720 degrees, half
    // progress turns by 360. A single goal quaternion could not hold more than one turn.
    return NodeTweenTo(TweenKind::LocalRotateBy, node, eulerDegrees, seconds);
}

Tween Tween::LocalPath(Node* node, std::span<const glm::vec3> points, float seconds, int samplesPerSegment) {
    TweenRecord* r = NodeTween(TweenKind::LocalPath, node, seconds);
    // The points are sampled here, so the span need not outlive the call. A reused record still
    // holds its previous path until this replaces it.
    if (r) r->path.Build(points, samplesPerSegment);
    return r;
}

Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> setter) {
    return ValueTween(glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), seconds, std::move(setter));
}

Tween Tween::Value(const glm::vec2& from, const glm::vec2& to, float seconds,
                   std::function<void(const glm::vec2&)> setter) {
    return ValueTween(glm::vec4(from, 0, 0), glm::vec4(to, 0, 0), seconds, std::move(setter));
}

Tween Tween::Value(const glm::vec3& from, const glm::vec3& to, float seconds,
                   std::function<void(const glm::vec3&)> setter) {
    return ValueTween(glm::vec4(from, 0), glm::vec4(to, 0), seconds, std::move(setter));
}

Tween Tween::Value(const glm::vec4& from, const glm::vec4& to, float seconds,
                   std::function<void(const glm::vec4&)> setter) {
    return ValueTween(from, to, seconds, std::move(setter));
}

// Records are pooled and reused under a new id while the manager lives, so the pointer stays
// readable but may belong to another tween. A handle with id 7 whose record now has id 9 gets
// null.
TweenRecord* Tween::Live() const {
    return record_ && record_->id == id_ && record_->live ? record_ : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Live()) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = Live()) {
        // Stored as given; the manager plays 0 as one loop and any negative count as endless.
        r->loops = count;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The manager subtracts the delay from the elapsed time at each step, so changing it on a
    // started tween shifts its position.
    if (auto* r = Live()) r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* r = Live()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(Object* object) {
    // Limited to value tweens because the manager casts the target of the other kinds to Node. A
    // null object unties the tween, which then runs without a target.
    if (auto* r = Live(); r && r->kind == TweenKind::Value) {
        r->target = object;
        r->needsTarget = object != nullptr;
    }
    return *this;
}

Tween& Tween::OrientToPath(float lookAhead) {
    // A negative look-ahead in the record means no orienting. The lower bound keeps it positive,
    // so this call can only turn orienting on.
    if (auto* r = Live(); r && r->kind == TweenKind::LocalPath)
        r->lookAhead = std::max(lookAhead, 1e-4f);  // a look-ahead of 0 would see no direction
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    // Each callback has one slot, so a later call replaces the earlier function. One set here
    // after the tween has started is not called.
    if (auto* r = Live()) r->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* r = Live()) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* r = Live()) r->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

void Tween::Kill(bool complete) {
    // Finish only marks the record as ended; it returns to the pool when a pass ends. With
    // `complete`, the final value and the callbacks run inside this call.
    if (auto* r = Live()) TweenManager::Instance().Finish(*r, complete);
}

}  // namespace engine
