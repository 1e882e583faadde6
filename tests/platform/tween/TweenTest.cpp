// Tweens through real engine frames: end values at exactly the duration for
// every kind, paths, loops, delays, callbacks, kills, destroyed targets and the
// time scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30;

// Each test gets its own engine, declared ahead of the nodes because members are built in order
// and it has to exist when Node::Create runs in their initialisers. The tests move time on through
// Frames, so positions can be checked at exact frame counts.
class TweenTest : public ::testing::Test {
  protected:
    TweenTest() {
        // A rotated, moved parent tells world tweens from local ones.
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 90, 0});
        // The parent's turn of 90 degrees about y takes (1, 2, 3) to (3, 2, -1), and its offset of
        // 10 makes that (13, 2, -1) in the world.
        node->SetLocalPosition({1, 2, 3});
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(dt);
    }
    TweenManager& Manager() { return TweenManager::Instance(); }

    Engine engine;
    Node* parent = Node::Create("parent");
    Node* node = Node::Create("node", parent);
};

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// q and -q are the same rotation, hence the absolute value of the dot product. The limit of 1 -
// 1e-5 allows about half a degree, and the min in the message keeps acos within its domain when
// rounding puts the dot above 1.
void ExpectRotation(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_GT(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f - 1e-5f)
        << "angle off by "
        << glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(actual, expected)))));
}

