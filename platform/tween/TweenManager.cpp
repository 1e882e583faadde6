#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace engine {

namespace {

// Frame deltas are floats summed into a double; a tween whose time is this close
// to a loop's end counts as having reached it, so that 30 frames of 1/30 s finish
// a one-second tween on the thirtieth frame.
constexpr double kEndTolerance = 1e-5;

// Where a tween stands: which loop, how far through it, and whether it is over.
struct Place {
    long long loop = 0;
    double fraction = 0.0;
    bool finished = false;
};

int LoopCount(const TweenRecord& r) {
    return r.loops < 0 ? -1 : std::max(1, r.loops);
}

Place Locate(const TweenRecord& r, double t) {
    Place p;
    const int loops = LoopCount(r);
    if (r.duration <= 0.0f) {  // ends at once, loops and all
        p.loop = loops < 0 ? 0 : loops - 1;
        p.fraction = 1.0;
        p.finished = true;
        return p;
    }
    const double cycles = t / r.duration;
    const double tolerance = kEndTolerance / r.duration;
    // A time on a loop boundary belongs to the loop that just ended: it shows that
    // loop's end value, and the next loop starts after it.
    p.loop = std::max(0LL, static_cast<long long>(std::ceil(cycles - tolerance)) - 1);
    p.fraction = std::clamp(cycles - static_cast<double>(p.loop), 0.0, 1.0);
    if (loops > 0 && (p.loop > loops - 1 || (p.loop == loops - 1 && p.fraction >= 1.0 - tolerance))) {
        p.loop = loops - 1;
        p.fraction = 1.0;
        p.finished = true;
    }
    return p;
}

bool Forward(const TweenRecord& r, long long loop) {
    return r.loopType == LoopType::Restart || loop % 2 == 0;
}

Node* NodeOf(const TweenRecord& r) {
    return static_cast<Node*>(r.target.Get());
}

glm::vec3 V3(const glm::vec4& v) {
    return glm::vec3(v);
}

// The rotation whose +z points along `forward`, with +y as the up hint.
glm::quat LookRotation(const glm::vec3& forward) {
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // heading straight up or down
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

void TakeStartValues(TweenRecord& r) {
    Node* n = NodeOf(r);
    if (!n) return;
    switch (r.kind) {
        case TweenKind::Move:
            r.from = glm::vec4(n->Position(), 0.0f);
            break;
        case TweenKind::LocalMove:
            r.from = glm::vec4(n->LocalPosition(), 0.0f);
            break;
        case TweenKind::Scale:
            r.from = glm::vec4(n->LocalScale(), 0.0f);
            break;
        case TweenKind::Rotate:
            r.rotationFrom = n->Rotation();
            break;
        case TweenKind::LocalRotate:
        case TweenKind::LocalRotateBy:
            r.rotationFrom = n->LocalRotation();
            break;
        case TweenKind::LocalPath:
        case TweenKind::Value:
            break;
    }
}

void OrientOnPath(const TweenRecord& r, Node* n, float s, bool forward) {
    const float ahead = r.lookAhead;
    glm::vec3 a, b;
    if (forward) {
        // Near the end there is nothing ahead: keep the heading of the last stretch.
        if (s + ahead <= 1.0f) {
            a = r.path.PointAt(s);
            b = r.path.PointAt(s + ahead);
        } else {
            a = r.path.PointAt(1.0f - ahead);
            b = r.path.PointAt(1.0f);
        }
    } else {
        if (s - ahead >= 0.0f) {
            a = r.path.PointAt(s);
            b = r.path.PointAt(s - ahead);
        } else {
            a = r.path.PointAt(ahead);
            b = r.path.PointAt(0.0f);
        }
    }
    const glm::vec3 d = b - a;
    if (glm::dot(d, d) > 1e-14f) n->SetLocalRotation(LookRotation(d));
}

// Puts the tween's values at `raw` progress through a loop (before easing).
void Apply(TweenRecord& r, double raw, bool forward) {
    const float p = EaseValue(r.ease, static_cast<float>(raw));
    if (r.kind == TweenKind::Value) {
        const glm::vec4 v = glm::mix(r.from, r.to, p);
        switch (r.setter.index()) {
            case 1:
                std::get<1>(r.setter)(v.x);
                break;
            case 2:
                std::get<2>(r.setter)(glm::vec2(v));
                break;
            case 3:
                std::get<3>(r.setter)(glm::vec3(v));
                break;
            case 4:
                std::get<4>(r.setter)(v);
                break;
            default:
                break;
        }
        return;
    }
    Node* n = NodeOf(r);
    if (!n) return;
    switch (r.kind) {
        case TweenKind::Move:
            n->SetPosition(glm::mix(V3(r.from), V3(r.to), p));
            break;
        case TweenKind::LocalMove:
            n->SetLocalPosition(glm::mix(V3(r.from), V3(r.to), p));
            break;
        case TweenKind::Scale:
            n->SetLocalScale(glm::mix(V3(r.from), V3(r.to), p));
            break;
        case TweenKind::Rotate:
            n->SetRotation(glm::slerp(r.rotationFrom, r.rotationTo, p));
            break;
        case TweenKind::LocalRotate:
            n->SetLocalRotation(glm::slerp(r.rotationFrom, r.rotationTo, p));
            break;
        case TweenKind::LocalRotateBy:
            n->SetLocalRotation(r.rotationFrom * QuatFromEuler(V3(r.to) * p));
            break;
        case TweenKind::LocalPath: {
            // A path has no outside: overshooting eases stop at its ends.
            const float s = std::clamp(p, 0.0f, 1.0f);
            n->SetLocalPosition(r.path.PointAt(s));
            if (r.lookAhead >= 0.0f) OrientOnPath(r, n, s, forward);
            break;
        }
        case TweenKind::Value:
            break;
    }
}

}  // namespace

TweenManager::TweenManager() {
    active_.reserve(256);
    free_.reserve(256);
    pool_.reserve(256);
}

TweenManager::~TweenManager() {
    if (engine_) engine_->RemoveSystem(this);
}

TweenManager& TweenManager::Instance() {
    Engine& engine = Engine::Current();
    TweenManager& m = engine.Singleton<TweenManager>();
    if (!m.engine_) {
        m.engine_ = &engine;
        engine.AddSystem(&m);
    }
    return m;
}

TweenRecord* TweenManager::Create(TweenKind kind, Object* target, float seconds) {
    TweenRecord* r;
    if (free_.empty()) {
        pool_.push_back(std::make_unique<TweenRecord>());
        r = pool_.back().get();
    } else {
        r = free_.back();
        free_.pop_back();
    }
    r->id = ++lastId_;
    r->live = true;
    r->started = false;
    r->kind = kind;
    r->target = target;
    r->needsTarget = target != nullptr;
    r->duration = std::max(0.0f, seconds);
    r->delay = 0.0f;
    r->ease = Ease::OutQuad;
    r->loops = 1;
    r->loopType = LoopType::Restart;
    r->unscaled = false;
    r->elapsed = 0.0;
    r->from = r->to = glm::vec4(0.0f);
    r->rotationFrom = r->rotationTo = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    r->lookAhead = -1.0f;
    active_.push_back(r);
    return r;
}

void TweenManager::Finish(TweenRecord& r, bool complete) {
    if (!r.live) return;
    if (!complete || (r.needsTarget && !r.target)) {
        r.live = false;
        return;
    }
    if (!r.started) {
        r.started = true;
        TakeStartValues(r);
        if (r.onStart) {
            r.onStart();
            if (!r.live) return;
        }
    }
    // The end of the last loop; an endless tween ends at the end of a forward pass.
    const int loops = LoopCount(r);
    const long long last = loops < 0 ? 0 : loops - 1;
    const bool forward = Forward(r, last);
    Apply(r, forward ? 1.0 : 0.0, forward);
    if (!r.live) return;
    r.live = false;
    if (r.onComplete) r.onComplete();
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    const size_t count = active_.size();  // tweens started by OnComplete are not looked at
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = *active_[i];
        if (r.live && r.target == target) {
            Finish(r, complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        if (active_[i]->live) {
            Finish(*active_[i], complete);
            ++n;
        }
    }
    return n;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(active_.begin(), active_.end(), [](auto* r) { return r->live; }));
}

void TweenManager::AfterUpdate() {
    const TimeState& t = engine_->GetTime();
    Step(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    ++stepping_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = *active_[i];
        if (r.live) Advance(r, r.unscaled ? unscaledDelta : scaledDelta);
    }
    --stepping_;
    if (stepping_ == 0) Compact();
}

void TweenManager::Advance(TweenRecord& r, double dt) {
    if (r.needsTarget && !r.target) {  // the node went away: stop without a word
        r.live = false;
        return;
    }
    r.elapsed += dt;
    if (!r.started) {
        if (r.elapsed + kEndTolerance < r.delay) return;
        r.started = true;
        TakeStartValues(r);
        if (r.onStart) {
            r.onStart();
            if (!r.live) return;
        }
    }
    const Place place = Locate(r, std::max(0.0, r.elapsed - r.delay));
    const bool forward = Forward(r, place.loop);
    Apply(r, forward ? place.fraction : 1.0 - place.fraction, forward);
    if (!r.live) return;  // a setter may kill its own tween
    if (r.onUpdate) {
        r.onUpdate();
        if (!r.live) return;
    }
    if (place.finished) {
        r.live = false;
        if (r.onComplete) r.onComplete();
    }
}

void TweenManager::Compact() {
    // Ended records go back to the pool here, outside every callback, so a
    // callback never sees its own record reused or its function destroyed.
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenRecord* r = active_[i];
        if (r->live) {
            active_[w++] = r;
            continue;
        }
        r->target.Reset();
        r->setter = std::monostate{};
        r->onStart = nullptr;
        r->onUpdate = nullptr;
        r->onComplete = nullptr;
        free_.push_back(r);
    }
    active_.resize(w);
}

}  // namespace engine
