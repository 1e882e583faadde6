#pragma once
// Components and a fixture shared by the template tests: Mover carries one field of
// every kind the codec handles (numbers, an enum, a colour, strings, node and
// component references, lists of them, nested records, asset references); Probe is
// small and counts its lifecycle calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/AssetRef.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

namespace templates_test {

inline std::vector<std::string> journal;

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
    const char* TypeName() const override { return "Probe"; }
    void Awake() override { journal.push_back(GetNode()->Name() + ".Probe.Awake"); }
    void OnEnable() override { journal.push_back(GetNode()->Name() + ".Probe.OnEnable"); }
    void Start() override { journal.push_back(GetNode()->Name() + ".Probe.Start"); }
};

class Mover : public engine::Component {
    RUNNER_FIELDS(speed, lane, tint, label, target, buddy, targets, slots, sprite, spawn, counts);

  public:
    float speed = 1.0f;
    Lane lane = Lane::Middle;
    glm::vec4 tint{1.0f};
    std::string label;
    engine::Ref<engine::Node> target;
    engine::Ref<Probe> buddy;
    std::vector<engine::Ref<engine::Node>> targets;
    std::vector<Slot> slots;
    engine::AssetRef<engine::Sprite> sprite;
    engine::AssetRef<engine::Template> spawn;
    std::vector<int> counts;

    const char* TypeName() const override { return "Mover"; }
    // Records what it sees of its references when it wakes: they must be in place.
    void Awake() override {
        journal.push_back(GetNode()->Name() + ".Mover.Awake target=" + (target ? target->Name() : "null") +
                          " buddy=" + (buddy ? std::to_string(buddy->value) : "null"));
    }
};

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(RUNNER_SOURCE_DIR) / "tests/platform/data_templates/fixtures";
}
inline std::filesystem::path FixtureAssets() {
    return FixtureRoot() / "assets";
}

inline void RegisterTestComponents(engine::ComponentRegistry& registry) {
    registry.Register<Mover>("Mover");
    registry.Register<Probe>("Probe");
}

// A fresh engine with the test components, and a loader of the fixture assets
// whose problems are collected instead of logged.
class TemplatesFixture : public ::testing::Test {
  protected:
    TemplatesFixture() : resources(FixtureAssets()) {
        journal.clear();
        RegisterTestComponents(engine::ComponentRegistry::Instance());
        resources.SetProblemSink([this](const engine::AssetProblem& p) { problems.push_back(p); });
    }

    engine::Engine engine;
    engine::Resources resources;
    std::vector<engine::AssetProblem> problems;
};

}  // namespace templates_test