TEST_F(TweenTest, EveryKindReachesItsEndValueAtExactlyItsDuration) {
    float value = -1.0f;
    glm::vec2 value2(-1.0f);
    glm::vec4 colour(-1.0f);
    // Read once, before any case has run; it stays the right start for Move because each case
    // first puts the node back.
    const glm::vec3 worldStart = node->Position();  // (13, 2, -1) under the parent
    struct Case {
        const char* name;
        std::function<Tween()> start;
        std::function<void(float p)> expect;  // the node at linear progress p
    };
    const std::vector<Case> cases = {
        {"Move",
         [&] {
             return Tween::Move(node, {20, 0, 0}, 1.0f);
         },
         [&](float p) { ExpectVec(node->Position(), glm::mix(worldStart, glm::vec3(20, 0, 0), p)); }},
        {"LocalMove",
         [&] {
             return Tween::LocalMove(node, {5, 0, 0}, 1.0f);
         },
         [&](float p) {
             ExpectVec(node->LocalPosition(), glm::mix(glm::vec3(1, 2, 3), glm::vec3(5, 0, 0), p));
         }},
        {"Scale", [&] { return Tween::Scale(node, 3.0f, 1.0f); },
         [&](float p) { ExpectVec(node->LocalScale(), glm::vec3(1 + 2 * p)); }},
        {"Rotate", [&] { return Tween::Rotate(node, glm::vec3(0, 180, 0), 1.0f); },
         [&](float p) {
             // The world yaw starts at the parent's 90 and not at 0, so halfway to 180 it stands
             // at 135.
             ExpectRotation(node->Rotation(), QuatFromEuler({0, 90 + 90 * p, 0}));
         }},
        {"LocalRotate", [&] { return Tween::LocalRotate(node, glm::vec3(0, -90, 0), 1.0f); },
         [&](float p) {
             ExpectRotation(node->LocalRotation(), QuatFromEuler({0, -90 * p, 0}));
         }},
        {"LocalRotateBy",
         [&] {
             return Tween::LocalRotateBy(node, {0, 720, 0}, 1.0f);
         },
         [&](float p) {
             // Two whole turns end in the starting orientation, so blending between the end
             // orientations would show no motion; at 0.2 the node must stand at 144 degrees.
             ExpectRotation(node->LocalRotation(), QuatFromEuler({0, 720 * p, 0}));
         }},
        {"Value float", [&] { return Tween::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }); },
         [&](float p) { EXPECT_NEAR(value, 10 * p, 1e-4f); }},
        {"Value vec2",
         [&] {
             return Tween::Value(glm::vec2(0, 4), glm::vec2(2, 0), 1.0f,
                                 [&](const glm::vec2& v) { value2 = v; });
         },
         [&](float p) {
             EXPECT_NEAR(value2.x, 2 * p, 1e-4f);
             EXPECT_NEAR(value2.y, 4 - 4 * p, 1e-4f);
         }},
        {"Value colour",
         [&] {
             return Tween::Value(glm::vec4(1, 1, 1, 0), glm::vec4(0, 0.5f, 1, 1), 1.0f,
                                 [&](const glm::vec4& c) { colour = c; });
         },
         [&](float p) {
             EXPECT_NEAR(colour.r, 1 - p, 1e-4f);
             EXPECT_NEAR(colour.g, 1 - 0.5f * p, 1e-4f);
             EXPECT_NEAR(colour.a, p, 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->SetLocalPosition({1, 2, 3});
        node->SetLocalRotation(glm::quat(1, 0, 0, 0));
        node->SetLocalScale(glm::vec3(1));
        int completed = 0;
        // Linear replaces the default OutQuad, which would already be at 0.36 when the first check
        // expects 0.2.
        Tween t = c.start().SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        // 144 degrees into the double turn, halfway, one frame short, and the end.
        Frames(6);
        c.expect(0.2f);
        Frames(9);
        c.expect(0.5f);
        Frames(14);
        c.expect(29.0f / 30.0f);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completed, 0);
        Frames(1);
        c.expect(1.0f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completed, 1);
        Frames(3);  // nothing moves after the end
        c.expect(1.0f);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndsOnTheFrameItsDurationIsReachedWhateverTheRounding) {
    // Frame times summed in floating point land a hair short of or past the
    // duration; either way the tween ends on that frame.
    struct Case {
        double frame;
        float duration;
        int frames;
    };
    // Three frames of 0.1 add up to about 0.3, just under 0.3f, which is 0.300000012, so a strict
    // comparison would need a fourth frame. Seven of 0.05 go past 0.35f, which is 0.349999994.
    const Case cases[] = {{0.1, 0.3f, 3}, {1.0 / 30, 1.0f, 30}, {1.0 / 60, 0.5f, 30}, {0.05, 0.35f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Node* n = Node::Create("n");
        Tween t = Tween::LocalMove(n, {1, 0, 0}, c.duration);
        Frames(c.frames - 1, c.frame);
        EXPECT_TRUE(t.IsActive());
        EXPECT_LT(n->LocalPosition().x, 1.0f);
        Frames(1, c.frame);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(n->LocalPosition().x, 1.0f);
    }
}

TEST_F(TweenTest, EaseShapesTheProgress) {
    Node* n = Node::Create("root");
    Tween::LocalMove(n, {10, 0, 0}, 1.0f).SetEase(Ease::InQuad);
    Frames(15);
    // Halfway through, InQuad is at 0.5 * 0.5 = 0.25 of the way to 10.
    EXPECT_NEAR(n->LocalPosition().x, 2.5f, 1e-3f);
    Tween::LocalMove(n, {0, 0, 0}, 1.0f);  // the default ease is OutQuad, from where the node is
    // Both tweens on the node are still running here: the first is only halfway and no frame has
    // passed for the second. If either survived, the next frame would move x off 2.5.
    Manager().Kill(n);
    Frames(1);
    EXPECT_NEAR(n->LocalPosition().x, 2.5f, 1e-3f);  // killed: stays put
}

TEST_F(TweenTest, PathPassesThroughItsPointsAtConstantSpeedAndEndsAtTheLast) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 0, 3}, {4, 1, 0}, {6, 0, 3}, {9, 0, 0}};
    // Far from the path, so a tween that started from the node's own position would show in the
    // first step.
    node->SetLocalPosition({50, 50, 50});
    Tween t = Tween::LocalPath(node, points, 2.0f, 10).SetEase(Ease::Linear);
    std::vector<glm::vec3> trail;
    for (int i = 0; i < 120; ++i) {
        Frames(1, 1.0 / 60);
        trail.push_back(node->LocalPosition());
        if (i < 119) {
            EXPECT_TRUE(t.IsActive()) << i;
        }
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(trail.back(), points.back());
    // The first step leaves the first point (not where the node stood before),
    // and every later point of the path is passed within half a step.
    const float step = glm::length(trail[1] - trail[0]);
    EXPECT_LT(glm::length(trail[0] - points[0]), step * 1.1f);
    for (size_t k = 1; k < points.size(); ++k) {
        float nearest = 1e9f;
        for (const glm::vec3& q : trail)
            nearest = std::min(nearest, glm::length(q - points[k]));
        EXPECT_LT(nearest, step * 0.6f) << k;
    }
    // Constant speed: steps differ only where a chord cuts across a bend.
    for (size_t i = 1; i < trail.size(); ++i)
        EXPECT_NEAR(glm::length(trail[i] - trail[i - 1]), step, step * 0.15f) << i;
}

