// The drawing pass: batches merge quads of one texture and clip, canvases draw
// in sort order, hidden mask graphics still take pointers, textures reach the
// renderer, and a frame in which nothing changed rebuilds and allocates nothing.
#include <memory>

#include "platform/render/NullRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFonts.h"
#include "tests/harness/AllocationCounter.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

std::shared_ptr<Sprite> MakeSprite(int size) {
    auto s = std::make_shared<Sprite>();
    s->width = s->height = size;
    s->pixels.assign(static_cast<size_t>(size * size * 4), 200);
    s->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    return s;
}

class RenderSystemTest : public UITest {
  protected:
    // One frame: the engine's (which prepares the interface), then the draw.
    void Draw() {
        Frame();
        renderer.BeginFrame(1080, 1920);
        ui.Submit(renderer);
        renderer.EndFrame();
    }
    Image* Add(Node* parent, const std::string& name, glm::vec2 at, std::shared_ptr<Sprite> sprite) {
        Image* image = MakeBox(parent, name, at, {100, 100})->GetComponent<Image>();
        if (sprite) image->SetSprite(std::move(sprite));
        return image;
    }
    NullRenderer renderer;
};

TEST_F(RenderSystemTest, QuadsOfOneTextureAndClipShareABatch) {
    Node* canvas = MakeCanvas();
    auto a = MakeSprite(8), b = MakeSprite(8);
    Add(canvas, "A1", {-300, 0}, a);
    Add(canvas, "A2", {-150, 0}, a);
    Add(canvas, "A3", {0, 0}, a);
    ui.Prepare();
    ASSERT_EQ(ui.BatchCount(), 1u);
    EXPECT_EQ(ui.BatchAt(0).QuadCount(), 3u);

    // Another texture between them splits the run in three.
    canvas->Child(1)->GetComponent<Image>()->SetSprite(b);
    ui.Prepare();
    EXPECT_EQ(ui.BatchCount(), 3u);

    // A mask clips what is under it: its own batch with the mask's pixel rectangle.
    Node* panel = MakeRect(canvas, "Panel", glm::vec2(0.5f), glm::vec2(0.5f), {200.25f, 0}, {101, 60});
    panel->AddComponent<Mask>()->SetShowMaskGraphic(false);
    panel->AddComponent<Image>();
    RectTransform::Of(Add(panel, "Inside", {0, 0}, a)->GetNode())->SetSizeDelta({40, 200});
    ui.Prepare();
    ASSERT_EQ(ui.BatchCount(), 4u);
    const UIBatch& clipped = ui.BatchAt(3);
    EXPECT_TRUE(clipped.clipEnabled);
    EXPECT_EQ(clipped.clip, (UIRect{689, 930, 102, 60}));  // x 689.75..790.75 rounds outwards
    EXPECT_EQ(clipped.QuadCount(), 1u);                    // the mask's own image is not drawn...
    // ...but it still takes pointers where nothing is above it.
    Node* hit = EventSystem::RaycastNode(Screen({240, 25}));
    EXPECT_EQ(hit, panel);

    // Submitted: one DrawUI per batch, one texture per sprite, merged into runs by the renderer.
    renderer.BeginFrame(1080, 1920);
    ui.Submit(renderer);
    EXPECT_EQ(renderer.Stats().uiBatches, 4u);
    EXPECT_EQ(renderer.Stats().uiQuads, 4u);
    renderer.EndFrame();
    EXPECT_EQ(renderer.TextureCount(), 2u);
}

