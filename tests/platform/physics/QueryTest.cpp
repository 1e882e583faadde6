// Ray, line and sphere queries, and the world shapes colliders take from their
// node's transform.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// The engine is built before each test body and torn down after it, so colliders registered in one
// test are gone in the next. Queries go through the physics world that this engine owns.
class QueryTest : public ::testing::Test {
  protected:
    PhysicsWorld& World() { return engine.Singleton<PhysicsWorld>(); }
    Engine engine;
};

TEST_F(QueryTest, RaycastFindsTheNearestAllowedHit) {
    Node* trigger = Box("Trigger", {0, 0, 3}, {2, 2, 0.2f}, true);
    Node* nearBox = Box("Near", {0, 0, 5}, {2, 2, 2}, false);  // face at z = 4
    Node* ball = Sphere("Ball", {0, 0, 7}, 0.5f, false);       // z = 6.5
    Node* farBox = Box("Far", {0, 0, 12}, {2, 2, 2}, false);   // z = 11
    nearBox->SetLayer(8);
    ball->SetLayer(9);
    // A null expect means the ray must miss; the distance is then ignored, because the loop moves
    // on before reading the hit.
    struct Case {
        const char* name;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        Node* expect;
        float distance;
    };
    // Expected distances are front faces: the trigger's is 3 - 0.1 = 2.9, the near box's 5 - 1 =
    // 4. The last two rows bracket that face and show that a hit exactly at the maximum distance
    // still counts.
    const Case cases[] = {
        {"nearest", 100, PhysicsWorld::kAllLayers, false, nearBox, 4},
        {"trigger asked for", 100, PhysicsWorld::kAllLayers, true, trigger, 2.9f},
        {"mask skips layer 8", 100, ~(1u << 8), false, ball, 6.5f},
        {"mask skips 8 and 9", 100, ~((1u << 8) | (1u << 9)), false, farBox, 11},
        {"too short", 3.9f, PhysicsWorld::kAllLayers, false, nullptr, 0},
        {"just long enough", 4.0f, PhysicsWorld::kAllLayers, false, nearBox, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: the near face must still be reported at 4, not 2,
        // so distances and the maximum are in world units whatever the direction's length.
        const bool got = World().Raycast({0, 0, 0}, {0, 0, 2}, hit, k.maxDistance, k.mask, k.triggers);
        ASSERT_EQ(got, k.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->GetNode(), k.expect);
        EXPECT_NEAR(hit.distance, k.distance, 1e-5f);
        EXPECT_NEAR(hit.point.z, k.distance, 1e-5f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    }
    // "Ignore Raycast" is out of the default mask.
    nearBox->SetLayer(2);
    RaycastHit hit;
    // With the default arguments the ray passes the trigger at 2.9 as well as the box now on layer
    // 2, and the ball is the first thing left.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetNode(), ball);
}

TEST_F(QueryTest, RaycastMeetsRotatedBoxesAndCapsulesOnTheirSurface) {
    // A square of side sqrt(2) turned 45 degrees: the diamond |x| + |z - 10| <= 1.
    Node* diamond = Box("Diamond", {0, 0, 10}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, false);
    diamond->SetEulerAngles({0, 45, 0});
    // A capsule along x, segment from x = -1 to 1 at z = 20, radius 0.5.
    Node* pill = Node::Create("Pill");
    pill->SetPosition({0, 0, 20});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);
    // The height includes both caps: 3 - 2 * 0.5 leaves the segment of length 2 from x = -1 to 1.
    cap->SetHeight(3);
    struct Case {
        glm::vec3 origin;
        float distance;
        glm::vec3 normal;
    };
    const float h = std::sqrt(0.5f);
    // On the diamond, x = 0.25 leaves |z - 10| = 0.75, so the ray meets it at z = 9.25. On the end
    // cap, x = 1.3 is 0.3 past the segment's end, so the surface lies sqrt(0.25 - 0.09) = 0.4
    // before z = 20: distance 19.6 - 15 = 4.6 and normal (0.3, -0.4) / 0.5.
    const Case cases[] = {
        {{0.25f, 0, 0}, 9.25f, {h, 0, -h}},
        {{-0.5f, 0, 0}, 9.5f, {-h, 0, -h}},
        {{0, 0, 15}, 4.5f, {0, 0, -1}},           // the capsule's side
        {{1.3f, 0, 15}, 4.6f, {0.6f, 0, -0.8f}},  // its end cap
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.origin.x << "," << k.origin.z);
        RaycastHit hit;
        ASSERT_TRUE(World().Raycast(k.origin, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - k.normal), 0.0f, 1e-4f);
    }
    // Through the corner of the diamond's bounds (x 0.2 to 1, z 9 to 9.8), past the diamond.
    RaycastHit hit;
    // The ray follows z = x + 8.8, where |x| + |z - 10| is never below 1.2, so it misses the
    // diamond by its shape alone; a test against the bounds would report a hit.
    EXPECT_FALSE(World().Raycast({-1, 0, 7.8f}, {1, 0, 1}, hit, 14.0f));
}

