/*
 * Shows a data list of any length through a pool of grid entries, moving entries from one end to
 * the other as the view scrolls. InitList calls Init to make the pool, sizes the content and binds
 * the first items, while coroutines wait for the grid's placement, record it and put it back on
 * later bindings. Each scroll event runs UpdateChildren, which picks a direction and repeats
 * StepForward or StepBackward. Both steps rely on children following the node's sibling order and
 * on realIndex marking the data index reached at the far end.
 */
#include "ui/InfiniteList.h"

#include <algorithm>
#include <charconv>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIRenderSystem.h"
#include "ui/GuiItem.h"

using namespace engine;

namespace {
// Sends one of the entry calls to every GuiItem on the entry's node.
template <class F>
void SendToItems(Node* entry, F&& call) {
    for (size_t i = 0; i < entry->ComponentCount(); ++i)
        if (auto* item = dynamic_cast<GuiItem*>(entry->ComponentAt(i))) call(*item);
}
}  // namespace

bool InfiniteList::IsVertical() const {
    const GridLayoutGroup* g = gridLayoutGroup.Get();
    return g && g->Constraint() == GridConstraint::FixedColumnCount;
}

void InfiniteList::WorldCorners(RectTransform* rt, glm::vec3 out[4]) {
    rt->GetWorldCorners(out);
}

glm::vec3 InfiniteList::GetMaxToWorldPos() {
    glm::vec3 c[4];
    WorldCorners(gridRectTransform.Get(), c);
    return c[2];
}

glm::vec3 InfiniteList::GetMinToWorldPos() {
    glm::vec3 c[4];
    WorldCorners(gridRectTransform.Get(), c);
    return c[0];
}

// Distance from one cell to the next, gap included: a cell of 200 with a spacing of 20 gives 220.
glm::vec2 InfiniteList::Step() const {
    const GridLayoutGroup* g = gridLayoutGroup.Get();
    return g ? g->CellSize() + g->Spacing() : glm::vec2(0.0f);
}

// The handler captures this, so it must not outlive the component. The token belongs to
// listenedTo_, not to scrollRect, which Init assigns anew on each full run.
void InfiniteList::OnDestroy() {
    if (ScrollRect* s = listenedTo_.Get()) s->onValueChanged.Remove(scrollToken_);
}

void InfiniteList::Init(const std::string& name, int dataCount, Node* detailWin, Node* deleteWin,
                        bool isForce) {
    if (init && !isForce) return;
    itemName = name;
    Node* node = GetNode();
    gridRectTransform = RectTransform::Of(node);
    gridLayoutGroup = node->GetComponent<GridLayoutGroup>();
    Node* parent = node->Parent();
    scrollRect = parent ? parent->GetComponent<ScrollRect>() : nullptr;
    parentRectTransform = parent ? RectTransform::Of(parent) : nullptr;
    // Leaving here keeps init false, so the next call goes through the whole setup again.
    if (!gridRectTransform || !gridLayoutGroup || !scrollRect || !parentRectTransform) {
        Log::Error("InfiniteList on '{}' needs a grid layout under a scroll view", node->Name());
        return;
    }
    // These are raw pointers to the entries destroyed further down, so they are dropped first. The
    // emptied position list also tells InitList to wait for a new recording.
    children.clear();
    childrenAnchoredPostion.clear();
    // Scrolling stays off while the entries are made; EnableLayout turns it back on.
    scrollRect->SetEnabled(false);
    // The list follows its scroll view (the layout cannot connect listeners).
    if (!listenedTo_) {
        scrollToken_ = scrollRect->onValueChanged.Add([this](glm::vec2 v) { ScrollCallback(v); });
        listenedTo_ = scrollRect.Get();
    }
    GridLayoutGroup& grid = *gridLayoutGroup;
    const RectF& rect = gridRectTransform->GetRect();
    if (IsVertical()) {
        // The cells share the grid's full width (one column: the whole width).
        const int cols = grid.ConstraintCount();
        // Gaps are taken off before dividing: a width of 620 with 2 columns and a spacing of 20
        // gives (620 - 20) / 2 = 300.
        const float width =
            (rect.size.x - grid.Spacing().x * static_cast<float>(cols - 1)) / static_cast<float>(cols);
        grid.SetCellSize({width, grid.CellSize().y});
    } else {
        // Whole columns that fit the viewport: 1000 / 220 gives 4. The test avoids dividing by a
        // zero step.
        maxInView = Step().x > 0 ? static_cast<int>(parentRectTransform->GetRect().size.x / Step().x) : 0;
    }
    itemAmount = dataCount;
    // Runs backward because detaching a child shortens the list being walked. Old entries are
    // detached as well as destroyed, so that the ChildCount taken below counts the new ones only.
    for (size_t i = node->ChildCount(); i-- > 0;) {
        Node* child = node->Child(i);
        child->SetParent(nullptr, false);
        Engine::Current().Destroy(child);
    }
    children.reserve(static_cast<size_t>(itemAmount));
    GameManager* gm = GameManager::Instance();
    for (int i = 0; i < itemAmount; ++i) {
        Node* entry = gm ? gm->GetGuiItem(itemName) : nullptr;
        if (!entry) break;
        entry->SetParent(node, false);
        entry->SetLocalScale(glm::vec3(1.0f));
        const glm::vec3 p = entry->LocalPosition();
        entry->SetLocalPosition({p.x, p.y, 0.0f});
        if (auto* b = entry->GetComponentInChildren<Button>(true)) b->SetInteractable(isLock);
        if (detailWin) SendToItems(entry, [&](GuiItem& it) { it.InitDetailWin(detailWin); });
        if (deleteWin) SendToItems(entry, [&](GuiItem& it) { it.InitDeleteWin(deleteWin); });
    }
    // Fewer entries than asked for may exist if the loop stopped early, so the amount is taken
    // from the node itself.
    itemAmount = static_cast<int>(node->ChildCount());
    StartCoroutine(RecordPositions());
    init = true;
}

