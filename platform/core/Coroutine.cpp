/*
 * Runs timed routines. Start takes over a routine's frame and resumes it at once; when it waits,
 * the awaitable calls Suspend, which queues its entry. ResumeDue and ResumeEndOfFrame sweep those
 * queues and resume entries through Run, which sets current_ so that Suspend knows whose wait to
 * record. An entry keeps the outermost frame in top, for destruction, and the innermost in leaf,
 * for resuming. Entries are reused, so handles carry an id, and an entry that ends while queued is
 * marked dead and freed when its queue is swept.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace engine {

// --- coroutine frames ---------------------------------------------------------
// Frames are kept by size class (64-byte steps up to 2 KiB) in free lists of
// this thread and handed out again; bigger frames go to the heap. A frame
// pool hides a use-after-free from AddressSanitizer, so sanitized builds use
// the heap throughout.
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    FreeFrame* heads[kFrameClasses] = {};
    ~FramePool() {
        for (FreeFrame*& head : heads)
            while (head) {
                FreeFrame* f = head;
                head = f->next;
                ::operator delete(static_cast<void*>(f));
            }
    }
};
FramePool& Frames() {
    thread_local FramePool pool;
    return pool;
}
std::size_t FrameClass(std::size_t size) {
    // Rounds up: 64 bytes fall in class 1, 65 in class 2.
    return (size + kFrameStep - 1) / kFrameStep;  // 1 .. ; 0 only for size 0
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    // Classes 1 to 31 are pooled, so the largest pooled block is 1984 bytes. operator delete must
    // make the same test, or heap blocks of other sizes would enter the free lists.
    if (!kPoolFrames || c == 0 || c >= kFrameClasses) return ::operator new(size);
    FreeFrame*& head = Frames().heads[c];
    if (FreeFrame* f = head) {
        head = f->next;
        return f;
    }
    // Allocates the whole class size, so the block can later serve any frame of its class: a
    // request for 100 bytes gets 128.
    return ::operator new(c* kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (!kPoolFrames || c == 0 || c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    // The link is written into the dead frame's own memory, and the block joins the list of the
    // thread that frees it.
    auto* f = static_cast<FreeFrame*>(frame);
    FreeFrame*& head = Frames().heads[c];
    f->next = head;
    head = f;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;  // a nested routine hands back to its caller
    // Only marks the end. The frame is still in use here, so Run destroys it once control is back
    // there.
    if (p.entry) p.entry->done = true;
    return std::noop_coroutine();
}

// After logging, the routine goes on to its final suspend, so a nested routine that threw still
// resumes its caller as if it had ended normally.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("coroutine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("coroutine ended by an unknown exception");
    }
}

bool CoroutineHandle::IsRunning() const {
    // The id test rejects an entry since reused for another routine. Ids count up from 1, and a
    // freed entry holds 0.
    return entry && entry->id == id && !entry->dead && !entry->done;
}

CoroutineScheduler& CurrentScheduler() {
    return Engine::Current().Coroutines();
}

CoroutineScheduler::CoroutineScheduler() {
    waiting_.reserve(1024);
    scratch_.reserve(1024);
    endOfFrame_.reserve(64);
    endScratch_.reserve(64);
}

CoroutineScheduler::~CoroutineScheduler() {
    StopAll();
}

CoroutineEntry* CoroutineScheduler::Allocate() {
    if (free_.empty()) {
        // Entries are held by pointer, so their addresses stay valid in handles and queues when
        // the vector grows.
        pool_.push_back(std::make_unique<CoroutineEntry>());
        return pool_.back().get();
    }
    CoroutineEntry* e = free_.back();
    free_.pop_back();
    return e;
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine) return {};
    if (owner && !(owner->GetNode() && owner->GetNode()->ActiveInHierarchy())) {
        Log::Warning("Coroutine couldn't be started because the node '{}' is inactive",
                     owner->GetNode() ? owner->GetNode()->Name() : std::string("?"));
        return {};
    }
    CoroutineEntry* e = Allocate();
    *e = CoroutineEntry{};
    e->id = nextId_++;
    e->owner = owner;
    e->top = routine.Release();
    e->top.promise().entry = e;
    e->leaf = e->top;
    if (owner) {
        e->ownerNext = owner->coroutines_;
        if (owner->coroutines_) owner->coroutines_->ownerPrev = e;
        owner->coroutines_ = e;
    }
    ++running_;
    // Made before Run, because a routine that ends without waiting has its entry freed and its id
    // reset there.
    CoroutineHandle h{e, e->id};
    Run(e);  // up to its first wait, as the caller expects
    return h;
}

void CoroutineScheduler::Run(CoroutineEntry* e) {
    // A running routine may start another, so Run calls can nest; the outer entry is put back
    // afterwards.
    CoroutineEntry* previous = current_;
    current_ = e;
    e->running = true;
    e->leaf.resume();
    e->running = false;
    current_ = previous;
    // Waits until the frame has suspended, since a coroutine frame must not be destroyed while it
    // is executing.
    if (e->done || e->stopped) Finish(e);
}

void CoroutineScheduler::Suspend(std::coroutine_handle<> h, WaitKind kind, double wake, bool (*test)(void*),
                                 void* self) {
    CoroutineEntry* e = current_;
    if (!e) {
        Log::Error("a routine waited outside the scheduler; it will not resume");
        return;
    }
    // The routine that waited may be a nested one; the next resume goes straight to it, not to the
    // outermost.
    e->leaf = h;
    e->kind = kind;
    e->wake = wake;
    e->test = test;
    e->testSelf = self;
    e->frame = Engine::Current().GetTime().frameCount;
    e->queued = true;
    if (kind == WaitKind::EndOfFrame)
        endOfFrame_.push_back(e);
    else
        waiting_.push_back(e);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    CurrentScheduler().Suspend(h, WaitKind::ScaledSeconds, Engine::Current().GetTime().time + seconds);
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const {
    CurrentScheduler().Suspend(h, WaitKind::RealSeconds,
                               Engine::Current().GetTime().realtimeSinceStartup + seconds);
}

bool CoroutineScheduler::Due(const CoroutineEntry* e, const TimeState& t) {
    if (t.frameCount <= e->frame) return false;  // never in the frame it began waiting
    // The small tolerance absorbs the rounding of summed frame times, so a wait of
    // 0.1 s at 30 frames per second ends on the third frame, not the fourth.
    constexpr double kEps = 1e-6;
    switch (e->kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            return t.time + kEps >= e->wake;
        case WaitKind::RealSeconds:
            return t.realtimeSinceStartup + kEps >= e->wake;
        case WaitKind::Condition:
            return e->test(e->testSelf);
        case WaitKind::EndOfFrame:
            return true;
    }
    return false;
}

void CoroutineScheduler::ResumeDue() {
    const TimeState& t = Engine::Current().GetTime();
    // Sweeping a separate list lets resumed routines add new waits to waiting_ without disturbing
    // this loop. Entries not yet due go back in order.
    scratch_.swap(waiting_);
    waiting_.clear();
    for (size_t i = 0; i < scratch_.size(); ++i) {
        CoroutineEntry* e = scratch_[i];
        // Stopped while queued: the frame is already gone, and with the entry out of its queue it
        // can be reused.
        if (e->dead) {
            Free(e);
            continue;
        }
        if (Due(e, t)) {
            e->queued = false;
            Run(e);
        } else {
            waiting_.push_back(e);
        }
    }
    scratch_.clear();
}

// There is no Due test, so a routine that began this wait earlier in the frame resumes in the same
// frame. One that waits again during the pass goes into the emptied endOfFrame_ and resumes in the
// next.
void CoroutineScheduler::ResumeEndOfFrame() {
    endScratch_.swap(endOfFrame_);
    endOfFrame_.clear();
    for (size_t i = 0; i < endScratch_.size(); ++i) {
        CoroutineEntry* e = endScratch_[i];
        if (e->dead) {
            Free(e);
            continue;
        }
        e->queued = false;
        Run(e);
    }
    endScratch_.clear();
}

void CoroutineScheduler::Finish(CoroutineEntry* e) {
    if (e->dead) return;
    if (e->running) {  // stopped from inside itself: finish once it has suspended
        e->stopped = true;
        return;
    }
    // Set before the frame is destroyed, so a destructor of one of its locals that stops this
    // routine again finds it already ended.
    e->dead = true;
    if (e->owner) {
        if (e->ownerPrev)
            e->ownerPrev->ownerNext = e->ownerNext;
        else
            e->owner->coroutines_ = e->ownerNext;
        if (e->ownerNext) e->ownerNext->ownerPrev = e->ownerPrev;
        e->owner = nullptr;
    }
    e->ownerPrev = e->ownerNext = nullptr;
    // Destroying the outermost frame destroys any nested routine it is awaiting.
    if (e->top) e->top.destroy();
    e->top = {};
    e->leaf = {};
    --running_;
    // A queued entry must stay out of the free list, or it could be reused while its old queue
    // slot still points to it.
    if (!e->queued) Free(e);
}

void CoroutineScheduler::Free(CoroutineEntry* e) {
    e->id = 0;
    free_.push_back(e);
}

void CoroutineScheduler::Stop(CoroutineHandle h) {
    if (!h.IsRunning()) return;
    h.entry->stopped = true;
    Finish(h.entry);
}

void CoroutineScheduler::StopAllOwnedBy(Component* owner) {
    // Both branches unlink the head of the list, so the loop moves on to the next routine each
    // time.
    while (CoroutineEntry* e = owner->coroutines_) {
        if (e->running) {
            // Still on the stack: detach it from the owner now, finish it after it suspends.
            e->stopped = true;
            owner->coroutines_ = e->ownerNext;
            if (e->ownerNext) e->ownerNext->ownerPrev = nullptr;
            e->ownerNext = e->ownerPrev = nullptr;
            e->owner = nullptr;
            continue;
        }
        e->stopped = true;
        Finish(e);
    }
}

void CoroutineScheduler::StopAll() {
    // Goes through the pool, not the queues or owners, so routines without an owner are reached
    // too. Id 0 marks a free entry.
    for (auto& p : pool_) {
        CoroutineEntry* e = p.get();
        if (e->id != 0 && !e->dead) {
            e->stopped = true;
            Finish(e);
        }
    }
}

}  // namespace engine
