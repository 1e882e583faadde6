/*
 * Works out a grid of equal cells and writes it into the children's rect transforms. ApplyLayout
 * counts the active children that have a RectTransform, lets CellCounts turn that count and the
 * rectangle's size into columns and rows, aligns the block and places the children in order. The
 * counting loop and the placing loop must accept the same children, or indices would run past the
 * grid. Setters start no layout; new values take effect at the next ApplyLayout.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIStyles.h"

namespace engine {

namespace {
// Rounds up, so a partly filled line still counts: 7 children over 3 columns give (7 + 2) / 3 = 3
// rows.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    const Node* node = GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const Node* child = node->Child(i);
        if (child->ActiveSelf() && RectTransform::Of(child)) ++n;
    }
    return n;
}

glm::ivec2 GridLayoutGroup::CellCounts(int count, glm::vec2 size) const {
    if (count <= 0) return {0, 0};
    // Keeps the divisor at 1 or more whatever the field holds. The fixed count is returned even
    // when children are fewer: 2 children with 5 fixed columns give {5, 1}, and alignment then
    // includes the empty columns.
    const int fixed = std::max(1, constraintCount_);
    if (constraint_ == GridConstraint::FixedColumnCount) return {fixed, CeilDiv(count, fixed)};
    if (constraint_ == GridConstraint::FixedRowCount) return {CeilDiv(count, fixed), fixed};
    // Flexible: as many cells along the start axis as fit in the padded rectangle.
    const glm::vec2 padded(size.x - static_cast<float>(padding_.left + padding_.right),
                           size.y - static_cast<float>(padding_.top + padding_.bottom));
    // With space 320, cell 100 and gap 10 this gives floor(330.001 / 110) = 3. A rectangle too
    // small for one cell still gets one; a step of zero or less gives a huge number that the
    // callers cut to the child count.
    auto fit = [](float space, float cell, float gap) {
        const float step = cell + gap;
        if (step <= 0.0f) return 1 << 20;
        // The last cell needs no gap after it; the small slack absorbs rounding.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
    };
    if (startAxis_ == GridAxis::Horizontal) {
        const int cols = std::min(fit(padded.x, cellSize_.x, spacing_.x), count);
        return {cols, CeilDiv(count, cols)};
    }
    const int rows = std::min(fit(padded.y, cellSize_.y, spacing_.y), count);
    return {CeilDiv(count, rows), rows};
}

glm::ivec2 GridLayoutGroup::GridSize() {
    RectTransform* rt = Rect();
    return CellCounts(ActiveChildCount(), rt ? rt->GetRect().size : glm::vec2(0.0f));
}

void GridLayoutGroup::ApplyLayout() {
    if (!IsActiveAndEnabled()) return;
    RectTransform* rt = Rect();
    if (!rt) return;
    const RectF& rect = rt->GetRect();
    const int count = ActiveChildCount();
    if (count == 0) return;
    const glm::ivec2 cells = CellCounts(count, rect.size);
    const int perMainAxis = startAxis_ == GridAxis::Horizontal ? cells.x : cells.y;
    const glm::vec2 step = cellSize_ + spacing_;
    const glm::vec2 required = glm::vec2(cells) * cellSize_ + glm::vec2(cells - 1) * spacing_;
    const glm::vec2 available(rect.size.x - static_cast<float>(padding_.left + padding_.right),
                              rect.size.y - static_cast<float>(padding_.top + padding_.bottom));
    // The remainder by 3 picks the column of the anchor and the quotient the row, so 0, 1 or 2
    // times 0.5 puts none, half or all of the spare space before the block. The spare is negative
    // when the block is too big, and a centred block then overflows on both sides.
    const int align = static_cast<int>(childAlignment_);
    // Offsets from the rectangle's top-left corner, x right and y down.
    const float startX = static_cast<float>(padding_.left) + (available.x - required.x) * 0.5f * (align % 3);
    const float startY = static_cast<float>(padding_.top) + (available.y - required.y) * 0.5f * (align / 3);
    const bool fromRight = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    const bool fromBottom = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;

    Node* node = GetNode();
    int index = 0;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        RectTransform* c = child->ActiveSelf() ? RectTransform::Of(child) : nullptr;
        if (!c) continue;
        int x = startAxis_ == GridAxis::Horizontal ? index % perMainAxis : index / perMainAxis;
        int y = startAxis_ == GridAxis::Horizontal ? index / perMainAxis : index % perMainAxis;
        ++index;
        // Mirrors the cell index, not the block: with 3 columns, column 0 becomes 2, and a short
        // last row leaves its hole on the left.
        if (fromRight) x = cells.x - 1 - x;
        if (fromBottom) y = cells.y - 1 - y;
        // The anchored position places the pivot, so the pivot's share of the cell is added, with
        // y negated because it grows upwards. For a 100-unit cell with a centred pivot, a start of
        // 0 and a gap of 10, column 1 of row 0 goes to (160, -50).
        const glm::vec2 p = c->Pivot();
        c->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        c->SetSizeDelta(cellSize_);
        c->SetAnchoredPosition({startX + static_cast<float>(x) * step.x + cellSize_.x * p.x,
                                -(startY + static_cast<float>(y) * step.y) - cellSize_.y * (1.0f - p.y)});
    }
}

void GridLayoutGroup::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
