// Particle emitters: bursts and rate over a cycle, looping, the pool limit,
// stopping, the life of a particle (motion, gravity, size and colour), and the
// scale multiplier the effects use.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 32.0;  // exact in binary, so cycle edges fall on frames

class ParticleSystemTest : public ::testing::Test {
  protected:
    // An emitter that makes nothing until a test says what.
    ParticleSystem* MakeEmitter(bool playOnEnable = true) {
        Node* node = Node::Create("Emitter");
        node->SetActive(false);
        auto* ps = node->AddComponent<ParticleSystem>();
        ps->SetRateOverTime(0.0f);
        ps->SetLifetime(10.0f);
        ps->SetDuration(1.0f);
        if (!playOnEnable) ps->Stop();
        return ps;
    }
    void Start(ParticleSystem* ps) { ps->GetNode()->SetActive(true); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            engine.RunFrame(kFrame);
    }

    Engine engine;
};

TEST_F(ParticleSystemTest, BurstsAndRateFillACycleAndLoopingRepeatsIt) {
    ParticleSystem* ps = MakeEmitter();
    ps->Bursts() = {{0.0f, 5}, {0.5f, 3}};
    ps->SetRateOverTime(8.0f);
    ps->SetLooping(true);
    ps->SetMaxParticles(1000);
    Start(ps);
    EXPECT_EQ(ps->ParticleCount(), 5);  // the burst at 0 fires on play
    Run(0.5);
    EXPECT_EQ(ps->ParticleCount(), 5 + 3 + 4);
    Run(0.5);
    EXPECT_EQ(ps->ParticleCount(), 5 + 3 + 8 + 5);  // the next cycle opened with its burst
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, AOneShotEffectEndsWhenItsParticlesHaveLived) {
    ParticleSystem* ps = MakeEmitter();
    ps->Bursts() = {{0.0f, 6}};
    ps->SetLifetime(0.5f);
    Start(ps);
    Run(0.25);
    EXPECT_EQ(ps->ParticleCount(), 6);
    Run(0.5);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->Batch().particles.empty());
    Run(0.5);
    EXPECT_FALSE(ps->IsPlaying());  // past its one-second cycle
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 6);
}

TEST_F(ParticleSystemTest, TheFullPoolMakesNoMore) {
    ParticleSystem* ps = MakeEmitter();
    ps->SetMaxParticles(4);
    ps->Bursts() = {{0.0f, 10}};
    Start(ps);
    EXPECT_EQ(ps->ParticleCount(), 4);
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndStopWithClearTakesThem) {
    ParticleSystem* ps = MakeEmitter();
    ps->SetRateOverTime(32.0f);
    Start(ps);
    Run(0.25);
    ps->Stop();
    const int left = ps->ParticleCount();
    EXPECT_EQ(left, 8);
    Run(0.25);
    EXPECT_EQ(ps->ParticleCount(), left);
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

// One particle fired straight along the node's forward axis, watched over half its life.
struct LifeCase {
    float scale;
    float gravity;
};
class ParticleLifeTest : public ParticleSystemTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(ParticleLifeTest, ItMovesGrowsAndFadesOverItsLifeAtTheGivenScale) {
    const LifeCase c = GetParam();
    ParticleSystem* ps = MakeEmitter();
    ps->GetNode()->SetPosition({1, 2, 3});
    ps->GetNode()->SetEulerAngles({0, 90, 0});  // forward is +x
    ps->SetShape(ParticleShape::Cone, 0.0f, 0.0f);
    ps->SetStartSpeed(4.0f);
    ps->SetLifetime(1.0f);
    ps->SetSize(0.2f, 0.6f);
    ps->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    ps->SetGravity(c.gravity);
    ps->SetScale(c.scale);
    ps->Bursts() = {{0.0f, 1}};
    Start(ps);
    Run(0.5);
    ASSERT_EQ(ps->Batch().particles.size(), 1u);
    const Particle& p = ps->Batch().particles[0];
    EXPECT_NEAR(p.position.x, 1.0f + 4.0f * c.scale * 0.5f, 1e-3f);
    // Gravity pulls 9.81 * gravity (times the scale) down; stepped per frame, so
    // within a few percent of g t² / 2.
    const float fall = 0.5f * 9.81f * c.gravity * c.scale * 0.25f;
    EXPECT_NEAR(p.position.y, 2.0f - fall, 0.08f * fall + 1e-4f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(p.size, 0.4f * c.scale, 1e-4f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Scales, ParticleLifeTest,
                         ::testing::Values(LifeCase{1.0f, 0.0f}, LifeCase{2.0f, 0.0f}, LifeCase{1.0f, 1.0f},
                                           LifeCase{2.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<LifeCase>& info) {
                             return "scale" + std::to_string(static_cast<int>(info.param.scale)) +
                                    (info.param.gravity > 0.0f ? "WithGravity" : "NoGravity");
                         });

}  // namespace