Routine InfiniteList::RecordPositions() {
    // By then the grid layout has placed the entries.
    co_await NextFrame();
    // EnableLayout switches the grid on after one frame; the second wait leaves it time to place
    // the entries before their positions are read.
    co_await NextFrame();
    childrenAnchoredPostion.clear();
    Node* node = GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (RectTransform* rt = RectTransform::Of(node->Child(i)))
            childrenAnchoredPostion.push_back(rt->AnchoredPosition());
}

// Puts entry i at recorded place i, undoing the shifts that recycling made. The shorter of the two
// lists sets the count, so an empty recording moves nothing.
Routine InfiniteList::RestorePositions(int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    const size_t n = std::min(children.size(), childrenAnchoredPostion.size());
    for (size_t i = 0; i < n; ++i)
        children[i]->SetAnchoredPosition(childrenAnchoredPostion[i]);
}

Routine InfiniteList::EnableLayout() {
    co_await NextFrame();
    // The references are looked up after the wait, since either component may have gone during
    // that frame.
    if (GridLayoutGroup* g = gridLayoutGroup.Get()) g->SetEnabled(true);
    if (ScrollRect* s = scrollRect.Get()) s->SetEnabled(true);
}

// Gives the entry the name and the content of one data item. The index must lie within dataList;
// the number in the name is what a message-only InitList later reads back.
void InfiniteList::Bind(RectTransform* entry, int index) {
    // Short names fit the string's own buffer: rebinding while scrolling allocates nothing.
    nameBuffer_.assign(itemName);
    nameBuffer_.push_back('_');
    // Enough for any 32-bit int, whose longest form, -2147483648, takes 11 characters.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    nameBuffer_.append(digits, end);
    entry->GetNode()->SetName(nameBuffer_);
    const std::any& data = dataList[static_cast<size_t>(index)];
    SendToItems(entry->GetNode(), [&](GuiItem& it) { it.InitPrefabItem(data); });
}

