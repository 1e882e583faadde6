// Transitions of the animator's state machine: each condition kind, triggers,
// exit times, any-state transitions, cross-fades, interruptions, Play, state
// names and playback speed.
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/platform/anim/AnimatorFixture.h"

using namespace engine;
using animtest::AnimatorTest;
using animtest::Journal;

namespace {

// Builds a controller with one parameter P and two states, where A leads to B under the given
// condition. The condition text is pasted as it is into the JSON array, so it must be a valid
// object that names P itself. B has no way out, so once the move has happened it stays visible.
std::string TwoStates(const std::string& paramType, const std::string& condition) {
    return R"({"parameters": [{"name": "P", "type": ")" + paramType + R"("}],
      "layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [)" +
           condition + R"(]}]},
        {"name": "B"}]}}]})";
}

}  // namespace

// Runs every row on a newly loaded controller: one frame to enter A, then the setter, then one
// more frame in which the transition either fires or does not.
TEST_F(AnimatorTest, EachConditionKindDecidesTheTransition) {
    struct Case {
        const char* type;
        const char* condition;
        std::function<void(Animator&)> set;
        // Whether the single frame after the setter must end in B.
        bool moves;
    };
    // Rows come in pairs around each boundary. Greater and Less are strict: with a threshold of 3,
    // the value 3 stays in A while 4 or 2 moves. The floats compared with Equals and NotEqual,
    // 0.25 and 0, have exact binary forms, so no rounding blurs the result.
    const Case cases[] = {
        {"int", R"({"parameter": "P", "mode": "Equals", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"int", R"({"parameter": "P", "mode": "Equals", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 4); }, false},
        {"int", R"({"parameter": "P", "mode": "NotEqual", "threshold": 0})",
         [](Animator& a) { a.SetInteger("P", 0); }, false},
        {"int", R"({"parameter": "P", "mode": "NotEqual", "threshold": 0})",
         [](Animator& a) { a.SetInteger("P", -1); }, true},
        {"int", R"({"parameter": "P", "mode": "Greater", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 3); }, false},
        {"int", R"({"parameter": "P", "mode": "Greater", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 4); }, true},
        {"int", R"({"parameter": "P", "mode": "Less", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 3); }, false},
        {"int", R"({"parameter": "P", "mode": "Less", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 2); }, true},
        {"float", R"({"parameter": "P", "mode": "Greater", "threshold": 0.5})",
         [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"float", R"({"parameter": "P", "mode": "Greater", "threshold": 0.5})",
         [](Animator& a) { a.SetFloat("P", 0.51f); }, true},
        {"float", R"({"parameter": "P", "mode": "Less", "threshold": -0.5})",
         [](Animator& a) { a.SetFloat("P", -0.6f); }, true},
        {"float", R"({"parameter": "P", "mode": "Equals", "threshold": 0.25})",
         [](Animator& a) { a.SetFloat("P", 0.25f); }, true},
        {"float", R"({"parameter": "P", "mode": "NotEqual", "threshold": 0})",
         [](Animator& a) { a.SetFloat("P", 0.0f); }, false},
        {"bool", R"({"parameter": "P", "mode": "If"})", [](Animator& a) { a.SetBool("P", true); }, true},
        {"bool", R"({"parameter": "P", "mode": "If"})", [](Animator& a) { a.SetBool("P", false); }, false},
        {"bool", R"({"parameter": "P", "mode": "IfNot"})", [](Animator& a) { a.SetBool("P", true); }, false},
        {"bool", R"({"parameter": "P", "mode": "IfNot"})", [](Animator& a) { a.SetBool("P", false); }, true},
        {"trigger", R"({"parameter": "P", "mode": "If"})", [](Animator& a) { a.SetTrigger("P"); }, true},
        {"trigger", R"({"parameter": "P", "mode": "If"})", [](Animator& a) { a.ResetTrigger("P"); }, false},
        {"trigger", R"({"parameter": "P", "mode": "IfNot"})", [](Animator& a) { a.SetTrigger("P"); }, false},
    };
    for (const Case& c : cases) {
        Use(TwoStates(c.type, c.condition));
        Frames(1);
        // Less 3 already holds for P's starting value of 0, so this also checks that the first
        // frame only enters A and takes no transition yet.
        ASSERT_EQ(Current(), "A") << c.condition;
        c.set(*animator);
        Frames(1);
        EXPECT_EQ(Current(), c.moves ? "B" : "A") << c.type << " " << c.condition;
    }
}

// The trigger must be cleared by the move it causes; otherwise B's own transition would see it and
// lead straight back.
TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatFires) {
    // A and B lead to each other on the same trigger: one SetTrigger moves once.
    Use(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "B", "transitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]}}]})");
    Frames(1);
    animator->SetTrigger("Go");
    // A pending trigger can be read like a bool, which lets the test see it set here and cleared
    // after the move.
    EXPECT_TRUE(animator->GetBool("Go"));
    Frames(1);
    EXPECT_EQ(Current(), "B");
    EXPECT_FALSE(animator->GetBool("Go"));
    // Five is odd on purpose for the check below: if the trigger stayed set and the states swapped
    // once a frame, the run would end on A.
    Frames(5);
    EXPECT_EQ(Current(), "B");

    // Set by hash and reset by name: B is kept only if both forms reach the same parameter.
    animator->SetTrigger(NameHash("Go"));
    animator->ResetTrigger("Go");
    Frames(1);
    EXPECT_EQ(Current(), "B");
}

TEST_F(AnimatorTest, ExitTimeIsReachedOncePerPassOnLoopsAndOnceAfterwardsOtherwise) {
    // States without clip last one second, so a frame advances 1/30.
    struct Case {
        bool loop;
        float exitTime;
        int flagAt;      // the frame before which the bool condition becomes true; -1: no condition
        int expectedAt;  // the frame whose step moves to B
    };
    // After n frames A stands at n/30. An exit time of 0.55 is 16.5 frames, so step 17 is the
    // first past it. For the looping 0.45 row, the flag arrives after that pass's exit point, and
    // 1.45 is 43.5 frames, hence 44. The exit time 1.55 is passed at frame 47 and still counts
    // when the flag comes at 50.
    const Case cases[] = {
        {false, 0.55f, -1, 17},                         // 16.5 frames
        {true, 0.55f, -1, 17},  {true, 0.45f, 21, 44},  // flag at 0.7 has missed 0.45: the next pass, at 1.45
        {false, 0.45f, 21, 21},                         // not looping: any time past 0.45 will do
        {true, 1.55f, 50, 50},                          // past 1: once reached, it stays reached
    };
    for (const Case& c : cases) {
        // The text starts with a comma because it follows the exitTime value inside the same JSON
        // object. Without a flag the conditions are left out, so the exit time alone decides.
        const std::string conditions =
            c.flagAt < 0 ? "" : R"(, "conditions": [{"parameter": "Flag", "mode": "If"}])";
        Use(R"({"parameters": [{"name": "Flag", "type": "bool"}],
          "layers": [{"name": "Base", "stateMachine": {"states": [
            {"name": "A", "loop": )" +
            std::string(c.loop ? "true" : "false") + R"(, "transitions": [{"to": "B", "exitTime": )" +
            std::to_string(c.exitTime) + conditions + R"(}]},
            {"name": "B"}]}}]})");
        // This frame enters A at time 0, so that frame n of the loop below ends at n/30.
        Frames(1);
        int movedAt = -1;
        // Stops at the first frame that shows B. The limit of 60 lies beyond the latest expected
        // frame, and a move that never comes leaves -1, which matches no row.
        for (int frame = 1; frame <= 60 && movedAt < 0; ++frame) {
            // Set before the step, so the same frame can already act on it.
            if (frame == c.flagAt) animator->SetBool("Flag", true);
            Frames(1);
            if (Current() == "B") movedAt = frame;
        }
        EXPECT_EQ(movedAt, c.expectedAt) << "loop " << c.loop << " exitTime " << c.exitTime;
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsReenterOnlyWhenAllowed) {
    Use(R"({"parameters": [{"name": "X", "type": "int"}],
      "layers": [{"name": "Base", "stateMachine": {
        "anyStateTransitions": [
          {"to": "B", "conditions": [{"parameter": "X", "mode": "Equals", "threshold": 1}]},
          {"to": "C", "conditions": [{"parameter": "X", "mode": "Equals", "threshold": 2}], "canTransitionToSelf": true},
          {"to": "M", "conditions": [{"parameter": "X", "mode": "Equals", "threshold": 3}]}],
        "states": [
          {"name": "A"},
          {"name": "B", "behaviours": [{"type": "Recorder", "tag": "B"}]},
          {"name": "C", "behaviours": [{"type": "Recorder", "tag": "C"}]}],
        "stateMachines": [{"name": "M", "states": [
          {"name": "M1", "transitions": [{"to": "M2", "exitTime": 0.2}]},
          {"name": "M2"}]}]}}]})");
    Frames(1);
    animator->SetInteger("X", 1);
    // X stays 1 for all five frames, so the condition keeps holding; a single B.enter shows that B
    // is not entered again from itself.
    Frames(5);
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.enter"}));

    Journal().clear();
    animator->SetInteger("X", 2);
    // C allows a transition to itself and X stays 2, so each of the three frames enters C once:
    // first from B, then twice from C.
    Frames(3);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"B.exit", "C.enter", "C.exit", "C.enter", "C.exit", "C.enter"}));

    // A machine as destination is not re-entered from a state inside it.
    animator->SetInteger("X", 3);
    Frames(1);
    EXPECT_EQ(Current(), "M1");
    // Ten frames are 0.33 s, past M1's exit time of 0.2, while X is still 3. Entering M anew each
    // frame would keep M1 at its start and M2 would never be reached.
    Frames(10);
    EXPECT_EQ(Current(), "M2");
}

