#pragma once
// Dropdown: a control that shows its chosen option (text and picture) in a
// caption and, when clicked, opens a list of all options over the interface;
// choosing one sets the value and closes the list, as does a press anywhere
// outside it. onValueChanged is raised on every change of the value.
//
// The list is a copy of the template (an inactive child holding an item with a
// Toggle, whose itemText and itemImage show each option), one item per option,
// or, without a template, a plain list generated below the dropdown. Either
// way it is moved to the top of the root canvas while open, keeping its place
// on the screen, with a transparent blocker behind it. Owned by its node; the
// open list and the blocker are its own and go when it closes.
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

struct DropdownOption {
    std::string text;
    AssetRef<Sprite> image;
    friend bool operator==(const DropdownOption&, const DropdownOption&) = default;
};
RUNNER_REFLECT(DropdownOption, text, image);

class Dropdown : public Selectable, public IPointerClickHandler {
    RUNNER_FIELDS_WITH_BASE(Selectable, template_, captionText_, captionImage_, itemText_, itemImage_,
                            options_, value_);

  public:
    const char* TypeName() const override { return "Dropdown"; }

    Event<int> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    const std::vector<DropdownOption>& Options() const { return options_; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOption(std::string text, AssetRef<Sprite> image = {});
    void ClearOptions();
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    RectTransform* Template() const { return template_.Get(); }
    void SetTemplate(RectTransform* rt) { template_ = rt; }
    Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* t);
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* i);
    void SetItemText(Text* t) { itemText_ = t; }
    void SetItemImage(Image* i) { itemImage_ = i; }

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's root and its items, in option order (empty when closed).
    Node* ListNode() const { return list_.Get(); }
    const std::vector<Ref<Node>>& Items() const { return items_; }

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyStyle() override;

  private:
    void Set(int v, bool notify);
    void Choose(int index);
    Node* RootCanvasNode() const;
    bool BuildFromTemplate(Node* canvas);
    void BuildGenerated(Node* canvas);
    void AddBlocker(Node* canvas);

    Ref<RectTransform> template_;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    Ref<Text> itemText_;
    Ref<Image> itemImage_;
    std::vector<DropdownOption> options_;
    int value_ = 0;

    Ref<Node> list_;
    Ref<Node> blocker_;
    std::vector<Ref<Node>> items_;
};

}  // namespace engine
