// The interface pass on a frame of 200 elements (80 images, 60 texts, 60
// buttons with an image and a label), headless with the null renderer: building
// the frame, a frame in which nothing changed, and a frame in which one text
// changed. Reports microseconds per frame and heap allocations per frame
// (expected zero when nothing changed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFonts.h"
#include "platform/ui/UIRenderSystem.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

// "Icon3" (appended, which keeps GCC's -Wrestrict quiet at -O3).
std::string Numbered(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// Both anchors sit at (0, 1) and callers go down with negative y, so positions count from the
// parent's top-left corner.
Node* Rect(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    Node* n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return n;
}

// A frame of the game's kind: a canvas of panels with icons, figures and buttons.
struct Frame200 {
    // Root of all the elements; the struct has no destructor, so whoever builds a frame repeatedly
    // must destroy this node itself.
    Node* canvas = nullptr;
    // The first of the 60 texts, kept so that a benchmark can change exactly one element.
    Text* score = nullptr;

    // Builds 80 icons, 60 texts and 30 buttons; a button is two elements, its image and its label,
    // which makes 80 + 60 + 2 * 30 = 200.
    explicit Frame200(const std::shared_ptr<const Sprite>& sprite) {
        canvas = Node::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // Ten icons to a row, eight rows. Icon 23 is in column 3 of row 2, at x = 60 + 315 = 375
        // and y = -60 - 160 = -220.
        for (int i = 0; i < 80; ++i) {
            Node* n = Rect(
                canvas, Numbered("Icon", i),
                {60.0f + 105.0f * static_cast<float>(i % 10), -60.0f - 80.0f * static_cast<float>(i / 10)},
                {64, 64});
            n->AddComponent<Image>()->SetSprite(sprite);
        }
        // Three texts to a row, twenty rows, from y = -720 down to -720 - 40 * 19 = -1480, which
        // stays above the first row of buttons at -1550.
        for (int i = 0; i < 60; ++i) {
            Node* n = Rect(
                canvas, Numbered("Count_Text", i),
                {180.0f + 360.0f * static_cast<float>(i % 3), -720.0f - 40.0f * static_cast<float>(i / 3)},
                {300, 40});
            auto* t = n->AddComponent<Text>();
            t->SetFontSize(28);
            // The number differs for each text, 1000 to 1059, so no two of them have the same
            // string to lay out.
            t->SetText(Numbered("Gold ", 1000 + i));
            if (i == 0) score = t;
        }
        for (int i = 0; i < 30; ++i) {
            Node* b = Rect(
                canvas, Numbered("Btn", i),
                {110.0f + 215.0f * static_cast<float>(i % 5), -1550.0f - 100.0f * static_cast<float>(i / 5)},
                {200, 90});
            b->AddComponent<Image>()->SetSprite(sprite);
            b->AddComponent<Button>();
            // (100, -45) is the middle of the 200 by 90 button, measured from its top-left corner.
            Node* label = Rect(b, "Btn_Text", {100, -45}, {180, 60});
            auto* t = label->AddComponent<Text>();
            t->SetFontSize(30);
            t->SetText("OK");
            // The label lies over the button's image, so it is taken out of pointer hits to leave
            // them to the button.
            t->SetRaycastTarget(false);
        }
    }
};

// An opaque white square of 32 by 32 pixels at four bytes each. The border of 8 on each side
// leaves a 16 by 16 middle, so the images have a sliced sprite to draw.
std::shared_ptr<const Sprite> MakeSprite() {
    auto s = std::make_shared<Sprite>();
    s->width = s->height = 32;
    s->pixels.assign(32 * 32 * 4, 255);
    s->rect = {0, 0, 32, 32};
    s->border = {8, 8, 8, 8};
    return s;
}

// The engine frame runs first, so changes made just before the call are taken up before the
// interface is submitted. The size matches the screen size the benchmarks set.
void DrawFrame(Engine& e, NullRenderer& renderer) {
    e.RunFrame(1.0 / 30);
    renderer.BeginFrame(1080, 1920);
    UIRenderSystem::Instance().Submit(renderer);
    renderer.EndFrame();
}

// On false the state is already marked as skipped with an error, and the caller has to return
// without entering its loop.
bool HasFont(benchmark::State& state) {
    if (UIFonts::Instance().Get({})) return true;
    state.SkipWithError("no CJK system font (fonts-wqy-microhei)");
    return false;
}

// Making the 200 elements and laying out and drawing their first frame.
void BM_BuildFrame200(benchmark::State& state) {
    Engine e;
    if (!HasFont(state)) return;
    UIRenderSystem::Instance().SetScreenSize(1080, 1920);
    NullRenderer renderer;
    auto sprite = MakeSprite();
    for (auto _ : state) {
        Frame200 frame(sprite);
        DrawFrame(e, renderer);
        // Removal is kept out of the measured time, but it must happen in each iteration: without
        // it the second frame would draw 400 elements instead of 200.
        state.PauseTiming();
        e.DestroyImmediate(frame.canvas);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFrame200)->Unit(benchmark::kMicrosecond);

// Shared body of the two steady-state benchmarks, which differ only in whether the score text is
// set before a frame.
void Steady(benchmark::State& state, bool changeText) {
    Engine e;
    if (!HasFont(state)) return;
    UIRenderSystem::Instance().SetScreenSize(1080, 1920);
    // With an event system in the scene, its work per frame is part of the measurement.
    Node::Create("EventSystem")->AddComponent<EventSystem>();
    NullRenderer renderer;
    Frame200 frame(MakeSprite());
    // Made ahead of the loop so that building strings does not count as an allocation of the
    // frame. Both have ten characters and differ only in the last digit.
    const std::string texts[2] = {"Gold 12345", "Gold 12346"};
    for (int i = 0; i < 3; ++i) {  // warm: glyphs in the atlas, textures made, buffers grown
        frame.score->SetText(texts[i % 2]);
        DrawFrame(e, renderer);
    }
    // Rebuilds are a running total too; the ones made while warming up are subtracted below.
    const uint64_t rebuilds = UIRenderSystem::Instance().BatchRebuilds();
    const uint64_t before = engine::test::AllocationCounter::Total();
    const auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        // The low bit of n gives 0, 1, 0, 1, so consecutive measured frames ask for different
        // strings.
        if (changeText) frame.score->SetText(texts[n & 1]);
        DrawFrame(e, renderer);
        ++n;
    }
    const uint64_t allocated =
        engine::test::AllocationCounter::Total() - before;  // before the counters below allocate
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["us/frame"] = us / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / frames;
    // An average over the measured frames: 0 means the batches were reused throughout, 1 that
    // there was one rebuild per frame.
    state.counters["rebuilds/frame"] =
        static_cast<double>(UIRenderSystem::Instance().BatchRebuilds() - rebuilds) / frames;
    // The count as the last frame left it, not an average.
    state.counters["batches"] = static_cast<double>(UIRenderSystem::Instance().BatchCount());
}

void BM_Frame200Unchanged(benchmark::State& state) {
    Steady(state, false);
}
BENCHMARK(BM_Frame200Unchanged)->Unit(benchmark::kMicrosecond);

void BM_Frame200OneTextChanged(benchmark::State& state) {
    Steady(state, true);
}
BENCHMARK(BM_Frame200OneTextChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
