/*
 * Opens the showcase layout in a coroutine and binds its list twice, a frame apart, first to a few
 * rows and then to all. The row's template path must be registered under its name first, since the
 * list is given only that name.
 */
#include "apps/runner/ListShowcase.h"

#include <any>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/ui/Text.h"
#include "ui/GuiController.h"
#include "ui/InfiniteList.h"

using namespace engine;

void ListShowcase::Start() {
    StartCoroutine(Open());
}

Routine ListShowcase::Open() {
    co_await NextFrame();  // the manager has made the interface root
    GuiController& gui = GuiController::Instance();
    gui.guiItemDict["ShowcaseRow"] = "Showcase/ShowcaseRow";
    Node* view = Instantiate(Resources::Instance().LoadTemplate("Showcase/ListShowcase"), gui.root.Get());
    if (!view) {
        Log::Error("ListShowcase: no layout Showcase/ListShowcase");
        co_return;
    }
    if (GameManager* gm = GameManager::Instance())
        if (Node* title = view->FindDeep("ListTitle"))
            gm->InitText(title->GetComponent<Text>(), "Text_00063");
    Node* grid = view->FindDeep("ListGrid");
    auto* list = grid ? grid->GetComponent<InfiniteList>() : nullptr;
    if (!list) co_return;
    // Made for 12 entries, then bound to all the rows: the entries are recycled.
    std::vector<std::any> data;
    for (int i = 0; i < rows; ++i)
        data.emplace_back(i);
    // With 200 rows the first binding gets items 0 to 11 and the second all 200; with 5 rows both
    // get the same 5.
    list->InitList(std::vector<std::any>(data.begin(), data.begin() + std::min(rows, 12)), "ShowcaseRow",
                   nullptr, nullptr, false, false, true);
    co_await NextFrame();
    list->InitList(std::move(data), "ShowcaseRow", nullptr, nullptr, false, false, true);
}
