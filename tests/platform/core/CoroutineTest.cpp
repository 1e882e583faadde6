// Coroutine timing: frames, scaled and real seconds (with time scale 0), conditions,
// end of frame, nesting, and stopping by handle, by owner and by deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// Logs its callbacks next to the coroutines' own entries, so one list shows where in the frame a
// routine was resumed. Updates are numbered from the component's first one.
struct Host : Component {
    std::vector<std::string> log;
    int updates = 0;
    void Update() override {
        ++updates;
        log.push_back("Update" + std::to_string(updates));
    }
    void LateUpdate() override { log.push_back("Late"); }
};

class CoroutineTest : public ::testing::Test {
  protected:
    // SetUp runs after the engine member has been constructed, and Node::Create, which is given no
    // engine, relies on that. The host pointer owns nothing and dangles once the node is
    // destroyed.
    void SetUp() override { host = Node::Create("host")->AddComponent<Host>(); }
    void Frame(double dt = 1.0 / 30) { engine.RunFrame(dt); }
    Engine engine;
    Host* host = nullptr;
};

// Logs once per pass and suspends after each entry, so n passes end on the nth frame after the
// start.
Routine Frames(Host* h, int n) {
    for (int i = 0; i < n; ++i) {
        h->log.push_back("co" + std::to_string(i));
        co_await NextFrame();
    }
    h->log.push_back("co-end");
}

TEST_F(CoroutineTest, RunsAtOnceThenOncePerFrameAfterUpdate) {
    // Gets the first update out of the way, so the log below begins at Update2.
    Frame();
    host->log.clear();
    host->StartCoroutine(Frames(host, 2));
    EXPECT_EQ(host->log, (std::vector<std::string>{"co0"}));
    Frame();
    Frame();
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"co0", "Update2", "co1", "Late", "Update3", "co-end", "Late"}));
    EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

// Notes the number of the frame in which the wait ended. The int belongs to the calling test and
// must outlive the routine.
Routine After(Host* h, float seconds, bool real, int* doneAtFrame) {
    if (real)
        co_await WaitRealSeconds(seconds);
    else
        co_await WaitSeconds(seconds);
    *doneAtFrame = static_cast<int>(Time::FrameCount());
    h->log.push_back("waited");
}

TEST_F(CoroutineTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
    int at = -1;
    int start = static_cast<int>(engine.GetTime().frameCount);
    // Three steps of 1/30 s only just reach 0.1 s, so rounding must not push the end to a fourth
    // frame.
    host->StartCoroutine(After(host, 0.1f, false, &at));
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(at, start + 3);  // 3 frames of 1/30 s
}

// Both routines wait 0.1 s from frame 0. The real wait ends in frame 3 although scaled time stands
// still; the scaled one gets nothing from the ten frozen frames and ends after three more, in
// frame 13.
TEST_F(CoroutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    int scaled = -1, real = -1;
    host->StartCoroutine(After(host, 0.1f, false, &scaled));
    host->StartCoroutine(After(host, 0.1f, true, &real));
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(real, 3);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(scaled, 13);
}

// The condition holds the pointer, not the value, so it sees changes the test makes between
// frames.
Routine UntilFlag(bool* flag, bool* done) {
    co_await WaitUntil([flag] { return *flag; });
    *done = true;
}

TEST_F(CoroutineTest, WaitUntilTestsOnceAFrame) {
    // True from the start, to show that even a condition already met waits for a later frame.
    bool flag = true, done = false;
    host->StartCoroutine(UntilFlag(&flag, &done));
    EXPECT_FALSE(done);  // never within the frame it began waiting
    flag = false;
    Frame();
    Frame();
    EXPECT_FALSE(done);
    flag = true;
    Frame();
    EXPECT_TRUE(done);
}

Routine Inner(Host* h) {
    h->log.push_back("inner-a");
    co_await NextFrame();
    h->log.push_back("inner-b");
}
// Awaiting a routine runs it at once up to its first wait, and the outer one continues in the same
// step in which the inner one ends. That is why inner-b and outer-b stand together between Update2
// and Late, with the end-of-frame entry after Late.
Routine Outer(Host* h) {
    h->log.push_back("outer-a");
    co_await Inner(h);
    h->log.push_back("outer-b");
    co_await EndOfFrame();
    h->log.push_back("outer-eof");
}

TEST_F(CoroutineTest, NestedRoutineAndEndOfFrame) {
    Frame();
    host->log.clear();
    host->StartCoroutine(Outer(host));
    Frame();
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer-a", "inner-a", "Update2", "inner-b", "outer-b",
                                                   "Late", "outer-eof"}));
}

// Counts once when started and once per resumption, so a start and one frame give 2.
Routine Forever(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

TEST_F(CoroutineTest, DeactivatingTheNodeStopsItsRoutines) {
    int count = 0;
    host->StartCoroutine(Forever(&count));
    Frame();
    EXPECT_EQ(count, 2);
    // No frame runs between the two calls, so the routine must be stopped by the deactivation
    // itself and not by a check in the next frame.
    host->GetNode()->SetActive(false);
    host->GetNode()->SetActive(true);  // reactivation does not bring it back
    Frame();
    Frame();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, DisablingTheComponentKeepsThemRunning) {
    int count = 0;
    host->StartCoroutine(Forever(&count));
    // Disabling stops the component's own callbacks but not its routines, unlike deactivating the
    // node.
    host->SetEnabled(false);
    Frame();
    EXPECT_EQ(count, 2);
}

// The two counters show that stopping by handle affects that routine alone: a stays at its
// starting 1 while b goes on to 2.
TEST_F(CoroutineTest, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    CoroutineHandle ha = host->StartCoroutine(Forever(&a));
    host->StartCoroutine(Forever(&b));
    host->StopCoroutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host->StopAllCoroutines();
    Frame();
    EXPECT_EQ(b, 2);
}

// The code after the stop still runs up to the next wait, which gives 2; the third increment must
// never be reached.
Routine StopsItself(Host* h, int* count) {
    ++*count;
    co_await NextFrame();
    ++*count;
    h->StopAllCoroutines();  // from inside: ends at its next wait
    co_await NextFrame();
    ++*count;
}

TEST_F(CoroutineTest, StoppingItselfFromInside) {
    int count = 0;
    host->StartCoroutine(StopsItself(host, &count));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

// The second increment comes after the destroy request and still happens, since the node lives
// until the frame ends.
Routine DestroysHost(Engine* e, Node* n, int* count) {
    ++*count;
    co_await NextFrame();
    e->Destroy(n);  // deferred: this routine goes with its node at the end of the frame
    ++*count;
    co_await NextFrame();
    ++*count;
}

TEST_F(CoroutineTest, DestroyedOwnerEndsItsRoutines) {
    int count = 0;
    host->StartCoroutine(DestroysHost(&engine, host->GetNode(), &count));
    // The first frame destroys the node; the other two would let a surviving routine reach its
    // third increment. The host pointer must not be used from here on.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

// Refused means that the body does not run even as far as its first wait, hence a count of 0 and a
// handle that is not running.
TEST_F(CoroutineTest, StartOnInactiveNodeIsRefused) {
    host->GetNode()->SetActive(false);
    int count = 0;
    CoroutineHandle h = host->StartCoroutine(Forever(&count));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(count, 0);
}

}  // namespace
