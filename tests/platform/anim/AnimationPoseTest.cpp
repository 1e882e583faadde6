// Clips posing bones: linear and step keys, the bind pose for what a clip does
// not key, cross-fades and layers blending poses, the switches that turn posing
// off, and clip events.
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/anim/AnimationSettings.h"
#include "platform/core/Log.h"
#include "tests/platform/anim/AnimatorFixture.h"

using namespace engine;
using animtest::AnimatorTest;

namespace {

// Plays small inline controllers on a three-bone skeleton and compares the bones' local transforms
// with values worked out by hand. PoseTest hangs Arm and Head under Body, and Body under the
// character, so curves name bones by paths such as Body/Arm. The nodes and their bind pose must be
// in place before Use loads a controller, since bones are looked up then. Tests that need exact
// times call Step with chosen seconds; the others run Frames of 1/30 s.
glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so 0.99999 allows about half a degree.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, const std::string& what) {
    EXPECT_GT(std::abs(glm::dot(actual, expected)), 0.99999f) << what;
}

class PoseTest : public AnimatorTest {
  protected:
    void SetUp() override {
        // The base class goes first, because the bones are attached to its character.
        AnimatorTest::SetUp();
        body = Node::Create("Body", character);
        arm = Node::Create("Arm", body);
        head = Node::Create("Head", body);
        // Values other than the defaults, so that a bone reset to zero position or unit scale
        // would not pass for one that kept its bind pose.
        body->SetLocalPosition({0, 1, 0});
        arm->SetLocalScale({2, 2, 2});
    }
    Node* body = nullptr;
    Node* arm = nullptr;
    Node* head = nullptr;
};

}  // namespace

TEST_F(PoseTest, LinearAndStepCurvesPoseTheBones) {
    std::vector<std::string> warnings;
    // Catches the warning raised while the controller binds to the bones. The callback refers to a
    // local vector, so it is removed again straight after Use.
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) warnings.push_back(line);
    });
    // Body/Tail has no node. That curve costs one warning, and the other curves still play.
    Use(R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "S", "clip": {"length": 2.0, "curves": [
        {"path": "Body/Arm", "position": [[0, 0, 0, 0], [2, 2, 4, 0]], "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]},
        {"path": "Body/Head", "interpolation": "step", "position": [[0, 1, 0, 0], [1, 3, 0, 0]],
         "scale": [[0, 1, 1, 1], [2, 3, 3, 3]]},
        {"path": "Body/Tail", "position": [[0, 9, 9, 9]]}]}}]}}]})");
    Log::SetCapture(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no bone 'Body/Tail'"), std::string::npos) << warnings[0];

    struct Case {
        float time;  // normalized; the clip lasts 2 s
        glm::vec3 armPosition;
        float armDegrees;
        glm::vec3 headPosition;
        glm::vec3 headScale;
    };
    // At 0.25 the clip stands at 0.5 s of 2 s, so the linear arm is a quarter of the way to (2, 4,
    // 0) and 90 degrees: (0.5, 1, 0) and 22.5. The stepped head holds each key until the next
    // one's time: its position jumps to 3 exactly at 1 s (0.5), its scale only at 2 s (1.0).
    const Case cases[] = {
        {0.0f, {0, 0, 0}, 0, {1, 0, 0}, {1, 1, 1}},
        {0.25f, {0.5f, 1, 0}, 22.5f, {1, 0, 0}, {1, 1, 1}},
        {0.5f, {1, 2, 0}, 45, {3, 0, 0}, {1, 1, 1}},
        {0.75f, {1.5f, 3, 0}, 67.5f, {3, 0, 0}, {1, 1, 1}},
        {1.0f, {2, 4, 0}, 90, {3, 0, 0}, {3, 3, 3}},
        {1.5f, {2, 4, 0}, 90, {3, 0, 0}, {3, 3, 3}},  // held at the end
    };
    for (const Case& c : cases) {
        const std::string at = "t = " + std::to_string(c.time);
        ASSERT_TRUE(animator->Play("S", 0, c.time));
        // A step of zero length applies the pose at the time Play has just set, without moving
        // past it.
        animator->Step(0.0f);
        ExpectNear(arm->LocalPosition(), c.armPosition, at);
        ExpectSameRotation(arm->LocalRotation(), AboutY(c.armDegrees), at);
        ExpectNear(head->LocalPosition(), c.headPosition, at);
        ExpectNear(head->LocalScale(), c.headScale, at);
        // What no curve keys keeps its bind pose.
        ExpectNear(arm->LocalScale(), {2, 2, 2}, at);
        ExpectNear(body->LocalPosition(), {0, 1, 0}, at);
    }
}