TEST_F(AnimatorTest, CrossFadesLastTheirDuration) {
    // A's clip is 0.6 s long, so a normalized duration of 0.5 is 0.3 s: 9 frames.
    const std::string json = R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "clip": {"length": 0.6, "loop": true}, "transitions": [
          {"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0.5}]},
        {"name": "B"}, {"name": "C"}]}}]})";
    struct Case {
        const char* what;
        std::function<void(Animator&)> start;
        const char* next;
        // Frames stepped after the fade has started until it is over.
        int frames;
        // Normalized time of the destination when the fade starts. C has no clip and lasts one
        // second, so an offset of 0.5 s reads as 0.5.
        float nextStart;
    };
    // The first two rows measure the duration in lengths of A: 0.5 × 0.6 s × 30 = 9 frames. The
    // fixed-time rows give seconds: 0.2 × 30 = 6 and 1.5 × 30 = 45, whatever A's length.
    const Case cases[] = {
        {"normalized transition", [](Animator& a) { a.SetTrigger("Go"); }, "B", 9, 0.0f},
        {"CrossFade", [](Animator& a) { a.CrossFade("B", 0.5f); }, "B", 9, 0.0f},
        {"CrossFadeInFixedTime", [](Animator& a) { a.CrossFadeInFixedTime("B", 0.2f); }, "B", 6, 0.0f},
        // 45 frame times summed in float fall just short of 1.5: still 45 frames.
        {"CrossFadeInFixedTime long", [](Animator& a) { a.CrossFadeInFixedTime("B", 1.5f); }, "B", 45, 0.0f},
        {"CrossFadeInFixedTime with offset", [](Animator& a) { a.CrossFadeInFixedTime("C", 0.2f, 0, 0.5f); },
         "C", 6, 0.5f},
    };
    for (const Case& c : cases) {
        Use(json);
        Frames(3);
        c.start(*animator);
        // Read from the row's label: labels beginning with "Cross" are calls that start the fade
        // at once, without a frame. A new row must keep to this, or the frame count will be off by
        // one.
        const bool byCode = std::string(c.what).rfind("Cross", 0) == 0;
        if (!byCode) Frames(1);  // a transition starts in the step that sees the trigger
        ASSERT_TRUE(animator->IsInTransition(0)) << c.what;
        // While a fade runs, the source remains the current state and the destination is reported
        // as the next one.
        EXPECT_EQ(Current(), "A") << c.what;
        EXPECT_EQ(Next(), c.next) << c.what;
        EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, c.nextStart) << c.what;
        int frames = 0;
        // The limit ends the loop if a fade never finishes; the count of 100 then fails the
        // comparison below.
        while (animator->IsInTransition(0) && frames < 100) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(Current(), c.next) << c.what;
        EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid) << c.what;
    }
}

