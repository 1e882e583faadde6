// Trigger enters: order, once per overlap, re-entry after the pair ends in every
// way it can end, the passes that find them, callbacks that change the world
// under the dispatcher, ignored pairs and the layer matrix.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class TriggerTest : public ::testing::Test {
  protected:
    void Frame() { engine.RunFrame(1.0 / 30); }
    PhysicsWorld& World() { return Engine::Current().Singleton<PhysicsWorld>(); }
    Engine engine;
    std::vector<std::string> log;
};

TEST_F(TriggerTest, EntersInRegistrationOrderOncePerOverlap) {
    // Registered Y, Z, X, then the mover: the order is that, not the spatial one (X, Y, Z).
    Listen(Box("Y", {10, 0, 0}, {1, 1, 1}, false), log);
    Listen(Sphere("Z", {12, 0, 0}, 0.5f, true), log);
    Listen(Box("X", {8, 0, 0}, {1, 1, 1}, false), log);
    Node* mover = Box("M", {0, 0, 0}, {6, 1, 1}, true);
    auto* moverCollider = mover->GetComponent<Collider>();
    Listen(mover, log);
    Frame();
    EXPECT_TRUE(log.empty());

    mover->SetPosition({10, 0, 0});
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Y<-M", "M<-Y", "Z<-M", "M<-Z", "X<-M", "M<-X"}));
    EXPECT_EQ(World().OverlapCount(moverCollider), 3u);

    // Still inside after moving a little: nothing new.
    mover->SetPosition({10.2f, 0, 0});
    Frame();
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(TriggerTest, SolidPairsAndPartsOfOneBodyTellNothing) {
    Listen(Box("A", {0, 0, 0}, {1, 1, 1}, false), log);
    Listen(Sphere("B", {0.2f, 0, 0}, 0.5f, false), log);
    // A trigger with parts below it that overlap it (not each other).
    Node* body = Box("Body", {5, 0, 0}, {2, 1, 1}, true);
    Listen(body, log);
    Listen(Sphere("Part", {5, 0, 0}, 0.4f, true, body), log);
    Node* mid = Node::Create("Mid", body);
    Listen(Box("Deep", {5.8f, 0, 0}, {0.4f, 0.4f, 0.4f}, false, mid), log);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(World().OverlapCount(body->GetComponent<Collider>()), 0u);
}

enum class Leave { Deactivate, Disable, MoveAway, DestroyAndRemake };

TEST_F(TriggerTest, EntersAgainAfterThePairEnds) {
    for (Leave how : {Leave::Deactivate, Leave::Disable, Leave::MoveAway, Leave::DestroyAndRemake}) {
        SCOPED_TRACE(static_cast<int>(how));
        Engine local;
        std::vector<std::string> events;
        Node* t = Box("T", {0, 0, 0}, {2, 2, 2}, true);
        Listen(t, events);
        Node* item = Sphere("I", {0.5f, 0, 0}, 0.5f, false);
        local.RunFrame(1.0 / 30);
        ASSERT_EQ(Count(events, "T<-I"), 1u);

        switch (how) {
            case Leave::Deactivate:
                item->SetActive(false);
                break;
            case Leave::Disable:
                item->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Leave::MoveAway:
                item->SetPosition({10, 0, 0});
                break;
            case Leave::DestroyAndRemake:
                local.DestroyImmediate(item);
                break;
        }
        local.RunFrame(1.0 / 30);
        EXPECT_EQ(local.Singleton<PhysicsWorld>().OverlapCount(t->GetComponent<Collider>()), 0u);
        switch (how) {
            case Leave::Deactivate:
                item->SetActive(true);
                break;
            case Leave::Disable:
                item->GetComponent<Collider>()->SetEnabled(true);
                break;
            case Leave::MoveAway:
                item->SetPosition({0.5f, 0, 0});
                break;
            case Leave::DestroyAndRemake:
                item = Sphere("I", {0.5f, 0, 0}, 0.5f, false);
                break;
        }
        local.RunFrame(1.0 / 30);
        local.RunFrame(1.0 / 30);
        EXPECT_EQ(Count(events, "T<-I"), 2u);
    }
}

// Moves its node once, in FixedUpdate or in Update, and notes the frame phases.
struct PhaseProbe : Component {
    std::vector<std::string>* log = nullptr;
    bool inFixed = false;
    bool done = false;
    void FixedUpdate() override {
        if (inFixed && !done) Go("moved-fixed");
    }
    void Update() override {
        log->push_back("update");
        if (!inFixed && !done) Go("moved-update");
    }
    void LateUpdate() override { log->push_back("late"); }
    void Go(const char* what) {
        done = true;
        GetNode()->SetPosition({0, 0, 0});
        log->push_back(what);
    }
};

TEST_F(TriggerTest, TransformMovesAreFoundBeforeTheNextStepOfTheFrame) {
    for (bool inFixed : {true, false}) {
        SCOPED_TRACE(inFixed ? "FixedUpdate" : "Update");
        Engine local;
        std::vector<std::string> events;
        Box("T", {0, 0, 0}, {1, 1, 1}, true);
        Node* mover = Sphere("M", {20, 0, 0}, 0.5f, false);
        Listen(mover, events);
        auto* probe = mover->AddComponent<PhaseProbe>();
        probe->log = &events;
        probe->inFixed = inFixed;
        local.RunFrame(1.0 / 30);
        local.RunFrame(1.0 / 30);
        const std::vector<std::string> expected =
            inFixed ? std::vector<std::string>{"moved-fixed", "M<-T", "update", "late"}
                    : std::vector<std::string>{"update", "moved-update", "M<-T", "late"};
        auto at = std::find(events.begin(), events.end(), expected[0]);
        ASSERT_NE(at, events.end());
        EXPECT_EQ(std::vector<std::string>(at, std::min(events.end(), at + 4)), expected);
    }
}

// Hides every "Item" it touches, as a runner collecting pickups does.
struct Collector : Component {
    std::vector<std::string>* log = nullptr;
    bool destroyOthers = false;
    std::vector<Node*> victims;
    void OnTriggerEnter(Collider* other) override {
        log->push_back("got " + other->GetNode()->Name());
        if (!other->GetNode()->CompareTag("Item")) return;
        other->GetNode()->SetActive(false);
        if (destroyOthers)
            for (Node* v : victims)
                Engine::Current().DestroyImmediate(v);
        victims.clear();
    }
};

TEST_F(TriggerTest, CallbacksMayHideOrDestroyWhatIsStillQueued) {
    Node* runner = Box("Runner", {0, 0, 0}, {1, 2, 1}, true);
    auto* collector = runner->AddComponent<Collector>();
    collector->log = &log;
    Node* p = Sphere("P", {20, 0, 0}, 0.3f, false);
    Node* q = Sphere("Q", {30, 0, 0}, 0.3f, false);
    for (Node* n : {p, q}) {
        n->SetTag("Item");
        Listen(n, log);
    }
    Frame();

    // P and Q arrive together: P is hidden by the first callback, Q is still told.
    // Hidden items no longer listen, so they write nothing themselves.
    p->SetPosition({0, 0, 0});
    q->SetPosition({0, 0, 0.2f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"got P", "got Q"}));
    EXPECT_FALSE(p->ActiveInHierarchy());
    EXPECT_FALSE(q->ActiveInHierarchy());

    // Shown again in place, as a pool does: P enters again. Its callback
    // destroys Q, whose enter is queued behind it: that one is skipped.
    log.clear();
    collector->destroyOthers = true;
    collector->victims = {q};
    p->SetActive(true);
    q->SetActive(true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"got P"}));
    EXPECT_EQ(World().ColliderCount(), 1u);  // the runner; P is hidden again, Q is gone
}

