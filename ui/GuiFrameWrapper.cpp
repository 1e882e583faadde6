/*
 * Connects the controls under a frame's node to its virtual handlers, then lets the derived frame
 * fill itself from an index of named nodes. A user action goes from the control's event through a
 * small lambda to the matching click handler. Subscriptions to the game manager are kept as undo
 * functions, which OnDestroy runs so that the manager is not left calling a destroyed frame.
 */
#include "ui/GuiFrameWrapper.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void GuiFrameWrapper::Start() {
    // A frame without its own class: the layout gave the id.
    InitGui();
}

void GuiFrameWrapper::OnDestroy() {
    for (auto& undo : unsubscribe_)
        undo();
    unsubscribe_.clear();
}

// Must run once: a second call would add every listener again, and one click would then reach its
// handler twice. The index is built before OnStart and OnShowTextAndImage because both receive it.
void GuiFrameWrapper::InitGui() {
    // The callbacks are bound to this frame's virtual handlers.
    InitButton([this](Button* b) { OnButtonClick(b); });
    InitToggle([this](Toggle* t) { OnToggleClick(t); });
    InitDropdown([this](Dropdown* d) { OnDropdownClick(d); });
    InitSlider([this](Slider* s) { OnSliderClick(s); });
    elements_ = CommonTool::InitNodeDict(GetNode());
    // Set before the two hooks, so IsWired already answers true inside them.
    wired_ = true;
    OnStart(elements_);
    OnShowTextAndImage(elements_);
}

void GuiFrameWrapper::InitButton(const ButtonDelegate& callback) {
    std::vector<Button*> buttons;
    GetNode()->GetComponentsInChildren(buttons, true);
    for (Button* b : buttons) {
        Ref<Button> ref(b);
        // The button is resolved again at click time, so the callback is skipped if it is gone and
        // does not receive null.
        b->onClick.Add([callback, ref] {
            if (Button* btn = ref.Get()) callback(btn);
        });
    }
}

void GuiFrameWrapper::InitToggle(const ToggleDelegate& callback) {
    std::vector<Toggle*> toggles;
    GetNode()->GetComponentsInChildren(toggles, true);
    for (Toggle* t : toggles) {
        Ref<Toggle> ref(t);
        // The new value is not passed on; a handler has to read it from the toggle it is given.
        t->onValueChanged.Add([callback, ref](bool) {
            if (Toggle* tgl = ref.Get()) callback(tgl);
        });
    }
}

void GuiFrameWrapper::InitDropdown(const DropdownDelegate& callback) {
    std::vector<Dropdown*> dropdowns;
    GetNode()->GetComponentsInChildren(dropdowns, true);
    for (Dropdown* d : dropdowns) {
        Ref<Dropdown> ref(d);
        d->onValueChanged.Add([callback, ref](int) {
            if (Dropdown* dpd = ref.Get()) callback(dpd);
        });
    }
}

void GuiFrameWrapper::InitSlider(const SliderDelegate& callback) {
    std::vector<Slider*> sliders;
    GetNode()->GetComponentsInChildren(sliders, true);
    for (Slider* s : sliders) {
        Ref<Slider> ref(s);
        s->onValueChanged.Add([callback, ref](float) {
            if (Slider* sld = ref.Get()) callback(sld);
        });
    }
}

void GuiFrameWrapper::OnStart(ElementDict&) {}
void GuiFrameWrapper::OnShowTextAndImage(ElementDict&) {}

void GuiFrameWrapper::OnButtonClick(Button* btn) {
    if (!btn) Log::Debug("Button is NULL!");
}

void GuiFrameWrapper::OnToggleClick(Toggle* tgl) {
    if (!tgl) {
        Log::Debug("Toggle is NULL!");
        return;
    }
    // An override that does not call this base version has no click sound from here.
    if (GameManager* gm = GameManager::Instance()) gm->PlaySound(AudioID::ClickButton);
}

void GuiFrameWrapper::OnDropdownClick(Dropdown* dpd) {
    if (!dpd) Log::Debug("Dropdown is NULL!");
}

void GuiFrameWrapper::OnSliderClick(Slider* sld) {
    if (!sld) Log::Debug("Slider is NULL!");
}

void GuiFrameWrapper::StartCountDown(float, ItemClipID) {}

// Uses find, so asking for an unknown name adds no entry to the index. A repeated name gives its
// first node in hierarchy order.
Node* GuiFrameWrapper::Element(const std::string& name) const {
    auto it = elements_.find(name);
    return it == elements_.end() ? nullptr : it->second;
}

void GuiFrameWrapper::LogUnknownButton(const Button* btn) {
    Log::Warning("Can not find Button: {}", btn && btn->GetNode() ? btn->GetNode()->Name() : std::string());
}
