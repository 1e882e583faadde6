// The dizzy stars and the shield: they spin while their time runs and shrink
// away in its last half second; the stars never turn inside out.
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;

namespace {

class EffectsTest : public RunnerTest {};

TEST_F(EffectsTest, TheStarsSpinAndShrinkToNothingInTheirLastHalfSecond) {
    StartRunPastStart();
    runner->Touch(1.0f, "LeftCollider");
    auto* stars = player->FindChild("DizzyEffect");
    Frames(10);
    EXPECT_FLOAT_EQ(stars->LocalScale().x, 1.0f);
    EXPECT_GT(std::abs(stars->EulerAngles().y), 1.0f) << "turning about the world's up axis";
    Frames(25);
    EXPECT_LT(stars->LocalScale().x, 0.5f);
    Frames(10);
    EXPECT_GE(stars->LocalScale().x, 0.0f);
    EXPECT_LT(stars->LocalScale().x, 0.01f);
    // A new bump brings them back at full size.
    runner->Touch(1.0f, "LeftCollider");
    EXPECT_FLOAT_EQ(stars->LocalScale().x, 1.0f);
}

TEST_F(EffectsTest, TheShieldShrinksAtTheEndOfATimedShieldOnly) {
    StartRunPastStart();
    auto* shield = player->FindChild("InvincibleEffect");
    runner->InvincibleForTime(2.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(shield->LocalScale().x, 1.0f);
    Frames(10);  // under half a second left
    EXPECT_LT(shield->LocalScale().x, 1.0f);
    runner->StopInvincible();
    // Distance invincibility spins the shield at full size.
    gm->distance = 0.0f;
    runner->InvincibleForDistance(100.0f);
    EXPECT_FLOAT_EQ(shield->LocalScale().x, 1.0f);
    const float yaw = shield->EulerAngles().y;
    Frames(5);
    EXPECT_FLOAT_EQ(shield->LocalScale().x, 1.0f);
    EXPECT_NE(shield->EulerAngles().y, yaw);
}

}  // namespace