TEST_F(TriggerTest, IgnoredPairsNeitherEnterNorStayTracked) {
    Node* t = Box("T", {0, 0, 0}, {2, 2, 2}, true);
    Listen(t, log);
    Node* s = Sphere("S", {0, 0, 0}, 0.5f, false);
    auto* tc = t->GetComponent<Collider>();
    auto* sc = s->GetComponent<Collider>();
    World().IgnoreCollision(tc, sc);
    EXPECT_TRUE(World().GetIgnoreCollision(sc, tc));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(log.empty());

    // Kept while a collider is disabled and enabled again.
    sc->SetEnabled(false);
    Frame();
    sc->SetEnabled(true);
    Frame();
    EXPECT_TRUE(log.empty());

    // Undone: the pair begins at the next pass although nothing moved.
    World().IgnoreCollision(tc, sc, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"T<-S"}));

    // Ignored while overlapping: dropped at once; undone: enters again.
    World().IgnoreCollision(tc, sc, true);
    EXPECT_EQ(World().OverlapCount(tc), 0u);
    Frame();
    World().IgnoreCollision(tc, sc, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"T<-S", "T<-S"}));
}

TEST_F(TriggerTest, LayerMatrixDecidesWhichLayersMeet) {
    struct Case {
        int layerT, layerS, ignoreA, ignoreB;
        bool enters;
    };
    const Case cases[] = {
        {8, 9, 8, 9, false},   {8, 9, 9, 8, false},  // symmetric
        {8, 8, 8, 8, false},   {8, 9, 8, 10, true},  // a layer with itself; an unrelated pair
        {0, 31, 31, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.layerT << "/" << k.layerS << " ignoring " << k.ignoreA << "/" << k.ignoreB);
        Engine local;
        std::vector<std::string> events;
        auto& world = local.Singleton<PhysicsWorld>();
        world.IgnoreLayerCollision(k.ignoreA, k.ignoreB);
        EXPECT_TRUE(world.GetIgnoreLayerCollision(k.ignoreB, k.ignoreA));
        Node* t = Box("T", {0, 0, 0}, {2, 2, 2}, true);
        t->SetLayer(k.layerT);
        Listen(t, events);
        Node* s = Sphere("S", {20, 0, 0}, 0.5f, false);
        s->SetLayer(k.layerS);
        local.RunFrame(1.0 / 30);
        s->SetPosition({0, 0, 0});
        local.RunFrame(1.0 / 30);
        EXPECT_EQ(events.size(), k.enters ? 1u : 0u);

        // Allowed again: an overlap that was kept out begins.
        world.IgnoreLayerCollision(k.ignoreA, k.ignoreB, false);
        local.RunFrame(1.0 / 30);
        EXPECT_EQ(events.size(), 1u);
    }
}

}  // namespace
