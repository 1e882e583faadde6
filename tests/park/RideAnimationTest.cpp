// The rides' animator controllers from the assets with their state behaviours:
// the resting state picks how the ride begins, the run-up waits its pause at
// speed 0 and fixes the ride's length, the riding state lasts that length (or
// draws one when the ride glided in), and the cycle comes back to rest; and
// every ride of both parks moves through its whole cycle without a jump of its
// moving parts where one state hands over to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "park/ParkController.h"
#include "park/PlaygroundLoop.h"
#include "park/PlaygroundStart.h"
#include "park/RegisterParkBehaviours.h"
#include "park/RideParameters.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/data/Instantiate.h"
#include "tests/harness/BootedGame.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30.0;

std::string ControllerFile(const std::string& park, const std::string& building) {
    return std::string(RUNNER_SOURCE_DIR) + "/assets/Animation/Park/" + park + "/" + building + "/" + building +
           "Controller.json";
}

// One ride's animator on a node with empty parts of the ride's names, stepped at
// the game's 30 frames a second.
class RideCycle : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterParkBehaviours();
        std::string error;
        controller = AnimatorController::LoadFromFile(ControllerFile("Park01", "FunBuilding00"), &error);
        ASSERT_TRUE(controller) << error;
        ride = Node::Create("Ride");
        for (const std::string& path : controller->BonePaths()) {
            Node* parent = ride;
            for (size_t from = 0; from <= path.size();) {
                const size_t to = std::min(path.find('/', from), path.size());
                const std::string name = path.substr(from, to - from);
                Node* child = parent->FindChild(name);
                if (!child) {
                    child = Node::Create(name);
                    child->SetParent(parent, false);
                }
                parent = child;
                from = to + 1;
            }
        }
        animator = ride->AddComponent<Animator>();
        animator->SetController(controller);
    }
    std::string State() const {
        const AnimatorStateInfo info = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0)
                                                                   : animator->GetCurrentAnimatorStateInfo(0);
        for (const auto& s : controller->States())
            if (s.fullPathHash == info.fullPathHash) return s.name;
        return "";
    }
    int PlaygroundState() const { return animator->GetInteger(RideParameters::State()); }
    float PlaygroundTime() const { return animator->GetFloat(RideParameters::Time()); }

    Engine engine;
    std::shared_ptr<const AnimatorController> controller;
    Node* ride = nullptr;
    Animator* animator = nullptr;
};

// What one pass through the cycle looked like.
struct Pass {
    int prepareDraw = -1;       // "PlaygroundState" as Prepare left it
    float timeAtPrepare = 0;    // "PlaygroundTime" as Prepare left it
    bool viaStart = false;
    int stillFrames = 0;        // frames of the run-up at animator speed 0
    float startTime = 0;        // "PlaygroundTime" the run-up chose
    float loopTime = 0;         // "PlaygroundTime" while riding
    int loopFramesToEnd = 0;    // frames from entering Loop until it asked for End
    bool reachedEnd = false;
};

