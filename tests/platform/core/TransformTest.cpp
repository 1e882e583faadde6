// Transform maths: Euler round trips, re-parenting that keeps or drops the world
// pose, look-at, point and direction conversions, hierarchy lookups.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component on its own, so a failure shows which
// axis is off. 1e-4 suits positions and unit vectors of the size used here; the checks on angles
// in degrees pass a looser 1e-3.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Two Euler triples name the same rotation when they rotate the axes alike.
void ExpectSameRotation(const glm::vec3& e1, const glm::vec3& e2) {
    // A quaternion and its negation are the same rotation, and near a pole many Euler triples are
    // too. Comparing what happens to the three axes accepts all of these, where comparing
    // components would not.
    glm::quat a = QuatFromEuler(e1), b = QuatFromEuler(e2);
    for (glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
        ExpectVec(a * axis, b * axis);
}

TEST(TransformTest, EulerConventions) {
    // Yaw 90 turns forward to the right; pitch 90 turns forward down.
    ExpectVec(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Roll turns about the forward axis, so 90 degrees carries right onto up.
    ExpectVec(QuatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, EulerRoundTrips) {
    // Pitch 90 and 270 are the poles, where yaw and roll turn about the same line and cannot be
    // told apart. For these cases only the rotation can be compared, not the three angles.
    const glm::vec3 cases[] = {{0, 0, 0},     {10, 20, 30}, {45, 0, 0},     {0, 270, 0}, {350, 10, 5},
                               {89.9f, 0, 0}, {270, 45, 0}, {30, 200, 100}, {0, 0, 359}, {90, 30, 0}};
    for (const auto& e : cases) {
        glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        for (int i = 0; i < 3; ++i) {
            // Angles come back in the half-open range from 0 up to, but not including, 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(back, e);
    }
    // Away from the poles the angles themselves come back.
    ExpectVec(EulerFromQuat(QuatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
    // Negative angles come back wrapped: -10 + 360 = 350 and -20 + 360 = 340.
    ExpectVec(EulerFromQuat(QuatFromEuler({-10, -20, 0})), {350, 340, 0}, 1e-3f);
}

TEST(TransformTest, ReparentKeepsOrDropsTheWorldPose) {
    Engine e;
    Node* parent = Node::Create("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node* child = Node::Create("child");
    child->SetPosition({1, 2, 3});
    child->SetEulerAngles({0, 45, 0});

    // With true the local pose absorbs the parent's. The offset (1-10, 2, 3) = (-9, 2, 3) turned
    // back by 90 degrees is (-3, 2, -9), and halved for the scale it gives a local position of
    // (-1.5, 1, -4.5). The local scale becomes 0.5, so the world scale stays 1.
    child->SetParent(parent, true);
    ExpectVec(child->Position(), {1, 2, 3});
    ExpectVec(child->Forward(), QuatFromEuler({0, 45, 0}) * glm::vec3(0, 0, 1));
    ExpectVec(child->LossyScale(), {1, 1, 1});

    // Without a parent local and world pose are the same, so the local position is (1, 2, 3)
    // again, which the next step relies on.
    child->SetParent(nullptr, true);
    ExpectVec(child->Position(), {1, 2, 3});

    child->SetParent(parent, false);  // local pose kept: it moves with the parent
    ExpectVec(child->LocalPosition(), {1, 2, 3});
    // Scale, then rotation, then translation: (1, 2, 3) becomes (2, 4, 6), then (6, 4, -2), then
    // (16, 4, -2).
    ExpectVec(child->Position(), parent->TransformPoint({1, 2, 3}));
    ExpectVec(parent->InverseTransformPoint(child->Position()), {1, 2, 3});
}

TEST(TransformTest, MovingAParentMovesItsChildren) {
    Engine e;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    b->SetLocalPosition({0, 0, 5});
    // Reading the world position before the parent moves means a value cached here and not
    // refreshed would fail the check below.
    ExpectVec(b->Position(), {0, 0, 5});
    a->SetLocalPosition({1, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    // The yaw swings the local (0, 0, 5) to (5, 0, 0), and the parent's position adds 1 on x.
    ExpectVec(b->Position(), {6, 0, 0});
    // Directions take the rotation but not the parent's offset, so x is 1 and not 2.
    ExpectVec(b->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVec(b->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    Engine e;
    Node* n = Node::Create("cam");
    n->SetPosition({0, 5, -10});
    n->LookAt({0, 0, 0});
    ExpectVec(n->Forward(), glm::normalize(glm::vec3(0, -5, 10)));
    EXPECT_NEAR(n->Right().y, 0.0f, 1e-5f);  // no roll
    // An upside-down camera would also have a level right axis; this rules it out.
    EXPECT_GT(n->Up().y, 0.0f);
    n->LookAt({0, 100, -10});  // straight up: degenerate up hint still gives a valid rotation
    // Only forward is checked, because the roll is arbitrary when looking straight up.
    ExpectVec(n->Forward(), {0, 1, 0});
}

TEST(TransformTest, HierarchyLookupsAndSiblings) {
    Engine e;
    Node* root = Node::Create("Root_ALL");
    Node* body = Node::Create("Body", root);
    Node* head = Node::Create("Head", body);
    Node* hand = Node::Create("Hand", body);
    // The path starts below the node it is asked of, while Path() further down includes the root's
    // own name.
    EXPECT_EQ(root->Find("Body/Head"), head);
    EXPECT_EQ(root->Find("Body/Nope"), nullptr);
    EXPECT_EQ(root->FindDeep("Hand"), hand);
    EXPECT_EQ(hand->Path(), "Root_ALL/Body/Hand");
    EXPECT_EQ(hand->SiblingIndex(), 1);
    hand->SetAsFirstSibling();
    EXPECT_EQ(body->Child(0), hand);
    head->SetTag("Player");
    // Node::Create is not handed the engine, yet its scenes find the node, so e has to exist
    // before the nodes are created.
    EXPECT_EQ(e.Scenes().FindWithTag("Player"), head);
    body->SetActive(false);
    EXPECT_FALSE(head->ActiveInHierarchy());
    // Deactivating an ancestor leaves the node's own flag alone; the tag search goes by the state
    // of the whole chain and no longer finds it.
    EXPECT_TRUE(head->ActiveSelf());
    EXPECT_EQ(e.Scenes().FindWithTag("Player"), nullptr);
    root->SetParent(head);  // a cycle is refused
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST(TransformTest, ComponentLookupsInChildrenAndParents) {
    struct A : Component {};
    struct B : Component {};
    Engine e;
    Node* root = Node::Create("r");
    Node* mid = Node::Create("m", root);
    Node* leaf = Node::Create("l", mid);
    auto* a = root->AddComponent<A>();
    auto* b = leaf->AddComponent<B>();
    EXPECT_EQ(leaf->GetComponentInParent<A>(), a);
    EXPECT_EQ(root->GetComponentInChildren<B>(), b);
    mid->SetActive(false);
    // The leaf is active itself but sits under an inactive node, so the default search passes it
    // over. Passing true includes it.
    EXPECT_EQ(root->GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<B>(true), b);
    std::vector<B*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