TEST_F(PoseTest, ACrossFadeBlendsTheTwoPoses) {
    // Each clip has a single key per curve, so its pose never changes and the result depends on
    // the fade's weight alone. The rotationQuat key is time, x, y, z, w: here 90 degrees about Y.
    Use(R"({"layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "clip": {"length": 1, "loop": true, "curves": [
          {"path": "Body/Arm", "position": [[0, 0, 0, 0]], "rotation": [[0, 0, 0, 0]]}]}},
        {"name": "B", "clip": {"length": 1, "loop": true, "curves": [
          {"path": "Body/Arm", "position": [[0, 10, 0, 0]], "rotationQuat": [[0, 0, 0.7071068, 0, 0.7071068]]}]}}]}}]})");
    // Enters A first, so that there is a state to fade from.
    Frames(1);
    ASSERT_TRUE(animator->CrossFadeInFixedTime("B", 1.0f));
    animator->Step(0.25f);
    ExpectNear(arm->LocalPosition(), {2.5f, 0, 0}, "a quarter in");
    // Tells a spherical blend from a plain one: mixing the quaternions linearly and normalizing
    // would give about 21.6 degrees, outside the tolerance.
    ExpectSameRotation(arm->LocalRotation(), AboutY(22.5f), "a quarter in");
    animator->Step(0.5f);
    ExpectNear(arm->LocalPosition(), {7.5f, 0, 0}, "three quarters in");
    ExpectSameRotation(arm->LocalRotation(), AboutY(67.5f), "three quarters in");
    // 0.25, 0.5 and 0.25 add up to exactly 1 in binary, so the fade ends on this step without
    // rounding trouble.
    animator->Step(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    ExpectNear(arm->LocalPosition(), {10, 0, 0}, "done");
}

TEST_F(PoseTest, AHigherLayerOverridesOnlyTheBonesItAnimatesByItsWeight) {
    Use(R"({"layers": [
        {"name": "Base", "stateMachine": {"states": [{"name": "Walk", "clip": {"length": 1, "curves": [
          {"path": "Body/Arm", "position": [[0, 0, 0, 0]]}, {"path": "Body/Head", "position": [[0, 1, 0, 0]]}]}}]}},
        {"name": "Wave", "weight": 0.5, "stateMachine": {"states": [{"name": "Up", "clip": {"length": 1, "curves": [
          {"path": "Body/Arm", "position": [[0, 10, 0, 0]]}]}}]}}]})");
    Frames(1);
    // The arm is halfway between 0 from Base and 10 from Wave. The head has no curve in Wave, so
    // the half weight does not pull it away from 1.
    ExpectNear(arm->LocalPosition(), {5, 0, 0}, "half weight");
    ExpectNear(head->LocalPosition(), {1, 0, 0}, "half weight");
    EXPECT_EQ(animator->GetLayerIndex("Wave"), 1);
    animator->SetLayerWeight(1, 1.0f);
    animator->SetLayerWeight(0, 0.0f);  // the base layer always plays fully
    Frames(1);
    ExpectNear(arm->LocalPosition(), {10, 0, 0}, "full weight");
    // This is the check that shows the write to layer 0 was ignored; with Wave at full weight the
    // arm would be at 10 either way.
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST_F(PoseTest, PosingCanBeSwitchedOffWhileTheStateMachineRuns) {
    const std::string json = R"({"layers": [{"name": "Base", "stateMachine": {"states": [
        {"name": "A", "clip": {"length": 1, "curves": [{"path": "Body/Arm", "position": [[0, 0, 0, 0], [1, 3, 0, 0]]}]},
         "transitions": [{"to": "B", "exitTime": 0.5}]},
        {"name": "B"}]}}]})";
    // The first pass uses the animator's own switch, the second the one in the shared settings.
    for (int which = 0; which < 2; ++which) {
        Use(json);
        // The clip moves the arm between 0 and 3, so -1 can only survive if no pose is written.
        arm->SetLocalPosition({-1, 0, 0});
        if (which == 0)
            animator->SetSamplePose(false);
        else
            AnimationSettings::Current().samplePoses = false;
        // One frame to enter and nine to play: 0.3 s, still inside A, whose clip would be moving
        // the arm.
        Frames(10);
        ExpectNear(arm->LocalPosition(), {-1, 0, 0}, which == 0 ? "animator switch" : "context switch");
        // Now 19 frames, or 0.63 s, have played. That is past the exit time of 0.5, so the
        // transition to B must have happened with posing off.
        Frames(10);
        EXPECT_EQ(Current(), "B");
        // Both switches go back on, so the second pass tests its own switch alone and the shared
        // setting is not left off.
        animator->SetSamplePose(true);
        AnimationSettings::Current().samplePoses = true;
    }
}

TEST_F(PoseTest, ClipEventsAreRaisedWhenPlaybackPassesThem) {
    struct Case {
        bool loop;
        int raised;  // in 2.3 s
    };
    // The event sits at 0.5 s. Looping, 2.3 s pass it at 0.5 and 1.5 but do not reach 2.5; without
    // a loop it is passed once.
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        Use(R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "S", "clip": {"length": 1, "loop": )" +
            std::string(c.loop ? "true" : "false") +
            R"(, "events": [{"time": 0.5, "function": "Step", "string": "left", "int": 2}]}}]}}]})");
        std::vector<std::string> raised;
        const EventToken token = animator->onClipEvent.Add([&](const AnimationEvent& e) {
            raised.push_back(e.functionName + ":" + e.stringParameter + ":" + std::to_string(e.intParameter));
        });
        Frames(70);  // entered, then 2.3 s
        // The handler refers to this pass's local vector while the animator lives on, so it has to
        // be removed before the pass ends.
        animator->onClipEvent.Remove(token);
        // Compares against that many copies of one text, which checks the count and the event's
        // parameters together.
        EXPECT_EQ(raised, std::vector<std::string>(c.raised, "Step:left:2")) << "loop " << c.loop;
    }
}
