/*
 * Keeps a chosen index into the options and builds the open list on demand. A click reaches Show,
 * which puts a blocker on the root canvas and then a list over it, copied from the template or, if
 * that fails, generated. Each item's handler calls Choose with its index, which goes through Set
 * to update the caption and raise the event, then Hide. The list counts as open while list_ refers
 * to a node, so the builders set it last and Hide resets it at once. Handlers hold a Ref to the
 * dropdown and do nothing once it is gone.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIStyles.h"

namespace engine {

namespace {

// The child indices from `root` down to `node`; false when it is not below root.
bool IndexPath(const Node* root, const Node* node, std::vector<int>& out) {
    out.clear();
    // Climbing from the node yields the deepest index first, hence the reversal at the end.
    for (const Node* n = node; n != root; n = n->Parent()) {
        if (!n) return false;
        out.push_back(n->SiblingIndex());
    }
    std::reverse(out.begin(), out.end());
    return true;
}

// The inverse of IndexPath, used to find in a copy the node that matches one in the original. An
// empty path gives the root itself, and a missing child on the way gives null.
Node* FollowPath(Node* root, const std::vector<int>& path) {
    Node* n = root;
    for (int i : path) {
        if (!n) return nullptr;
        n = n->Child(static_cast<size_t>(i));
    }
    return n;
}

// "Item 2: English": an item's name, which frames and scripts tap by.
std::string ItemName(size_t index, const std::string& text) {
    std::string name = "Item ";
    name += std::to_string(index);
    name += ": ";
    name += text;
    return name;
}

// Moves `node` under `canvas` as its last child, keeping its rectangle where it is on the screen.
void MoveKeepingScreenRect(Node* node, Node* canvas) {
    RectTransform* rt = RectTransform::Of(node);
    glm::vec3 c[4];
    // The corners must be read before the reparenting, which keeps the local values and so may
    // shift the node on the screen.
    rt->GetWorldCorners(c);
    node->SetParent(canvas, false);
    node->SetAsLastSibling();
    const glm::vec2 lo(canvas->InverseTransformPoint(c[0]));
    const glm::vec2 hi(canvas->InverseTransformPoint(c[2]));
    // Anchored at the canvas's centre, which is its origin (its pivot is the centre).
    rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt->SetSizeDelta(hi - lo);
    // The anchored position is that of the pivot. With lo (-100, -300), hi (100, 0) and pivot
    // (0.5, 1), the size is 200 x 300 and the position (0, 0).
    rt->SetAnchoredPosition(lo + (hi - lo) * rt->Pivot());
}

}  // namespace

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    // Pulls the value into the new range and raises the event if that changes it: value 4 with
    // three new options becomes 2. The refresh below is still needed, because Set returns early on
    // an unchanged value although the option's text may differ.
    Set(value_, true);
    RefreshShownValue();
}

void Dropdown::AddOption(std::string text, AssetRef<Sprite> image) {
    options_.push_back({std::move(text), std::move(image)});
    // The first option added to an empty list becomes the shown one, as the value is already 0.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // The inner max keeps the upper bound at 0 for an empty list; a bound of -1 would be below the
    // lower one, which clamp does not allow.
    v = std::clamp(v, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (v == value_) return;
    value_ = v;
    // The caption is updated before the event, so handlers find it already showing the new option.
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::RefreshShownValue() {
    // Without options no index is valid; the null option then blanks the caption text and hides
    // the picture.
    const DropdownOption* option = value_ >= 0 && value_ < static_cast<int>(options_.size())
                                       ? &options_[static_cast<size_t>(value_)]
                                       : nullptr;
    if (Text* t = captionText_.Get())
        t->SetText(option ? std::string_view(option->text) : std::string_view());
    if (Image* i = captionImage_.Get()) {
        i->SetSprite(option ? option->image : AssetRef<Sprite>());
        i->SetEnabled(option != nullptr && static_cast<bool>(option->image));
    }
}

Node* Dropdown::RootCanvasNode() const {
    Node* root = nullptr;
    // Keeps climbing after a match, so the topmost enabled canvas wins. Without one the dropdown's
    // parent serves, which is null for a node without a parent; Show then gives up.
    for (Node* n = GetNode(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = n;
    return root ? root : GetNode()->Parent();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled()) return;
    Node* canvas = RootCanvasNode();
    if (!canvas) return;
    items_.clear();
    // The blocker goes in before the list, so that the list ends up as the later sibling, above
    // it.
    AddBlocker(canvas);
    if (!template_ || !BuildFromTemplate(canvas)) BuildGenerated(canvas);
}

void Dropdown::AddBlocker(Node* canvas) {
    // A transparent sheet over the whole canvas under the list: a press outside the list closes it.
    Node* blocker = Node::Create("Blocker", canvas);
    auto* rt = blocker->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the sheet to the full canvas.
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rt->SetSizeDelta(glm::vec2(0.0f));
    blocker->AddComponent<Image>()->SetColor(glm::vec4(0.0f));
    auto* button = blocker->AddComponent<Button>();
    button->SetTransition(SelectableTransition::None);
    Ref<Dropdown> self(this);
    button->onClick.Add([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = blocker;
}

bool Dropdown::BuildFromTemplate(Node* canvas) {
    Node* tmpl = template_->GetNode();
    Node* probe = itemText_ ? itemText_->GetNode() : itemImage_ ? itemImage_->GetNode() : nullptr;
    Node* item = nullptr;
    // The item is the nearest node with a Toggle at or above the item text, or above the item
    // picture when no text is set. The template's own node does not count.
    for (Node* n = probe; n && n != tmpl; n = n->Parent()) {
        if (n->GetComponent<Toggle>()) {
            item = n;
            break;
        }
    }
    std::vector<int> itemPath, textPath, imagePath;
    if (!item || !IndexPath(tmpl, item, itemPath)) {
        Log::Warning(
            "dropdown '{}': its template has no item with a Toggle around the item text; a plain list is "
            "used",
            GetNode()->Name());
        return false;
    }
    // The paths start at the item, not the template, so that they work in each copied item. A text
    // or picture outside the item gives false and is left alone.
    const bool hasText = itemText_ && IndexPath(item, itemText_->GetNode(), textPath);
    const bool hasImage = itemImage_ && IndexPath(item, itemImage_->GetNode(), imagePath);

    // Copied beside the template, so the list first takes the template's place and can be measured
    // there before it moves to the canvas.
    Node* list = Instantiate(tmpl, tmpl->Parent());
    if (!list) return false;
    list->SetName("Dropdown List");
    Node* first = FollowPath(list, itemPath);
    if (!first) {
        // The failed copy is removed before returning false, because Show then builds the
        // generated list instead.
        Engine::Current().DestroyImmediate(list);
        return false;
    }
    list->SetActive(true);
    // Copies of the untouched item first, then each is filled in.
    const size_t count = options_.size();
    std::vector<Node*> nodes{first};
    for (size_t i = 1; i < count; ++i)
        nodes.push_back(Instantiate(first, first->Parent()));
    RectTransform* firstRt = RectTransform::Of(first);
    // Position and height are read before any item moves; all rows are offset from them.
    const glm::vec2 base = firstRt ? firstRt->AnchoredPosition() : glm::vec2(0.0f);
    const float itemHeight = firstRt ? firstRt->GetRect().size.y : 0.0f;
    const GridLayoutGroup* grid =
        first->Parent() ? first->Parent()->GetComponent<GridLayoutGroup>() : nullptr;
    // An enabled grid arranges the items itself; otherwise they are stacked here and the content
    // is enlarged by hand.
    const bool placed = grid && grid->IsActiveAndEnabled();
    Ref<Dropdown> self(this);
    for (size_t i = 0; i < count; ++i) {
        Node* n = nodes[i];
        const DropdownOption& option = options_[i];
        n->SetName(ItemName(i, option.text));
        n->SetActive(true);
        if (hasText)
            if (Node* t = FollowPath(n, textPath))
                if (Text* text = t->GetComponent<Text>()) text->SetText(option.text);
        if (hasImage)
            if (Node* m = FollowPath(n, imagePath))
                if (Image* image = m->GetComponent<Image>()) {
                    image->SetSprite(option.image);
                    image->SetEnabled(static_cast<bool>(option.image));
                }
        if (Toggle* toggle = n->GetComponent<Toggle>()) {
            // Out of any group: a click on the chosen item must still report (and close the list).
            toggle->SetGroup(nullptr);
            // Marks the chosen item without an event, since showing the current value is not a
            // choice.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            const int index = static_cast<int>(i);
            // The new toggle state is ignored: clicking the chosen item switches it off, yet that
            // must count as choosing it too.
            toggle->onValueChanged.Add([self, index](bool) {
                if (Dropdown* d = self.Get()) d->Choose(index);
            });
        }
        // With the first row at y -5 and a height of 40, the third row goes to -85.
        if (!placed)
            if (RectTransform* rt = RectTransform::Of(n))
                rt->SetAnchoredPosition(base - glm::vec2(0.0f, itemHeight * static_cast<float>(i)));
        items_.emplace_back(n);
    }
    // The copied list holds one item even when there are no options; it is hidden then.
    if (count == 0) first->SetActive(false);
    // The content already has room for one row, so five options of height 40 add 160.
    if (!placed && count > 1)
        if (RectTransform* content = RectTransform::Of(first->Parent()))
            content->SetSizeDelta(content->SizeDelta() +
                                  glm::vec2(0.0f, itemHeight * static_cast<float>(count - 1)));
    // Moved after the rows are placed and the content is sized, so the corners measured are those
    // of the finished list.
    MoveKeepingScreenRect(list, canvas);
    list_ = list;
    return true;
}

void Dropdown::BuildGenerated(Node* canvas) {
    // Below the dropdown, as wide as it, one dropdown-high row per option.
    RectTransform* own = Rect();
    glm::vec3 c[4];
    own->GetWorldCorners(c);
    const glm::vec2 lo(canvas->InverseTransformPoint(c[0]));
    const glm::vec2 hi(canvas->InverseTransformPoint(c[2]));
    // Both sizes are in canvas units. The minimum of 1 keeps rows from collapsing when the
    // dropdown has no height.
    const float width = hi.x - lo.x, itemHeight = std::max(1.0f, hi.y - lo.y);
    const size_t count = options_.size();

    Node* list = Node::Create("Dropdown List", canvas);
    auto* rt = list->AddComponent<RectTransform>();
    // With the pivot at the top centre, the list hangs from the dropdown's lower edge. For corners
    // (-100, 20) and (100, 60) its top centre is (0, 20), and three options make it 120 tall.
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({width, itemHeight * static_cast<float>(count)});
    rt->SetAnchoredPosition({lo.x + width * 0.5f, lo.y});
    list->AddComponent<Image>()->SetColor(glm::vec4(1.0f));

    const Text* caption = captionText_.Get();
    // Uses the caption's font size if there is one, else 45% of the row height but at least 8: a
    // row of 50 gives 22.
    const int fontSize = caption ? caption->FontSize() : std::max(8, static_cast<int>(itemHeight * 0.45f));
    Ref<Dropdown> self(this);
    for (size_t i = 0; i < count; ++i) {
        const DropdownOption& option = options_[i];
        Node* item = Node::Create(ItemName(i, option.text), list);
        auto* irt = item->AddComponent<RectTransform>();
        // Each row is pinned to the list's top edge and spans its width, so its offset is simply
        // its index times the row height, downwards.
        irt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        irt->SetPivot({0.5f, 1.0f});
        irt->SetSizeDelta({0.0f, itemHeight});
        irt->SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        const bool chosen = static_cast<int>(i) == value_;
        item->AddComponent<Image>()->SetColor(chosen ? glm::vec4(0.85f, 0.85f, 0.85f, 1.0f)
                                                     : glm::vec4(1.0f));
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.Add([self, index] {
            if (Dropdown* d = self.Get()) d->Choose(index);
        });
        // Tracks where the label starts. In a row of 50 the picture is 40 wide from x 10, which
        // moves the label to 60.
        float left = 10.0f;
        if (option.image) {
            Node* pic = Node::Create("Item Image", item);
            auto* prt = pic->AddComponent<RectTransform>();
            prt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            prt->SetSizeDelta(glm::vec2(itemHeight * 0.8f));
            prt->SetAnchoredPosition({left + itemHeight * 0.4f, 0.0f});
            auto* image = pic->AddComponent<Image>();
            image->SetSprite(option.image);
            image->SetRaycastTarget(false);
            left += itemHeight * 0.8f + 10.0f;
        }
        Node* label = Node::Create("Item Label", item);
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        // Leaves the label `left` units free on one side and 10 on the other; half their
        // difference shifts the centre. With left 60 in a row 200 wide, it runs from 60 to 190.
        lrt->SetSizeDelta({-left - 10.0f, 0.0f});
        lrt->SetAnchoredPosition({(left - 10.0f) * 0.5f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->SetText(option.text);
        text->SetFontSize(fontSize);
        text->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetRaycastTarget(false);
        items_.emplace_back(item);
    }
    list->SetAsLastSibling();
    list_ = list;
}

void Dropdown::Choose(int index) {
    // The value is set first, so its handlers run while the list is still open. Choosing the
    // current option raises nothing but still closes the list.
    SetValue(index);
    Hide();
}

void Dropdown::Hide() {
    // Out of sight and out of reach at once; destroyed at the end of the frame.
    for (Ref<Node>* r : {&list_, &blocker_}) {
        if (Node* n = r->Get()) {
            n->SetActive(false);
            // Hide can run inside the click handler of an item or the blocker, so destroying the
            // node on the spot would remove it while its own event is being raised.
            Engine::Current().Destroy(n);
        }
        // Cleared now, not when the node dies, so IsExpanded turns false and the dropdown can be
        // reopened in the same frame. A second Hide finds null and does nothing.
        r->Reset();
    }
    items_.clear();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    // Both fields are reflected and may have been filled without passing through Set. The
    // correction raises no event.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The open list lives under the canvas, not under this node, so it would stay on the screen if
    // it were not closed here.
    Hide();
}

void Dropdown::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