TEST_F(RideCycle, EachPassRestsRunsUpOrGlidesInRidesItsTimeAndSlowsDown) {
    Random::InitState(7);
    std::vector<Pass> passes;
    std::string last;
    Pass* cur = nullptr;
    bool askedEnd = false;
    // Ten minutes of park time: a dozen rides or so.
    for (int frame = 0; frame < 30 * 600; ++frame) {
        engine.RunFrame(kFrame);
        const std::string now = State();
        if (now != last) {
            if (now == "Prepare") {
                passes.emplace_back();
                cur = &passes.back();
                cur->prepareDraw = PlaygroundState();
                cur->timeAtPrepare = PlaygroundTime();
            } else if (cur && now == "Start") {
                cur->viaStart = true;
                cur->startTime = PlaygroundTime();
            } else if (cur && now == "Loop") {
                cur->loopTime = PlaygroundTime();
                askedEnd = false;
            } else if (cur && now == "End") {
                cur->reachedEnd = true;
            }
            last = now;
        }
        if (!cur) continue;
        if (now == "Start" && animator->Speed() == 0.0f) ++cur->stillFrames;
        if (now == "Loop" && !askedEnd) {
            if (PlaygroundState() == 2)
                askedEnd = true;
            else
                ++cur->loopFramesToEnd;
        }
    }
    ASSERT_GE(passes.size(), 6u);
    passes.pop_back();  // the last may be cut short
    bool sawStart = false, sawGlide = false;
    for (size_t i = 0; i < passes.size(); ++i) {
        const Pass& p = passes[i];
        SCOPED_TRACE("pass " + std::to_string(i));
        EXPECT_TRUE(p.prepareDraw == 0 || p.prepareDraw == 1) << p.prepareDraw;
        EXPECT_EQ(p.timeAtPrepare, -1.0f);
        EXPECT_EQ(p.viaStart, p.prepareDraw == 0) << "state 0 runs up, 1 glides straight in";
        EXPECT_TRUE(p.reachedEnd);
        float seconds;
        if (p.viaStart) {
            sawStart = true;
            // A pause of 3 or 4 whole seconds at speed 0, then the run-up plays.
            EXPECT_TRUE(std::abs(p.stillFrames - 90) <= 3 || std::abs(p.stillFrames - 120) <= 3) << p.stillFrames;
            EXPECT_GE(p.startTime, 10.0f);
            EXPECT_LE(p.startTime, 19.0f);
            EXPECT_EQ(p.startTime, std::floor(p.startTime));
            EXPECT_EQ(p.loopTime, p.startTime) << "the ride lasts what the run-up chose";
            seconds = p.startTime;
        } else {
            sawGlide = true;
            EXPECT_GE(p.loopTime, 20.0f) << "drawn by the riding state and written back";
            EXPECT_LE(p.loopTime, 39.0f);
            EXPECT_EQ(p.loopTime, std::floor(p.loopTime));
            seconds = p.loopTime;
        }
        // The riding state asks for the slow-down once its time has run.
        EXPECT_NEAR(p.loopFramesToEnd * kFrame, seconds, 2 * kFrame);
    }
    EXPECT_TRUE(sawStart);
    EXPECT_TRUE(sawGlide);
    // Back at rest the animator plays at its own speed again.
    EXPECT_EQ(animator->Speed(), 1.0f);
}

TEST_F(RideCycle, TheRunUpAsksForTheRideAtNinetyFivePercentAndNotBefore) {
    // A run-up entered by hand: the pause first, then the clip to 95 %.
    engine.RunFrame(kFrame);
    animator->SetInteger(RideParameters::State(), 0);
    ASSERT_TRUE(animator->Play("Start"));
    auto* start = animator->GetBehaviour<PlaygroundStart>();
    ASSERT_NE(start, nullptr);
    const float pause = start->PauseLeft();
    EXPECT_TRUE(pause == 3.0f || pause == 4.0f) << pause;
    EXPECT_EQ(animator->Speed(), 0.0f);
    float seen = 0.0f;
    for (int frame = 0; frame < 30 * 12 && State() == "Start"; ++frame) {
        const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        if (PlaygroundState() == 1) {
            EXPECT_GE(t, 0.95f);
            break;
        }
        seen = t;
        engine.RunFrame(kFrame);
    }
    EXPECT_EQ(PlaygroundState(), 1);
    EXPECT_LT(seen, 0.95f);
    EXPECT_GT(seen, 0.9f);
}

TEST_F(RideCycle, ARideWithoutARunUpDrawsItsOwnLength) {
    engine.RunFrame(kFrame);
    animator->SetFloat(RideParameters::Time(), -1.0f);
    ASSERT_TRUE(animator->Play("Loop"));
    auto* loop = animator->GetBehaviour<PlaygroundLoop>();
    ASSERT_NE(loop, nullptr);
    EXPECT_GE(loop->Duration(), 20.0f);
    EXPECT_LE(loop->Duration(), 39.0f);
    EXPECT_EQ(PlaygroundTime(), loop->Duration());
    // A length set beforehand (by a run-up) is kept.
    animator->SetFloat(RideParameters::Time(), 12.0f);
    ASSERT_TRUE(animator->Play("Loop"));
    EXPECT_EQ(loop->Duration(), 12.0f);
    EXPECT_EQ(PlaygroundTime(), 12.0f);
}

