// The character controller: grounding, the jump arc a game component drives,
// collision flags, sliding, no tunnelling through thin triggers and walls at
// the game's speeds, rolling height, and what it ignores.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kGravity = 20.0f;
constexpr float kJumpSpeed = 8.0f;

// Drives a controller the way the runner does: gravity each frame, a jump on
// request while grounded, a constant forward speed. The vertical step uses the
// frame's mean velocity, so the positions are the exact parabola at each frame.
struct Driver : Component {
    CharacterController* cc = nullptr;
    float forward = 0.0f;
    bool gravity = true;
    bool jump = false;
    float vy = 0.0f;
    std::vector<glm::vec3> positions;
    std::vector<bool> grounded;
    std::vector<CollisionFlags> flags;
    void Update() override {
        const float dt = Time::DeltaTime();
        if (cc->IsGrounded()) {
            vy = 0.0f;
            if (jump) {
                vy = kJumpSpeed;
                jump = false;
            }
        }
        float dy = 0.0f;
        if (gravity) {
            dy = (vy - 0.5f * kGravity * dt) * dt;
            vy -= kGravity * dt;
        }
        flags.push_back(cc->Move({0.0f, dy, forward * dt}));
        positions.push_back(GetNode()->Position());
        grounded.push_back(cc->IsGrounded());
    }
};

class ControllerTest : public ::testing::Test {
  protected:
    // A runner-sized capsule standing at the origin: radius 0.5, height 2, centre 1 up.
    Driver* MakeRunner(glm::vec3 at = {0, 0.1f, 0}) {
        Node* n = Node::Create("Runner");
        n->SetPosition(at);
        cc = n->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        auto* d = n->AddComponent<Driver>();
        d->cc = cc;
        return d;
    }
    void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(dt);
    }
    PhysicsWorld& World() { return engine.Singleton<PhysicsWorld>(); }
    // The capsule's lowest point including its skin.
    float Bottom() const { return cc->GetNode()->Position().y - cc->SkinWidth(); }

    Engine engine;
    CharacterController* cc = nullptr;
    std::vector<std::string> log;
};

TEST_F(ControllerTest, StandsOnTheFloorKeepsItsSpeedOverSeamsAndFallsPastTheEdge) {
    // Two floor boxes meeting at z = 5 (top at y = 0), ending at z = 20.
    Box("FloorA", {0, -0.5f, -5}, {6, 1, 20}, false);
    Box("FloorB", {0, -0.5f, 12.5f}, {6, 1, 15}, false);
    Driver* d = MakeRunner();
    d->forward = 15.0f;
    Frames(2);
    ASSERT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Bottom(), 0.0f, 1e-3f);

    // 15 u/s for 34 more frames: over the seam at z = 5 and up to the edge.
    const float z0 = cc->GetNode()->Position().z;
    Frames(34);
    for (size_t i = 2; i < d->positions.size(); ++i) {
        ASSERT_TRUE(d->grounded[i]) << "frame " << i;
        ASSERT_NEAR(d->positions[i].y - cc->SkinWidth(), 0.0f, 3e-3f) << "frame " << i;
    }
    EXPECT_NEAR(cc->GetNode()->Position().z - z0, 34 * 0.5f, 1e-3f);

    // Past the edge (z = 20 plus the radius) it falls.
    Frames(12);
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_LT(Bottom(), -0.1f);
}

TEST_F(ControllerTest, JumpArcPeaksAtOnePointSixAfterPointFourSeconds) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
    Driver* d = MakeRunner();
    Frames(3);
    ASSERT_TRUE(cc->IsGrounded());
    const float rest = cc->GetNode()->Position().y;
    d->positions.clear();
    d->grounded.clear();

    d->jump = true;
    Frames(30);
    // Frame k of the jump ends at time k/30; the arc is 8t - 10t^2 above the rest height.
    float peak = 0.0f;
    int peakFrame = -1;
    for (int k = 1; k <= 23; ++k) {
        const float t = k / 30.0f;
        const float h = d->positions[k - 1].y - rest;
        EXPECT_NEAR(h, kJumpSpeed * t - 0.5f * kGravity * t * t, 2e-3f) << "frame " << k;
        EXPECT_FALSE(d->grounded[k - 1]) << "frame " << k;
        if (h > peak) {
            peak = h;
            peakFrame = k;
        }
    }
    EXPECT_NEAR(peak, 1.6f, 2e-3f);
    EXPECT_EQ(peakFrame, 12);  // 0.4 s
    // Back on the floor at 0.8 s, and standing there after.
    EXPECT_TRUE(d->grounded[23]);
    EXPECT_NEAR(d->positions[23].y, rest, 1e-3f);
    EXPECT_TRUE(d->grounded.back());
    EXPECT_NEAR(d->positions.back().y, rest, 1e-3f);
}

