// The racers as the scene shows them: what each simulated event turns into on
// the racer's body (the animation's status and state, and back to running when
// the move has played out), its effects (dizzy after a hit, the sprint's
// streaks, the speed-up chevrons, all gone at the finish), the run clip's
// pace following the racer's speed, and what the racers wear: the role model
// dressed in equipment, template 0 for a role beyond the templates, the
// runner's own parts taken off, and an opponent's one item of each part.
#include <set>

#include "growth/RoleController.h"
#include "platform/core/Random.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "race/RacerDressing.h"
#include "race/UIRace.h"
#include "run/runner/PlayerController.h"
#include "tests/race/RaceSceneFixture.h"

using namespace race_test;

namespace {

// The pace multiplier the racer's body runs with: 1 at the normal speed of 8, less after a hit, 12
// / 8 = 1.5 in a sprint. The animator is used unchecked, so the racer must have a body.
float RunSpeed(const RacePlayer* r) { return r->GetAnimator()->GetFloat("RunSpeed"); }

}  // namespace

// One event and what the body makes of it. It is brought on either by an input at a given race
// frame or by an item the racer runs into, so a case fills one of the two lists and leaves the
// other empty.
struct EventCase {
    const char* what;
    std::vector<RaceItemData> items;
    std::vector<RaceInput> inputs;
    AniStatus status;                 // the status the event asks for
    std::vector<const char*> states;  // the body plays one of them
    bool backToRun;                   // the body returns to running by itself
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase; without it a failing case would be printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class RacerEventTest : public RaceSceneTest, public ::testing::WithParamInterface<EventCase> {};

// Waits in two stages: first for the simulated event to set the status, then for the animator to
// follow it into a state. A failure so tells whether the event or the animation went missing.
TEST_P(RacerEventTest, TheEventPlaysOnTheBodyAndHandsBackToRunning) {
    const EventCase& c = GetParam();
    OneSection fixture(c.items);
    RacePlayer* r = MakeRacer(fixture.course, true);
    ASSERT_NE(r->GetAnimator(), nullptr);
    // Laid into the record before the start, so that the simulation meets each input when it
    // reaches that race frame.
    r->Sim().Record().inputs = c.inputs;
    // Engine frames only: the world is not stepped yet, so the body has to come to the ready pose
    // without the race running.
    Frames(2);
    EXPECT_TRUE(InState(r, "RaceReady")) << "before the start";
    Start(fixture.course, {r});
    // The result is dropped on purpose; the check below repeats the condition and carries the
    // message.
    RaceUntil([&] { return InState(r, "Running.Run"); }, 30);
    EXPECT_TRUE(InState(r, "Running.Run")) << "at the start";
    ASSERT_TRUE(RaceUntil([&] { return r->playerStatus == c.status; }, 300)) << c.what;
    // The body gets 10 display frames, a third of a second, to follow the status. InState counts a
    // state from the start of its cross-fade, so the move need not be fully blended in.
    const bool played = RaceUntil(
        [&] {
            for (const char* s : c.states)
                if (InState(r, s)) return true;
            return false;
        },
        10);
    EXPECT_TRUE(played) << c.what;
    // Both must hold at once: the status alone could return to Run while the body is still stuck
    // in the move. The finish is left out because its pose stays.
    if (c.backToRun) {
        EXPECT_TRUE(RaceUntil([&] { return r->playerStatus == AniStatus::Run && InState(r, "Running.Run"); }, 90))
            << c.what << " never ran again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, RacerEventTest,
    ::testing::Values(
        EventCase{"lane change left", {}, {{30, VirtualInputType::Left}}, AniStatus::JumpLeft, {"JumpLeft"}, true},
        EventCase{"lane change right", {}, {{30, VirtualInputType::Right}}, AniStatus::JumpRight, {"JumpRight"}, true},
        EventCase{"jump", {}, {{30, VirtualInputType::Jump}}, AniStatus::JumpUp,
                  {"Jump.JumpUp01", "Jump.JumpUp02"}, true},
        EventCase{"roll", {}, {{30, VirtualInputType::Roll}}, AniStatus::Roll, {"Roll"}, true},
        EventCase{"side bump", {Item(RaceItemKind::Obstacle, 0.0f, 12.0f, 1.0f, "RightCollider")}, {},
                  AniStatus::TouchRight, {"TouchRight"}, true},
        EventCase{"finish", {Item(RaceItemKind::FinishLine, 0.0f, 10.0f, 4.0f, "FinishLine")}, {},
                  AniStatus::RaceFinish, {"RaceFinish"}, false}));

// The waits follow the order of a jump: off the ground, into the loop, down again, running. Each
// starts where the last one ended, so a stage that comes too late runs into its frame limit.
TEST_F(RaceSceneTest, AJumpGoesThroughTheAirAndLandsRunning) {
    OneSection fixture({});
    RacePlayer* r = MakeRacer(fixture.course, true);
    r->Sim().Record().inputs = {{30, VirtualInputType::Jump}};
    Start(fixture.course, {r});
    ASSERT_TRUE(RaceUntil([&] { return !r->IsGrounded(); }, 60));
    EXPECT_TRUE(RaceUntil([&] { return InState(r, "Jump.JumpLoop01") || InState(r, "Jump.JumpLoop02"); }, 30));
    EXPECT_FALSE(r->IsGrounded()) << "the loop plays in the air";
    ASSERT_TRUE(RaceUntil([&] { return r->IsGrounded(); }, 60));
    EXPECT_TRUE(RaceUntil([&] { return InState(r, "Running.Run"); }, 15));
}

TEST_F(RaceSceneTest, AHitShowsTheStarsAndPadsAndSprintsShowTheirEffectsUntilTheyEnd) {
    // A wall in the middle lane, a speed-up pad, a bean worth a full sprint, the finish.
    OneSection fixture({Item(RaceItemKind::Obstacle, 0.0f, 6.0f, 2.0f, "Block"),
                        Item(RaceItemKind::AcceleratorUp, 0.0f, 14.0f, 0.1f, {}, 0.2f),
                        Item(RaceItemKind::EnergyBean, 0.0f, 20.0f, 0.6f, {}, 5.0f),
                        Item(RaceItemKind::FinishLine, 0.0f, 60.0f, 4.0f, "FinishLine")});
    // The items stand at z 6, 14, 20 and 60, so the racer meets them one at a time and each effect
    // can be checked before the next begins.
    RacePlayer* r = MakeRacer(fixture.course, true);
    Start(fixture.course, {r});
    ASSERT_TRUE(RaceUntil([&] { return r->Sim().State().hits == 1; }, 120));
    // RaceUntil returns as soon as the simulation has changed; one more frame gives the scene time
    // to show it.
    RaceFrame();
    EXPECT_TRUE(r->DizzyShown());
    EXPECT_LT(RunSpeed(r), 1.0f) << "slowed after the hit";
    ASSERT_TRUE(RaceUntil([&] { return r->Sim().State().speedState == SpeedState::SpeedUp; }, 120));
    RaceFrame();
    EXPECT_TRUE(r->SpeedUpEffectShown());
    // 15 display frames are half a second, well over the 6 frames that 0.2 s takes.
    EXPECT_TRUE(RaceUntil([&] { return !r->SpeedUpEffectShown(); }, 15)) << "a pad lasts 0.2 s";
    ASSERT_TRUE(RaceUntil([&] { return r->Sim().CanSprint(); }, 120));
    // The frame at which the energy suffices is not known beforehand, so the sprint is recorded
    // during the race, for the next race frame, as the current one has already been stepped.
    r->Sim().RecordInput(r->Sim().State().currentFrame + 1, VirtualInputType::Sprint);
    ASSERT_TRUE(RaceUntil([&] { return r->Sim().State().isSprint; }, 5));
    RaceFrame();
    EXPECT_TRUE(r->SprintEffectShown());
    EXPECT_FLOAT_EQ(RunSpeed(r), 1.5f) << "the legs go at the sprint's 12 over 8";
    ASSERT_TRUE(RaceUntil([&] { return r->Sim().IsFinished(); }, 300));
    RaceFrame();
    EXPECT_FALSE(r->SprintEffectShown()) << "the finish puts the sprint out";
    EXPECT_FALSE(r->SpeedUpEffectShown());
    EXPECT_TRUE(RaceUntil([&] { return InState(r, "RaceFinish"); }, 10));
}

TEST_F(RaceSceneTest, OnThePodiumAFinishedRacerCheersAndKeepsCheering) {
    OneSection fixture({Item(RaceItemKind::FinishLine, 0.0f, 10.0f, 4.0f, "FinishLine")});
    RacePlayer* r = MakeRacer(fixture.course, true);
    Start(fixture.course, {r});
    ASSERT_TRUE(RaceUntil([&] { return InState(r, "RaceFinish"); }, 300));
    r->StandAt(UIRace::kPodiumOffsets[0]);
    r->PlayAnimation("RaceWin", UIRace::kPodiumCrossfade);
    // From here on only the engine runs; the race is no longer stepped, so nothing but the
    // animation moves the body.
    Frames(1);
    EXPECT_TRUE(InState(r, "RaceWin"));
    Node* hips = r->Body() ? r->Body()->FindDeep("Hips") : nullptr;
    ASSERT_NE(hips, nullptr);
    // The finish status still stands: it must not pull the body back to the
    // finish pose (its any-state transition) while the cheer loops.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        ASSERT_TRUE(InState(r, "RaceWin")) << "frame " << i;
        low = std::min(low, hips->LocalPosition().y);
        high = std::max(high, hips->LocalPosition().y);
    }
    // InState would also accept a cross-fade from the cheer into itself; this shows that none is
    // under way at the end.
    EXPECT_FALSE(r->GetAnimator()->IsInTransition(0));
    EXPECT_EQ(r->playerStatus, AniStatus::RaceFinish);
    EXPECT_GT(high - low, 0.2f) << "the cheer jumps";
}

TEST_F(RaceSceneTest, ARoleNumberBeyondTheTemplatesWearsTemplateZero) {
    // A role inside 0 to count - 1 keeps its number, one outside it on either side gets 0, and
    // with no templates at all the answer is -1.
    struct Case {
        int role, count, expected;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 0}, {99, 3, 0}, {-1, 3, 0}, {0, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(RacerDressing::TemplateIndex(c.role, c.count), c.expected) << c.role;

    const int roles = RoleController::Instance().RoleCount();
    ASSERT_GE(roles, 2);
    OneSection fixture({});
    RacePlayer* beyond = MakeRacer(fixture.course, true, roles + 4);
    RacePlayer* zero = MakeRacer(fixture.course, false, 0);
    ASSERT_NE(beyond->Body(), nullptr);
    EXPECT_EQ(beyond->Body()->Name(), zero->Body()->Name());
    EXPECT_EQ(beyond->Body()->Name(), RoleController::Instance().GetRoleModel(0)->Name());
    EXPECT_NE(beyond->GetAnimator(), nullptr);
}

TEST_F(RaceSceneTest, ARacerWearsItsEquipmentWithoutTheRunnersParts) {
    // Counted before the racer is made, as the baseline for the comparison further down.
    const size_t touchHandlers = engine::GestureRecognizer::Instance().HandlerCount(engine::GestureEvent::TouchStart);
    OneSection fixture({});
    RacePlayer* r = MakeRacer(fixture.course, false, 1, {101, 201, 301});
    // Gives a runner's controller left on the body the frames to wake and take the touches, which
    // the handler count would then show.
    Frames(2);
    Node* body = r->Body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetComponent<PlayerController>(), nullptr);
    for (const char* part : {"MagnetCollision", "GoldRotation", "ObstacleMove", "InvincibleEffect", "DoubleEffect"})
        EXPECT_EQ(body->FindChild(part), nullptr) << part;
    for (const char* worn : {"Equip_101", "Equip_201", "Equip_301"}) {
        Node* model = body->FindChild(worn);
        ASSERT_NE(model, nullptr) << worn;
        // On the body's own skeleton, which its animation moves (not the model's hidden copy).
        std::vector<engine::SkinnedMeshRenderer*> skins;
        model->GetComponentsInChildren(skins, true);
        ASSERT_FALSE(skins.empty()) << worn;
        for (const auto& bone : skins.front()->Bones()) {
            ASSERT_NE(bone.Get(), nullptr) << worn;
            EXPECT_TRUE(bone->IsChildOf(body->FindChild("Root_ALL"))) << worn << " hangs on " << bone->Path();
        }
    }
    // The runner's controller never woke to take the touches.
    EXPECT_EQ(engine::GestureRecognizer::Instance().HandlerCount(engine::GestureEvent::TouchStart), touchHandlers);
    EXPECT_EQ(r->Role(), 1);

    // A fixed seed makes the draws the same on every run, so the spread checked below cannot fail
    // by chance.
    engine::Random::InitState(9);
    std::set<int> parts;
    for (int i = 0; i < 50; ++i) {
        const std::vector<int> ids =
            RacerDressing::OpponentEquips([](int lo, int hi) { return engine::Random::Range(lo, hi); });
        ASSERT_EQ(ids.size(), RacerDressing::kOpponentEquipRanges.size());
        // The id at place k belongs to range k, whose upper end is exclusive: a range of 5 to 8
        // would allow 5, 6 and 7.
        for (size_t k = 0; k < ids.size(); ++k) {
            const auto [lo, hi] = RacerDressing::kOpponentEquipRanges[k];
            EXPECT_GE(ids[k], lo);
            EXPECT_LT(ids[k], hi);
            parts.insert(ids[k]);
        }
    }
    // A draw stuck on one value would leave just one id for each range, however many rounds are
    // made.
    EXPECT_GT(parts.size(), 30u) << "the draws spread over the ranges";
}

TEST_F(RaceSceneTest, AGhostFadesItsClothesTooAndComesBackAsItWasMade) {
    OneSection fixture({});
    RacePlayer* r = MakeRacer(fixture.course, false, 0, {101, 401});
    std::vector<engine::SkinnedMeshRenderer*> skins;
    r->GetNode()->GetComponentsInChildren(skins, true);
    ASSERT_FALSE(skins.empty());
    // Shader and colour are kept from before the fade, since an alpha of 1 has to bring back both
    // and not merely make the transparent material opaque.
    const engine::ShaderKind made = skins.front()->Shader();
    const glm::vec4 colour = skins.front()->Parts().front().color;
    r->SetTransparent(0.25f);
    EXPECT_EQ(skins.front()->Shader(), engine::ShaderKind::Transparent);
    EXPECT_FLOAT_EQ(skins.front()->Parts().front().color.a, 0.25f);
    r->SetTransparent(1.0f);
    EXPECT_EQ(skins.front()->Shader(), made);
    EXPECT_EQ(skins.front()->Parts().front().color, colour);
}