TEST_F(RenderSystemTest, CanvasesDrawInSortOrder) {
    Node* top = MakeCanvas("Top", 5);
    Node* bottom = MakeCanvas("Bottom", -1);
    Node* middle = MakeCanvas("Middle", 0);
    auto s1 = MakeSprite(4), s2 = MakeSprite(4), s3 = MakeSprite(4);
    Image* t = Add(top, "T", {0, 0}, s1);
    Image* b = Add(bottom, "B", {0, 0}, s2);
    Image* m = Add(middle, "M", {0, 0}, s3);
    ui.Prepare();
    ASSERT_EQ(ui.Entries().size(), 3u);
    EXPECT_EQ(ui.Entries()[0].graphic, b);
    EXPECT_EQ(ui.Entries()[1].graphic, m);
    EXPECT_EQ(ui.Entries()[2].graphic, t);
    top->GetComponent<Canvas>()->SetSortOrder(-5);
    ui.Prepare();
    EXPECT_EQ(ui.Entries()[0].graphic, t);
    EXPECT_EQ(EventSystem::RaycastNode(Screen({0, 0})), middle->Child(0));
}

TEST_F(RenderSystemTest, ASteadyFrameRebuildsNothingAndAllocatesNothing) {
    MakeEventSystem();
    Node* canvas = MakeCanvas();
    auto sprite = MakeSprite(16);
    std::vector<Image*> images;
    for (int i = 0; i < 20; ++i) {
        Image* image = Add(canvas, Numbered("I", i), {-450.0f + 45.0f * static_cast<float>(i), 0}, sprite);
        image->GetNode()->AddComponent<Button>();
        images.push_back(image);
    }
    Text* label = MakeRect(canvas, "Label", glm::vec2(0.5f), glm::vec2(0.5f), {0, 300}, {600, 100})
                      ->AddComponent<Text>();
    label->SetText("Score 12345");
    label->SetFontSize(40);
    Draw();
    Draw();  // warm: glyphs rasterized, textures made, buffers grown

    const uint64_t rebuilds = ui.BatchRebuilds();
    const uint64_t meshBuilds = images[3]->MeshBuilds();
    const uint64_t textBuilds = label->MeshBuilds();
    {
        engine::test::AllocationCounter allocations;
        for (int i = 0; i < 10; ++i)
            Draw();
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_EQ(ui.BatchRebuilds(), rebuilds);
    EXPECT_EQ(images[3]->MeshBuilds(), meshBuilds);
    EXPECT_EQ(label->MeshBuilds(), textBuilds);
    EXPECT_EQ(renderer.Stats().uiBatches, ui.BatchCount());

    // One text changes: it alone rebuilds its mesh, and the batches are refilled once.
    label->SetText("Score 12346");
    Draw();
    EXPECT_EQ(label->MeshBuilds(), textBuilds + 1);
    EXPECT_EQ(images[3]->MeshBuilds(), meshBuilds);
    EXPECT_EQ(ui.BatchRebuilds(), rebuilds + 1);
    // Moving an image rebuilds that image only; hiding one changes the list.
    RectTransform::Of(images[5]->GetNode())->SetAnchoredPosition({0, -500});
    Draw();
    EXPECT_EQ(images[3]->MeshBuilds(), meshBuilds);
    EXPECT_EQ(ui.BatchRebuilds(), rebuilds + 2);
    images[7]->GetNode()->SetActive(false);
    Draw();
    EXPECT_EQ(ui.BatchRebuilds(), rebuilds + 3);
    EXPECT_EQ(ui.Entries().size(), 20u);
}

TEST_F(RenderSystemTest, TextDrawsFromTheGlyphAtlasTexture) {
    if (!UIFonts::Instance().Get({})) GTEST_SKIP() << "no CJK system font: install fonts-wqy-microhei";
    Node* canvas = MakeCanvas();
    Text* text =
        MakeRect(canvas, "Title", glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {800, 200})->AddComponent<Text>();
    text->SetText("跑酷 Run");
    text->SetFontSize(48);
    Draw();
    ASSERT_EQ(ui.BatchCount(), 1u);
    EXPECT_EQ(ui.BatchAt(0).QuadCount(), 5u);  // the space has no glyph
    EXPECT_TRUE(ui.BatchAt(0).texture.Valid());
    EXPECT_EQ(renderer.TextureCount(), 1u);  // one atlas page
}

}  // namespace
