// Laying out interface text with a warm glyph atlas: what a text element pays
// each time its text or rectangle changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/FontLocator.h"
#include "platform/ui/TextLayout.h"

namespace {

using namespace engine;

// The first `count` code points of `s`.
std::string Take(const std::string& s, int count) {
    std::size_t pos = 0;
    // DecodeUtf8 moves pos past a whole code point, so the cut never splits a multi-byte
    // character; a shorter string is returned entire.
    for (int i = 0; i < count && pos < s.size(); ++i)
        RichText::DecodeUtf8(s, pos);
    return s.substr(0, pos);
}

// The text is longer than the limit: the 100th code point is the "a" of "park", so the rest is
// never laid out.
const std::string kMixed = Take(
    "今天的任务: run 1200 meters, collect 50 coins and 跳跃 10 次。完成后 you win 金币和钻石, "
    "then build the 摩天轮 in the park and try the race mode 与其他玩家比赛 again tomorrow!",
    100);

FontLibrary* Fonts() {
    // The initialiser runs once, so the benchmarks share one library and its atlas; a failed
    // search is kept too, not retried.
    static std::unique_ptr<FontLibrary> fonts = [] {
        const std::string path = FontLocator::FindCjkFont();
        return path.empty() ? nullptr : std::make_unique<FontLibrary>(path);
    }();
    return fonts && fonts->IsValid() ? fonts.get() : nullptr;
}

void Run(benchmark::State& state, const std::string& text, const TextLayoutSettings& settings) {
    FontLibrary* fonts = Fonts();
    if (!fonts) {
        state.SkipWithError("no CJK system font (fonts-wqy-microhei)");
        return;
    }
    TextLayout layout;
    // The same layout object is used in the loop, so its buffers carry over from this untimed
    // pass.
    layout.Layout(text, *fonts, settings);  // warm the atlas and the buffers
    for (auto _ : state) {
        layout.Layout(text, *fonts, settings);
        benchmark::DoNotOptimize(layout.Quads().data());
    }
    // Every pass lays out the same input, so the counts left by the last one hold for all.
    state.counters["chars"] = static_cast<double>(layout.VisibleCharCount());
    state.counters["lines"] = static_cast<double>(layout.Lines().size());
}

TextLayoutSettings Box() {
    TextLayoutSettings s;
    s.style.size = 24;
    s.rectSize = {480.0f, 300.0f};
    s.alignment = TextAnchor::MiddleCenter;
    return s;
}

void BM_Mixed100Plain(benchmark::State& state) {
    TextLayoutSettings s = Box();
    // Only this flag differs from the rich case; the text is the same and holds no tags.
    s.richText = false;
    Run(state, kMixed, s);
}
BENCHMARK(BM_Mixed100Plain);

void BM_Mixed100Rich(benchmark::State& state) {
    Run(state, kMixed, Box());
}
BENCHMARK(BM_Mixed100Rich);

// With markup and an outline: four more quads per glyph.
void BM_Mixed100MarkupOutline(benchmark::State& state) {
    TextLayoutSettings s = Box();
    s.outline.enabled = true;
    // first ends on a code point, so its byte size is where the rest resumes: 30 characters are
    // coloured, and the other 70 are laid out at size 32 instead of 24.
    const std::string first = Take(kMixed, 30);
    const std::string text =
        "<color=#ffcc00>" + first + "</color><size=32>" + kMixed.substr(first.size()) + "</size>";
    Run(state, text, s);
}
BENCHMARK(BM_Mixed100MarkupOutline);

}  // namespace

BENCHMARK_MAIN();
