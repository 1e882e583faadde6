// Instantiate: deep copies of templates and live nodes, references inside the copy
// pointed at the copies, and the lifecycle run once the copy is complete.
#include <gtest/gtest.h>

#include "platform/data/Instantiate.h"
#include "tests/platform/data_templates/TestComponents.h"

using namespace engine;
using namespace templates_test;

namespace {

// Each test builds a node tree by hand or loads a fixture template, calls one of the Instantiate
// overloads, and compares the copy with its source. The fixture clears the shared journal before
// each test, so wake-up calls can be compared as one complete, ordered list. No frame passes
// unless a test asks for one, which separates what happens inside Instantiate from what waits for
// the next frame.
class InstantiateTest : public TemplatesFixture {
  protected:
    void Frame() { engine.RunFrame(1.0 / 30); }
};

TEST_F(InstantiateTest, LiveCopyRemapsInternalReferencesAndKeepsOutsideOnes) {
    Node* outside = Node::Create("Outside");
    auto* outsideProbe = outside->AddComponent<Probe>();
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* b = Node::Create("B", a);
    auto* bProbe = b->AddComponent<Probe>();
    bProbe->value = 42;
    auto* mover = a->AddComponent<Mover>();
    mover->speed = 3.0f;
    mover->target = b;
    mover->buddy = bProbe;
    // The three entries cover three outcomes: a node inside the copied tree is remapped, a node
    // outside it is kept, and an empty reference stays empty.
    mover->targets = {Ref<Node>(root), Ref<Node>(outside), Ref<Node>()};
    mover->slots = {Slot{{1, 2, 3}, 4, Ref<Node>(b)}, Slot{{}, 5, Ref<Node>(outside)}};
    auto* outsideMover = outside->AddComponent<Mover>();
    outsideMover->buddy = outsideProbe;
    mover->label = "original";
    root->SetLocalPosition({5, 0, 0});

    Node* copy = Instantiate(root);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(5, 0, 0));
    Node* copyA = copy->Find("A");
    Node* copyB = copy->Find("A/B");
    ASSERT_TRUE(copyA && copyB);
    auto* copied = copyA->GetComponent<Mover>();
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, mover);
    EXPECT_FLOAT_EQ(copied->speed, 3.0f);
    EXPECT_EQ(copied->label, "original");
    EXPECT_EQ(copied->target.Get(), copyB);
    EXPECT_EQ(copied->buddy.Get(), copyB->GetComponent<Probe>());
    EXPECT_EQ(copied->buddy->value, 42);
    // The copied root counts as part of its own subtree, so a reference to it moves to the new
    // root as well.
    EXPECT_EQ(copied->targets[0].Get(), copy);
    EXPECT_EQ(copied->targets[1].Get(), outside);  // outside the copied subtree: kept
    EXPECT_FALSE(copied->targets[2]);
    // Remapping has to reach references held in records inside a list, not just direct fields of
    // the component.
    EXPECT_EQ(copied->slots[0].marker.Get(), copyB);
    EXPECT_EQ(copied->slots[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(copied->slots[1].marker.Get(), outside);

    // The original is untouched.
    EXPECT_EQ(mover->target.Get(), b);
    EXPECT_EQ(mover->slots[0].marker.Get(), b);
}

TEST_F(InstantiateTest, CopyWakesOnceCompleteAndStartsOnTheNextFrame) {
    auto house = resources.LoadTemplate("Pattern/Test/House");
    ASSERT_TRUE(house);
    // glm takes w first here, so this is the identity rotation.
    Node* copy = Instantiate(house, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Position(), glm::vec3(1, 2, 3));
    // The root's Mover wakes first and already sees its references on the copy's
    // Door, whose fields are in place (value 1) though it has not woken yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"House.Mover.Awake target=Door buddy=1", "Door.Probe.Awake",
                                                 "Door.Probe.OnEnable"}));
    EXPECT_EQ(copy->GetComponent<Mover>()->target.Get(), copy->Find("Door"));
    EXPECT_FALSE(copy->Find("Chimney")->ActiveSelf());  // inactive in the template: stays so
    Frame();
    EXPECT_EQ(journal.back(), "Door.Probe.Start");
}

TEST_F(InstantiateTest, CopyUnderAnInactiveParentWaitsForActivation) {
    auto coin = resources.LoadTemplate("Pattern/Test/Item/01_Coin");
    ASSERT_TRUE(coin);
    Node* pool = Node::Create("Pool");
    pool->SetActive(false);
    // The pool must be inactive before this call. Under an active parent the coin would wake at
    // once and the empty-journal check would fail.
    Node* copy = Instantiate(coin, pool);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), pool);
    // The copy's own flag stays on and only the parent holds it back, which is why activating the
    // pool is enough to wake it.
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    pool->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"01_Coin.Probe.Awake", "01_Coin.Probe.OnEnable"}));
}

TEST_F(InstantiateTest, CopyIntoItsOwnSubtreeCopiesTheOriginalOnly) {
    Node* root = Node::Create("Root");
    Node* child = Node::Create("Child", root);
    // The destination lies inside the source. Expected is Root > Child > copy > Child, ending
    // there; a walk that saw the newly attached copy among Child's children would copy it again.
    Node* copy = Instantiate(root, child);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), child);
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_EQ(copy->Child(0)->Name(), "Child");
    EXPECT_EQ(copy->Child(0)->ChildCount(), 0u);
}

TEST_F(InstantiateTest, ComponentCopyReturnsTheCopiedComponent) {
    auto house = resources.LoadTemplate("Pattern/Test/House");
    const Probe* prototypeProbe = house->Root()->Find("Door")->GetComponent<Probe>();
    Node* parent = Node::Create("Parent");
    // Passing a component copies the node that carries it, here Door rather than the whole House,
    // and returns the matching component on the new node.
    Probe* copy = Instantiate(prototypeProbe, parent);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, prototypeProbe);
    EXPECT_EQ(copy->GetNode()->Parent(), parent);
    EXPECT_EQ(copy->GetNode()->Name(), "Door");
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOut) {
    struct Unlisted : Component {};
    Node* root = Node::Create("Root");
    // Unlisted is missing from the registry and sits ahead of the Probe, so skipping it must not
    // disturb the component that follows.
    root->AddComponent<Unlisted>();
    root->AddComponent<Probe>()->value = 9;
    Node* copy = Instantiate(root);
    ASSERT_EQ(copy->ComponentCount(), 1u);
    EXPECT_EQ(copy->GetComponent<Probe>()->value, 9);
}

}  // namespace
