/*
 * Replaces the global allocation operators with malloc and free, tallying each new, on any thread,
 * only while a counter object is alive.
 */
#include "tests/platform/scene_render/CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_counting{0};
std::atomic<size_t> g_news{0};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed) > 0) g_news.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte malloc may return null, which would be mistaken here for exhausted memory.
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

CountingNew::CountingNew() {
    // The tally is shared, so a nested counter restarts the outer one's count too.
    g_news = 0;
    ++g_counting;
}
CountingNew::~CountingNew() {
    --g_counting;
}
size_t CountingNew::Count() const {
    return g_news.load();
}

}  // namespace engine::test
