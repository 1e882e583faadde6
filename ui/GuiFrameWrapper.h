#pragma once
// GuiFrameWrapper: the base of every full-screen frame and overlay frame. The
// component sits on the top node of a frame layout ("GUI/GuiWrapper/<Frame>");
// the frame registry (GuiController) creates the copy under the interface root
// and destroys it. When the frame starts it sets `id` and runs InitGui: every
// button, toggle, dropdown and slider under it (inactive ones included) is
// connected to the frame's handlers, the element index is built, then the frame
// picks its elements (OnStart) and fills its texts and pictures
// (OnShowTextAndImage). Handlers tell elements apart by their node's name; a
// name a frame does not know logs "Can not find Button: " and the name.
//
// Frames subscribe to the game manager's events with Subscribe when they start;
// the subscriptions go when the frame is destroyed. A frame whose own class
// arrives later can use this base alone: it then takes its `id` from the layout.
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "ui/CommonTool.h"
#include "ui/GuiFrameIDNames.h"

namespace engine {
class Button;
class Toggle;
class Dropdown;
class Slider;
}  // namespace engine

class GuiFrameWrapper : public engine::Component {
    RUNNER_FIELDS(id);

  public:
    using ElementDict = CommonTool::NodeDict;
    using ButtonDelegate = std::function<void(engine::Button*)>;
    using ToggleDelegate = std::function<void(engine::Toggle*)>;
    using DropdownDelegate = std::function<void(engine::Dropdown*)>;
    using SliderDelegate = std::function<void(engine::Slider*)>;

    const char* TypeName() const override { return "GuiFrameWrapper"; }

    // Which frame this is.
    GuiFrameID id = GuiFrameID::Null;

    virtual void OnStart(ElementDict& dict);
    virtual void OnShowTextAndImage(ElementDict& dict);
    virtual void OnButtonClick(engine::Button* btn);
    virtual void OnToggleClick(engine::Toggle* tgl);
    virtual void OnDropdownClick(engine::Dropdown* dpd);
    virtual void OnSliderClick(engine::Slider* sld);

    // The run frame's power-up countdown bar; other frames have none.
    virtual void StartCountDown(float total, ItemClipID itemId);

    // Wires the frame (see above). Each frame runs it once.
    void InitGui();
    void InitButton(const ButtonDelegate& callback);
    void InitToggle(const ToggleDelegate& callback);
    void InitDropdown(const DropdownDelegate& callback);
    void InitSlider(const SliderDelegate& callback);

    // The element index InitGui built.
    const ElementDict& Elements() const { return elements_; }
    bool IsWired() const { return wired_; }

  protected:
    void Start() override;
    void OnDestroy() override;

    // Adds `handler` to one of the manager's events until this frame is destroyed.
    template <class... A, class F>
    void Subscribe(engine::Event<A...> GameManager::*event, F&& handler) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        const engine::EventToken token = (gm->*event).Add(std::forward<F>(handler));
        engine::Ref<GameManager> ref(gm);
        unsubscribe_.push_back([ref, event, token] {
            if (GameManager* m = ref.Get()) (m->*event).Remove(token);
        });
    }

    // The frame's element of that exact name, or null.
    engine::Node* Element(const std::string& name) const;
    template <class T>
    T* ElementComponent(const std::string& name) const {
        engine::Node* n = Element(name);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // Logs "Can not find Button: " and the button's name.
    static void LogUnknownButton(const engine::Button* btn);

  private:
    ElementDict elements_;
    std::vector<std::function<void()>> unsubscribe_;
    bool wired_ = false;
};
