#pragma once
// Coroutines: timed steps written as C++20 coroutines on the component that
// starts them, resumed by the main loop between frames.
//
//     Routine Blink::Run() {
//         while (true) {
//             co_await WaitSeconds(0.5f);   // scaled time: stops while the time scale is 0
//             Toggle();
//         }
//     }
//     StartCoroutine(Run());
//
// A routine runs at once up to its first wait. Awaitables: NextFrame,
// WaitSeconds (scaled time), WaitRealSeconds, WaitUntil(condition), EndOfFrame,
// and another Routine (runs it to its end as a nested step). A routine is
// stopped when its component's node is deactivated or destroyed, or by
// StopCoroutine / StopAllCoroutines; after any wait, re-check every Ref.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Time.h"

namespace engine {

class Component;
struct CoroutineEntry;
class CoroutineScheduler;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        CoroutineEntry* entry = nullptr;       // set on the outermost routine only
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from a free list of this thread, so that a game that starts
        // timed steps every few frames (pickups, sounds) does not allocate once
        // warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a nested step; the caller goes on when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() noexcept {}
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started routine; stale once the routine has ended or was stopped.
struct CoroutineHandle {
    CoroutineEntry* entry = nullptr;
    uint64_t id = 0;
    bool IsRunning() const;
};

enum class WaitKind : uint8_t { NextFrame, ScaledSeconds, RealSeconds, Condition, EndOfFrame };

// The scheduler's record of one started routine. Pooled: entries are reused.
struct CoroutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
    WaitKind kind = WaitKind::NextFrame;
    int64_t frame = 0;  // the frame it began waiting in
    double wake = 0;
    bool (*test)(void*) = nullptr;
    void* testSelf = nullptr;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool dead = false;    // ended; memory still referenced by a queue
    bool queued = false;  // in one of the wait queues
    CoroutineEntry* ownerPrev = nullptr;
    CoroutineEntry* ownerNext = nullptr;
};

// Owns started routines and resumes them where the frame order says: the due
// waits after Update (in the order they began waiting), end-of-frame waits at
// the end of the frame. One per engine context.
class CoroutineScheduler {
  public:
    CoroutineScheduler();
    ~CoroutineScheduler();

    CoroutineHandle Start(Component* owner, Routine routine);
    void Stop(CoroutineHandle h);
    void StopAllOwnedBy(Component* owner);
    void StopAll();

    // Main-loop passes.
    void ResumeDue();
    void ResumeEndOfFrame();

    size_t RunningCount() const { return running_; }

    // Used by the awaitables.
    void Suspend(std::coroutine_handle<> h, WaitKind kind, double wake = 0, bool (*test)(void*) = nullptr,
                 void* self = nullptr);

  private:
    CoroutineEntry* Allocate();
    void Run(CoroutineEntry* e);
    void Finish(CoroutineEntry* e);
    void Free(CoroutineEntry* e);
    static bool Due(const CoroutineEntry* e, const TimeState& t);

    std::vector<std::unique_ptr<CoroutineEntry>> pool_;
    std::vector<CoroutineEntry*> free_;
    std::vector<CoroutineEntry*> waiting_;
    std::vector<CoroutineEntry*> scratch_;
    std::vector<CoroutineEntry*> endOfFrame_;
    std::vector<CoroutineEntry*> endScratch_;
    CoroutineEntry* current_ = nullptr;
    uint64_t nextId_ = 1;
    size_t running_ = 0;
};

// --- awaitables -------------------------------------------------------------

CoroutineScheduler& CurrentScheduler();

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        CurrentScheduler().Suspend(h, WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        CurrentScheduler().Suspend(h, WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (never resumes while the time scale is 0).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Waits until `condition()` is true, tested once a frame after Update.
template <class F>
struct WaitUntil {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        CurrentScheduler().Suspend(
            h, WaitKind::Condition, 0, [](void* self) { return static_cast<WaitUntil*>(self)->condition(); },
            this);
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

}  // namespace engine