TEST_F(TweenTest, PathOrientationLooksAheadAlongTheWayTravelled) {
    Node* walker = Node::Create("walker");
    const std::vector<glm::vec3> bend = {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}};
    Tween::LocalPath(walker, bend, 1.0f, 10).SetEase(Ease::Linear).OrientToPath(0.001f);
    Frames(1);  // the curve leaves the first point heading for the second
    ExpectVec(walker->Forward(), {1, 0, 0}, 0.1f);
    Frames(29);
    // No path is left ahead of the last point, so the heading has to be kept from the stretch
    // before it.
    ExpectVec(walker->Forward(), {0, 0, 1}, 0.05f);  // at the end, still facing the last stretch
    EXPECT_EQ(walker->LocalPosition(), glm::vec3(5, 0, 5));

    // Going back in a yoyo loop faces back along the path.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {10, 0, 0}};
    Tween::LocalPath(walker, line, 1.0f, 4)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OrientToPath(0.01f);
    Frames(15);
    ExpectVec(walker->Forward(), {1, 0, 0}, 1e-3f);
    Frames(30);
    // Frame 45 is halfway through the second pass, at the same x of 5 as frame 15, so only the
    // heading tells the two directions apart.
    ExpectVec(walker->Forward(), {-1, 0, 0}, 1e-3f);
    EXPECT_NEAR(walker->LocalPosition().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        std::vector<std::pair<int, float>> frameAndX;  // frames of 1/30 s since the start
    };
    // At frame 30 both types still show the end value 10, and the difference comes after it: frame
    // 36 is 0.2 into the second pass, giving 2 for Restart and 10 - 2 = 8 for Yoyo. The third pass
    // runs forwards in both, so frame 89 gives 29/3 and the tween ends at 10.
    const Case cases[] = {
        {LoopType::Restart, {{15, 5}, {30, 10}, {36, 2}, {45, 5}, {75, 5}, {89, 29.0f / 3}}},
        {LoopType::Yoyo, {{15, 5}, {30, 10}, {36, 8}, {45, 5}, {60, 0}, {75, 5}, {89, 29.0f / 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        Node* n = Node::Create("looper");
        int completed = 0;
        Tween t =
            Tween::LocalMove(n, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] {
                ++completed;
            });
        int frame = 0;
        for (auto [at, x] : c.frameAndX) {
            Frames(at - frame);
            frame = at;
            EXPECT_NEAR(n->LocalPosition().x, x, 1e-3f) << "frame " << at;
            EXPECT_EQ(completed, 0);
        }
        Frames(90 - frame);
        EXPECT_EQ(n->LocalPosition().x, 10.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Node* n = Node::Create("pendulum");
    int completed = 0;
    Tween t = Tween::LocalMove(n, {100, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completed; });
    Frames(300);  // ten passes: the tenth ran backwards
    EXPECT_NEAR(n->LocalPosition().x, 0.0f, 1e-2f);
    Frames(15);
    // Frame 315 is halfway through the eleventh pass, which runs forwards again.
    EXPECT_NEAR(n->LocalPosition().x, 50.0f, 1e-2f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromWhereTheNodeIsThen) {
    Node* n = Node::Create("late");
    int started = 0;
    Tween::LocalMove(n, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    Frames(10);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(0));
    n->SetLocalPosition({2, 0, 0});  // moved during the delay
    Frames(4);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(2, 0, 0));
    Frames(1);  // 0.5 s
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(n->LocalPosition().x, 2.0f, 1e-4f);
    Frames(15);
    // The start value is read when the delay runs out, not when the tween is created. From 2 to
    // 10, half the duration gives 6; a start remembered from creation would give 5.
    EXPECT_NEAR(n->LocalPosition().x, 6.0f, 1e-4f);
    Frames(15);  // 1.5 s: delay and duration
    EXPECT_EQ(n->LocalPosition().x, 10.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, CallbacksRunInOrderAndTheRightNumberOfTimes) {
    Node* n = Node::Create("n");
    std::vector<std::string> log;
    Tween::LocalMove(n, {1, 0, 0}, 0.5f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(40);
    // Start comes once and not per loop, and the last frame has its update before complete, which
    // puts the updates at 1 to 30 and complete at 31.
    ASSERT_EQ(log.size(), 32u);  // start, 30 updates over two 0.5 s loops, complete
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log[1], "update");
    EXPECT_EQ(log[30], "update");
    EXPECT_EQ(log.back(), "complete");
}

TEST_F(TweenTest, OnCompleteMayStartTheNextTweenAndRecordsAreReused) {
    Node* n = Node::Create("n");
    int legs = 0;
    // Each completion starts the next leg until the tenth, so ten tweens of three frames need
    // about 30 of the 60 frames, and the last target set is 9. The function refers to itself by
    // reference and has to outlive the frames that run it.
    std::function<void()> next = [&] {
        if (++legs < 10) Tween::LocalMove(n, {static_cast<float>(legs), 0, 0}, 0.1f).OnComplete(next);
    };
    Tween::LocalMove(n, {0, 0, 0}, 0.1f).OnComplete(next);
    Frames(60);
    EXPECT_EQ(legs, 10);
    EXPECT_EQ(n->LocalPosition().x, 9.0f);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    // While a callback runs, the ending record is still taken, so its successor needs a second
    // one; after that the two take turns. The exact count also leaves no room for records from an
    // earlier test.
    EXPECT_EQ(Manager().PoolSize(), 2u);  // the ending record and the one its callback started
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    int completedA = 0, completedB = 0;
    Tween::LocalMove(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    Tween::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++completedA; });
    Tween::LocalMove(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
    Frames(15);

    EXPECT_EQ(Manager().Kill(a), 2);
    Frames(30);
    EXPECT_NEAR(a->LocalPosition().x, 5.0f, 1e-4f);  // stopped where it was
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(b->LocalPosition().x, 10.0f);  // the other node's tween ran on
    EXPECT_EQ(completedB, 1);

    // Three yoyo passes end going forwards, so completing lands on -4; with two, the end would be
    // back at the start, 10.
    Tween b2 =
        Tween::LocalMove(b, {-4, 0, 0}, 1.0f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completedB; });
    Frames(5);
    EXPECT_EQ(Manager().Kill(b, true), 1);
    EXPECT_EQ(b->LocalPosition().x, -4.0f);  // the end of the last loop, at once
    EXPECT_EQ(completedB, 2);
    EXPECT_FALSE(b2.IsActive());
    EXPECT_EQ(Manager().Kill(b, true), 0);
    b2.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(completedB, 2);
}

TEST_F(TweenTest, KillAllAndKillFromInsideACallback) {
    Node* n = Node::Create("n");
    int updates = 0, completed = 0;
    // The callback refers to this handle, so it has to exist before the tween is created; the
    // update that uses it runs in a later frame, when the handle has been assigned.
    Tween self;
    self = Tween::LocalMove(n, {1, 0, 0}, 1.0f).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    self.OnComplete([&] { ++completed; });
    Tween::Scale(n, 2.0f, 1.0f).SetLoops(-1);
    Frames(10);
    // The kill takes effect at once: no fourth update in the seven frames left, and no completion.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Manager().ActiveCount(), 1u);
    EXPECT_EQ(Manager().KillAll(), 1);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensOnADestroyedNodeStopQuietly) {
    Node* gone = Node::Create("gone");
    Node* later = Node::Create("later");
    int completed = 0;
    float lastValue = -1.0f;
    Tween::LocalMove(gone, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // Still in its delay when the node goes away in frame 6, so this covers a tween that has not
    // started.
    Tween::LocalMove(later, {10, 0, 0}, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    // A value tween has no node of its own; SetLink ties its life to one.
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { lastValue = v; }).SetLink(later);
    Frames(5);
    engine.DestroyImmediate(gone);
    engine.Destroy(later);  // at the end of the next frame
    Frames(1);
    // Read after the frame that carries out the destruction, because the value may still change
    // during it. The 46 frames in all exceed the 1.5 s of the longest tween, so a survivor would
    // have completed by the checks below.
    const float frozen = lastValue;
    Frames(40);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(lastValue, frozen);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    Node* game = Node::Create("game");
    Node* menu = Node::Create("menu");
    Tween scaled = Tween::LocalMove(game, {10, 0, 0}, 1.0f);
    Tween real = Tween::LocalMove(menu, {10, 0, 0}, 1.0f).SetUnscaled();
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(game->LocalPosition(), glm::vec3(0));
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(menu->LocalPosition().x, 10.0f);
    EXPECT_FALSE(real.IsActive());
    // At double speed each frame counts 1/15 s, so 14 frames reach 14/15 of the second and the
    // fifteenth ends it. That also shows the thirty frozen frames added nothing.
    Time::SetTimeScale(2.0f);
    Frames(14);
    EXPECT_TRUE(scaled.IsActive());
    Frames(1);  // 15 frames at double speed
    EXPECT_EQ(game->LocalPosition().x, 10.0f);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstPass) {
    Node* n = Node::Create("n");
    int completed = 0;
    // Progress cannot be elapsed time over duration here, as that divides by zero; the first frame
    // has to write the end value and call back.
    Tween::LocalMove(n, {3, 0, 0}, 0.0f).OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(n->LocalPosition().x, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, NullNodeGivesAnEmptyHandle) {
    // The chained setters must also accept an empty handle, and no record may become active for
    // it.
    Tween t = Tween::Move(nullptr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    Frames(1);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

}  // namespace
