// Counts heap allocations while a warm layout is laid out again.
#include <gtest/gtest.h>

#include "tests/harness/AllocationCounter.h"
#include "tests/platform/text/TextFontFixture.h"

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

    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 20; ++i)
            layout.Layout(texts[i % 2], Fonts(), s);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_FALSE(layout.Quads().empty());
}

}  // namespace
}  // namespace engine
