// The text element: character boxes for hit boxes (markup counted in their
// source indices), the conversions to the element's space, effects, the caret,
// and laying out again only when something changed.
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFonts.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class TextTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        if (!UIFonts::Instance().Get({})) GTEST_SKIP() << "no CJK system font: install fonts-wqy-microhei";
        Node* canvas = MakeCanvas();
        // 600 x 200 at the centre: x 240..840, y 860..1060.
        text = MakeRect(canvas, "Consent", glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {600, 200})
                   ->AddComponent<Text>();
        text->SetFontSize(40);
    }
    size_t Quads() {
        ui.Prepare();
        return text->Mesh().vertices.size() / 4;
    }
    Text* text = nullptr;
};

TEST_F(TextTest, CharacterBoxesTraceBackToTheSourceAndLieInTheElement) {
    text->SetText("I agree <color=blue>the terms</color>");
    EXPECT_EQ(text->VisibleCharCount(), 17);
    const auto& chars = text->Characters();
    ASSERT_EQ(chars.size(), 17u);
    // "t" of "terms" is character 8 laid out, code point 20 of the source (the tag counts).
    EXPECT_EQ(chars[8].sourceIndex, 20u);
    const RectF first = text->CharacterRect(0);
    const RectF t = text->CharacterRect(8);
    EXPECT_GT(t.min.x, first.Max().x);
    EXPECT_NEAR(first.min.x, -300, 1.0f);  // upper-left aligned in the element's space
    EXPECT_NEAR(first.Max().y, 100, 1.0f);
    EXPECT_EQ(text->CharacterAtLocal(t.Center()), 8);
    EXPECT_EQ(text->CharacterAtLocal({290, -90}), -1);
    // The blue span's glyphs are blue in the mesh; the others keep the element's colour.
    ui.Prepare();
    const UIMesh& mesh = text->Mesh();
    EXPECT_EQ(mesh.vertices.front().color, glm::u8vec4(255));
    EXPECT_EQ(mesh.vertices.back().color.b, 255);
    EXPECT_LT(mesh.vertices.back().color.r, 50);
}

TEST_F(TextTest, EffectsAndTheCaretAddQuads) {
    text->SetText("Run");
    EXPECT_EQ(Quads(), 3u);
    text->GetNode()->AddComponent<Outline>();
    EXPECT_EQ(Quads(), 3u * 5);  // four outline copies under every glyph
    text->SetCaret(true, 3, 2.0f);
    EXPECT_EQ(Quads(), 3u * 5 + 1);
    // The caret stands right after the last character, as tall as it.
    const UIMesh& mesh = text->Mesh();
    const UIVertex* caret = &mesh.vertices[mesh.vertices.size() - 4];
    const RectF last = text->CharacterRect(2);
    EXPECT_NEAR(caret[0].position.x, 540 + last.Max().x, 0.01f);
    EXPECT_NEAR(caret[2].position.y - caret[0].position.y, last.size.y, 0.01f);
    EXPECT_EQ(mesh.segments.back().texture.kind, UITextureKey::Kind::White);
}

TEST_F(TextTest, LaysOutAgainOnlyWhenTheTextOrItsBoxChanges) {
    text->SetText("Gold 100");
    Quads();
    const uint64_t builds = text->MeshBuilds();
    text->SetText("Gold 100");  // the same text
    Quads();
    EXPECT_EQ(text->MeshBuilds(), builds);
    // Wrapping follows the width of the rectangle.
    text->SetText("one two three four five six");
    RectTransform::Of(text->GetNode())->SetSizeDelta({150, 600});
    Quads();
    const size_t narrowLines = text->Layout().Lines().size();
    RectTransform::Of(text->GetNode())->SetSizeDelta({1000, 600});
    Quads();
    EXPECT_GT(narrowLines, text->Layout().Lines().size());
    text->SetHorizontalOverflow(HorizontalOverflow::Overflow);
    RectTransform::Of(text->GetNode())->SetSizeDelta({150, 600});
    Quads();
    EXPECT_EQ(text->Layout().Lines().size(), 1u);
}

}  // namespace
