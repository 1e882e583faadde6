// State behaviours: the order of their callbacks across states and sub-state
// machines, the normalized time they see, fields from the controller file,
// components found on the animated node, and what they may do to the animator
// from inside a callback.
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/anim/AnimatorFixture.h"

using namespace engine;
using animtest::AnimatorTest;
using animtest::Journal;
using animtest::MachineHashes;

namespace {

// Runs behaviours inside an Animator and checks what their callbacks saw, did and in which order.
// The probes are named in the inline controllers, so BehaviourTest registers them before any Use.
// The animator creates the instances itself, so results go through static storage: the Journal,
// MachineHashes, the entries of TimeProbe and the replacement of SwapController. Is(n) writes the
// condition "S equals n", and BehaviourTest::Step fires it by setting S, running one frame and
// comparing the Journal.
std::string Is(int value) {
    return R"([{"parameter": "S", "mode": "Equals", "threshold": )" + std::to_string(value) + "}]";
}

// Keeps the normalized times of every update, one list per entry of its state.
class TimeProbe : public StateMachineBehaviour {
  public:
    // Shared by all instances, since each Use makes new ones. A test must clear it before counting
    // entries of its own.
    static std::vector<std::vector<float>>& Entries() {
        static std::vector<std::vector<float>> entries;
        return entries;
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        // Opens the list that OnStateUpdate appends to; an update without an earlier enter would
        // call back() on an empty vector.
        Entries().emplace_back();
        enteredAt = info.normalizedTime;
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
        Entries().back().push_back(info.normalizedTime);
    }
    // Starts at -1, so a value of 0 proves that the enter callback ran.
    float enteredAt = -1.0f;
};

// The character's capsule, as the roll state shrinks it.
class Capsule : public Component {
  public:
    float height = 2.0f;
};

// Like a roll state: shrinks the capsule on entry, consumes the request, and
// gives the height back on exit.
class RollProbe : public StateMachineBehaviour {
  public:
    // Saves the height before shrinking it. The saved value lasts until OnStateExit, so two
    // entries without an exit between them would save 0 and lose the real height.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        Journal().push_back("Roll.enter");
        capsule = animator.GetNode()->GetComponent<Capsule>();
        // Without a capsule the request in S is left standing too, and the exit changes nothing.
        if (!capsule) return;
        saved = capsule->height;
        capsule->height = 0.0f;
        // No condition asks for -1. If S stayed at 2, a transition that may lead to its own state
        // could restart the roll again and again.
        animator.SetInteger("S", -1);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {
        Journal().push_back("Roll.exit");
        if (capsule) capsule->height = saved;
    }
    Ref<Capsule> capsule;
    float saved = 0.0f;
};

// The controller file gives the number, so "variant": 1 means Second.
enum class Variant { First, Second };

class FieldProbe : public StateMachineBehaviour {
  public:
    // These are the members a controller file can fill, covering float, int, bool, string, enum
    // and double. The file's key for ratio_ is "ratio", without the underscore.
    RUNNER_FIELDS(speed, count, enabled, label, variant, ratio_);
    float speed = 0.0f;
    int count = 0;
    bool enabled = false;
    std::string label;
    Variant variant = Variant::First;
    // A default other than zero, so that a rejected value can be told from one that was read as 0.
    double ratio_ = 0.5;
};

// Plays "Idle" once its state reaches 0.95, as the fitting-room poses do.
class PlayIdleAtEnd : public StateMachineBehaviour {
  public:
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int) override {
        // A threshold and not an equality, because frames step over the exact value: at 30 a
        // second, a one-second state goes from 0.933 to 0.967.
        if (info.normalizedTime >= 0.95f) animator.Play("Idle");
    }
};

// Swaps the animator's controller from inside its own enter callback.
class SwapController : public StateMachineBehaviour {
  public:
    // The animator creates the behaviour, so the test cannot hand the controller to an instance;
    // it must be set here before the state is entered.
    static std::shared_ptr<const AnimatorController>& Replacement() {
        static std::shared_ptr<const AnimatorController> c;
        return c;
    }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetController(Replacement());
    }
};

