#include "tests/harness/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_open{0};
std::atomic<size_t> g_count{0};

void* Allocate(std::size_t n) {
    if (g_open.load(std::memory_order_relaxed) > 0) g_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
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

namespace engine::test {

AllocationCounter::AllocationCounter() {
    g_count = 0;
    ++g_open;
}
AllocationCounter::~AllocationCounter() {
    --g_open;
}
size_t AllocationCounter::Count() const {
    return g_count.load();
}

}  // namespace engine::test
