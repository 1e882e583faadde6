// Events that change their handlers while raising; the random ranges and their
// reproducibility; the clock's clamping and scaling.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

TEST(EventTest, RaiseWithoutHandlersIsANoOp) {
    Event<int> e;
    e.Raise(1);
    EXPECT_TRUE(e.Empty());
}

// The first raise runs a, which removes itself and c, then b, which adds a handler: a, b. The
// second runs b and that handler. The one b adds this time waits for a third raise, so "late"
// appears once.
TEST(EventTest, HandlerRemovingItselfAndAnotherDuringARaise) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared before the handlers because they capture the tokens by reference; the values are
    // filled in when Add returns and read during the raise.
    EventToken a = 0, b = 0, c = 0;
    a = e.Add([&](int) {
        calls.push_back("a");
        // The next line still uses this handler's captures, so the event must keep a removed
        // handler alive until it returns.
        e.Remove(a);
        e.Remove(c);  // c has not run yet in this raise: it must not run
    });
    b = e.Add([&](int) {
        calls.push_back("b");
        e.Add([&](int) { calls.push_back("late"); });  // from the next raise on
    });
    c = e.Add([&](int) { calls.push_back("c"); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
    // The result tells whether the token was still registered, so a second removal is harmless and
    // returns false.
    EXPECT_TRUE(e.Remove(b));
    EXPECT_FALSE(e.Remove(b));
}

// Integer ranges exclude their maximum while float ranges may reach it. Among 20000 draws from
// four values the minimum is practically certain to appear, and the fixed seed makes the outcome
// repeatable.
TEST(RandomTest, RangesHoldTheirEnds) {
    Pcg32 r(42);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);  // maximum excluded
        sawMin |= v == 3;
        float f = r.Range(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 5.0f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    Pcg32 a(7), b(7), c(8);
    std::vector<uint32_t> va, vb, vc;
    for (int i = 0; i < 8; ++i) {
        va.push_back(a.NextU32());
        vb.push_back(b.NextU32());
        vc.push_back(c.NextU32());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

// The scopes destroy the first engine before the second is made, so the static Random calls draw
// from one generator at a time, each begun from the same seed.
TEST(RandomTest, EngineGeneratorIsSeededPerContext) {
    std::vector<int> first, second;
    {
        Engine e(EngineConfig{.seed = 99});
        for (int i = 0; i < 5; ++i)
            first.push_back(Random::Range(0, 1000));
    }
    {
        Engine e(EngineConfig{.seed = 99});
        for (int i = 0; i < 5; ++i)
            second.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

// Each value is expected 30000 / 3 = 10000 times with a standard deviation of about 82, so a
// margin of 400 is nearly five deviations.
TEST(RandomTest, IntegerRangeIsUniform) {
    Pcg32 r(1);
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i)
        ++counts[r.Range(0, 3)];
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 400);
}

// The two-second frame moves real time by its full length, but the game sees a delta of only a
// third of a second. Scaling halves the next frame's 0.1 to 0.05 and leaves the unscaled delta
// alone. A frame at scale zero still counts as a frame.
TEST(TimeTest, DeltaIsClampedAndScaled) {
    Engine e;
    e.RunFrame(2.0);  // a long stall
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);
    Time::SetTimeScale(0.5f);
    e.RunFrame(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(0.0f);
    double before = Time::TimeSinceStart();
    e.RunFrame(0.1);
    EXPECT_EQ(Time::TimeSinceStart(), before);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Fixed : Component {
        int n = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++n;
            // Inside a fixed step DeltaTime is the step length, not the length of the frame around
            // it.
            dt = Time::DeltaTime();
        }
    };
    Engine e;
    auto* f = Node::Create("f")->AddComponent<Fixed>();
    // A frame of no length, so starting up adds nothing to the time counted below.
    e.RunFrame(0.0);  // Start
    for (int i = 0; i < 30; ++i)
        e.RunFrame(1.0 / 30);
    EXPECT_EQ(f->n, 50);  // one second of 0.02 s steps
    EXPECT_FLOAT_EQ(f->dt, 0.02f);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i)
        e.RunFrame(1.0 / 30);
    EXPECT_EQ(f->n, 50);
}

// The zero-allocation checks of the other suites rest on this counter seeing allocations.
TEST(AllocationCounterTest, CountsTheAllocationsMadeWhileItIsOpen) {
    // Allocated before the counter opens and freed after it closes, so it must not appear in the
    // count.
    auto* before = new int(1);
    size_t n = 0;
    {
        test::AllocationCounter counter;
        std::vector<int>* v = new std::vector<int>(100);
        // Read inside the scope, while the counter still exists.
        n = counter.Count();
        delete v;
    }
    delete before;
    EXPECT_EQ(n, 2u);  // the vector object and its buffer
}

// Every form of new is counted, and every form of delete takes back what its new
// gave (under the sanitizers a mismatched pair is reported as an error).
TEST(AllocationCounterTest, CountsNothrowAndAlignedFormsAndFreesThemInKind) {
    // The alignment is above what ordinary new guarantees, so allocating this type goes through
    // the aligned forms. The size rounds up from 300 to 512 bytes, which keeps array elements
    // aligned too.
    struct alignas(256) Wide {
        char bytes[300];
    };
    size_t n = 0;
    {
        test::AllocationCounter counter;
        // Five allocations, each by a different form: nothrow, nothrow array, aligned, aligned
        // array, and aligned nothrow. The last is freed by naming its operator delete, because a
        // delete expression would not choose the nothrow one.
        int* a = new (std::nothrow) int(3);
        int* b = new (std::nothrow) int[7];
        Wide* c = new Wide;
        Wide* d = new Wide[2];
        Wide* e = new (std::nothrow) Wide;
        // Nothrow forms report failure as null, so these three are checked; the plain ones would
        // throw.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 256, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d) % 256, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e) % 256, 0u);
        n = counter.Count();
        delete a;
        delete[] b;
        delete c;
        delete[] d;
        ::operator delete (e, std::align_val_t{alignof(Wide)}, std::nothrow);
    }
    EXPECT_EQ(n, 5u);
}
