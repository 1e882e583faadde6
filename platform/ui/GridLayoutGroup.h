#pragma once
// GridLayoutGroup: places the active children of its node in a grid of equal
// cells — cellSize with spacing between cells, inside the node's rectangle less
// the padding. Cells fill from startCorner along startAxis (rows first for
// Horizontal, columns first for Vertical). The constraint fixes the number of
// columns (FixedColumnCount) or rows (FixedRowCount) to constraintCount;
// Flexible fits as many as the width (or height) allows. The block of cells
// sits in the padded rectangle by childAlignment.
//
// It writes each child's anchors (top-left), size (the cell) and anchored
// position, during the layout pass of every frame while it is enabled;
// disabled, it leaves the children where they are (a recycling list positions
// them itself). Inactive children take no cell. Owned by its node.
#include <glm/glm.hpp>

#include "platform/data/FieldCodecEnums.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// Inner margins of a layout, in UI units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};
RUNNER_REFLECT(RectOffset, left, right, top, bottom);

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
RUNNER_ENUM_NAMES(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
enum class GridAxis { Horizontal, Vertical };
RUNNER_ENUM_NAMES(GridAxis, Horizontal, Vertical);
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
RUNNER_ENUM_NAMES(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

class GridLayoutGroup final : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, padding_, cellSize_, spacing_, startCorner_, startAxis_,
                            childAlignment_, constraint_, constraintCount_);

  public:
    const char* TypeName() const override { return "GridLayoutGroup"; }

    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s) { cellSize_ = s; }
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s) { spacing_ = s; }
    GridCorner StartCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner c) { startCorner_ = c; }
    GridAxis StartAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis a) { startAxis_ = a; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
    GridConstraint Constraint() const { return constraint_; }
    void SetConstraint(GridConstraint c) { constraint_ = c; }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    // Columns and rows the current children take.
    glm::ivec2 GridSize();
    // Places the children now (the layout pass calls it every frame).
    void ApplyLayout();

  protected:
    void ApplyStyle() override;

  private:
    // Columns and rows for `count` children in a rectangle of `size`.
    glm::ivec2 CellCounts(int count, glm::vec2 size) const;
    int ActiveChildCount() const;

    RectOffset padding_;
    glm::vec2 cellSize_{100.0f};
    glm::vec2 spacing_{0.0f};
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
