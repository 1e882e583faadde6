// The recycling scroll list: content sized for its rows, entries named after
// their data index, rebinding in place, recycling while scrolled (fast, both
// ways) when rebound to more items than entries, and a message-only rebinding
// after the list shrank.
#include <any>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"
#include "ui/GuiItem.h"
#include "ui/InfiniteList.h"

using namespace engine;

namespace ui_test {
namespace {

// An entry that remembers what it was bound to.
struct RecordingRow : GuiItem {
    const char* TypeName() const override { return "RecordingRow"; }
    int bound = -1;
    int bindings = 0;
    void InitPrefabItem(const std::any& data) override {
        bound = std::any_cast<int>(data);
        ++bindings;
    }
};

class InfiniteListTest : public UiFixture {
  protected:
    InfiniteListTest() {
        ComponentRegistry::Instance().Register<RecordingRow>("RecordingRow");
        std::vector<AssetProblem> problems;
        auto row = Template::Parse(
            R"({"kind": "template", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "RecordingRow"}]})",
            "GUI/GuiItem/TestRow", "TestRow.json", Resources::Instance(), problems);
        EXPECT_TRUE(row && problems.empty());
        Gui().guiItemDict["TestRow"] = "GUI/GuiItem/TestRow";
        Gui().itemResourceDict["TestRow"] = row;
    }

    // A scroll view of 960 x 800 with a grid of `columns` columns of 200-high rows (180 + 20 spacing).
    InfiniteList* MakeList(int columns) {
        Node* view = Node::Create("View", Gui().root.Get());
        auto* vr = view->AddComponent<RectTransform>();
        vr->SetSizeDelta({960, 800});
        view->AddComponent<RectMask2D>();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        scroll->SetMovementType(ScrollMovement::Unrestricted);
        Node* gridNode = Node::Create("Grid", view);
        auto* gr = gridNode->AddComponent<RectTransform>();
        gr->SetAnchors({0, 0}, {1, 1});
        gr->SetPivot({0.5f, 1.0f});
        gr->SetSizeDelta({0, 0});
        auto* grid = gridNode->AddComponent<GridLayoutGroup>();
        grid->SetConstraint(GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(columns);
        grid->SetCellSize({960, 180});
        grid->SetSpacing({0, 20});
        scroll->SetContent(gr);
        return gridNode->AddComponent<InfiniteList>();
    }
    static std::vector<std::any> Data(int n) {
        std::vector<std::any> d;
        for (int i = 0; i < n; ++i)
            d.emplace_back(i);
        return d;
    }
    // The data indices of the active entries, in sibling order.
    static std::vector<int> Bound(InfiniteList* list) {
        std::vector<int> out;
        Node* grid = list->GetNode();
        for (size_t i = 0; i < grid->ChildCount(); ++i) {
            Node* e = grid->Child(i);
            if (!e->ActiveSelf() || e->IsDestroyPending()) continue;
            out.push_back(e->GetComponent<RecordingRow>()->bound);
            EXPECT_EQ(e->Name(), "TestRow_" + std::to_string(out.back()));
        }
        return out;
    }
    // Scrolls the content by `dy` units (positive: towards the end of the list).
    void Scroll(InfiniteList* list, float dy) {
        RectTransform* content = list->gridRectTransform.Get();
        content->SetAnchoredPosition(content->AnchoredPosition() + glm::vec2(0, dy));
        Frame();
    }
};

TEST_F(InfiniteListTest, FiveItemsInTwoColumnsSizeTheContentForThreeRows) {
    InfiniteList* list = MakeList(2);
    Frame();
    list->InitList(Data(5), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    EXPECT_EQ(list->itemAmount, 5);
    EXPECT_EQ(list->minAmount, 5);
    EXPECT_FLOAT_EQ(list->gridRectTransform->GetRect().size.y, 3 * 200.0f);
    EXPECT_EQ(Bound(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(list->scrollRect->Enabled());
}

TEST_F(InfiniteListTest, RebindingTheSameLengthReusesTheEntriesInOrder) {
    InfiniteList* list = MakeList(1);
    Frame();
    list->InitList(Data(4), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    std::vector<Node*> before;
    for (size_t i = 0; i < list->GetNode()->ChildCount(); ++i)
        before.push_back(list->GetNode()->Child(i));
    list->InitList(Data(4), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    ASSERT_EQ(list->GetNode()->ChildCount(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(list->GetNode()->Child(i), before[i]) << "no new entry";
        EXPECT_EQ(before[i]->GetComponent<RecordingRow>()->bindings, 2);
    }
    EXPECT_EQ(Bound(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(InfiniteListTest, AnEmptyListLeavesEveryEntryInactive) {
    InfiniteList* list = MakeList(1);
    Frame();
    list->InitList(Data(3), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    list->InitList(Data(0), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    EXPECT_TRUE(Bound(list).empty());
    EXPECT_EQ(list->GetNode()->ChildCount(), 3u);
}

TEST_F(InfiniteListTest, MoreItemsThanEntriesAreBoundAsTheListScrollsBothWays) {
    InfiniteList* list = MakeList(1);
    Frame();
    list->InitList(Data(10), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    list->InitList(Data(15), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    EXPECT_EQ(list->GetNode()->ChildCount(), 10u) << "no entries made for the new items";
    EXPECT_EQ(Bound(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Row by row forward: the first row leaves the view above and comes back for item 10.
    Scroll(list, 210);
    EXPECT_EQ(Bound(list).front(), 1);
    EXPECT_EQ(Bound(list).back(), 10);
    // A fast fling: 4 rows in one frame, all of them rebound at once.
    Scroll(list, 800);
    EXPECT_EQ(Bound(list), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    Scroll(list, 800);  // past the end: nothing more to bind
    EXPECT_EQ(Bound(list).back(), 14);
    // And back, fast, to the top.
    Scroll(list, -1600);
    Scroll(list, -400);
    EXPECT_EQ(Bound(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The entries stay one row apart in their order.
    Node* grid = list->GetNode();
    for (size_t i = 1; i < grid->ChildCount(); ++i) {
        const float above = RectTransform::Of(grid->Child(i - 1))->AnchoredPosition().y;
        EXPECT_FLOAT_EQ(above - RectTransform::Of(grid->Child(i))->AnchoredPosition().y, 200.0f);
    }
}

TEST_F(InfiniteListTest, AMessageOnlyRebindingSkipsEntriesPastAListThatShrank) {
    InfiniteList* list = MakeList(1);
    Frame();
    list->InitList(Data(6), "TestRow", nullptr, nullptr, false, false, true);
    Frame(5);
    // Item 3 goes inactive: message-only rebinding must leave it alone.
    list->GetNode()->Child(3)->SetActive(false);
    list->InitList(Data(4), "TestRow", nullptr, nullptr, false, true, true);
    Frame();
    for (int i : {0, 1, 2})
        EXPECT_EQ(list->GetNode()->Child(static_cast<size_t>(i))->GetComponent<RecordingRow>()->bindings, 2)
            << i;
    EXPECT_EQ(list->GetNode()->Child(3)->GetComponent<RecordingRow>()->bindings, 1)
        << "inactive: nothing sent";
    for (int i : {4, 5})  // named for items 4 and 5 of a list that now holds 4
        EXPECT_EQ(list->GetNode()->Child(static_cast<size_t>(i))->GetComponent<RecordingRow>()->bindings, 1)
            << i;
}

}  // namespace
}  // namespace ui_test
