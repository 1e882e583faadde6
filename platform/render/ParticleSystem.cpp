/*
 * Runs one emitter on the CPU and keeps a drawable copy of its particles. Update ages and moves
 * the live ones, walks the elapsed time through the emission cycle, then rewrites the batch;
 * AppendTo later gives a draw list the address of that batch. OnEnable has to size the pool before
 * anything can be emitted, because live_ may not grow past its capacity. OnDisable unlists the
 * emitter and empties both vectors, which keep their storage.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// A frame longer than this many cycles of a short looping effect emits only these.
constexpr int kMaxCyclesPerStep = 8;
// Keeps a mistyped pool size from taking the machine's memory.
constexpr int kPoolLimit = 100000;
}  // namespace

void ParticleSystem::Play() {
    // A call while playing changes nothing; after Stop it starts a new cycle. Bursts at time 0
    // fire here because Simulate's window leaves out its left end.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    for (const ParticleBurst& b : bursts_)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    live_.clear();
    batch_.particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // The pool was sized on enable; a full pool makes nothing rather than grow.
    if (live_.size() >= live_.capacity() || startLifetime_ <= 0.0f || !GetNode()) return;
    glm::vec3 offset(0.0f), direction(0.0f, 0.0f, 1.0f);
    const float phi = glm::two_pi<float>() * rng_.Value();
    if (shape_ == ParticleShape::Cone) {
        // Directions spread evenly over the cone's cap; starts spread evenly over its base.
        const float cosA =
            1.0f - rng_.Value() * (1.0f - std::cos(glm::radians(std::clamp(angle_, 0.0f, 90.0f))));
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        direction = {sinA * std::cos(phi), sinA * std::sin(phi), cosA};
        // The square root evens out the density, as area grows with the radius squared: a random
        // 0.25 gives half the radius, whose disc is a quarter of the base.
        const float r = radius_ * std::sqrt(rng_.Value());
        const float psi = glm::two_pi<float>() * rng_.Value();
        offset = {r * std::cos(psi), r * std::sin(psi), 0.0f};
    } else {
        const float z = rng_.Range(-1.0f, 1.0f);
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {s * std::cos(phi), s * std::sin(phi), z};
        // Volume grows with the radius cubed, hence the cube root: a random 0.125 gives half the
        // radius.
        offset = direction * (radius_ * std::cbrt(rng_.Value()));
    }
    const Node* node = GetNode();
    const glm::quat rotation = node->Rotation();
    live_.push_back(Live{node->Position() + rotation * (offset * scale_),
                         rotation * direction * (startSpeed_ * scale_), 0.0f, startLifetime_,
                         glm::two_pi<float>() * rng_.Value()});
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(dt, 0.0f);
    const glm::vec3 pull(0.0f, -kGravity * gravity_ * scale_ * dt, 0.0f);
    for (size_t i = 0; i < live_.size();) {
        Live& p = live_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still aged in
            // this pass; the pool's order is not kept.
            p = live_.back();
            live_.pop_back();
            continue;
        }
        p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }

    if (playing_) {
        // With a duration of zero the test of to against it would never hold and the loop would
        // not end.
        const float duration = std::max(duration_, 1e-3f);
        // For a duration of 1, a cycle time of 0.9 and a dt of 0.3, the first pass covers 0.9 to
        // 1.0 and the second 0 to 0.2, where cycleTime_ is left.
        float from = cycleTime_, to = cycleTime_ + dt;
        for (int cycle = 0;; ++cycle) {
            const float end = std::min(to, duration);
            // Bursts fire in (from, end]; those at 0 fire when a cycle begins.
            for (const ParticleBurst& b : bursts_)
                if (b.time > from && b.time <= end) Emit(b.count);
            emitCarry_ += std::max(rateOverTime_, 0.0f) * (end - from);
            // At 10 a second and frames of 0.016 s the carry grows by 0.16, so the seventh frame
            // emits one and keeps 0.12. Particles a full pool refuses are not owed again.
            const int owed = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(owed);
            Emit(owed);
            if (to < duration) {
                cycleTime_ = to;
                break;
            }
            if (!looping_) {
                playing_ = false;
                cycleTime_ = duration;
                break;
            }
            to -= duration;
            from = 0.0f;
            // Drops the time left over: the next pass covers an empty window and leaves the loop
            // at cycle time 0.
            if (cycle + 1 >= kMaxCyclesPerStep) to = std::min(to, 0.0f);
            for (const ParticleBurst& b : bursts_)
                if (b.time <= 0.0f) Emit(b.count);
        }
    }
    FillBatch();
}

void ParticleSystem::FillBatch() {
    batch_.particles.clear();
    for (const Live& p : live_) {
        const float t = p.age / p.lifetime;
        batch_.particles.push_back(Particle{p.position, (startSize_ + (endSize_ - startSize_) * t) * scale_,
                                            startColor_ + (endColor_ - startColor_) * t, p.rotation});
    }
}

void ParticleSystem::AppendTo(DrawList& list, RenderSystem& system) {
    if (batch_.particles.empty()) return;
    if (generation_ != system.ResourceGeneration()) {
        generation_ = system.ResourceGeneration();
        batch_.texture = system.TextureFor(texture_.Shared());
    }
    const Node* node = GetNode();
    batch_.blend = blend_;
    batch_.bend = bend_;
    batch_.layer = node->Layer();
    batch_.center = node->Position();
    list.AddParticles(&batch_);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::OnEnable() {
    if (!seeded_) {
        seeded_ = true;
        rng_.Seed(0x9e3779b97f4a7c15ULL ^ InstanceId());
    }
    const size_t pool = static_cast<size_t>(std::clamp(maxParticles_, 0, kPoolLimit));
    if (live_.capacity() != pool) {
        // A fresh vector, because reserve never shrinks an existing one and the capacity is the
        // pool's limit.
        live_ = std::vector<Live>();
        live_.reserve(pool);
        batch_.particles = std::vector<Particle>();
        batch_.particles.reserve(pool);
    }
    generation_ = 0;
    RenderSystem::Instance().Add(this);
    if (playOnEnable_) Play();
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find()) system->Remove(this);
    Stop(true);
}

}  // namespace engine