TEST_F(AnimatorTest, InterruptionDecidesWhatMayCutACrossFadeShort) {
    // A fades to B over 1 s; 5 frames in, trigger T asks B for C and A for D. The
    // state whose transition fires is the one faded out of next.
    struct Case {
        const char* interruption;
        int enteredAfter;  // frames after T was set
        const char* current;
        const char* next;
    };
    // T stays set until a transition uses it, so with "none" it waits out the remaining 30 - 5 =
    // 25 frames. The other two rows act in the very next step. The following fades have a length
    // of their own, so their destination can still be seen through Next() after that step.
    const Case cases[] = {
        {"none", 25, "B", "C"},  // waits for the fade's 30th frame, then B moves on at once
        {"nextState", 1, "B", "C"},
        {"currentState", 1, "A", "D"},
    };
    for (const Case& c : cases) {
        Use(R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "T", "type": "trigger"}],
          "layers": [{"name": "Base", "stateMachine": {"states": [
            {"name": "A", "transitions": [
              {"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 1, "fixedDuration": true,
               "interruption": ")" +
            std::string(c.interruption) + R"("},
              {"to": "D", "conditions": [{"parameter": "T", "mode": "If"}], "duration": 0.5}]},
            {"name": "B", "transitions": [{"to": "C", "conditions": [{"parameter": "T", "mode": "If"}], "duration": 0.5}]},
            {"name": "C"}, {"name": "D"}]}}]})");
        Frames(1);
        animator->SetTrigger("Go");
        // The first of these frames sees Go and starts the fade; the other five advance it.
        Frames(6);
        animator->SetTrigger("T");
        int frames = 0;
        // The pair is checked before each step, so the count is the number of frames after T was
        // set. Both names are needed, since A is already current while it fades to B.
        while (Current() != c.current || Next() != c.next) {
            // Giving up leaves the count at 41, which no row expects.
            if (++frames > 40) break;
            Frames(1);
        }
        EXPECT_EQ(frames, c.enteredAfter) << c.interruption;
    }
}

