// The character's animator controller from the assets with its behaviours:
// every status reaches its state, one-shot moves hand back to running without
// overwriting a newer request, the roll's capsule and its end, the death
// variants and the once-per-entry death event, the run clip's speed and its
// rare variant, the idle variants and the fitting-room poses.
#include <functional>

#include "platform/core/Random.h"
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;
using engine::KeyCode;

namespace {

// A seed whose first draws satisfy `want`, found with the engine's own generator.
uint64_t SeedWhere(const std::function<bool(engine::Pcg32&)>& want) {
    // Seeds are tried in rising order, so a search finds the same one on each run. The predicate
    // must make its draws with the same calls and ranges as the behaviour under test, or the seed
    // predicts something else. It works on a scratch generator, and the caller still has to pass
    // the seed to Random::InitState.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        engine::Pcg32 g;
        g.Seed(seed);
        if (want(g)) return seed;
    }
    // This marks the test as failed but does not stop it; the caller goes on with seed 0.
    ADD_FAILURE() << "no seed found";
    return 0;
}

// Adds to the runner fixture what the animation tests share: the progress of the state being
// entered, and a death. Most tests press keys or request a status, run a few frames, and compare
// the animator's state with the runner's own status, which can differ while a move plays.
class AnimationStateTest : public RunnerTest {
  protected:
    // The runner's normalized time in the entered state.
    float StateTime() const {
        // During a transition the current state is still the one being left, so its time would say
        // nothing about the move that has just begun.
        auto info = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0)
                                                : animator->GetCurrentAnimatorStateInfo(0);
        return info.normalizedTime;
    }
    void Die() {
        // Only life is changed; the game has to notice it and start the death within the next
        // frames.
        gm->life = 0.0f;
        Frames(3);
    }
};

struct StatusCase {
    AniStatus status;
    std::vector<const char*> states;  // any of them
};

