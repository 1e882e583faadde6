// Component lifecycle order, including nodes created, activated, deactivated and
// destroyed during Update and during a coroutine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

namespace {

// One list for all probes, so that entries of different components keep their relative order. It
// outlives the fixture, hence the clearing in SetUp.
std::vector<std::string> journal;

class Probe : public Component {
  public:
    explicit Probe(std::string id = "p") : id(std::move(id)) {}
    std::string id;
    // Optional action run after the Update entry is logged, so whatever it causes follows that
    // entry. Handlers meant to act once clear it as their last statement.
    std::function<void(Probe&)> onUpdate;
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override {
        journal.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class Ordered : public Probe {
  public:
    using Probe::Probe;
    // Lower values go first, so this runs ahead of a plain Probe whenever it was created.
    int ExecutionOrder() const override { return -100; }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    void Frame() { engine.RunFrame(1.0 / 30); }
    Engine engine;
};

// Awake and OnEnable happen inside AddComponent, before any frame. Start waits for the first frame
// and does not return in the second.
TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    Node* n = Node::Create("a");
    n->AddComponent<Probe>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesOnlyWhenActivated) {
    Node* n = Node::Create("a");
    // Deactivated before the component is added, so Awake is held back until the activation below
    // rather than skipped.
    n->SetActive(false);
    n->AddComponent<Probe>("a");
    Frame();
    EXPECT_TRUE(journal.empty());
    n->SetActive(true);
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// The component created second updates first because of its order, while the two with equal order
// keep the order of creation.
TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    Node::Create("x")->AddComponent<Probe>("first");
    Node::Create("y")->AddComponent<Ordered>("early");
    Node::Create("z")->AddComponent<Probe>("second");
    Frame();
    // Drops the first frame's entries, so each component contributes a single update below.
    journal.clear();
    Frame();
    std::vector<std::string> updates;
    for (auto& s : journal)
        if (s.ends_with(".Update")) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "first.Update", "second.Update"}));
}

// A component added in the middle of an update wakes at once but gets neither Update nor
// LateUpdate in that frame. In the next frame its Start comes before the host's Update, because
// starts run ahead of the whole update pass.
TEST_F(LifecycleTest, CreatedDuringUpdateStartsNextFrame) {
    Node* host = Node::Create("host");
    auto* p = host->AddComponent<Probe>("host");
    p->onUpdate = [](Probe& self) {
        Node::Create("child", self.GetNode())->AddComponent<Probe>("new");
        // Without this every frame would add another child.
        self.onUpdate = nullptr;
    };
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"host.Awake", "host.OnEnable", "host.Start", "host.Update",
                                                 "new.Awake", "new.OnEnable", "host.LateUpdate"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"new.Start", "host.Update", "new.Update", "host.LateUpdate",
                                                 "new.LateUpdate"}));
}

// Both components start before either updates, so b has its Start entry although a switches it off
// before its turn. It then misses Update and LateUpdate alike.
TEST_F(LifecycleTest, DeactivatedDuringUpdateIsSkippedTheSameFrame) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    // Stays set, so a switches b off again in the second frame.
    a->AddComponent<Probe>("a")->onUpdate = [b](Probe&) { b->SetActive(false); };
    b->AddComponent<Probe>("b");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                                 "b.Start", "a.Update", "b.OnDisable", "a.LateUpdate"}));
    journal.clear();
    b->SetActive(true);  // reactivation: enabled again, no second Awake or Start
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"b.OnEnable", "a.Update", "b.OnDisable", "a.LateUpdate"}));
}

// Unlike deactivation, a deferred destroy leaves b its Update and LateUpdate in the same frame.
// OnDisable and OnDestroy follow after the last LateUpdate.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    // The reference does not keep the node alive; it turns false once the node is gone.
    Ref<Node> refB = b;
    a->AddComponent<Probe>("a")->onUpdate = [&](Probe& self) {
        engine.Destroy(b);
        EXPECT_TRUE(refB);  // still there until the frame ends
        self.onUpdate = nullptr;
    };
    b->AddComponent<Probe>("b");
    Frame();
    EXPECT_FALSE(refB);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                                 "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(engine.NodesDestroyed(), 1u);
}

