// A canvas that fits inside the window: the whole 1080 x 1920 layout is shown
// in a window of any shape, centred, with bars beside (or above and below) it,
// and pointers land on the elements where they are drawn.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "tests/platform/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace engine {
// Failures print the rectangle.
std::ostream& operator<<(std::ostream& o, const UIRect& r);
std::ostream& operator<<(std::ostream& o, const UIRect& r) {
    return o << r.x << "," << r.y << " " << r.width << "x" << r.height;
}
}  // namespace engine

namespace {

class CanvasFitTest : public UITest {};

TEST_F(CanvasFitTest, TheWholeLayoutIsShownCentredInAnyWindow) {
    struct Case {
        int w, h;
        float scale;
        UIRect pixels;
    };
    for (const Case& c : {Case{1080, 1920, 1.0f, {0, 0, 1080, 1920}},      // the phone
                          Case{1920, 1080, 0.5625f, {656, 0, 608, 1080}},  // landscape: bars at the sides
                          Case{540, 1920, 0.5f, {0, 480, 540, 960}},       // narrower: bars above and below
                          Case{720, 1280, 2.0f / 3.0f, {0, 0, 720, 1280}}}) {
        ui.SetScreenSize(c.w, c.h);
        Node* n = MakeCanvas();
        auto* canvas = n->GetComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::FitInside);
        Frame();
        ui.UpdateLayout();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(canvas->PixelRect(), c.pixels) << c.w << "x" << c.h;
        // The canvas is the reference resolution whatever the window.
        EXPECT_EQ(RectTransform::Of(n)->GetRect().size, glm::vec2(1080, 1920));
        // Its corners are the pixel rectangle's.
        const RectF bounds = RectTransform::Of(n)->ScreenBounds();
        EXPECT_NEAR(bounds.min.x, static_cast<float>(c.pixels.x), 0.5f);
        EXPECT_NEAR(bounds.Max().y, static_cast<float>(c.pixels.y + c.pixels.height), 0.5f);
        engine.DestroyImmediate(n);
    }
}

TEST_F(CanvasFitTest, PointersMapThroughTheSameScaling) {
    ui.SetScreenSize(1920, 1080);
    input.SetScreenSize(1920, 1080);
    MakeEventSystem();
    Node* n = MakeCanvas();
    n->GetComponent<Canvas>()->SetScaleMode(CanvasScaleMode::FitInside);
    // A button in the layout's top-left corner: 200 x 200 reference units.
    Node* b = MakeRect(n, "Corner", {0, 1}, {0, 1}, {0, 0}, {200, 200}, {0, 1});
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Frame();
    // On the screen the corner is at x 656..768.5, y 1080 down to 967.5.
    input.QueueTap(Next(), {700, 1030});
    Frame(3);
    EXPECT_EQ(clicks, 1);
    // The same spot of a full-window layout, now in the bar: nothing there.
    input.QueueTap(Next(), {50, 1030});
    Frame(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::RaycastNode({50, 1030}), nullptr);
    EXPECT_EQ(EventSystem::RaycastNode({700, 1030}), b);
}

}  // namespace
