// The dropdown: a generated list and one copied from a template, choosing an
// item by tapping it, and closing by a tap outside.
#include "platform/app/RegisterEngineComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class DropdownTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterEngineComponents(ComponentRegistry::Instance());  // a template list is a copy of live nodes
        events = MakeEventSystem();
        canvas = MakeCanvas();
        Node* node = MakeBox(canvas, "Language", {0, 400}, {400, 80});
        dropdown = node->AddComponent<Dropdown>();
        caption = MakeRect(node, "Label", {0, 0}, {1, 1}, {}, {})->AddComponent<Text>();
        caption->SetRaycastTarget(false);
        dropdown->SetCaptionText(caption);
        dropdown->SetOptions({{"中文", {}}, {"English", {}}, {"日本語", {}}});
        dropdown->onValueChanged.Add([this](int v) { values.push_back(v); });
        Frame();
    }
    Node* TapElement(const std::string& name) {
        Node* n = events->TapByName(name);
        Frame();  // closed lists go at the end of the frame
        return n;
    }
    EventSystem* events = nullptr;
    Node* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> values;
};

TEST_F(DropdownTest, AGeneratedListOpensBelowAndChoosingAnItemSetsTheValue) {
    EXPECT_EQ(caption->GetText(), "中文");
    TapElement("Language");
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->Items().size(), 3u);
    // The list hangs below the dropdown and lies over everything on the canvas.
    RectTransform* list = RectTransform::Of(dropdown->ListNode());
    EXPECT_NEAR(list->ScreenBounds().Max().y, RectTransform::Of(dropdown->GetNode())->ScreenBounds().min.y,
                0.01f);
    EXPECT_EQ(dropdown->ListNode()->Parent(), canvas);
    EXPECT_EQ(dropdown->ListNode()->SiblingIndex(), static_cast<int>(canvas->ChildCount()) - 1);

    EXPECT_TRUE(TapElement("Item 2: 日本語"));
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(values, std::vector<int>{2});
    EXPECT_EQ(caption->GetText(), "日本語");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(canvas->ChildCount(), 1u);  // list and blocker are gone

    // A tap outside the open list closes it without a change.
    TapElement("Language");
    ASSERT_TRUE(dropdown->IsExpanded());
    input.QueueTap(Next(), {30, 30});
    Frame(3);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values.size(), 1u);
    // Choosing the chosen item again closes the list quietly too.
    TapElement("Language");
    TapElement("Item 2: 日本語");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(DropdownTest, ATemplateListIsCopiedWithOneItemPerOption) {
    // Template: an inactive list holding one item (a toggle with a label) 60 tall.
    Node* tmpl = MakeRect(dropdown->GetNode(), "Template", {0, 0}, {1, 0}, {0, 0}, {0, 200}, {0.5f, 1});
    tmpl->AddComponent<Image>();
    Node* item = MakeRect(tmpl, "Item", {0, 1}, {1, 1}, {0, 0}, {0, 60}, {0.5f, 1});
    item->AddComponent<Image>();
    Node* check = MakeBox(item, "Check", {-150, 0}, {30, 30});
    auto* toggle = item->AddComponent<Toggle>();
    toggle->SetCheckGraphic(check->GetComponent<Image>());
    Text* label = MakeRect(item, "Item Label", {0, 0}, {1, 1}, {}, {})->AddComponent<Text>();
    tmpl->SetActive(false);
    dropdown->SetTemplate(RectTransform::Of(tmpl));
    dropdown->SetItemText(label);
    dropdown->SetValue(1);
    values.clear();

    TapElement("Language");
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->Items().size(), 3u);
    EXPECT_FALSE(tmpl->ActiveSelf());  // the template itself stays as it was
    for (size_t i = 0; i < 3; ++i) {
        Node* n = dropdown->Items()[i].Get();
        EXPECT_EQ(n->GetComponent<Toggle>()->IsOn(), i == 1);
        EXPECT_EQ(n->Find("Item Label")->GetComponent<Text>()->GetText(), dropdown->Options()[i].text);
        // Stacked one item height apart, down from where the template's item was.
        EXPECT_NEAR(RectTransform::Of(n)->ScreenBounds().Max().y,
                    RectTransform::Of(dropdown->Items()[0].Get())->ScreenBounds().Max().y -
                        60.0f * static_cast<float>(i),
                    0.01f);
    }
    EXPECT_EQ(dropdown->Items()[0]->Name(), "Item 0: 中文");
    TapElement("Item 0: 中文");
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(values, std::vector<int>{0});
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