class BehaviourTest : public AnimatorTest {
  protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        // Static storage outlives a test, so entries of an earlier one are dropped here.
        TimeProbe::Entries().clear();
        BehaviourRegistry::Register<TimeProbe>("TimeProbe");
        BehaviourRegistry::Register<RollProbe>("RollProbe");
        BehaviourRegistry::Register<FieldProbe>("FieldProbe");
        BehaviourRegistry::Register<PlayIdleAtEnd>("PlayIdleAtEnd");
        BehaviourRegistry::Register<SwapController>("SwapController");
    }
    // Expects exactly these callbacks from one frame, so an extra or missing one fails as well. S
    // keeps its value afterwards unless a behaviour changes it.
    void Step(int s, std::vector<std::string> expected) {
        Journal().clear();
        animator->SetInteger("S", s);
        Frames(1);
        EXPECT_EQ(Journal(), expected) << "S = " << s;
    }
};

}  // namespace

TEST_F(BehaviourTest, CallbacksRunInOrderAcrossSubStateMachines) {
    Use(R"({"parameters": [{"name": "S", "type": "int"}],
      "layers": [{"name": "Base", "stateMachine": {
        "anyStateTransitions": [{"to": "Dead", "conditions": )" +
        Is(8) + R"(}],
        "states": [{"name": "Idle", "behaviours": [{"type": "Recorder", "tag": "Idle"}],
                    "transitions": [{"to": "Jump", "conditions": )" +
        Is(1) + R"(}]}],
        "stateMachines": [
          {"name": "Jump", "behaviours": [{"type": "Recorder", "tag": "Jump"}], "states": [
            {"name": "Up", "behaviours": [{"type": "Recorder", "tag": "Up"}],
             "transitions": [{"to": "Loop", "conditions": )" +
        Is(2) + R"(}]},
            {"name": "Loop", "behaviours": [{"type": "Recorder", "tag": "Loop"}],
             "transitions": [{"exit": true, "conditions": )" +
        Is(3) + R"(}]}]},
          {"name": "Dead", "behaviours": [{"type": "Recorder", "tag": "Dead"}], "stateMachines": [
            {"name": "Inner", "behaviours": [{"type": "Recorder", "tag": "Inner"}],
             "states": [{"name": "D1", "behaviours": [{"type": "Recorder", "tag": "D1"}]}]}]}]}}]})");
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Idle.enter"}));
    // The transition names the machine Jump, not a state. The machine's own callback comes first,
    // then its first state, Up, is entered.
    Step(1, {"Idle.exit", "Jump.machineEnter", "Up.enter"});
    // Moving between two states of the same machine calls no machine callbacks.
    Step(2, {"Up.exit", "Loop.enter"});
    Step(3, {"Loop.exit", "Jump.machineExit", "Idle.enter"});  // exit: back to the root's entry
    Step(1, {"Idle.exit", "Jump.machineEnter", "Up.enter"});
    // Forgets the visits so far, so that the hashes below come from the next step alone.
    MachineHashes().clear();
    // The any-state transition leaves from the inside out, state before machine, and enters from
    // the outside in, ending at the innermost state.
    Step(8, {"Up.exit", "Jump.machineExit", "Dead.machineEnter", "Inner.machineEnter", "D1.enter"});
    // One hash for each machine callback of that step, in the same order: Jump left, Dead and
    // Inner entered. The hash is taken from the full path, starting with the layer's name.
    EXPECT_EQ(MachineHashes(),
              (std::vector<int>{NameHash("Base.Jump"), NameHash("Base.Dead"), NameHash("Base.Dead.Inner")}));
    // S still equals 8, so without this rule the any-state transition would restart D1 every
    // frame.
    Step(8, {});  // already inside the destination machine
    EXPECT_EQ(Current(), "D1");
}

TEST_F(BehaviourTest, EveryEntrySeesNormalizedTimeCross095Once) {
    // "Once" does not loop and leaves at its end; "Cycle" loops and leaves after
    // 2.5 passes, with cross-fades both ways. Both run for 5 s at 30 frames a second.
    struct Case {
        const char* state;
        const char* clip;
        float exitTime;
        const char* fade;
    };
    // The exit times are in normalized units: 2.5 means two and a half passes of the clip. The
    // last row is the one with a fade, in both directions.
    const Case cases[] = {
        {"Once", R"("clip": {"length": 0.5, "loop": false})", 1.0f, "0"},
        {"Cycle", R"("clip": {"length": 0.5, "loop": true})", 2.5f, "0"},
        {"Faded", R"("clip": {"length": 0.4, "loop": false})", 1.0f, "0.25"},
    };
    for (const Case& c : cases) {
        TimeProbe::Entries().clear();
        Use(std::string(R"({"layers": [{"name": "Base", "stateMachine": {"states": [
            {"name": "S", )") +
            c.clip + R"(, "behaviours": [{"type": "TimeProbe"}],
             "transitions": [{"to": "Other", "exitTime": )" +
            std::to_string(c.exitTime) + R"(, "duration": )" + c.fade + R"(}]},
            {"name": "Other", "transitions": [{"to": "S", "exitTime": 0.1, "duration": )" +
            c.fade + "}]}]}}]}");
        Frames(150);
        const auto& entries = TimeProbe::Entries();
        // The loop below skips the last entry, so three entries leave at least two complete ones
        // to check.
        ASSERT_GE(entries.size(), 3u) << c.state;
        float highest = 0.0f;
        // Written as e + 1 < size, because size() - 1 would wrap around for an empty list.
        for (size_t e = 0; e + 1 < entries.size(); ++e) {  // the last entry may still be playing
            int crossings = 0;
            float prev = 0.0f;
            for (float t : entries[e]) {
                // Counts upward steps over 0.95. A looping state still gives one, because its
                // normalized time runs on past 1 instead of wrapping; a wrapped time would cross
                // again on the second pass.
                crossings += prev < 0.95f && t >= 0.95f;
                highest = std::max(highest, t);
                prev = t;
            }
            EXPECT_EQ(crossings, 1) << c.state << " entry " << e;
        }
        EXPECT_GE(highest, c.exitTime) << c.state << ": the state saw its final time before it was left";
        // Reads the latest entry: coming back to a state starts its time at 0, also when it is
        // faded in.
        EXPECT_EQ(animator->GetBehaviour<TimeProbe>()->enteredAt, 0.0f);
    }
}

TEST_F(BehaviourTest, ARollThatRestartsItselfGivesTheCapsuleBack) {
    // The old entry exits before the new one enters, so the saved height is never
    // overwritten by the shrunk one.
    character->AddComponent<Capsule>();
    // The roll can be entered again from itself, through canTransitionToSelf, and otherwise leaves
    // for Run at the end of its half-second clip.
    Use(R"({"parameters": [{"name": "S", "type": "int"}],
      "layers": [{"name": "Base", "stateMachine": {
        "anyStateTransitions": [{"to": "Roll", "conditions": )" +
        Is(2) + R"(, "canTransitionToSelf": true, "duration": 0.1}],
        "states": [{"name": "Run"},
                   {"name": "Roll", "clip": {"length": 0.5}, "behaviours": [{"type": "RollProbe"}],
                    "transitions": [{"to": "Run", "exitTime": 1, "duration": 0.1}]}]}}]})");
    Frames(1);
    Step(2, {"Roll.enter"});
    EXPECT_EQ(character->GetComponent<Capsule>()->height, 0.0f);
    EXPECT_EQ(animator->GetInteger("S"), -1);  // the request was consumed
    // Five frames are about 0.17 s of the 0.5 s clip, so the restart comes in the middle of the
    // roll.
    Frames(5);
    // The exit puts the height back to 2, then the enter saves 2 and sets 0. The other way round,
    // the enter would save 0 and the capsule would never grow again.
    Step(2, {"Roll.exit", "Roll.enter"});
    EXPECT_EQ(character->GetComponent<Capsule>()->height, 0.0f);
    // One second, enough for the rest of the clip and the 0.1 fade to Run.
    Frames(30);
    EXPECT_EQ(Current(), "Run");
    EXPECT_EQ(character->GetComponent<Capsule>()->height, 2.0f);
}

TEST_F(BehaviourTest, FieldsComeFromTheFileAndEachAnimatorHasItsOwnInstances) {
    // The ratio has the wrong type, bogus is not a field and NotRegistered is an unknown type:
    // three mistakes that cost a warning each but do not stop the load.
    const std::string json = R"({"layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "behaviours": [
          {"type": "FieldProbe", "speed": 8.5, "count": 3, "enabled": true, "label": "hi", "variant": 1,
           "ratio": "wide", "bogus": 1},
          {"type": "NotRegistered"}]}]}}]})";
    std::vector<std::string> warnings;
    // Listens during Use alone, since that is when the fields are filled; the callback refers to a
    // local vector.
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) warnings.push_back(line);
    });
    Use(json);
    Log::SetCapture(nullptr);
    auto* probe = animator->GetBehaviour<FieldProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->speed, 8.5f);
    EXPECT_EQ(probe->count, 3);
    EXPECT_TRUE(probe->enabled);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->variant, Variant::Second);
    EXPECT_EQ(probe->ratio_, 0.5);  // a string does not fit a number: the default stays
    EXPECT_EQ(warnings.size(), 3u);
    // Looks for each text in all the warnings, so their order does not matter.
    for (const char* expected : {"field 'ratio'", "no field 'bogus'", "'NotRegistered' of state 'Base.A'"}) {
        bool found = false;
        for (const std::string& w : warnings)
            found = found || w.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << expected;
    }
    Frames(3);  // the unregistered behaviour is left out, the state still plays
    EXPECT_EQ(Current(), "A");

    // A second animator on the very same controller: the controller is shared, but behaviours hold
    // state such as a saved height, so each animator needs its own.
    auto* other = Node::Create("Other")->AddComponent<Animator>();
    other->SetController(controller);
    ASSERT_NE(other->GetBehaviour<FieldProbe>(), nullptr);
    EXPECT_NE(other->GetBehaviour<FieldProbe>(), probe);
}

TEST_F(BehaviourTest, PlayFromAnUpdateCallbackWinsOverTheTransitionOfThatStep) {
    // Both ways out of Pose open at 0.95: its transition to Other, and the Play("Idle") of its
    // second behaviour.
    Use(R"({"layers": [{"name": "Base", "stateMachine": {"defaultState": "Pose", "states": [
        {"name": "Idle", "behaviours": [{"type": "Recorder", "tag": "Idle"}]},
        {"name": "Other", "behaviours": [{"type": "Recorder", "tag": "Other"}]},
        {"name": "Pose", "behaviours": [{"type": "Recorder", "tag": "Pose"}, {"type": "PlayIdleAtEnd"}],
         "transitions": [{"to": "Other", "exitTime": 0.95}]}]}}]})");
    Frames(29);  // entered, then 28 frames: 0.933
    EXPECT_EQ(Current(), "Pose");
    Journal().clear();
    // This frame reaches 0.967, where both apply at once.
    Frames(1);
    // Other must not appear, not even briefly: the update callback runs before the transition is
    // taken, and its Play replaces it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Pose.exit", "Idle.enter"}));
    EXPECT_EQ(Current(), "Idle");
    // Idle was entered in this step and gets none of the step's time.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(BehaviourTest, AControllerSwappedInsideACallbackTakesOverAfterTheStep) {
    // Set before the step that enters B, because the enter callback reads it.
    SwapController::Replacement() = animtest::LoadController(
        R"({"layers": [{"name": "Other", "stateMachine": {"states": [{"name": "Fresh"}]}}]})");
    Use(R"({"parameters": [{"name": "S", "type": "int"}],
      "layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": )" +
        Is(1) + R"(}]},
        {"name": "B", "behaviours": [{"type": "SwapController"}, {"type": "Recorder", "tag": "B"}]}]}}]})");
    Frames(1);
    // SwapController stands before the Recorder in B's list, so a swap done on the spot would lose
    // "B.enter".
    Step(1, {"B.enter"});  // the rest of B's callbacks still ran on the old controller
    EXPECT_EQ(animator->Controller(), SwapController::Replacement().get());
    // Keeps the fixture's controller the same as the one the animator now plays, before the
    // current state is asked for.
    controller = SwapController::Replacement();
    // The new controller starts afresh and needs a frame to enter its first state.
    Frames(1);
    EXPECT_EQ(Current(), "Fresh");
    // Releases the static reference, which would otherwise keep the controller alive after the
    // test.
    SwapController::Replacement().reset();
}