TEST_F(ControllerTest, FlagsTellWhichPartTouched) {
    struct Case {
        const char* name;
        glm::vec3 motion;
        CollisionFlags flags;
    };
    // Standing on a floor (top y = 0) with a wall ahead (front face z = 1) and
    // a ceiling above (underside y = 2.5): capsule from y = 0 to 2 plus skin.
    const Case cases[] = {
        {"down", {0, -0.5f, 0}, CollisionFlags::Below},
        {"ahead", {0, 0, 1}, CollisionFlags::Sides},
        {"ahead and down", {0, -0.1f, 1}, CollisionFlags::Sides | CollisionFlags::Below},
        {"up", {0, 1, 0}, CollisionFlags::Above},
        {"back", {0, 0, -0.2f}, CollisionFlags::None},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Engine local;
        Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
        Box("Wall", {0, 1, 1.5f}, {10, 2, 1}, false);
        Box("Ceiling", {0, 3, -3}, {10, 1, 4}, false);
        Node* n = Node::Create("C");
        n->SetPosition({0, 0.2f, -2.0f});
        auto* c = n->AddComponent<CharacterController>();
        c->SetCenter({0, 1, 0});
        c->Move({0, -1, 0});  // settle on the floor
        if (k.motion.z > 0) n->SetPosition({0, n->Position().y, 1.0f - 0.5f - c->SkinWidth() - 0.2f});
        const glm::vec3 before = n->Position();
        const CollisionFlags got = c->Move(k.motion);
        EXPECT_EQ(static_cast<int>(got), static_cast<int>(k.flags));
        EXPECT_EQ(c->IsGrounded(), Any(k.flags & CollisionFlags::Below));
        const glm::vec3 after = n->Position();
        // Stopped at the surfaces, never into them.
        EXPECT_GE(after.y - c->SkinWidth(), -1e-4f);
        EXPECT_LE(after.y + 2 + c->SkinWidth(), 2.5f + 1e-4f);
        EXPECT_LE(after.z + 0.5f + c->SkinWidth(), 1.0f + 1e-4f);
        if (k.flags == CollisionFlags::Sides) {
            EXPECT_NEAR(after.z + 0.5f + c->SkinWidth(), 1.0f, 2e-4f);
        }
        if (k.flags == CollisionFlags::Above) {
            EXPECT_NEAR(after.y + 2 + c->SkinWidth(), 2.5f, 2e-4f);
        }
        if (k.flags == CollisionFlags::None) {
            EXPECT_NEAR(glm::length(after - before - k.motion), 0.0f, 1e-5f);
        }
    }
}

TEST_F(ControllerTest, SlidesAlongAWallAndStopsInACorner) {
    Box("WallX", {2, 1, 0}, {1, 4, 40}, false);  // face at x = 1.5
    Node* n = Node::Create("C");
    cc = n->AddComponent<CharacterController>();
    cc->SetSkinWidth(0.0f);
    // Diagonal into the wall: x stops at the face, z goes on undiminished.
    cc->Move({3, 0, 3});
    EXPECT_NEAR(n->Position().x, 1.0f, 2e-4f);
    EXPECT_NEAR(n->Position().z, 3.0f, 1e-4f);
    EXPECT_EQ(cc->Flags(), CollisionFlags::Sides);

    // Into the corner with a second wall (face at z = 5.5): held by both.
    Box("WallZ", {0, 1, 6}, {6, 4, 1}, false);
    cc->Move({2, 0, 5});
    EXPECT_NEAR(n->Position().x, 1.0f, 2e-4f);
    EXPECT_NEAR(n->Position().z, 5.0f, 2e-4f);
}