TEST_F(AnimatorTest, PlayRestartsAStateAndFindsItByAnyName) {
    Use(R"({"layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "behaviours": [{"type": "Recorder", "tag": "A"}]}],
        "stateMachines": [{"name": "Jump", "states": [{"name": "Up"}]}]}}]})");
    Frames(10);
    // The first of the ten frames enters A at time 0, and only the nine after it advance it.
    ASSERT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 9.0f / 30, 1e-4);
    // Drops the A.enter written when the state was first entered.
    Journal().clear();

    EXPECT_TRUE(animator->Play("A"));
    // Playing the state that is already current leaves and enters it again, and does so inside the
    // call, before any frame runs.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.exit", "A.enter"}));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // The third argument is the normalized start: 0.25 plus three frames of 1/30 gives 0.35.
    EXPECT_TRUE(animator->Play("A", 0, 0.25f));
    Frames(3);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-4);

    // The short name, the full path, the path without the layer, and the layer with the short name
    // must all find the same state.
    for (const char* name : {"Up", "Base.Jump.Up", "Jump.Up", "Base.Up"}) {
        // Goes back to A first, so that each spelling really has to change the state.
        ASSERT_TRUE(animator->Play("A"));
        EXPECT_TRUE(animator->Play(name)) << name;
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        for (const char* alias : {"Up", "Base.Jump.Up", "Jump.Up", "Base.Up"})
            EXPECT_TRUE(info.IsName(alias)) << alias;
        EXPECT_FALSE(info.IsName("Base.Jump"));
        EXPECT_FALSE(info.IsName("A"));
        // The hash is taken from the full dotted path, whichever spelling was played.
        EXPECT_EQ(info.fullPathHash, NameHash("Base.Jump.Up"));
        EXPECT_EQ(info.shortNameHash, NameHash("Up"));
    }
    // An unknown name and a layer that does not exist both return false and leave the current
    // state, Up, in place.
    EXPECT_FALSE(animator->Play("Down"));
    EXPECT_FALSE(animator->Play("A", 3));
    EXPECT_EQ(Current(), "Up");
}