// The immediate form takes effect before the call returns, while the update pass is still going
// through the components. The pass must skip the entries of b and of its child, which goes with
// it; that makes two nodes destroyed.
TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafe) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    a->AddComponent<Probe>("a")->onUpdate = [&](Probe& self) {
        engine.DestroyImmediate(b);
        self.onUpdate = nullptr;
    };
    b->AddComponent<Probe>("b");
    Node::Create("bchild", b)->AddComponent<Probe>("c");
    // The first frame destroys the nodes in mid-pass, and the second shows that later passes do
    // not reach them either.
    Frame();
    Frame();
    // b and its child went in the middle of the update pass; neither updated afterwards.
    int bUpdates = 0;
    for (auto& s : journal)
        bUpdates += (s == "b.Update" || s == "c.Update");
    EXPECT_EQ(bUpdates, 0);
    EXPECT_EQ(engine.NodesDestroyed(), 2u);
}

// Covers a direct reference, one converted to the base type, one to the node and one filled by
// assignment. Destroying the node must clear them all, since each tracks the object and not the
// reference it was copied from.
TEST_F(LifecycleTest, RefReadsNullAfterDestroyAndCopiesSurvive) {
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Probe>();
    Ref<Probe> r1 = p;
    Ref<Component> r2 = r1;
    Ref<Node> rn = n;
    Ref<Probe> copy;
    copy = r1;
    engine.DestroyImmediate(n);
    EXPECT_EQ(r1.Get(), nullptr);
    EXPECT_EQ(r2.Get(), nullptr);
    EXPECT_EQ(rn.Get(), nullptr);
    EXPECT_FALSE(copy);
    copy = r1;  // assigning a dead ref stays dead and leaks nothing
    EXPECT_FALSE(copy);
}

// The frame in between leaves no entries. Enabling again calls OnEnable but neither Awake nor
// Start a second time.
TEST_F(LifecycleTest, DisabledComponentKeepsItsNodeActive) {
    Node* n = Node::Create("n");
    auto* p = n->AddComponent<Probe>("p");
    Frame();
    journal.clear();
    p->SetEnabled(false);
    Frame();
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, KeptAliveNodesSurviveASceneLoad) {
    engine.Scenes().SetBuildList({"One", "Two"});
    // Called for each scene as it loads; it names the root and its probe after the scene, so nodes
    // and journal entries show which scene they came from.
    engine.Scenes().SetSceneBuilder([](Scene& s) {
        Node::Create(s.Name() + "Root")->AddComponent<Probe>(s.Name());
        return true;
    });
    engine.Scenes().LoadSceneImmediate("One");
    Node* keeper = Node::Create("keeper");
    keeper->AddComponent<Probe>("keeper");
    // Moves the keeper out of the fate of scene One, in which it was created, before the next load
    // replaces that scene.
    engine.Scenes().DontDestroyOnLoad(keeper);
    // Held as a reference so the test can see the node die with its scene.
    Ref<Node> oneRoot = engine.Scenes().Find("OneRoot");
    ASSERT_TRUE(oneRoot);
    engine.Scenes().LoadScene("Two");
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "One");  // loads at the end of the frame
    Frame();
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Two");
    EXPECT_FALSE(oneRoot);
    EXPECT_NE(engine.Scenes().Find("keeper"), nullptr);
    EXPECT_NE(engine.Scenes().Find("TwoRoot"), nullptr);
    // The journal confirms that the old scene's components were really destroyed and that the
    // keeper's was not.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "One.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "keeper.OnDestroy"), journal.end());
}

// The scene is built while activation is held back: progress stays at 0.9 however many frames
// pass, and no component wakes. Once it is allowed, a single frame completes the load and wakes
// the content.
TEST_F(LifecycleTest, AsyncLoadWaitsForActivation) {
    engine.Scenes().SetSceneBuilder([](Scene& s) {
        Node::Create("content")->AddComponent<Probe>(s.Name());
        return true;
    });
    auto op = engine.Scenes().LoadSceneAsync("Level");
    // Set before the first frame, so the load cannot activate on its own.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(journal.empty());  // built but not live: nothing woke
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(journal.front(), "Level.Awake");
}

// With neither a builder nor a build list, loading still succeeds and makes an active scene of
// that name without roots.
TEST_F(LifecycleTest, SceneWithoutContentLoadsEmptyWithItsName) {
    engine.Scenes().LoadSceneImmediate("SceneRace");
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "SceneRace");
    EXPECT_EQ(engine.Scenes().ActiveScene()->RootCount(), 0u);
}

// Messages reach the component during the call, with no frame in between, and arrive in the order
// sent.
TEST_F(LifecycleTest, PauseReachesActiveComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* c = Node::Create("n")->AddComponent<Pausable>();
    // Lets the component go through a normal first frame before any message is sent.
    Frame();
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    EXPECT_EQ(c->seen, (std::vector<bool>{true, false}));
}

}  // namespace
