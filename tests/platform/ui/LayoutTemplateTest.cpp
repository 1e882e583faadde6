// Interface layouts as template files: every component type loads from its
// fields, references inside the layout land on the live copy, styles fill the
// fields a layout leaves unset (through bases, by component type, never over a
// set field), and a live layout writes back to a file that reads again.
#include <spdlog/spdlog.h>
#include <filesystem>

#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIStyles.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class LayoutTemplateTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterEngineComponents(ComponentRegistry::Instance());
        Resources::Instance().SetRoot(std::filesystem::path(RUNNER_SOURCE_DIR) /
                                      "tests/platform/ui/fixtures/assets");
        Resources::Instance().SetProblemSink(
            [this](const AssetProblem& p) { problems.push_back(p.ToString()); });
        Log::SetCapture([this](spdlog::level::level_enum level, const std::string& line) {
            if (level >= spdlog::level::warn) logged.push_back(line);
        });
        events = MakeEventSystem();
        canvas = MakeCanvas();
    }
    void TearDown() override { Log::SetCapture(nullptr); }

    Node* Load() {
        auto t = Resources::Instance().LoadTemplate("GUI/Test/Panel");
        EXPECT_TRUE(t) << (problems.empty() ? "" : problems[0]);
        return t ? Instantiate(t, canvas) : nullptr;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    EventSystem* events = nullptr;
    Node* canvas = nullptr;
    std::vector<std::string> problems, logged;
};

TEST_F(LayoutTemplateTest, ALayoutLoadsWithItsStylesAndReferences) {
    Node* panel = Load();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(problems.empty()) << problems[0];

    // Styles: BigTitle's size over its base's, the base's alignment, and the
    // colour the layout set kept over the style's.
    auto* title = panel->Find("Title")->GetComponent<Text>();
    EXPECT_EQ(title->FontSize(), 72);
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->Color(), glm::vec4(1.0f, 0.8f, 0.0f, 1.0f));
    EXPECT_EQ(title->GetText(), "Shop");
    // "Outline.effectColor" reaches only outlines.
    auto* outline = panel->Find("Title")->GetComponent<Outline>();
    EXPECT_NEAR(outline->EffectColor().a, 0.8f, 1e-6f);
    EXPECT_EQ(outline->EffectDistance(), glm::vec2(3, 3));
    // One style dresses the image and the button of one node, each by its own keys.
    Node* close = panel->Find("CloseShop");
    auto* closeImage = close->GetComponent<Image>();
    EXPECT_NEAR(closeImage->Color().g, 0xaa / 255.0f, 1e-6f);
    EXPECT_EQ(closeImage->Type(), ImageType::Sliced);
    ASSERT_TRUE(closeImage->GetSprite());
    EXPECT_EQ(closeImage->GetSprite()->width, 4);
    EXPECT_NEAR(close->GetComponent<Button>()->Colors().pressedColor.r, 0x80 / 255.0f, 1e-6f);
    EXPECT_EQ(close->GetComponent<Button>()->Colors().normalColor, ColorBlock{}.normalColor);
    // The second sheet's "Title" does not replace the first one; its Caption builds on it.
    EXPECT_TRUE(Logged("style 'Title' is already defined"));
    auto* label = panel->Find("Language/Label")->GetComponent<Text>();
    EXPECT_EQ(label->FontSize(), 30);
    EXPECT_FALSE(label->RichText());
    EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(Logged("no style named 'NoSuchStyle'"));

    // References point into this copy.
    auto* tab0 = panel->Find("Tabs/Tab0")->GetComponent<Toggle>();
    EXPECT_EQ(tab0->Group(), panel->Find("Tabs")->GetComponent<ToggleGroup>());
    EXPECT_EQ(tab0->CheckGraphic(), panel->Find("Tabs/Tab0/Check")->GetComponent<Image>());
    auto* scroll = panel->Find("List")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->Content(), RectTransform::Of(panel->Find("List/Grid")));
    EXPECT_EQ(scroll->MovementType(), ScrollMovement::Clamped);
    EXPECT_FALSE(scroll->Horizontal());
    EXPECT_EQ(panel->Find("List/Grid")->GetComponent<GridLayoutGroup>()->Padding().left, 5);
    auto* slider = panel->Find("Volume")->GetComponent<Slider>();
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 0.5f, 1e-6f);  // placed when it woke
    auto* dropdown = panel->Find("Language")->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(label->GetText(), "English");
    auto* name = panel->Find("Name")->GetComponent<InputField>();
    EXPECT_EQ(name->CharacterLimit(), 12);
    EXPECT_EQ(panel->Find("Name/Text")->GetComponent<Text>()->GetText(), "***");
    EXPECT_FALSE(panel->Find("Name/Placeholder")->GetComponent<Text>()->Enabled());
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->Alpha(), 0.75f);

    // A frame wires its buttons, inactive ones included, and dispatches on their names.
    std::vector<Button*> buttons;
    panel->GetComponentsInChildren(buttons, true);
    ASSERT_EQ(buttons.size(), 1u);
    std::string clicked;
    for (Button* b : buttons)
        b->onClick.Add([&clicked, b] { clicked = b->GetNode()->Name(); });
    Frame();
    EXPECT_EQ(events->TapByName("CloseShop"), close);
    EXPECT_EQ(clicked, "CloseShop");

    // Two copies are independent of each other.
    Node* second = Load();
    second->Find("Tabs/Tab0")->GetComponent<Toggle>()->SetIsOn(false);
    EXPECT_EQ(second->Find("Tabs/Tab0")->GetComponent<Toggle>()->Group(),
              second->Find("Tabs")->GetComponent<ToggleGroup>());
}

TEST_F(LayoutTemplateTest, ALiveLayoutWritesBackAndReadsAgain) {
    Node* panel = Load();
    ASSERT_TRUE(panel);
    panel->Find("Title")->GetComponent<Text>()->SetText("Changed");
    std::vector<AssetProblem> writeProblems;
    const std::string text = TemplateWriter::Write(*panel, &Resources::Instance(), writeProblems);
    EXPECT_TRUE(writeProblems.empty()) << writeProblems[0].ToString();
    std::vector<AssetProblem> readProblems;
    auto again =
        Template::Parse(text, "GUI/Test/Written", "Written.json", Resources::Instance(), readProblems);
    ASSERT_TRUE(again) << (readProblems.empty() ? text : readProblems[0].ToString());
    Node* copy = Instantiate(again, canvas);
    EXPECT_EQ(copy->Find("Title")->GetComponent<Text>()->GetText(), "Changed");
    EXPECT_EQ(copy->Find("Title")->GetComponent<Text>()->FontSize(), 72);
    EXPECT_EQ(copy->Find("Tabs/Tab0")->GetComponent<Toggle>()->Group(),
              copy->Find("Tabs")->GetComponent<ToggleGroup>());
    EXPECT_EQ(copy->Find("Language")->GetComponent<Dropdown>()->Options().size(), 2u);
}

}  // namespace