class StatusReachesItsState : public AnimationStateTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusReachesItsState, FromTheStartState) {
    // Outside a run: no behaviour hands the character on.
    Frames(1);
    ASSERT_TRUE(InState("Start"));
    runner->ChangePlayerStatus(GetParam().status, false);
    Frames(4);
    // Jumps and deaths have several variants, so reaching one of the listed states is enough. The
    // airborne death is not listed, because the character is not in a jump here.
    bool found = false;
    for (const char* name : GetParam().states)
        found = found || InState(name);
    EXPECT_TRUE(found) << "status " << static_cast<int>(GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusReachesItsState,
    ::testing::Values(
        StatusCase{AniStatus::Run, {"Running.Run"}}, StatusCase{AniStatus::Roll, {"Roll"}},
        StatusCase{AniStatus::JumpUp, {"Jump.JumpUp01", "Jump.JumpUp02"}},
        StatusCase{AniStatus::JumpRight, {"JumpRight"}},
        StatusCase{AniStatus::JumpLoop, {"Jump.JumpLoop01", "Jump.JumpLoop02"}},
        StatusCase{AniStatus::JumpLeft, {"JumpLeft"}},
        StatusCase{AniStatus::JumpDown, {"Jump.JumpDown01", "Jump.JumpDown02"}},
        StatusCase{AniStatus::Dead, {"DeadBack", "DeadForward", "DeadSpin"}},
        StatusCase{AniStatus::TouchLeft, {"TouchLeft"}}, StatusCase{AniStatus::TouchRight, {"TouchRight"}},
        StatusCase{AniStatus::FlyIn, {"Lobby.FlyIn"}}, StatusCase{AniStatus::Idle, {"Lobby.player_idel"}},
        StatusCase{AniStatus::FlyStart, {"Flying.FlyStart"}},
        StatusCase{AniStatus::FlyEnd, {"Landing.FlyEnd"}}, StatusCase{AniStatus::RaceReady, {"RaceReady"}},
        StatusCase{AniStatus::RaceFinish, {"RaceFinish"}}));

TEST_F(AnimationStateTest, AJumpDuringALaneChangeKeepsTheJump) {
    StartRunPastStart();
    Key(KeyCode::LeftArrow);
    Frames(2);
    ASSERT_TRUE(InState("JumpLeft"));
    // The jump is requested while the lane change still plays. When that move ends it would
    // normally hand back to running, and it must not write Run over the newer JumpUp.
    Key(KeyCode::UpArrow);
    ASSERT_TRUE(FramesUntil([&] { return !InState("JumpLeft"); }, 10));
    EXPECT_EQ(runner->playerStatus, AniStatus::JumpUp);
    EXPECT_TRUE(InState("Jump.JumpUp01") || InState("Jump.JumpUp02"));
}

TEST_F(AnimationStateTest, TheLoopAndLandingFollowTheTakeOffThatPlayed) {
    StartRunPastStart();
    // The parameter picks take-off 02 on the way in, and the seeded draw then sets it to 0. From
    // there on the parameter and the playing clip disagree.
    animator->SetInteger("JumpStatus", 1);
    // The draw on entering the jump machine gives 0; the loop must still match take-off 02.
    engine::Random::InitState(SeedWhere([](engine::Pcg32& g) { return g.Range(0, 2) == 0; }));
    Key(KeyCode::UpArrow);
    Frames(3);
    ASSERT_TRUE(InState("Jump.JumpUp02"));
    EXPECT_EQ(Param("JumpStatus"), 0);
    // A loop chosen by the parameter would now be JumpLoop01. Only one that follows the clip that
    // played gives JumpLoop02.
    ASSERT_TRUE(FramesUntil([&] { return runner->playerStatus == AniStatus::JumpLoop; }, 20));
    Frames(1);
    EXPECT_TRUE(InState("Jump.JumpLoop02"));
    EXPECT_TRUE(FramesUntil([&] { return InState("Running.Run"); }, 40)) << "landing runs again";
}

TEST_F(AnimationStateTest, ARollShrinksTheCapsuleFromAboveAndEndsRunningOnTheGround) {
    StartRunPastStart();
    // The foot is the centre less half the height: 0.88 - 0.8 = 0.08 for the standing capsule.
    const float bottom = capsule->Center().y - 0.5f * capsule->Height();
    Key(KeyCode::DownArrow);
    Frames(2);
    ASSERT_TRUE(InState("Roll"));
    EXPECT_TRUE(runner->isRoll);
    // The animator's request is reset to -1 once the roll is entered, while playerStatus keeps
    // saying Roll until the move ends.
    EXPECT_EQ(Param("AniStatus"), -1) << "the request is consumed";
    EXPECT_EQ(runner->playerStatus, AniStatus::Roll);
    // Twice the radius is the smallest height a capsule can have. The centre has to come down with
    // it, or the foot would lift off and the runner would drop.
    EXPECT_FLOAT_EQ(capsule->Height(), 2.0f * capsule->Radius());
    EXPECT_NEAR(capsule->Center().y - 0.5f * capsule->Height(), bottom, 1e-5f) << "the foot stays put";
    Frames(4);
    EXPECT_LT(player->Position().y, 0.01f) << "no drop while rolling";
    ASSERT_TRUE(FramesUntil([&] { return !InState("Roll"); }, 30));
    EXPECT_EQ(runner->playerStatus, AniStatus::Run);
    EXPECT_TRUE(InState("Running.Run"));
    EXPECT_FALSE(runner->isRoll);
    // The end of the roll must restore both values, height and centre, or the foot would not
    // return to 0.08.
    EXPECT_FLOAT_EQ(capsule->Height(), 1.6f);
    EXPECT_FLOAT_EQ(capsule->Center().y, 0.88f);
}

TEST_F(AnimationStateTest, AForcedRollRestartsTheRoll) {
    StartRunPastStart();
    Key(KeyCode::DownArrow);
    // Lets the first roll get well under way, so that a restart shows as a smaller normalized
    // time.
    Frames(8);
    ASSERT_TRUE(InState("Roll"));
    const float before = StateTime();
    Key(KeyCode::DownArrow);
    Frames(2);
    EXPECT_TRUE(InState("Roll"));
    EXPECT_LT(StateTime(), before);
    // Leaving the old roll must not undo what entering the new one set, so the flag and the small
    // capsule are checked again.
    EXPECT_TRUE(runner->isRoll);
    EXPECT_FLOAT_EQ(capsule->Height(), 2.0f * capsule->Radius());
}

TEST_F(AnimationStateTest, ARollEndingInTheAirFallsIntoTheJumpLoop) {
    StartRunPastStart();
    // Allows a second jump in the air for 10 s, which is longer than the test runs.
    runner->JumpDouble(10.0f);
    Key(KeyCode::UpArrow);
    Frames(5);
    Key(KeyCode::UpArrow);  // the second jump rolls
    Frames(2);
    ASSERT_TRUE(InState("Roll"));
    ASSERT_TRUE(FramesUntil([&] { return !InState("Roll"); }, 30));
    // The roll has to end before the landing; on the ground it would hand over to running instead.
    ASSERT_FALSE(capsule->IsGrounded());
    EXPECT_EQ(runner->playerStatus, AniStatus::JumpLoop);
    EXPECT_TRUE(InState("Jump.JumpLoop01") || InState("Jump.JumpLoop02"));
}

TEST_F(AnimationStateTest, LandingDuringARollKeepsRollingUntilItsEnd) {
    StartRunPastStart();
    Key(KeyCode::UpArrow);
    Frames(4);
    Key(KeyCode::DownArrow);  // drop and roll
    // Touching the ground would normally lead back to running, but the roll has to finish first.
    ASSERT_TRUE(FramesUntil([&] { return capsule->IsGrounded(); }, 10));
    Frames(1);
    EXPECT_TRUE(InState("Roll"));
    EXPECT_EQ(runner->playerStatus, AniStatus::Roll);
    ASSERT_TRUE(FramesUntil([&] { return !InState("Roll"); }, 30));
    EXPECT_EQ(runner->playerStatus, AniStatus::Run);
}

TEST_F(AnimationStateTest, ADeathInTheAirUsesTheAirborneVariantWithoutStagger) {
    StartRunPastStart();
    Key(KeyCode::UpArrow);
    Frames(6);
    ASSERT_GT(player->Position().y, 0.5f);
    // Taken before the death, so even its first frames must not carry the runner on.
    const float z = player->Position().z;
    Die();
    EXPECT_EQ(Param("DeadStatus"), 0);
    EXPECT_EQ(Param("AniStatus"), -1);
    EXPECT_TRUE(FramesUntil([&] { return InState("DeadAir"); }, 5));
    Frames(30);
    EXPECT_FLOAT_EQ(player->Position().z, z);
}

TEST_F(AnimationStateTest, ASecondSideBumpDeathFallsBackWithoutADraw) {
    StartRunPastStart();
    // Stands for two side bumps without needing an obstacle; this count is what selects the fixed
    // backward fall.
    runner->touchTimes = 2;
    const float z = player->Position().z;
    engine::Random::InitState(7);
    Die();
    EXPECT_EQ(Param("DeadStatus"), 1);
    EXPECT_TRUE(FramesUntil([&] { return InState("DeadBack"); }, 5));
    Frames(60);
    // The side push already moved it; the backward stagger belongs to the drawn variant.
    EXPECT_FLOAT_EQ(player->Position().z, z);
    // A fresh generator with the same seed gives the same next number only if the game's generator
    // has not been used since the seeding. DeadStatus 1 was therefore set directly, not drawn by
    // luck.
    engine::Pcg32 untouched;
    untouched.Seed(7);
    EXPECT_EQ(engine::Random::Generator().NextU32(), untouched.NextU32()) << "no variant was drawn";
}

TEST_F(AnimationStateTest, AGroundDeathDrawsAVariantAndOnlyTheFirstStaggers) {
    for (int variant = 1; variant <= 3; ++variant) {
        // Each round needs a new run, since the previous one ended in a death. The seed comes
        // after it, so starting the run cannot use up the draw. Range leaves out its upper end, so
        // 1 to 4 gives variants 1, 2 and 3.
        StartRunPastStart();
        engine::Random::InitState(SeedWhere([&](engine::Pcg32& g) { return g.Range(1, 4) == variant; }));
        const float z = player->Position().z;
        Die();
        EXPECT_EQ(Param("DeadStatus"), variant);
        Frames(60);
        // Variant 1 steps back by about 0.7 over the 60 frames; the other two must stay exactly
        // where they died.
        if (variant == 1)
            EXPECT_NEAR(player->Position().z, z - 0.7f, 0.06f);
        else
            EXPECT_FLOAT_EQ(player->Position().z, z) << "variant " << variant;
    }
}

TEST_F(AnimationStateTest, TheDeathEventFiresOncePerEntry) {
    int dead = 0;
    gm->onPlayerDead.Add([&] { ++dead; });
    StartRunPastStart();
    Die();
    ASSERT_TRUE(FramesUntil([&] { return dead > 0; }, 60));
    // Staying in the death state for three more seconds must not raise the event again.
    Frames(90);
    EXPECT_EQ(dead, 1);
    // Brings the runner back to life in the same run. Leaving the death state raises no event, but
    // it must make the next entry able to raise one.
    gm->life = 1.0f;
    runner->UpdatePlayerAction();
    Frames(10);
    EXPECT_TRUE(InState("Running.Run"));
    EXPECT_EQ(dead, 1);
    Die();
    ASSERT_TRUE(FramesUntil([&] { return dead > 1; }, 60));
    Frames(60);
    EXPECT_EQ(dead, 2);
}

TEST_F(AnimationStateTest, TheRunClipSpeedsUpWithTheRun) {
    StartRunPastStart();
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.0f);
    gm->speed = 15.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.7f);
}