TEST_F(ControllerTest, NothingIsTunnelledAtTheGamesSpeeds) {
    struct Case {
        float speed;
        double dt;
    };
    for (const Case& k : {Case{15.0f, 1.0 / 30}, Case{12.0f, 0.01}}) {
        for (bool wall : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << k.speed << " u/s every " << k.dt << " s" << (wall ? ", wall" : ", trigger"));
            Engine local;
            std::vector<std::string> events;
            const float step = k.speed * static_cast<float>(k.dt);
            // A small ball that never overlaps the thin target at the end of any
            // frame: only a swept test can meet it.
            const float r = 0.3f * step;
            const float targetZ = 10.5f * step;
            Node* target = Box("Target", {0, 0, targetZ}, {4, 4, 0.1f * step}, !wall);
            Node* n = Node::Create("Ball");
            auto* c = n->AddComponent<CharacterController>();
            c->SetSkinWidth(0.0f);
            c->SetRadius(r);
            c->SetHeight(2 * r);
            Listen(n, events);
            auto* d = n->AddComponent<Driver>();
            d->cc = c;
            d->gravity = false;
            d->forward = k.speed;
            std::vector<Collider*> hits;
            for (int i = 0; i < 20; ++i) {
                local.RunFrame(k.dt);
                local.Singleton<PhysicsWorld>().OverlapSphere(n->Position(), r, hits,
                                                              PhysicsWorld::kAllLayers, true);
                EXPECT_TRUE(wall || std::find(hits.begin(), hits.end(), target->GetComponent<Collider>()) ==
                                        hits.end());
            }
            if (wall) {
                EXPECT_TRUE(events.empty());
                EXPECT_NEAR(n->Position().z + r, targetZ - 0.05f * step, 2e-4f);
                EXPECT_TRUE(std::find(d->flags.begin(), d->flags.end(), CollisionFlags::Sides) !=
                            d->flags.end());
            } else {
                EXPECT_EQ(events, (std::vector<std::string>{"Ball<-Target"}));
                EXPECT_NEAR(n->Position().z, 20 * step, 1e-3f);
            }
        }
    }
}

TEST_F(ControllerTest, CrossedTriggersAreToldBeforeMoveReturnsInRegistrationOrder) {
    Listen(Box("Far", {0, 1, 6}, {2, 2, 0.05f}, true), log);
    Listen(Box("Near", {0, 1, 3}, {2, 2, 0.05f}, true), log);
    Listen(Box("Beside", {3, 1, 4}, {1, 2, 1}, true), log);
    Node* n = Node::Create("C");
    cc = n->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    cc->Move({0, 0, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Far<-C", "Near<-C"}));
    engine.RunFrame(1.0 / 30);
    cc->Move({0, 0, 0.5f});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ControllerTest, RollingHeightPassesUnderABarThatStopsTheFullHeight) {
    Box("Floor", {0, -0.5f, 0}, {6, 1, 40}, false);
    Box("Bar", {0, 1.5f, 3}, {6, 0.4f, 0.2f}, false);  // underside at y = 1.3
    for (bool rolling : {false, true}) {
        SCOPED_TRACE(rolling ? "rolling" : "standing");
        Node* n = Node::Create("C");
        n->SetPosition({0, 0.1f, 0});
        auto* c = n->AddComponent<CharacterController>();
        c->SetCenter({0, 1, 0});
        if (rolling) {
            c->SetHeight(1.0f);
            c->SetCenter({0, 0.5f, 0});
        }
        for (int i = 0; i < 12; ++i)
            c->Move({0, -0.05f, 0.5f});
        if (rolling) {
            EXPECT_GT(n->Position().z, 5.0f);
        } else {
            EXPECT_LT(n->Position().z + c->Radius() + c->SkinWidth(), 2.9f + 1e-3f);
        }
        engine.DestroyImmediate(n);
    }
    // Never shorter than twice the radius.
    Node* n = Node::Create("D");
    auto* c = n->AddComponent<CharacterController>();
    c->SetHeight(0.3f);
    EXPECT_FLOAT_EQ(c->Height(), 1.0f);
    const Aabb b = c->Bounds();
    EXPECT_NEAR(b.max.y - b.min.y, 1.0f + 2 * c->SkinWidth(), 1e-5f);
}

TEST_F(ControllerTest, IgnoredWallsAndItsOwnPartsDoNotBlock) {
    Node* wall = Box("Wall", {0, 1, 2}, {4, 4, 0.2f}, false);
    Node* n = Node::Create("C");
    cc = n->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    // A solid part of its own body just ahead of the capsule, moving with it.
    Box("Shield", {0, 1, 0.8f}, {1, 1, 0.2f}, false, n);

    cc->Move({0, 0, 1});
    EXPECT_NEAR(n->Position().z, 1.0f, 1e-4f);  // the shield did not stop it
    cc->Move({0, 0, 2});
    EXPECT_LT(n->Position().z, 1.9f - 0.5f);  // the wall did

    World().IgnoreCollision(cc, wall->GetComponent<Collider>());
    cc->Move({0, 0, 3});
    EXPECT_GT(n->Position().z, 3.0f);
    EXPECT_EQ(cc->Flags(), CollisionFlags::None);
}

TEST_F(ControllerTest, DisabledControllerStaysPut) {
    Node* n = Node::Create("C");
    cc = n->AddComponent<CharacterController>();
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({0, 0, 1}), CollisionFlags::None);
    EXPECT_EQ(n->Position(), glm::vec3(0.0f));
    cc->SetEnabled(true);
    cc->Move({0, 0, 1});
    EXPECT_EQ(n->Position(), glm::vec3(0, 0, 1));
}

}  // namespace
