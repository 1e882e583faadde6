// Animator cost per display frame: 30 characters of 15 bones, each playing a
// controller of 20 states (clips keying every bone, three transitions per state
// plus three any-state transitions, three behaviours per state), cross-fading
// from state to state, with requests from game code now and then. Measured with pose sampling and without
// (the headless case). Reports microseconds per frame for all 30 and the heap allocations per frame in the
// steady state (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/anim/AnimationSettings.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BehaviourRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

constexpr int kCharacters = 30;
constexpr int kStates = 20;

const char* const kBones[] = {"Hips",
                              "Hips/Spine",
                              "Hips/Spine/Chest",
                              "Hips/Spine/Chest/Neck",
                              "Hips/Spine/Chest/Neck/Head",
                              "Hips/Spine/Chest/ArmL",
                              "Hips/Spine/Chest/ArmL/ForeArmL",
                              "Hips/Spine/Chest/ArmL/ForeArmL/HandL",
                              "Hips/Spine/Chest/ArmR",
                              "Hips/Spine/Chest/ArmR/ForeArmR",
                              "Hips/Spine/Chest/ArmR/ForeArmR/HandR",
                              "Hips/LegL",
                              "Hips/LegL/ShinL",
                              "Hips/LegR",
                              "Hips/LegR/ShinR"};

// Like the run state: a once-per-entry check near the end, a parameter write.
class OnceNearEnd : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { armed = true; }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int) override {
        if (armed && info.normalizedTime >= 0.95f) {
            armed = false;
            a.SetBool(runStatus, !a.GetBool(runStatus));
        }
    }
    bool armed = false;
    int32_t runStatus = NameHash("RunStatus");
};

// Like the run speed: a float parameter written every frame.
class SpeedWriter : public StateMachineBehaviour {
  public:
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int) override {
        a.SetFloat(runSpeed, 1.0f + 0.1f * info.normalizedTime);
    }
    int32_t runSpeed = NameHash("RunSpeed");
};

// Like the jump and roll states: a component of the character looked up on entry.
class ComponentUser : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { owner = a.GetNode(); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { benchmark::DoNotOptimize(owner); }
    Node* owner = nullptr;
};

// Game code asking for states now and then, as the runner does on swipes: an
// any-state request for a frame, and a trigger.
class Driver : public Component {
  public:
    explicit Driver(int phase) : frame(phase) {}
    void Update() override {
        ++frame;
        if (!animator) animator = GetComponent<Animator>();
        if (frame % 90 == 0) animator->SetInteger(aniStatus, 100 + (frame / 90) % 3);
        if (frame % 90 == 1) animator->SetInteger(aniStatus, 0);
        if (frame % 70 == 0) animator->SetTrigger(hit);
    }
    int frame;
    Animator* animator = nullptr;
    int32_t aniStatus = NameHash("AniStatus");
    int32_t hit = NameHash("Hit");
};

std::string ClipJson(int state) {
    const float length = 0.5f + 0.05f * static_cast<float>(state);
    std::string j = "{\"length\": " + std::to_string(length) +
                    ", \"loop\": " + (state % 2 ? "true" : "false") + ", \"curves\": [";
    for (size_t b = 0; b < std::size(kBones); ++b) {
        const std::string L = std::to_string(length);
        const std::string H = std::to_string(length / 2);
        const std::string a = std::to_string(10 + state + static_cast<int>(b));
        j += std::string(b ? "," : "") + "{\"path\": \"" + kBones[b] +
             "\", \"position\": [[0, 0, 0.1, 0], [" + H + ", 0, 0.2, 0], [" + L +
             ", 0, 0.1, 0]], \"rotation\": [[0, 0, 0, 0], [" + H + ", " + a + ", 0, 5], [" + L +
             ", 0, 0, 0]]}";
    }
    return j + "]}";
}

std::string ControllerJson() {
    std::string j =
        R"({"parameters": [{"name": "AniStatus", "type": "int"}, {"name": "RunSpeed", "type": "float",
      "default": 1}, {"name": "RunStatus", "type": "bool"}, {"name": "Hit", "type": "trigger"}],
      "layers": [{"name": "Base", "stateMachine": {"anyStateTransitions": [)";
    for (int k = 0; k < 3; ++k)
        j += std::string(k ? "," : "") + R"({"to": "S)" + std::to_string(k * 5) +
             R"(", "conditions": [{"parameter": "AniStatus", "mode": "Equals", "threshold": )" +
             std::to_string(100 + k) + "}], \"duration\": 0.1}";
    j += "], \"states\": [";
    for (int s = 0; s < kStates; ++s) {
        const std::string next = "S" + std::to_string((s + 1) % kStates);
        const std::string skip = "S" + std::to_string((s + 7) % kStates);
        j += std::string(s ? "," : "") + "{\"name\": \"S" + std::to_string(s) +
             "\", \"clip\": " + ClipJson(s) +
             ", \"speedParameter\": \"RunSpeed\", \"behaviours\": [{\"type\": \"OnceNearEnd\"}, {\"type\": "
             "\"SpeedWriter\"}, {\"type\": \"ComponentUser\"}], \"transitions\": [" +
             R"({"to": ")" + skip +
             R"(", "conditions": [{"parameter": "Hit", "mode": "If"}], "duration": 0.2},)" + R"({"to": ")" +
             skip + R"(", "conditions": [{"parameter": "AniStatus", "mode": "Greater", "threshold": 50},)" +
             R"({"parameter": "AniStatus", "mode": "Less", "threshold": 60}]},)" + R"({"to": ")" + next +
             R"(", "exitTime": 1.0, "duration": 0.15}]})";
    }
    return j + "]}}]}";
}

void BM_AnimatorFrame(benchmark::State& state) {
    const bool sample = state.range(0) != 0;
    BehaviourRegistry::Register<OnceNearEnd>("OnceNearEnd");
    BehaviourRegistry::Register<SpeedWriter>("SpeedWriter");
    BehaviourRegistry::Register<ComponentUser>("ComponentUser");
    Engine e;
    AnimationSettings::Current().samplePoses = sample;
    auto controller = AnimatorController::LoadFromText(ControllerJson(), "bench");
    if (!controller) {
        state.SkipWithError("the controller did not load");
        return;
    }
    for (int c = 0; c < kCharacters; ++c) {
        Node* root = Node::Create("Character" + std::to_string(c));
        for (const char* path : kBones) {
            std::string p(path);
            const size_t slash = p.rfind('/');
            Node* parent = slash == std::string::npos ? root : root->Find(p.substr(0, slash));
            Node::Create(p.substr(slash == std::string::npos ? 0 : slash + 1), parent);
        }
        auto* animator = root->AddComponent<Animator>();
        animator->SetController(controller);
        animator->Play(NameHash("S" + std::to_string(c % kStates)), 0, 0.03f * static_cast<float>(c));
        root->AddComponent<Driver>(c * 3);
    }
    // Long enough for every state, fade and behaviour path to have run once.
    for (int i = 0; i < 600; ++i)
        e.RunFrame(1.0 / 30);
    uint64_t before = engine::test::AllocationCounter::Total();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        e.RunFrame(1.0 / 30);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(engine::test::AllocationCounter::Total() - before) / frames;
    state.counters["us/frame(30)"] = us / frames;
}
BENCHMARK(BM_AnimatorFrame)->ArgName("sample")->Arg(1)->Arg(0);

void BM_EmptyFrame(benchmark::State& state) {
    Engine e;
    for (auto _ : state)
        e.RunFrame(1.0 / 30);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
