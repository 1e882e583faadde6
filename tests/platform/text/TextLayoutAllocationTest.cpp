// Counts heap allocations while a warm layout is laid out again. Replacing the
// global operator new applies to this whole test program; it only counts while
// a test asks it to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/platform/text/TextFontFixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

class TextLayoutAllocation : public SystemFontTest {};

TEST_F(TextLayoutAllocation, RelayoutWithWarmAtlasAllocatesNothing) {
    const std::string texts[] = {
        "<color=#ffcc00>金币</color> x <size=28>120</size>, <b>Great run!</b> 再来一次\n第二行 second line",
        "Plain English that wraps across a few lines of the box, 中文也在这里换行。",
    };
    TextLayoutSettings s = Settings(180.0f, 120.0f);
    s.outline.enabled = true;
    s.shadow.enabled = true;
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout layout;
    // Warm: every glyph rasterized, every buffer grown to its largest use.
    for (const std::string& t : texts)
        layout.Layout(t, Fonts(), s);
    ASSERT_FALSE(layout.Quads().empty());

    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 20; ++i)
        layout.Layout(texts[i % 2], Fonts(), s);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_FALSE(layout.Quads().empty());
}

}  // namespace
}  // namespace engine
