// Buttons, toggles with their groups, and sliders driven through the real
// input and event system.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class ControlsTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas();
    }
    void Tap(glm::vec2 at) {
        input.QueueTap(Next(), at);
        Frame(2);
    }
    Node* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonsClickWhileInteractableAndShowTheirState) {
    Node* node = MakeBox(canvas, "Play", {0, 0}, {300, 100});
    auto* button = node->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // Pressed: the pressed tint while the finger is down, back to normal when lifted.
    input.QueueTouch(Next(), 0, TouchPhase::Began, Screen({0, 0}));
    Frame();
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(node->GetComponent<Image>()->Tint(), button->Colors().pressedColor);
    input.QueueTouch(Next(), 0, TouchPhase::Ended, Screen({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    EXPECT_EQ(node->GetComponent<Image>()->Tint(), button->Colors().normalColor);

    // Not interactable, by its own flag or a group above: no click, the disabled tint.
    button->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(node->GetComponent<Image>()->Tint(), button->Colors().disabledColor);
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(node->GetComponent<Image>()->Tint(), button->Colors().disabledColor);
    group->SetInteractable(true);
    Frame();  // the layout pass tells the button
    EXPECT_EQ(node->GetComponent<Image>()->Tint(), button->Colors().normalColor);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 3);

    // Sprite swap shows the pressed sprite only while pressed.
    auto pressed = std::make_shared<Sprite>();
    pressed->width = pressed->height = 1;
    pressed->pixels.assign(4, 255);
    SpriteState sprites;
    sprites.pressedSprite = AssetRef<Sprite>("Pressed", pressed);
    button->SetSprites(sprites);
    button->SetTransition(SelectableTransition::SpriteSwap);
    input.QueueTouch(Next(), 0, TouchPhase::Began, Screen({0, 0}));
    Frame();
    EXPECT_EQ(node->GetComponent<Image>()->ActiveSprite(), pressed);
    input.QueueTouch(Next(), 0, TouchPhase::Ended, Screen({0, 0}));
    Frame();
    EXPECT_EQ(node->GetComponent<Image>()->ActiveSprite(), nullptr);
}

class ToggleGroupTest : public ControlsTest {
  protected:
    void Build(bool allowSwitchOff) {
        // Built inactive and then shown, as a frame's template is: the toggles
        // join their group as they wake, and the group sorts them when it starts.
        Node* g = MakeRect(canvas, "Tabs", {0, 0}, {1, 1}, {}, {});
        g->SetActive(false);
        group = g->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        for (int i = 0; i < 3; ++i) {
            Node* n = MakeBox(g, Numbered("T", i), {-300.0f + 300.0f * static_cast<float>(i), 0}, {200, 100});
            Node* check = MakeBox(n, "Check", {0, 0}, {50, 50});
            auto* t = n->AddComponent<Toggle>();  // on by default: the group sorts that out when it starts
            t->SetCheckGraphic(check->GetComponent<Image>());
            t->SetGroup(group);
            t->onValueChanged.Add(
                [this, i](bool on) { journal.push_back(Numbered("T", i, on ? ":on" : ":off")); });
            toggles.push_back(t);
        }
        g->SetActive(true);
        Frame();
    }
    void TapToggle(int i) { Tap(Screen({-300.0f + 300.0f * static_cast<float>(i), 0})); }
    std::string States() const {
        std::string s;
        for (const Toggle* t : toggles)
            s += t->IsOn() ? '1' : '0';
        return s;
    }
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> journal;
};

TEST_F(ToggleGroupTest, OneOnAtATimeWithAnEventForEveryChange) {
    Build(false);
    // Started with all three on, the group keeps the first.
    EXPECT_EQ(States(), "100");
    EXPECT_EQ(journal, (std::vector<std::string>{"T1:off", "T2:off"}));
    EXPECT_EQ(toggles[1]->CheckGraphic()->VisibleAlpha(), 0.0f);

    journal.clear();
    TapToggle(1);
    EXPECT_EQ(States(), "010");
    EXPECT_EQ(journal, (std::vector<std::string>{"T0:off", "T1:on"}));
    EXPECT_EQ(toggles[1]->CheckGraphic()->VisibleAlpha(), 1.0f);
    EXPECT_EQ(toggles[0]->CheckGraphic()->VisibleAlpha(), 0.0f);

    // The last one on stays on, and nothing is said: its value did not change.
    journal.clear();
    TapToggle(1);
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(States(), "010");
    EXPECT_TRUE(journal.empty());

    // A frame resetting its tabs may still turn them all off.
    group->SetAllTogglesOff();
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(journal, (std::vector<std::string>{"T1:off"}));
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(States(), "001");

    // A toggle that is not interactable ignores taps.
    toggles[0]->SetInteractable(false);
    TapToggle(0);
    EXPECT_EQ(States(), "001");
}

TEST_F(ToggleGroupTest, AllowSwitchOffLetsTheLastOneGo) {
    Build(true);
    journal.clear();
    TapToggle(0);
    EXPECT_EQ(States(), "000");
    EXPECT_EQ(journal, (std::vector<std::string>{"T0:off"}));
    TapToggle(2);
    EXPECT_EQ(States(), "001");
    // Out of the group a toggle is on its own.
    toggles[2]->SetGroup(nullptr);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(States(), "101");
    // Joining while on turns the others in the group off.
    journal.clear();
    toggles[2]->SetGroup(group);
    EXPECT_EQ(States(), "001");
    EXPECT_EQ(journal, (std::vector<std::string>{"T0:off"}));
}

class SliderTest : public ControlsTest {
  protected:
    // A 500 x 40 slider at the centre (x 290..790): fill area and handle area
    // stretched over it, with the fill and a 40-wide handle inside.
    void SetUp() override {
        ControlsTest::SetUp();
        Node* n = MakeRect(canvas, "Volume", glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {500, 40});
        n->AddComponent<Image>();
        slider = n->AddComponent<Slider>();
        Node* fillArea = MakeRect(n, "Fill Area", {0, 0}, {1, 1}, {}, {});
        Node* fill = MakeRect(fillArea, "Fill", {0, 0}, {0, 1}, {}, {0, 0});
        fill->AddComponent<Image>()->SetRaycastTarget(false);
        Node* handleArea = MakeRect(n, "Handle Slide Area", {0, 0}, {1, 1}, {}, {});
        Node* handle = MakeRect(handleArea, "Handle", {0, 0}, {0, 1}, {}, {40, 0});
        handle->AddComponent<Image>();
        slider->SetFillRect(RectTransform::Of(fill));
        slider->SetHandleRect(RectTransform::Of(handle));
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
        Frame();
    }
    float X(float share) const { return 290.0f + 500.0f * share; }
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    slider->SetMinValue(0);
    slider->SetMaxValue(200);
    values.clear();
    // Drag from a quarter to three quarters: the value follows at once, no threshold.
    input.QueueSwipe(Next(), {X(0.25f), 960}, {X(0.75f), 960}, 4);
    Frame(2);
    EXPECT_FALSE(values.empty());
    EXPECT_GT(slider->Value(), 50.0f);  // already moving with the first step
    Frame(4);
    EXPECT_NEAR(slider->Value(), 150.0f, 0.01f);
    EXPECT_NEAR(values.front(), 50.0f, 0.01f);
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 0.75f, 1e-5f);
    EXPECT_NEAR(slider->HandleRect()->AnchorMin().x, 0.75f, 1e-5f);
    // Past the end the value stops at the maximum.
    input.QueueSwipe(Next(), {X(0.5f), 960}, {X(1.5f), 960}, 2);
    Frame(4);
    EXPECT_FLOAT_EQ(slider->Value(), 200.0f);
}

TEST_F(SliderTest, PressingTheHandleKeepsTheGrip) {
    slider->SetValue(0.5f);
    Frame();
    values.clear();
    // Pressed 15 to the right of the handle's centre: the value does not jump.
    input.QueueTouch(Next(), 0, TouchPhase::Began, {X(0.5f) + 15, 960});
    Frame();
    EXPECT_TRUE(values.empty());
    input.QueueTouch(Next(), 0, TouchPhase::Moved, {X(0.6f) + 15, 960});
    input.QueueTouch(Next() + 1, 0, TouchPhase::Ended, {X(0.6f) + 15, 960});
    Frame(2);
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-4f);
}

TEST_F(SliderTest, WholeNumbersReversedDirectionsAndQuietSets) {
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetDirection(SliderDirection::RightToLeft);
    values.clear();
    Tap({X(0.27f), 960});  // 73 % from the right end
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    EXPECT_NEAR(slider->FillRect()->AnchorMin().x, 0.3f, 1e-5f);  // the fill grows from the right
    EXPECT_EQ(values, std::vector<float>{7.0f});
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_EQ(values.size(), 1u);
    slider->SetValue(3.2f);  // rounds to the same value: no event
    EXPECT_EQ(values.size(), 1u);
}

}  // namespace
