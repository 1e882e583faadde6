#pragma once
// Shared by the animation tests: a fresh engine with one character node and its
// animator, controllers from JSON strings, and a behaviour that writes what it is
// told into a journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/BehaviourRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"

namespace animtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The machine path hashes that Recorder instances received, in order.
inline std::vector<int>& MachineHashes() {
    static std::vector<int> hashes;
    return hashes;
}

// Writes "<tag>.enter", "<tag>.exit", "<tag>.machineEnter", "<tag>.machineExit"
// (updates are counted, not written, to keep journals short).
class Recorder : public engine::StateMachineBehaviour {
  public:
    RUNNER_FIELDS(tag);
    std::string tag = "?";
    int updates = 0;

    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        Journal().push_back(tag + ".enter");
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        Journal().push_back(tag + ".exit");
    }
    void OnStateMachineEnter(engine::Animator&, int hash) override {
        MachineHashes().push_back(hash);
        Journal().push_back(tag + ".machineEnter");
    }
    void OnStateMachineExit(engine::Animator&, int hash) override {
        MachineHashes().push_back(hash);
        Journal().push_back(tag + ".machineExit");
    }
};

inline std::shared_ptr<const engine::AnimatorController> LoadController(const std::string& json,
                                                                        const std::string& name = "test") {
    std::string error;
    auto c = engine::AnimatorController::LoadFromText(json, name, {}, &error);
    EXPECT_TRUE(c) << error;
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        MachineHashes().clear();
        engine::BehaviourRegistry::Register<Recorder>("Recorder");
        character = engine::Node::Create("Character");
        animator = character->AddComponent<engine::Animator>();
    }

    void Use(const std::string& json) {
        controller = LoadController(json);
        ASSERT_TRUE(controller);
        animator->SetController(controller);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0 / 30);
    }
    // The short name of the layer's current state ("" when none).
    std::string Current(int layer = 0) const { return NameOf(animator->GetCurrentAnimatorStateInfo(layer)); }
    std::string Next(int layer = 0) const { return NameOf(animator->GetNextAnimatorStateInfo(layer)); }
    std::string NameOf(const engine::AnimatorStateInfo& info) const {
        if (!info.valid) return "";
        for (const auto& s : controller->States())
            if (s.fullPathHash == info.fullPathHash) return s.name;
        return "?";
    }

    engine::Engine engine;
    engine::Node* character = nullptr;
    engine::Animator* animator = nullptr;
    std::shared_ptr<const engine::AnimatorController> controller;
};

}  // namespace animtest