void InfiniteList::InitList(std::vector<std::any> data, const std::string& name, Node* detailWin,
                            Node* deleteWin, bool isForce, bool onlyMessage, bool lock) {
    // Set before Init, which passes it to the new entries' buttons as their interactable state.
    isLock = lock;
    Init(name, static_cast<int>(data.size()), detailWin, deleteWin, isForce);
    // Moved only after Init has been given the size, as data is not to be read afterwards.
    dataList = std::move(data);
    if (!gridRectTransform) return;
    Node* node = GetNode();
    // Refreshes the contents in place: entries keep their order, names and positions, and the
    // content keeps its size, so the view does not jump.
    if (onlyMessage) {
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            Node* entry = node->Child(i);
            if (!entry->ActiveSelf() || entry->IsDestroyPending()) continue;
            const std::string& n = entry->Name();
            const size_t us = n.find('_');
            int index = -1;
            // The number after the first underscore is the data index: "MissionItem_3" gives 3.
            // Without an underscore or digits the index stays -1 and the entry is skipped.
            if (us != std::string::npos) {
                const size_t end = n.find('_', us + 1);
                std::from_chars(n.data() + us + 1, n.data() + (end == std::string::npos ? n.size() : end),
                                index);
            }
            // An entry named for an item past the end of a list that shrank has nothing to show.
            if (index < 0 || index >= static_cast<int>(dataList.size())) continue;
            Log::Debug("name: {}", n);
            SendToItems(entry, [&](GuiItem& it) { it.InitPrefabItem(dataList[static_cast<size_t>(index)]); });
        }
        return;
    }
    RectTransform& grid = *gridRectTransform;
    // Clears the growth and scroll offset left by an earlier binding, so the size below is worked
    // out from the base rectangle.
    grid.SetOffsetMin(glm::vec2(0.0f));
    grid.SetOffsetMax(glm::vec2(0.0f));
    dataAmount = static_cast<int>(dataList.size());
    realIndex = -1;
    children.clear();
    minAmount = std::min(itemAmount, dataAmount);
    const int perLine = std::max(1, gridLayoutGroup->ConstraintCount());
    // Rounds up so that a part-filled line counts: 7 entries at 2 per line make (7 + 1) / 2 = 4
    // lines.
    const int lines = (minAmount + perLine - 1) / perLine;
    const RectF& rect = grid.GetRect();
    if (IsVertical()) {
        // Moves the lower edge by the missing height: 4 rows of 120 in a rectangle 300 high lower
        // it by 180. When the rows need less than the height, the difference is negative and the
        // content shrinks.
        grid.SetOffsetMin(grid.OffsetMin() -
                          glm::vec2(0.0f, Step().y * static_cast<float>(lines) - rect.size.y));
        // Scrolling is measured at the upper edge (the left one when horizontal), because
        // recycling resizes the content at the opposite edge only.
        startPosition = GetMaxToWorldPos();
    } else {
        grid.SetOffsetMax(grid.OffsetMax() +
                          glm::vec2(Step().x * static_cast<float>(lines) - rect.size.x, 0.0f));
        startPosition = GetMinToWorldPos();
    }
    // Binds items in order from 0; entries beyond the data are kept but hidden.
    for (int i = 0; i < itemAmount && i < static_cast<int>(node->ChildCount()); ++i) {
        RectTransform* entry = RectTransform::Of(node->Child(static_cast<size_t>(i)));
        if (!entry) continue;
        children.push_back(entry);
        const bool active = i < dataAmount;
        entry->GetNode()->SetActive(active);
        if (active) Bind(entry, ++realIndex);
    }
    // Without recorded positions, wait three frames, one more than RecordPositions takes.
    // Otherwise the known positions can be used without waiting.
    if (childrenAnchoredPostion.empty())
        StartCoroutine(RestorePositions(3));
    else
        StartCoroutine(RestorePositions(0));
    StartCoroutine(EnableLayout());
}

void InfiniteList::ScrollCallback(glm::vec2) {
    UpdateChildren();
}

// Rebuilds children from the sibling order. Both steps need this after moving entries, because the
// next one takes its edges and positions from front() and back().
void InfiniteList::RefillChildren() {
    children.clear();
    Node* node = GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (RectTransform* rt = RectTransform::Of(node->Child(i))) children.push_back(rt);
}

