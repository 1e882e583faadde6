// libFuzzer target: arbitrary bytes read as a template file and as a scene file.
// Beyond "no crash, no exception, no sanitizer report" it checks that a template
// that reads is copied by Instantiate, and that what the writer makes of it reads
// back as a template (when the writer reported nothing it could not express).
// Nested templates and asset references resolve against the test fixtures, so
// "@Pattern/Test/House" and "@Image/Common/Dot" reach real files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/SceneFile.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateWriter.h"

namespace {

enum class Lane { Left, Middle, Right };
RUNNER_ENUM_NAMES(Lane, Left, Middle, Right);

struct Slot {
    glm::vec3 position{0.0f};
    int kind = 0;
    engine::Ref<engine::Node> marker;
};
RUNNER_REFLECT(Slot, position, kind, marker);

class Probe : public engine::Component {
    RUNNER_FIELDS(value);

  public:
    int value = 0;
};

class Mover : public engine::Component {
    RUNNER_FIELDS(speed, lane, tint, turn, label, target, buddy, targets, slots, sprite, spawn, counts,
                  names);

  public:
    float speed = 1.0f;
    Lane lane = Lane::Middle;
    glm::vec4 tint{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::string label;
    engine::Ref<engine::Node> target;
    engine::Ref<Probe> buddy;
    std::vector<engine::Ref<engine::Node>> targets;
    std::vector<Slot> slots;
    engine::AssetRef<engine::Sprite> sprite;
    engine::AssetRef<engine::Template> spawn;
    std::vector<int> counts;
    std::map<std::string, double> names;
};

struct World {
    World() : resources(RUNNER_FUZZ_ASSETS) {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
        engine::RegisterEngineComponents(registry);
        registry.Register<Mover>("Mover");
        registry.Register<Probe>("Probe");
        resources.SetProblemSink([](const engine::AssetProblem&) {});
    }
    engine::Engine engine;
    engine::Resources resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<engine::AssetProblem> problems;
    auto t = engine::Template::Parse(text, "Fuzz", "Fuzz.json", world->resources, problems);
    if (t) {
        if (!problems.empty()) std::abort();  // a template that reads has no problems
        engine::Node* copy = engine::Instantiate(t);
        if (!copy) std::abort();
        world->engine.DestroyImmediate(copy);
        world->engine.RunFrame(0.0);  // lets the start list drop the destroyed copy's entries

        std::vector<engine::AssetProblem> writeProblems;
        const std::string written =
            engine::TemplateWriter::Write(*t->Root(), &world->resources, writeProblems);
        if (writeProblems.empty()) {
            std::vector<engine::AssetProblem> again;
            if (!engine::Template::Parse(written, "Fuzz", "Written.json", world->resources, again))
                std::abort();
        }
    } else if (problems.empty()) {
        std::abort();  // a text that does not read says why
    }

    problems.clear();
    engine::Scene scene("Fuzz");
    const bool built = engine::SceneFile::Parse(text, "Fuzz.json", scene, world->resources, problems);
    if (built != problems.empty()) std::abort();
    return 0;
}