TEST(RideParts, EveryLevelWithAMovingPartPlaysTheRideAndFindsAllItsParts) {
    test::BootedGame game;
    Node* holder = Node::Create("Levels");
    for (Park park : {Park::Park01, Park::Park02}) {
        const ParkController::BuildingRange r = ParkController::Buildings(park);
        for (int i = r.firstFun; i < r.firstFun + r.funCount; ++i) {
            int animated = 0;
            for (int level = 1; level <= 5; ++level) {
                SCOPED_TRACE("fun building " + std::to_string(i) + " level " + std::to_string(level));
                Node* built = Instantiate(ParkController::Instance().GetFunBuildingModel(park, i, level), holder);
                ASSERT_NE(built, nullptr);
                auto* animator = built->GetComponent<Animator>();
                if (!animator) {
                    EXPECT_EQ(animated, 0) << "a ride stopped playing at a higher level";
                    continue;
                }
                ++animated;
                ASSERT_NE(animator->Controller(), nullptr);
                // Some part the ride moves stands at this level, and every part
                // it moves is found.
                for (const std::string& path : animator->Controller()->BonePaths())
                    EXPECT_NE(built->Find(path), nullptr) << path;
            }
            // Complete rides move; the top two levels at least.
            EXPECT_GE(animated, 2) << "fun building " << i;
        }
    }
}

// The largest turn between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

TEST(RideParts, EveryRideMovesThroughItsCycleWithoutAJump) {
    test::BootedGame::Options options;
    options.samplePoses = true;
    test::BootedGame game(options);
    Node* holder = Node::Create("Rides");
    struct Watched {
        std::string ride;
        Node* bone;
        glm::quat rotation;
        glm::vec3 position;
        bool shown;
    };
    // A part shrunk to nothing is out of sight (a rider inside the lighthouse)
    // and may go anywhere meanwhile.
    const auto shown = [](const Node* n) { return glm::length(n->LocalScale()) > 0.05f; };
    std::vector<Watched> bones;
    std::vector<Animator*> animators;
    for (Park park : {Park::Park01, Park::Park02}) {
        const ParkController::BuildingRange r = ParkController::Buildings(park);
        for (int i = r.firstFun; i < r.firstFun + r.funCount; ++i) {
            auto model = ParkController::Instance().GetFunBuildingModel(park, i, 5);
            ASSERT_TRUE(model);
            Node* built = Instantiate(model, holder);
            auto* animator = built->GetComponent<Animator>();
            ASSERT_NE(animator, nullptr) << "fun building " << i << " has no ride animator";
            ASSERT_NE(animator->Controller(), nullptr) << "fun building " << i;
            animators.push_back(animator);
            for (const std::string& path : animator->Controller()->BonePaths()) {
                Node* bone = path.empty() ? built : built->Find(path);
                ASSERT_NE(bone, nullptr) << "fun building " << i << " has no part " << path;
                bones.push_back({"fun building " + std::to_string(i) + " " + path, bone, bone->LocalRotation(),
                                 bone->LocalPosition(), shown(bone)});
            }
        }
    }
    // Three minutes: every ride passes rest, run-up or glide, riding and slow-down.
    std::map<std::string, float> worstTurn, worstMove;
    std::map<const Animator*, std::map<std::string, int>> visited;
    for (int frame = 0; frame < 30 * 180; ++frame) {
        game.RunFrames(1);
        for (Watched& w : bones) {
            const glm::quat q = w.bone->LocalRotation();
            const glm::vec3 p = w.bone->LocalPosition();
            const bool now = shown(w.bone);
            if (now && w.shown) {
                worstTurn[w.ride] = std::max(worstTurn[w.ride], AngleBetween(q, w.rotation));
                worstMove[w.ride] = std::max(worstMove[w.ride], glm::length(p - w.position));
            }
            w.rotation = q;
            w.position = p;
            w.shown = now;
        }
        for (Animator* a : animators) {
            const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
            for (const char* s : {"Prepare", "Start", "Loop", "End"})
                if (info.IsName(s)) ++visited[a][s];
        }
    }
    // The fastest parts turn under 4 degrees and move under 0.7 units a frame;
    // a state starting in another pose than the last one ended in jumps by far more.
    for (const auto& [ride, turn] : worstTurn) {
        EXPECT_LT(turn, 8.0f) << ride;
        EXPECT_LT(worstMove[ride], 0.7f) << ride;
    }
    for (Animator* a : animators) {
        EXPECT_GT(visited[a]["Loop"], 0);
        EXPECT_GT(visited[a]["End"], 0);
        EXPECT_GT(visited[a]["Prepare"], 0);
    }
}

}  // namespace
