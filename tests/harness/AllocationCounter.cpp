/*
 * Counts heap allocations by replacing the global operator new forms with ones that raise a single
 * process-wide counter and then take memory from malloc or aligned_alloc. The throwing forms wrap
 * the same two helpers that the nothrow forms call directly, so a request is counted once
 * whichever form it arrives through. Every delete form ends in free, which takes memory from both
 * sources. A counter object keeps the total it saw when it was made and subtracts it later, so
 * scopes can nest or overlap without disturbing each other.
 */
#include "tests/harness/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc/aligned_alloc with free; g++ cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Constant-initialized, so it is ready for allocations that static constructors make before main.
std::atomic<size_t> g_total{0};

void* Allocate(std::size_t n) noexcept {
    g_total.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory, so an
    // empty request asks for one byte.
    return std::malloc(n ? n : 1);
}

void* AllocateAligned(std::size_t n, std::align_val_t al) noexcept {
    g_total.fetch_add(1, std::memory_order_relaxed);
    // With an alignment of 64, a request for 100 bytes becomes (100 + 63) / 64 * 64 = 128, and one
    // for 0 bytes is first raised to 1 and becomes 64.
    const std::size_t a = static_cast<std::size_t>(al);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t size = ((n ? n : 1) + a - 1) / a * a;
    return std::aligned_alloc(a, size);
}

void* AllocateOrThrow(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t n, std::align_val_t al) {
    if (void* p = AllocateAligned(n, al)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t al) {
    return AllocateAlignedOrThrow(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return AllocateAlignedOrThrow(n, al);
}
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, al);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace engine::test {

AllocationCounter::AllocationCounter() : start_(g_total.load()) {}
AllocationCounter::~AllocationCounter() = default;
size_t AllocationCounter::Count() const {
    return g_total.load() - start_;
}
size_t AllocationCounter::Total() {
    return g_total.load();
}

}  // namespace engine::test
