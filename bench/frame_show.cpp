// Showing a frame from a cached template (a copy under the interface root, its
// start-up with InitGui, the layout pass of the first frame), and a frame of the
// interface with a recycling list of 200 rows that scrolls a row every few
// frames: microseconds per frame and heap allocations per frame while it scrolls.
#include <benchmark/benchmark.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderSystem.h"
#include "tests/harness/AllocationCounter.h"
#include "ui/GuiController.h"
#include "ui/GuiItem.h"
#include "ui/InfiniteList.h"

using namespace engine;

namespace {

// A row that shows a caption made once per data item.
struct BenchRow : GuiItem {
    const char* TypeName() const override { return "BenchRow"; }
    Text* label = nullptr;
    void InitPrefabItem(const std::any& data) override {
        if (!label) label = GetNode()->GetComponentInChildren<Text>(true);
        if (label) label->SetText(*std::any_cast<std::string*>(data));
    }
};

struct Game {
    Engine engine;
    GameManager* gm = nullptr;
    Game() {
        Application::OverrideSystemLanguage(SystemLanguage::English);
        SetupGame(engine);
        Node* gmNode = Node::Create("GameManager");
        Node::Create("UICamera", gmNode)->AddComponent<Camera>();
        gm = gmNode->AddComponent<GameManager>();
        Frame();
    }
    void Frame() { engine.RunFrame(1.0 / 30.0); }
};

void BM_ShowFrameFromCachedTemplate(benchmark::State& state) {
    Game game;
    GuiController& gui = GuiController::Instance();
    // The message box: a copy, InitGui over its buttons and texts, its texts filled.
    gui.GetGuiFrame(GuiFrameID::CommonTipFrameWrapper);
    for (auto _ : state) {
        gui.ShowCommonTip("Text_00025", false, nullptr, nullptr);
        UIRenderSystem::Instance().Prepare();
        state.PauseTiming();
        gui.ClearUI();
        game.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowFrameFromCachedTemplate)->Unit(benchmark::kMicrosecond);

void BM_ScrollingListOf200Rows(benchmark::State& state) {
    Game game;
    ComponentRegistry::Instance().Register<BenchRow>("BenchRow");
    GuiController& gui = GuiController::Instance();
    gui.guiItemDict["BenchRow"] = "Showcase/ShowcaseRow";
    // The showcase row's layout, with the bench's row behaviour.
    std::vector<AssetProblem> problems;
    auto text = Resources::Instance().LoadText("Showcase/ShowcaseRow", {".json"});
    std::string json = text ? *text : std::string();
    const std::string from = "\"type\": \"ShowcaseRow\"", to = "\"type\": \"BenchRow\"";
    if (auto p = json.find(from); p != std::string::npos) json.replace(p, from.size(), to);
    gui.itemResourceDict["BenchRow"] =
        Template::Parse(json, "Showcase/BenchRow", "BenchRow.json", Resources::Instance(), problems);
    for (const AssetProblem& p : problems)
        state.SkipWithError(p.ToString().c_str());

    Node* view = Node::Create("View", gui.root.Get());
    view->AddComponent<RectTransform>()->SetSizeDelta({1000, 1440});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    scroll->SetMovementType(ScrollMovement::Unrestricted);
    Node* gridNode = Node::Create("Grid", view);
    auto* content = gridNode->AddComponent<RectTransform>();
    content->SetAnchors({0, 0}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({-40, -40});
    auto* grid = gridNode->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetCellSize({960, 150});
    grid->SetSpacing({0, 18});
    scroll->SetContent(content);
    auto* list = gridNode->AddComponent<InfiniteList>();
    static std::vector<std::string> captions;
    captions.clear();
    for (int i = 0; i < 200; ++i)
        captions.push_back("Daily mission #" + std::to_string(i + 1));
    std::vector<std::any> small, all;
    for (int i = 0; i < 200; ++i) {
        all.emplace_back(&captions[static_cast<size_t>(i)]);
        if (i < 12) small.emplace_back(&captions[static_cast<size_t>(i)]);
    }
    game.Frame();
    list->InitList(small, "BenchRow", nullptr, nullptr, false, false, true);
    for (int i = 0; i < 5; ++i)
        game.Frame();
    list->InitList(all, "BenchRow", nullptr, nullptr, false, false, true);
    for (int i = 0; i < 5; ++i)
        game.Frame();
    // Down the list and back, 24 units a frame (a row every 7 frames).
    float dy = 24.0f;
    auto step = [&] {
        content->SetAnchoredPosition(content->AnchoredPosition() + glm::vec2(0, dy));
        game.Frame();
        if (list->realIndex >= 199 && dy > 0) dy = -dy;
        if (content->AnchoredPosition().y <= 0 && dy < 0) dy = -dy;
    };
    // One pass down and back first: every row's text buffers and glyphs exist then.
    for (int i = 0; i < 3000; ++i)
        step();
    int frames = 0;
    const size_t before = engine::test::AllocationCounter::Total();
    for (auto _ : state) {
        step();
        ++frames;
    }
    const double perFrame =
        static_cast<double>(engine::test::AllocationCounter::Total() - before) / std::max(1, frames);
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["frames"] = frames;
    state.counters["bound_to"] = list->realIndex;
}
BENCHMARK(BM_ScrollingListOf200Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
