// A frame's start-up: every button, toggle, dropdown and slider under it
// (inactive ones included) reaches the frame's handlers with the element, the
// element index is built before OnStart, and the manager's events a frame
// subscribed to are left when it is destroyed.
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/UiFixture.h"
#include "ui/GuiFrameWrapper.h"

using namespace engine;

namespace ui_test {
namespace {

// Puts a frame that records its calls on a tree built by hand and checks which events arrive.
// Start gives the frame its id and hands over to InitGui; by the time OnStart runs the element
// index is filled, and its size is noted there. From then on the controls call the handlers, which
// append to one list, so the order between different kinds of control can be compared too. The
// gold listener refers to the frame itself and must therefore end with it. The last test uses a
// frame from a real layout instead.
struct RecordingFrame : GuiFrameWrapper {
    std::vector<std::string> calls;
    size_t indexedAtStart = 0;
    int goldChanges = 0;
    void Start() override {
        id = GuiFrameID::ShopFrameWrapper;
        InitGui();
    }
    void OnStart(ElementDict& dict) override {
        indexedAtStart = dict.size();
        Subscribe(&GameManager::onGoldChanged, [this] { ++goldChanges; });
    }
    // The base handler runs first, so its own part stays in the path being tested; the record is
    // added after it.
    void OnButtonClick(Button* b) override {
        GuiFrameWrapper::OnButtonClick(b);
        calls.push_back("button " + b->GetNode()->Name());
    }
    void OnToggleClick(Toggle* t) override {
        GuiFrameWrapper::OnToggleClick(t);
        calls.push_back("toggle " + t->GetNode()->Name());
    }
    // Dropdown and slider are recorded without passing through the base.
    void OnDropdownClick(Dropdown* d) override { calls.push_back("dropdown " + d->GetNode()->Name()); }
    void OnSliderClick(Slider* s) override { calls.push_back("slider " + s->GetNode()->Name()); }
};

class FrameWiringTest : public UiFixture {
  protected:
    // Each element is 200 by 100 with an Image, which gives a tap something to hit. Callers place
    // the visible controls at least 200 apart vertically so that no tap lands on a neighbour.
    Node* Element(Node* parent, const char* name, glm::vec2 pos) {
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta({200, 100});
        n->AddComponent<Image>();
        return n;
    }
};

TEST_F(FrameWiringTest, EveryControlReachesTheFrameAndSubscriptionsEndWithIt) {
    Node* frameNode = Node::Create("TestFrame", Gui().root.Get());
    frameNode->AddComponent<RectTransform>();
    Element(frameNode, "BuyBtn", {0, 300})->AddComponent<Button>();
    Node* hidden = Element(frameNode, "HiddenPanel", {0, 0});
    Element(hidden, "LaterBtn", {0, 0})->AddComponent<Button>();
    // Switched off before the frame component exists, so LaterBtn is inactive when the wiring
    // takes place.
    hidden->SetActive(false);
    Element(frameNode, "MusicTgl", {0, -200})->AddComponent<Toggle>();
    Element(frameNode, "VolumeSld", {0, -400})->AddComponent<Slider>();
    Element(frameNode, "LangDpd", {0, -600})
        ->AddComponent<Dropdown>()
        ->SetOptions({{"中文", {}}, {"English", {}}});
    // Added last, when the controls are all in the tree; its Start runs in the frame stepped next.
    auto* frame = frameNode->AddComponent<RecordingFrame>();
    Frame();
    EXPECT_TRUE(frame->IsWired());
    // TestFrame itself, BuyBtn, HiddenPanel, LaterBtn, MusicTgl, VolumeSld and LangDpd make 7, so
    // the frame's own node and inactive ones count.
    EXPECT_EQ(frame->indexedAtStart, 7u) << "the index is ready for OnStart";

    ASSERT_TRUE(Tap("BuyBtn"));
    // The panel is shown only now, and nothing wires the button again in this test: the tap works
    // because it was reached while inactive.
    hidden->SetActive(true);
    Frame();
    ASSERT_TRUE(Tap("LaterBtn"));
    // Off and then on gives two entries in the list, since the handler hears both directions.
    Find("MusicTgl")->GetComponent<Toggle>()->SetIsOn(false);
    Find("MusicTgl")->GetComponent<Toggle>()->SetIsOn(true);
    Find("VolumeSld")->GetComponent<Slider>()->SetValue(0.5f);
    Find("LangDpd")->GetComponent<Dropdown>()->SetValue(1);
    EXPECT_EQ(frame->calls,
              (std::vector<std::string>{"button BuyBtn", "button LaterBtn", "toggle MusicTgl",
                                        "toggle MusicTgl", "slider VolumeSld", "dropdown LangDpd"}));

    gm->onGoldChanged.Raise();
    EXPECT_EQ(frame->goldChanges, 1);
    // Others may listen to the same event, so the check compares with this number instead of
    // expecting 0.
    const size_t listeners = gm->onGoldChanged.Count();
    engine.Destroy(frameNode);
    // Destroy is deferred, so a frame has to pass before the listener is gone. After it the frame
    // pointer must not be read, which is why only the event's count is checked.
    Frame();
    EXPECT_EQ(gm->onGoldChanged.Count(), listeners - 1) << "the destroyed frame left the event";
    gm->onGoldChanged.Raise();  // nothing reaches the destroyed frame
}

TEST_F(FrameWiringTest, AFrameOfTheBaseTakesItsIdFromTheLayoutAndLogsAMissingElement) {
    gm->SwitchWrapper(GuiFrameID::GrowUpFrameWrapper);
    Frame();
    GuiFrameWrapper* f = gm->GetFrameWrapper();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->id, GuiFrameID::GrowUpFrameWrapper);
    EXPECT_TRUE(f->IsWired());
    // Called directly, since no real control passes null. The base handlers report a missing
    // element and return.
    f->OnButtonClick(nullptr);
    EXPECT_TRUE(Logged("Button is NULL!"));
    f->OnToggleClick(nullptr);
    EXPECT_TRUE(Logged("Toggle is NULL!"));
}

}  // namespace
}  // namespace ui_test
