#pragma once
// ParticleSystem: a pooled emitter of camera-facing particles — hits, building
// and level-up effects. While playing it emits `rateOverTime` particles a second
// and the bursts at their times into its cycle of `duration` seconds (again each
// cycle when looping). Each particle starts on the shape (a cone opening along
// the node's forward axis, or a sphere), moves at the start speed under gravity
// (in units of 9.81 down), lives `startLifetime` seconds, and blends its size and
// colour from start to end over its life. Particles live in world space, so a
// moving emitter leaves them behind.
//
// SetScale(f) scales the effect as a whole: sizes, speeds, the shape and gravity,
// so trajectories keep their shape at f times the size. The pool holds
// `maxParticles`; when it is full new particles are not made. The pool and the
// batch the renderer reads are sized when the component is enabled, so a running
// effect allocates nothing. Simulated in Update on game time. Its randomness is
// its own (seeded per emitter), so effects never shift the game's random
// sequence. Owned by its node; while enabled it is listed with the render system.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/data/Resources.h"
#include "platform/render/ParticleBatch.h"

namespace engine {

class DrawList;
class RenderSystem;

enum class ParticleShape : uint8_t { Cone, Sphere };
RUNNER_ENUM_NAMES(ParticleShape, Cone, Sphere);
RUNNER_ENUM_NAMES(ParticleBlend, Alpha, Additive, Premultiplied);

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};
RUNNER_REFLECT(ParticleBurst, time, count);

class ParticleSystem : public Component {
    RUNNER_FIELDS(duration_, looping_, playOnEnable_, maxParticles_, startLifetime_, startSpeed_, startSize_,
                  endSize_, startColor_, endColor_, gravity_, rateOverTime_, bursts_, shape_, angle_, radius_,
                  blend_, texture_, bend_);

  public:
    const char* TypeName() const override { return "ParticleSystem"; }

    void Play();
    // Stops emitting; live particles finish their lives (or go at once with clear).
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear();
    // Makes `count` particles now (as many as the pool has room for).
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !live_.empty(); }
    int ParticleCount() const { return static_cast<int>(live_.size()); }

    void SetScale(float scale) { scale_ = scale; }
    float Scale() const { return scale_; }

    float Duration() const { return duration_; }
    void SetDuration(float d) { duration_ = d; }
    bool Looping() const { return looping_; }
    void SetLooping(bool l) { looping_ = l; }
    void SetRateOverTime(float r) { rateOverTime_ = r; }
    std::vector<ParticleBurst>& Bursts() { return bursts_; }
    void SetLifetime(float seconds) { startLifetime_ = seconds; }
    void SetStartSpeed(float s) { startSpeed_ = s; }
    void SetSize(float start, float end) {
        startSize_ = start;
        endSize_ = end;
    }
    void SetColors(const glm::vec4& start, const glm::vec4& end) {
        startColor_ = start;
        endColor_ = end;
    }
    void SetGravity(float g) { gravity_ = g; }
    void SetShape(ParticleShape shape, float angleDegrees, float radius) {
        shape_ = shape;
        angle_ = angleDegrees;
        radius_ = radius;
    }
    // Takes effect the next time the component is enabled.
    void SetMaxParticles(int n) { maxParticles_ = n; }

    // The particles as drawn this frame.
    const ParticleBatch& Batch() const { return batch_; }
    // Adds the batch to `list` when there is something to draw (the render system).
    void AppendTo(DrawList& list, RenderSystem& system);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    friend class RenderSystem;
    struct Live {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float rotation;
    };
    void Simulate(float dt);
    void EmitOne();
    void FillBatch();

    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnEnable_ = true;
    int maxParticles_ = 100;
    float startLifetime_ = 1.0f;
    float startSpeed_ = 3.0f;
    float startSize_ = 0.3f;
    float endSize_ = 0.3f;
    glm::vec4 startColor_{1.0f};
    glm::vec4 endColor_{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity_ = 0.0f;
    float rateOverTime_ = 10.0f;
    std::vector<ParticleBurst> bursts_;
    ParticleShape shape_ = ParticleShape::Cone;
    float angle_ = 25.0f;  // the cone's half angle, degrees
    float radius_ = 0.1f;  // the cone's base or the sphere
    ParticleBlend blend_ = ParticleBlend::Alpha;
    AssetRef<Sprite> texture_;
    bool bend_ = false;

    std::vector<Live> live_;
    ParticleBatch batch_;
    Pcg32 rng_;
    float scale_ = 1.0f;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;  // fraction of a particle owed to the rate
    bool playing_ = false;
    bool seeded_ = false;
    uint32_t generation_ = 0;
    int slot_ = -1;
};

}  // namespace engine
