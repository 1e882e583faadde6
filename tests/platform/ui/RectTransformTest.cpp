// Layout maths: the canvas scale for several windows, anchors, pivots and
// offsets resolved to screen rectangles, nesting through rotated and scaled
// parents, and a node moved directly keeping its place.
#include <cmath>

#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class RectTransformTest : public UITest {};

void ExpectRect(const RectF& r, glm::vec2 lo, glm::vec2 hi, float eps = 0.01f) {
    EXPECT_NEAR(r.min.x, lo.x, eps);
    EXPECT_NEAR(r.min.y, lo.y, eps);
    EXPECT_NEAR(r.Max().x, hi.x, eps);
    EXPECT_NEAR(r.Max().y, hi.y, eps);
}

TEST(CanvasScale, MatchesWidthAndHeightInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    const glm::vec2 ref(1080, 1920);
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{720, 1280}, 0.5f, 2.0f / 3.0f},
        {{1440, 2560}, 0.5f, 4.0f / 3.0f},
        {{1920, 1080}, 0.5f, 1.0f},  // landscape: both axes give up alike
        {{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
        {{1920, 1080}, 1.0f, 1080.0f / 1920.0f},
        {{1080, 2400}, 0.5f, std::sqrt(2400.0f / 1920.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(Canvas::ComputeScale(CanvasScaleMode::ScaleWithScreenSize, c.screen, ref, c.match, 1.0f),
                    c.expected, 1e-4f);
    }
    EXPECT_FLOAT_EQ(Canvas::ComputeScale(CanvasScaleMode::ConstantPixelSize, {720, 1280}, ref, 0.5f, 2.0f),
                    2.0f);
}

TEST_F(RectTransformTest, AnchorsPivotsAndOffsetsResolveToScreenRectsOnEveryWindow) {
    Node* canvas = MakeCanvas();
    // Top-right corner, pivot at its own top-right, 20 in and 30 down.
    auto* corner =
        RectTransform::Of(MakeRect(canvas, "Corner", {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {1, 1}));
    // Stretched over the canvas with insets 10 left, 20 bottom, 30 right, 40 top.
    auto* stretch = RectTransform::Of(MakeRect(canvas, "Stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}));
    stretch->SetOffsetMin({10, 20});
    stretch->SetOffsetMax({-30, -40});
    // Centre anchor, pivot bottom-left, 50 right and 60 up of the centre.
    auto* centre =
        RectTransform::Of(MakeRect(canvas, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 60}, {80, 40}, {0, 0}));
    // A bottom strip: anchored to the bottom edge, full width, 150 tall.
    auto* strip = RectTransform::Of(MakeRect(canvas, "Strip", {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.5f, 0}));

    const glm::ivec2 windows[] = {{720, 1280}, {1080, 1920}, {1440, 2560}, {1920, 1080}};
    for (glm::ivec2 w : windows) {
        SCOPED_TRACE(testing::Message() << w.x << "x" << w.y);
        ui.SetScreenSize(w.x, w.y);
        Frame();
        const glm::vec2 W(w);
        const float s = canvas->GetComponent<Canvas>()->ScaleFactor();
        EXPECT_NEAR(s,
                    Canvas::ComputeScale(CanvasScaleMode::ScaleWithScreenSize, W, {1080, 1920}, 0.5f, 1.0f),
                    1e-5f);
        ExpectRect(corner->ScreenBounds(), {W.x - 220 * s, W.y - 130 * s}, {W.x - 20 * s, W.y - 30 * s});
        ExpectRect(stretch->ScreenBounds(), {10 * s, 20 * s}, {W.x - 30 * s, W.y - 40 * s});
        ExpectRect(centre->ScreenBounds(), W * 0.5f + glm::vec2(50, 60) * s,
                   W * 0.5f + glm::vec2(130, 100) * s);
        ExpectRect(strip->ScreenBounds(), {0, 0}, {W.x, 150 * s});
        // The rectangle in the node's own space is in reference units, around the pivot.
        EXPECT_NEAR(stretch->GetRect().size.x, W.x / s - 40, 0.01f);
        EXPECT_NEAR(corner->GetRect().min.x, -200, 1e-4f);
    }
}

TEST_F(RectTransformTest, OffsetSettersMoveOneCornerAndSizeSettersKeepTheAnchors) {
    Node* canvas = MakeCanvas();
    auto* rt = RectTransform::Of(
        MakeRect(canvas, "Box", {0.2f, 0.2f}, {0.6f, 0.4f}, {5, 7}, {20, 30}, {0.25f, 0.75f}));
    const glm::vec2 max = rt->OffsetMax();
    rt->SetOffsetMin({-40, -50});
    EXPECT_NEAR(rt->OffsetMin().x, -40, 1e-4f);
    EXPECT_NEAR(rt->OffsetMin().y, -50, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().x, max.x, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().y, max.y, 1e-4f);
    rt->SetOffsetMax({60, 70});
    EXPECT_NEAR(rt->OffsetMin().x, -40, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().y, 70, 1e-4f);
    // The anchor span is 0.4 x 1080 = 432 wide: a size of 500 needs 68 more.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(rt->GetRect().size.x, 500, 1e-3f);
    EXPECT_NEAR(rt->SizeDelta().x, 68, 1e-3f);
}

TEST_F(RectTransformTest, ChildrenNestThroughRotatedAndScaledParents) {
    Node* canvas = MakeCanvas();
    Node* parent = MakeRect(canvas, "Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    auto* child = RectTransform::Of(MakeRect(parent, "Child", {1, 1}, {1, 1}, {0, 0}, {10, 10}));
    Frame();
    // The child's pivot sits on the parent's top-right corner (200, 100), which a
    // quarter turn and a scale of 2 put at (-200, 400) from the screen centre.
    EXPECT_NEAR(child->ScreenCenter().x, 540 - 200, 0.01f);
    EXPECT_NEAR(child->ScreenCenter().y, 960 + 400, 0.01f);
    glm::vec2 local;
    ASSERT_TRUE(child->ScreenToLocal({540 - 200, 960 + 400 + 8}, local));  // 8 px up is 4 units along -x
    EXPECT_NEAR(local.x, 4, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(RectTransformTest, ANodeMovedDirectlyKeepsItsPlaceThroughTheAnchoredPosition) {
    Node* canvas = MakeCanvas();
    Node* box = MakeRect(canvas, "Box", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    auto* rt = RectTransform::Of(box);
    Frame();
    box->SetLocalPosition(box->LocalPosition() + glm::vec3(30, -10, 0));  // as a tween does
    Frame();
    EXPECT_NEAR(rt->AnchoredPosition().x, 130, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 90, 1e-3f);
    EXPECT_NEAR(rt->ScreenCenter().x, 130, 1e-3f);
    // And the anchored position still moves it.
    rt->SetAnchoredPosition({10, 20});
    Frame();
    EXPECT_NEAR(rt->ScreenCenter().x, 10, 1e-3f);
    EXPECT_NEAR(rt->ScreenCenter().y, 20, 1e-3f);
}

}  // namespace