bool InfiniteList::StepBackward() {
    const int perLine = std::max(1, gridLayoutGroup->ConstraintCount());
    // With realIndex no higher than the last entry's place in the pool, item 0 is already shown
    // and nothing precedes it.
    if (children.empty() || realIndex <= static_cast<int>(children.size()) - 1) return false;
    glm::vec3 view[4], last[4];
    WorldCorners(parentRectTransform.Get(), view);
    WorldCorners(children.back(), last);
    const bool vertical = IsVertical();
    // Vertical: the viewport's lower edge above the last row's upper edge.
    // Horizontal: the viewport's right edge at or left of the last column's left edge.
    const bool out = vertical ? view[0].y > last[1].y : view[2].x <= last[0].x;
    if (!out) return false;
    const glm::vec2 step = Step();
    RectTransform& grid = *gridRectTransform;
    if (vertical)
        grid.SetOffsetMin(grid.OffsetMin() + glm::vec2(0.0f, step.y));
    else
        grid.SetOffsetMax(grid.OffsetMax() - glm::vec2(step.x, 0.0f));
    // Placed from the positions before the move: the moved entries form one new row.
    const glm::vec2 firstPos = children.front()->AnchoredPosition();
    const int n = std::min(perLine, static_cast<int>(children.size()));
    for (int i = 0; i < n; ++i) {
        // Taken from the end and put first one by one, which keeps the order: entries for items 10
        // and 11 become those for 0 and 1, with 1 moved before 0.
        RectTransform* entry = children[children.size() - 1 - static_cast<size_t>(i)];
        entry->GetNode()->SetAsFirstSibling();
        const glm::vec2 own = entry->AnchoredPosition();
        entry->SetAnchoredPosition(vertical ? glm::vec2(own.x, firstPos.y + step.y)
                                            : glm::vec2(firstPos.x - step.x, own.y));
        entry->GetNode()->SetActive(true);
        // The item just before the shown range: with 10 entries showing 2 to 11, realIndex 11
        // gives 11 - 10 = 1.
        Bind(entry, realIndex - minAmount);
        --realIndex;
    }
    RefillChildren();
    return true;
}

bool InfiniteList::StepForward() {
    const int perLine = std::max(1, gridLayoutGroup->ConstraintCount());
    if (children.empty() || realIndex >= dataAmount - 1) return false;
    glm::vec3 view[4], first[4];
    WorldCorners(parentRectTransform.Get(), view);
    WorldCorners(children.front(), first);
    const bool vertical = IsVertical();
    const glm::vec2 step = Step();
    // Vertical: the viewport's upper edge at or below the first row's lower edge.
    // Horizontal: the viewport's left edge, less maxInView columns, at or right of
    // the first column's right edge.
    const float columnWorld = step.x * (gridRectTransform->GetNode()->LossyScale().x);
    const bool out = vertical ? view[1].y <= first[0].y
                              : view[0].x - static_cast<float>(maxInView) * columnWorld >= first[2].x;
    if (!out) return false;
    RectTransform& grid = *gridRectTransform;
    if (vertical)
        grid.SetOffsetMin(grid.OffsetMin() - glm::vec2(0.0f, step.y));
    else
        grid.SetOffsetMax(grid.OffsetMax() + glm::vec2(step.x, 0.0f));
    const glm::vec2 lastPos = children.back()->AnchoredPosition();
    const int n = std::min(perLine, static_cast<int>(children.size()));
    for (int i = 0; i < n; ++i) {
        RectTransform* entry = children[static_cast<size_t>(i)];
        entry->GetNode()->SetAsLastSibling();
        const glm::vec2 own = entry->AnchoredPosition();
        entry->SetAnchoredPosition(vertical ? glm::vec2(own.x, lastPos.y - step.y)
                                            : glm::vec2(lastPos.x + step.x, own.y));
        // Counts hidden cells too. With 11 items in 2 columns the last row takes 10 and 11, and 11
        // is hidden; StepBackward subtracts from this count, so it must cover whole rows.
        ++realIndex;
        if (realIndex >= dataAmount) {
            entry->GetNode()->SetActive(false);
        } else {
            entry->GetNode()->SetActive(true);
            Bind(entry, realIndex);
        }
    }
    RefillChildren();
    return true;
}

void InfiniteList::UpdateChildren() {
    if (!init || !gridLayoutGroup || !parentRectTransform) return;
    // The entries are positioned by hand from now on.
    gridLayoutGroup->SetEnabled(false);
    const bool vertical = IsVertical();
    const glm::vec3 cur = vertical ? GetMaxToWorldPos() : GetMinToWorldPos();
    const RectTransform& grid = *gridRectTransform;
    // Content that moved up (or left, when horizontal) by more than 0.001 since the last call goes
    // forward: a top edge going from 5.0 to 5.3 does. Content back at or before its starting
    // offset goes backward whatever the movement.
    const bool backward = vertical ? (cur.y - startPosition.y <= 0.001f || grid.OffsetMax().y <= 0.0f)
                                   : (startPosition.x - cur.x <= 0.001f || grid.OffsetMin().x >= 0.0f);
    // As many rows as left the view; never more than there are entries.
    const size_t limit = children.size() + 1;
    for (size_t i = 0; i < limit && (backward ? StepBackward() : StepForward()); ++i) {
    }
    // The next call compares against this position, so direction is judged from one scroll event
    // to the next.
    startPosition = vertical ? GetMaxToWorldPos() : GetMinToWorldPos();
}
