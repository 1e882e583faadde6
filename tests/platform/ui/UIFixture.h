#pragma once
// A fresh engine with the interface pass and the real input system, a
// 1080 x 1920 screen, and helpers to build interface trees in code.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"

namespace ui_test {

using namespace engine;

// Writes every pointer event it takes into a shared journal as "name.Event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    explicit Recorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

  private:
    void Note(const char* what) {
        if (journal_) journal_->push_back(GetNode()->Name() + "." + what);
    }
    std::vector<std::string>* journal_;
};

// "Cell3": a name with a number (built by appending, which keeps GCC's
// -Wrestrict quiet at -O3).
inline std::string Numbered(std::string_view prefix, int i, std::string_view suffix = {}) {
    std::string s(prefix);
    s += std::to_string(i);
    s += suffix;
    return s;
}

class UITest : public ::testing::Test {
  protected:
    void SetUp() override { ui.SetScreenSize(1080, 1920); }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame(1.0 / 30);
    }
    int64_t Next() const { return Time::FrameCount() + 1; }

    Node* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Node* n = Node::Create(name);
        n->AddComponent<RectTransform>();
        n->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        return n;
    }
    // A rectangle with explicit anchors, anchored position, size delta and pivot.
    static Node* MakeRect(Node* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        rt->SetPivot(pivot);
        return n;
    }
    // A centred box of `size` at `position` from the parent's centre, with an image.
    static Node* MakeBox(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        Node* n = MakeRect(parent, name, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
        n->AddComponent<Image>();
        return n;
    }
    EventSystem* MakeEventSystem() {
        Node* n = Node::Create("EventSystem");
        return n->AddComponent<EventSystem>();
    }
    // Screen point of a point given in reference units from the screen centre (1080 x 1920 screen).
    static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(540.0f, 960.0f) + fromCentre; }

    Engine engine;
    InputSystem& input = InputSystem::Instance();
    UIRenderSystem& ui = UIRenderSystem::Instance();
};

}  // namespace ui_test
