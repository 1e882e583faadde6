// Grid positions for every start corner and axis, the three constraints,
// padding and alignment, inactive children, and a disabled grid.
#include "platform/ui/GridLayoutGroup.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class GridLayoutTest : public UITest {
  protected:
    // A 400 x 300 grid at the screen centre with `count` children.
    GridLayoutGroup* MakeGrid(int count) {
        Node* canvas = MakeCanvas();
        grid = MakeRect(canvas, "Grid", glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {400, 300});
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->SetCellSize({100, 50});
        g->SetSpacing({10, 20});
        for (int i = 0; i < count; ++i)
            MakeRect(grid, Numbered("Cell", i), {}, {}, {}, {});
        return g;
    }
    // A cell's centre in the grid's space with the origin at its top-left, y down.
    glm::vec2 CellCentre(int i) {
        const glm::vec2 c = RectTransform::Of(grid->Child(static_cast<size_t>(i)))->ScreenCenter();
        return {c.x - (540 - 200), (960 + 150) - c.y};
    }
    // The (column, row) a child landed in, for cells 100 + 10 wide and 50 + 20 tall.
    glm::ivec2 Slot(int i) {
        const glm::vec2 c = CellCentre(i);
        return {static_cast<int>((c.x - 50) / 110 + 0.5f), static_cast<int>((c.y - 25) / 70 + 0.5f)};
    }
    Node* grid = nullptr;
};

TEST_F(GridLayoutTest, StartCornerAndAxisDecideTheOrderOfTheCells) {
    struct Case {
        GridCorner corner;
        GridAxis axis;
        glm::ivec2 slots[5];  // children 0..4 in a fixed three-column grid (two rows)
    };
    const Case cases[] = {
        {GridCorner::UpperLeft, GridAxis::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {GridCorner::UpperRight, GridAxis::Horizontal, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {GridCorner::LowerLeft, GridAxis::Horizontal, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}},
        {GridCorner::LowerRight, GridAxis::Horizontal, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}}},
        {GridCorner::UpperLeft, GridAxis::Vertical, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {GridCorner::LowerRight, GridAxis::Vertical, {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}}},
    };
    GridLayoutGroup* g = MakeGrid(5);
    g->SetConstraint(GridConstraint::FixedColumnCount);
    g->SetConstraintCount(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "corner " << static_cast<int>(c.corner) << " axis " << static_cast<int>(c.axis));
        g->SetStartCorner(c.corner);
        g->SetStartAxis(c.axis);
        Frame();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Slot(i), c.slots[i]) << "child " << i;
    }
    // Each cell is the cell size, whatever the child had.
    EXPECT_EQ(RectTransform::Of(grid->Child(0))->GetRect().size, glm::vec2(100, 50));
}

TEST_F(GridLayoutTest, ConstraintsFixColumnsOrRowsOrFitTheWidth) {
    GridLayoutGroup* g = MakeGrid(7);
    struct Case {
        GridConstraint constraint;
        int count;
        glm::ivec2 size;  // columns, rows
        glm::ivec2 last;  // where child 6 goes
    };
    const Case cases[] = {
        {GridConstraint::FixedColumnCount, 2, {2, 4}, {0, 3}},
        {GridConstraint::FixedRowCount, 2, {4, 2}, {2, 1}},  // rows still fill first
        // 400 wide: 3 cells of 100 with 10 between fit (320), a fourth does not (430).
        {GridConstraint::Flexible, 0, {3, 3}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.constraint));
        g->SetConstraint(c.constraint);
        if (c.count) g->SetConstraintCount(c.count);
        Frame();
        EXPECT_EQ(g->GridSize(), c.size);
        EXPECT_EQ(Slot(6), c.last);
    }
}

TEST_F(GridLayoutTest, PaddingAlignmentInactiveChildrenAndDisabling) {
    GridLayoutGroup* g = MakeGrid(3);
    g->SetConstraint(GridConstraint::FixedColumnCount);
    g->SetConstraintCount(2);
    g->SetPadding({15, 0, 25, 0});
    Frame();
    EXPECT_NEAR(CellCentre(0).x, 15 + 50, 1e-3f);
    EXPECT_NEAR(CellCentre(0).y, 25 + 25, 1e-3f);

    // Centred: the 210 x 120 block sits in the middle of the 385 x 275 padded area.
    g->SetChildAlignment(TextAnchor::MiddleCenter);
    Frame();
    EXPECT_NEAR(CellCentre(0).x, 15 + (385 - 210) / 2.0f + 50, 1e-3f);
    EXPECT_NEAR(CellCentre(0).y, 25 + (275 - 120) / 2.0f + 25, 1e-3f);
    g->SetChildAlignment(TextAnchor::UpperLeft);

    // An inactive child takes no cell: the third moves up into the second's place.
    grid->Child(1)->SetActive(false);
    Frame();
    EXPECT_EQ(Slot(2), glm::ivec2(1, 0));

    // Disabled, the grid leaves the children where a script puts them.
    g->SetEnabled(false);
    RectTransform::Of(grid->Child(2))->SetAnchoredPosition({300, -200});
    Frame();
    EXPECT_NEAR(RectTransform::Of(grid->Child(2))->AnchoredPosition().x, 300, 1e-4f);
}

}  // namespace
