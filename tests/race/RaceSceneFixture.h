#pragma once
// Shared by the race scene's tests: a fresh engine with the game's components
// and assets and an empty scene holding a race root with the track builder;
// racers are made on nodes of their own and stepped by a RaceWorld through the
// race frames that fall due in each display frame of 1/30 s, as the race
// controller steps them. Small courses of a single section come from
// OneSection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "race/RacePlayer.h"
#include "race/TrackController.h"
#include "race/TrackSection.h"
#include "race/sim/RaceCourse.h"
#include "race/sim/RaceWorld.h"
#include "tests/harness/TempFolder.h"
#include "tests/run/runner/RunnerFixture.h"

namespace race_test {

using engine::Node;

class RaceSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override {
        engine::Application::SetDataPath(data.Path().string());
        runner_test::PrepareEngine(engine);
        engine.Scenes().LoadSceneImmediate("RaceTestScene");
        root = Node::Create("RaceRoot");
        track = root->AddComponent<TrackController>();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }

    // A racer dressed as `role` in `equips` on `course`, ready at the start.
    RacePlayer* MakeRacer(const RaceCourse& course, bool isPlayer, int role = 0, std::vector<int> equips = {}) {
        Node* n = Node::Create(isPlayer ? "RacePlayer" : "RaceOpponent");
        auto* r = n->AddComponent<RacePlayer>();
        r->MakeDressed(course, setting, isPlayer, role, equips);
        return r;
    }

    // Starts the racers on `course` together.
    void Start(const RaceCourse& course, const std::vector<RacePlayer*>& racers) {
        world.Attach(course);
        world.ClearRacers();
        for (RacePlayer* r : racers) {
            world.AddRacer(&r->Sim());
            r->Sim().RaceStart();
        }
        world.Start();
        clock.Reset();
    }

    // One display frame of the race: the race frames due, then the engine's frame.
    void RaceFrame() {
        const int32_t due = clock.Advance(kFrame);
        for (int32_t k = 0; k < due; ++k) world.StepFrame();
        track->MoveMovers(world.MoverX());
        engine.RunFrame(kFrame);
    }
    template <class F>
    bool RaceUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            RaceFrame();
        }
        return done();
    }

    // The state the racer's body has entered (the one faded in during a cross-fade).
    static bool InState(const RacePlayer* r, std::string_view name) {
        engine::Animator* a = r->GetAnimator();
        if (!a) return false;
        auto info = a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0) : a->GetCurrentAnimatorStateInfo(0);
        return info.IsName(name);
    }

    engine::test::TempFolder data{"race"};
    engine::Engine engine;
    Node* root = nullptr;
    TrackController* track = nullptr;
    RaceSetting setting;
    RaceWorld world;
    RaceClock clock;
};

// A library of one race track of one section holding `items`, and its course.
struct OneSection {
    explicit OneSection(std::vector<RaceItemData> items) {
        TrackPatternData p;
        p.id = 1;
        p.name = "Fixture01";
        p.items = std::move(items);
        library.AddPattern(std::move(p));
        RaceTrackPattern t;
        t.id = 1;
        t.pattern = {1};
        library.AddTrack(t);
        course = RaceCourse::Build(library, library.Tracks().front());
    }
    RaceTrackLibrary library;
    RaceCourse course;
};

inline RaceItemData Item(RaceItemKind kind, float x, float z, float sy = 1.0f, std::string name = {},
                         float value = 0.0f) {
    RaceItemData d;
    d.kind = kind;
    d.name = std::move(name);
    d.x = x;
    d.z = z;
    d.sx = 1.2f;
    d.sy = sy;
    d.sz = 0.4f;
    d.value = value;
    return d;
}

}  // namespace race_test