TEST_F(QueryTest, RaysStartingInsideSkipThatColliderAndLinecastStopsAtItsEnd) {
    Node* room = Box("Room", {0, 0, 0}, {4, 4, 4}, false);
    Node* wall = Box("Wall", {0, 0, 5}, {4, 4, 1}, false);  // face at z = 4.5
    RaycastHit hit;
    // The ray leaves the room through its face at z = 2, yet that exit is not a hit; the wall
    // behind it is.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetNode(), wall);
    EXPECT_FALSE(World().Linecast({0, 0, 2.5f}, {0, 0, 4.4f}, hit));
    // The hit distance is measured from the line's start, 4.5 - 2.5 = 2, and is not a fraction of
    // its length.
    ASSERT_TRUE(World().Linecast({0, 0, 2.5f}, {0, 0, 4.6f}, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
    // A zero direction gives no hit, even with colliders around the origin.
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 0}, hit));

    // One collider alone: only itself, and only while enabled.
    auto* wallCollider = wall->GetComponent<Collider>();
    // The wall lies ahead within range, but the room's own query must not report it.
    EXPECT_FALSE(room->GetComponent<Collider>()->Raycast({0, 0, 3}, {0, 0, 1}, hit, 10));
    ASSERT_TRUE(wallCollider->Raycast({0, 0, -20}, {0, 0, 3}, hit, 100));
    EXPECT_NEAR(hit.distance, 24.5f, 1e-4f);
    EXPECT_EQ(hit.collider, wallCollider);
    // Disabling hides the wall from its own query and from the world's. The last ray starts inside
    // the room, so nothing else is left to hit.
    wallCollider->SetEnabled(false);
    EXPECT_FALSE(wallCollider->Raycast({0, 0, -20}, {0, 0, 1}, hit, 100));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(QueryTest, QueriesSeeTransformsChangedThisFrame) {
    Node* box = Box("Box", {0, 0, 50}, {1, 1, 1}, false);
    engine.RunFrame(1.0 / 30);
    // No frame runs between this move and the queries, so they must pick up the new position
    // themselves. At the old one, z = 50, the box would be beyond the ray's range of 10.
    box->SetPosition({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    std::vector<Collider*> out;
    EXPECT_EQ(World().OverlapSphere({0, 0, 3}, 0.1f, out), 1u);
}

TEST_F(QueryTest, OverlapSphereListsInRegistrationOrderWithinMaskAndShape) {
    Node* c = Sphere("C", {1, 0, 0}, 0.5f, false);
    Node* a = Box("A", {-1, 0, 0}, {1, 1, 1}, false);
    Node* t = Box("T", {0, 1, 0}, {1, 1, 1}, true);
    Node* diamond = Box("Diamond", {0, 0, 2.2f}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, false);
    diamond->SetEulerAngles({0, 45, 0});  // nearest point to the origin at z = 1.2
    Box("Far", {10, 0, 0}, {1, 1, 1}, false);
    a->SetLayer(8);
    std::vector<Collider*> out;
    // Reads the shared result list anew at each call. That list is not cleared between queries, so
    // the exact comparisons also require OverlapSphere to replace its old contents.
    auto names = [&] {
        std::vector<std::string> n;
        for (auto* col : out)
            n.push_back(col->GetNode()->Name());
        return n;
    };
    World().OverlapSphere({0, 0, 0}, 1.0f, out);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A"}));
    World().OverlapSphere({0, 0, 0}, 1.0f, out, PhysicsWorld::kAllLayers, true);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "T"}));
    World().OverlapSphere({0, 0, 0}, 1.0f, out, ~(1u << 8));
    EXPECT_EQ(names(), (std::vector<std::string>{"C"}));
    // Radii 1.19 and 1.21 bracket the diamond's corner at 2.2 - 1 = 1.2. Unrotated, its face would
    // be at about 1.49 and both would miss.
    World().OverlapSphere({0, 0, 0}, 1.19f, out, ~(1u << 8));
    EXPECT_EQ(names(), (std::vector<std::string>{"C"}));
    World().OverlapSphere({0, 0, 0}, 1.21f, out, ~(1u << 8));
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "Diamond"}));
    (void)c;
    (void)t;
}