class AnimationOutsideRunTest : public AnimationStateTest {
  protected:
    // The run behaviour adapts the clip only in the run scene, so the same speed of 15 that gives
    // 1.7 there has to leave RunSpeed at 1 here.
    const char* SceneName() const override { return "ScenePlayground"; }
};

TEST_F(AnimationOutsideRunTest, TheRunClipKeepsItsOwnSpeedOutsideTheRunScene) {
    gm->speed = 15.0f;
    runner->ChangePlayerStatus(AniStatus::Run, false);
    Frames(5);
    ASSERT_TRUE(InState("Running.Run"));
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.0f);
}

TEST_F(AnimationStateTest, TheRareRunIsDrawnOncePerEntryBelowOneInTwenty) {
    // First draw just under 0.05: the rare variant plays, and the run resumes after it.
    StartRunPastStart();
    // The draw is kept just under the limit, between 0.04 and 0.05, so a noticeably lower limit
    // would fail the test too.
    engine::Random::InitState(SeedWhere([](engine::Pcg32& g) {
        const float r = g.Value();
        return r >= 0.04f && r < 0.05f;
    }));
    runner->ChangePlayerStatus(AniStatus::Run, true);
    animator->Play("Start");  // enter the run state afresh under the seed
    ASSERT_TRUE(FramesUntil([&] { return InState("Running.Run"); }, 5));
    // The rare run does not cut in at once: on entry the flag is still clear, and the variant
    // follows later.
    EXPECT_FALSE(animator->GetBool("RunStatus"));
    ASSERT_TRUE(FramesUntil([&] { return InState("RunRare"); }, 30));
    ASSERT_TRUE(FramesUntil([&] { return InState("Running.Run"); }, 60));
    EXPECT_FALSE(animator->GetBool("RunStatus")) << "cleared on entering the run again";
}

