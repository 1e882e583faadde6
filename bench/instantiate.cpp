// Instantiate from a parsed, cached template of 50 nodes and 100 components (a
// root, 7 groups of 6, every node with a component holding a reference, a colour,
// a string and a list, and a small one), into an active parent so that Awake and
// OnEnable run as in the game. Target: 50 us per copy. Destroying the copies is
// measured apart. Reports the heap allocations per copy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

class Spinner : public Component {
    RUNNER_FIELDS(speed, tint, label, target, path);

  public:
    float speed = 1.0f;
    glm::vec4 tint{1.0f};
    std::string label;
    Ref<Node> target;
    std::vector<glm::vec3> path;
    void Awake() override { benchmark::DoNotOptimize(target.Get()); }
};

class Counter : public Component {
    RUNNER_FIELDS(value);

  public:
    int value = 0;
    void OnEnable() override { ++value; }
};

std::string NodeText(const std::string& name, const std::string& target, const std::string& children) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [1, 2, 3]}, "components": [)" +
           R"({"type": "Spinner", "fields": {"speed": 2, "tint": "#ff8000", "label": "a label longer than SSO",)" +
           R"( "target": ")" + target + R"(", "path": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]]}},)" +
           R"({"type": "Counter", "fields": {"value": 3}}])" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// 1 root + 7 groups + 7 x 6 leaves = 50 nodes, two components each.
std::string TemplateText() {
    std::string groups;
    for (int g = 0; g < 7; ++g) {
        std::string leaves;
        for (int l = 0; l < 6; ++l) {
            if (l) leaves += ",";
            leaves += NodeText("Leaf" + std::to_string(l), "#Group" + std::to_string(g), "");
        }
        if (g) groups += ",";
        groups += NodeText("Group" + std::to_string(g), "#Group" + std::to_string(g) + "/Leaf0", leaves);
    }
    std::string root = NodeText("Root", "#Group3/Leaf5", groups);
    return R"({"kind": "template",)" + root.substr(1);
}

struct Setup {
    Setup() : resources(std::filesystem::path("no-assets")) {
        ComponentRegistry::Instance().Register<Spinner>("Spinner");
        ComponentRegistry::Instance().Register<Counter>("Counter");
        std::vector<AssetProblem> problems;
        prototype = Template::Parse(TemplateText(), "Bench", "Bench.json", resources, problems);
        if (!prototype || prototype->NodeCount() != 50 || prototype->ComponentCount() != 100) std::abort();
        parent = Node::Create("Parent");
    }
    Engine engine;
    Resources resources;
    std::shared_ptr<Template> prototype;
    Node* parent = nullptr;
};

// Copies are destroyed in batches, outside the timing, with a frame on each side
// so that the start list and the update list stay short as in a game.
void Flush(Setup& s, std::vector<Node*>& made) {
    s.engine.RunFrame(0.01);
    for (Node* n : made)
        s.engine.DestroyImmediate(n);
    made.clear();
    s.engine.RunFrame(0.01);
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Setup s;
    std::vector<Node*> made;
    made.reserve(64);
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = engine::test::AllocationCounter::Total();
        made.push_back(Instantiate(s.prototype, s.parent));
        allocs += engine::test::AllocationCounter::Total() - before;
        if (made.size() == 64) {
            state.PauseTiming();
            Flush(s, made);
            state.ResumeTiming();
        }
    }
    Flush(s, made);
    state.counters["allocs/copy"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLiveCopy(benchmark::State& state) {
    Setup s;
    Node* live = Instantiate(s.prototype, s.parent);
    std::vector<Node*> made;
    made.reserve(64);
    for (auto _ : state) {
        made.push_back(Instantiate(live, s.parent));
        if (made.size() == 64) {
            state.PauseTiming();
            Flush(s, made);
            state.ResumeTiming();
        }
    }
    Flush(s, made);
}
BENCHMARK(BM_InstantiateLiveCopy)->Unit(benchmark::kMicrosecond);

void BM_DestroyCopy(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        state.PauseTiming();
        Node* n = Instantiate(s.prototype, s.parent);
        s.engine.RunFrame(0.01);
        state.ResumeTiming();
        s.engine.DestroyImmediate(n);
    }
}
BENCHMARK(BM_DestroyCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