TEST_F(AnimatorTest, PlaybackSpeedScalesNormalizedTime) {
    struct Case {
        float stateSpeed;
        float multiplier;
        float animatorSpeed;
        float timeScale;
        float after10Frames;
    };
    // The four factors multiply: ten frames advance the state by 10/30 × state speed × multiplier
    // × animator speed × time scale. The second row gives 10/30 × 2 × 1.5 = 1.0, which is not
    // wrapped to 0 although the state loops.
    const Case cases[] = {
        {1, 1, 1, 1, 10.0f / 30}, {2, 1.5f, 1, 1, 1.0f},       {1, 1, 0, 1, 0.0f},
        {1, 1, 1, 0, 0.0f},       {1, 2, 0.5f, 1, 10.0f / 30},
    };
    for (const Case& c : cases) {
        Use(R"({"parameters": [{"name": "Mul", "type": "float", "default": 1}],
          "layers": [{"name": "Base", "stateMachine": {"states": [
            {"name": "Run", "loop": true, "speedParameter": "Mul", "speed": )" +
            std::to_string(c.stateSpeed) + "}]}}]}");
        // Mul belongs to the controller, so it can be set only once that is loaded. Both speeds
        // are set in every pass because the same animator serves all rows.
        animator->SetFloat("Mul", c.multiplier);
        animator->SetSpeed(c.animatorSpeed);
        // Enters the state at normal time scale, so the ten frames below are the only ones that
        // count.
        Frames(1);
        Time::SetTimeScale(c.timeScale);
        Frames(10);
        // The time scale is shared by the whole process, so it goes back to 1 before the next row
        // or test runs.
        Time::SetTimeScale(1);
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, c.after10Frames, 1e-4) << c.stateSpeed << " " << c.multiplier;
        // Only the parameter's value is reported here, not the product of all speeds.
        EXPECT_EQ(info.speedMultiplier, c.multiplier);
    }
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndIgnored) {
    Use(TwoStates("int", R"({"parameter": "P", "mode": "Equals", "threshold": 1})"));
    int warnings = 0;
    // Counts only warnings that mention Speed, so anything logged about P below does not affect
    // the count.
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn && line.find("Speed") != std::string::npos) ++warnings;
    });
    for (int i = 0; i < 3; ++i)
        animator->SetFloat("Speed", 1.0f);
    animator->SetFloat("P", 1.0f);  // P is an int: the wrong kind changes nothing
    // The capture refers to a local variable and must be removed before the test returns. Doing it
    // here also keeps the last read of Speed out of the count.
    Log::SetCapture(nullptr);
    EXPECT_EQ(warnings, 1);
    // Still the starting value: the float 1.0 was not converted, though it would fit an int.
    EXPECT_EQ(animator->GetInteger("P"), 0);
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
}