TEST_F(AnimationStateTest, NoSecondDrawInTheSameEntry) {
    // First draw just over 0.05, second under it: a draw per pass would pick the rare run.
    StartRunPastStart();
    engine::Random::InitState(SeedWhere([](engine::Pcg32& g) {
        const float first = g.Value();
        // The second draw is taken only when the first one fits. That does no harm, as the next
        // seed starts with a new generator.
        return first >= 0.05f && first < 0.1f && g.Value() < 0.05f;
    }));
    runner->ChangePlayerStatus(AniStatus::Run, true);
    animator->Play("Start");
    ASSERT_TRUE(FramesUntil([&] { return InState("Running.Run"); }, 5));
    // Long enough for a draw per pass to reach the second number, which lies under 0.05 and would
    // start the rare run.
    Frames(70);  // three passes of the run clip
    EXPECT_TRUE(InState("Running.Run"));
    EXPECT_FALSE(animator->GetBool("RunStatus"));
}

TEST_F(AnimationStateTest, EachIdleEntryPicksTheVariantThatFollows) {
    for (int variant = 0; variant <= 1; ++variant) {
        engine::Random::InitState(SeedWhere([&](engine::Pcg32& g) { return g.Range(0, 2) == variant; }));
        // Going through the run first makes the second round enter the idle state anew; staying in
        // it would give no new draw.
        runner->ChangePlayerStatus(AniStatus::Run, false);
        Frames(3);
        runner->ChangePlayerStatus(AniStatus::Idle, false);
        ASSERT_TRUE(FramesUntil([&] { return InState("Lobby.player_idel"); }, 10));
        EXPECT_EQ(Param("IdleStatus"), variant);
        Frames(62);  // past the end of the first pass
        // Checks both outcomes: variant 1 must have moved on to the second idle clip, and variant
        // 0 must not have.
        EXPECT_EQ(InState("player_idel02"), variant == 1);
    }
}

TEST_F(AnimationStateTest, AFittingRoomPoseSettlesIntoTheIdlePose) {
    // The idle status stays in force while the pose plays, so the pose has to hold against it and
    // then settle into idle by itself.
    runner->ChangePlayerStatus(AniStatus::Idle, false);
    Frames(10);
    runner->PlayAnimation(PlayerController::player_leftjump);
    Frames(2);
    EXPECT_TRUE(InState("player_leftjump")) << "a pose the idle request does not cut short";
    EXPECT_TRUE(FramesUntil([&] { return InState(PlayerController::player_idel); }, 30));
}

}  // namespace