TEST_F(QueryTest, ShapesFollowPositionRotationAndLossyScale) {
    Node* parent = Node::Create("Parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale({2, 3, 4});
    struct Case {
        const char* name;
        Collider* collider;
        glm::vec3 min, max;
    };
    Node* boxNode = Node::Create("Box", parent);
    auto* box = boxNode->AddComponent<BoxCollider>();
    // The offset is scaled by the parent too: 10 + 1 * 2 = 12.
    box->SetCenter({1, 0, 0});
    box->SetSize({1, 1, 1});  // 2 x 3 x 4 around x = 12
    Node* turned = Node::Create("Turned", parent);
    turned->SetLocalEulerAngles({0, 90, 0});  // its local x now points along world -z
    auto* turnedBox = turned->AddComponent<BoxCollider>();
    turnedBox->SetSize({1, 1, 0.5f});
    Node* ballNode = Node::Create("Ball", parent);
    auto* ball = ballNode->AddComponent<SphereCollider>();
    // That gives a world radius of 0.5 * 4 = 2 on every axis, so the ball stays round under the
    // uneven scale.
    ball->SetRadius(0.5f);  // scaled by the largest component, 4
    Node* pillNode = Node::Create("Pill", parent);
    auto* pill = pillNode->AddComponent<CapsuleCollider>();
    pill->SetDirection(2);
    // Only the two axes across the capsule scale its radius; the z scale of 4 affects its length
    // alone.
    pill->SetRadius(0.25f);  // by max(2, 3) = 0.75
    pill->SetHeight(2.0f);   // along z by 4: 8 long
    const Case cases[] = {
        {"box", box, {11, -1.5f, -2}, {13, 1.5f, 2}},
        // Its local x (half 0.5) lies along world z, stretched by 4; its local z
        // (half 0.25) along world x, stretched by 2.
        {"turned box", turnedBox, {9.5f, -1.5f, -2}, {10.5f, 1.5f, 2}},
        {"sphere", ball, {8, -2, -2}, {12, 2, 2}},
        {"capsule", pill, {9.25f, -0.75f, -4}, {10.75f, 0.75f, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Aabb b = k.collider->Bounds();
        EXPECT_NEAR(glm::length(b.min - k.min), 0.0f, 1e-4f) << b.min.x << " " << b.min.y << " " << b.min.z;
        EXPECT_NEAR(glm::length(b.max - k.max), 0.0f, 1e-4f) << b.max.x << " " << b.max.y << " " << b.max.z;
    }
}

}  // namespace
